/*
 * Builds the VAT overview for the chosen months. tableForAccount collects the VAT rates of each
 * month's documents into one set of sums per rate, then turns these into rows and adds them up for
 * the closing total and the VAT due. With no documents the table still has those two closing rows.
 */
#include "FimboCore/printing/model/QKVATOverviewPrintSetup.h"

#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/overviews/QKOverviewDocuments.h"
#include "FimboCore/printing/layout/QKPrintLabels.h"
#include "FimboCore/printing/model/QKPrintLocalized.h"

#include <QLocale>

#include <map>

#include <functional>

QKVATOverviewPrintSetup::QKVATOverviewPrintSetup(QObject *parent)
    : QKPeriodOverviewPrintSetup(parent)
{ }

QString QKVATOverviewPrintSetup::overviewTitle(const QString &language) const
{
    return QKPrintLocalized("VAT Overview", language) + QLatin1Char(' ') + periodText();
}

QKOverviewTable QKVATOverviewPrintSetup::tableForAccount(const QKAccount *account, const QString &language) const
{
    const QLocale locale = QKPrintLabels::locale(language);
    struct Sums
    {
        QKDecimal outputBase, outputVAT, inputBase, inputVAT;
    };
    // Highest rate first, as the documents' summaries list them.
    std::map<QKDecimal, Sums, std::greater<>> byRate;
    // Each month is queried by itself, so when the chosen months are not adjacent, documents from
    // the months between them stay out.
    for (int month : months().months()) {
        QKOverviewDocuments::forEach(
            account, firstDayOfMonth(month), lastDayOfMonth(month), [&](const QKOverviewDocuments::Document &document) {
                for (const QKOverviewDocuments::Rate &rate : document.rates) {
                    // The first document with a rate creates its entry. Sales and purchases at one
                    // rate share the entry and so end up in the same row.
                    Sums &sums = byRate[rate.percentage];
                    if (document.isIncome) {
                        sums.outputBase = QKOverviewDocuments::add(sums.outputBase, rate.base);
                        sums.outputVAT = QKOverviewDocuments::add(sums.outputVAT, rate.vat);
                    } else {
                        sums.inputBase = QKOverviewDocuments::add(sums.inputBase, rate.base);
                        sums.inputVAT = QKOverviewDocuments::add(sums.inputVAT, rate.vat);
                    }
                }
            });
    }
    QKOverviewTable table;
    table.headers = {QKPrintLocalized("VAT Rate", language), QKPrintLocalized("Output Base", language),
        QKPrintLocalized("Output VAT", language), QKPrintLocalized("Input Base", language),
        QKPrintLocalized("Input VAT", language)};
    // Matches the headers by position: the rate is text, the four sums are numbers. Each row below
    // must have five cells too.
    table.numeric = {false, true, true, true, true};
    Sums total;
    for (const auto &[rate, sums] : byRate) {
        table.rows.append(
            {rate.toString() + QStringLiteral(" %"), QKOverviewDocuments::moneyText(sums.outputBase, locale),
                QKOverviewDocuments::moneyText(sums.outputVAT, locale),
                QKOverviewDocuments::moneyText(sums.inputBase, locale),
                QKOverviewDocuments::moneyText(sums.inputVAT, locale)});
        // The total adds the sums themselves, not the formatted texts of the row.
        total.outputBase = QKOverviewDocuments::add(total.outputBase, sums.outputBase);
        total.outputVAT = QKOverviewDocuments::add(total.outputVAT, sums.outputVAT);
        total.inputBase = QKOverviewDocuments::add(total.inputBase, sums.inputBase);
        total.inputVAT = QKOverviewDocuments::add(total.inputVAT, sums.inputVAT);
    }
    table.rows.append({QKPrintLocalized("Total", language), QKOverviewDocuments::moneyText(total.outputBase, locale),
        QKOverviewDocuments::moneyText(total.outputVAT, locale),
        QKOverviewDocuments::moneyText(total.inputBase, locale),
        QKOverviewDocuments::moneyText(total.inputVAT, locale)});
    // With output VAT of 210 and input VAT of 84 the amount due is 126; with the two swapped it is
    // -126.
    const QKDecimal due = total.outputVAT.subtracting(total.inputVAT, QKMoneyRounding::exact());
    // The three empty cells keep the row at five columns and put the amount in the last one.
    table.rows.append({QKPrintLocalized("VAT Due", language), QString(), QString(), QString(),
        QKOverviewDocuments::moneyText(due, locale)});
    return table;
}
