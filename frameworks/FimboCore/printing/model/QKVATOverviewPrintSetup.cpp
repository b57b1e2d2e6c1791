#include "FimboCore/printing/model/QKVATOverviewPrintSetup.h"

#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/overviews/QKOverviewDocuments.h"
#include "QKCore/Localized.h"

#include <map>

#include <functional>

QKVATOverviewPrintSetup::QKVATOverviewPrintSetup(QObject *parent)
    : QKPeriodOverviewPrintSetup(parent)
{ }

QString QKVATOverviewPrintSetup::overviewTitle() const
{
    return Localized("VAT Overview") + QLatin1Char(' ') + periodText();
}

QKOverviewTable QKVATOverviewPrintSetup::tableForAccount(const QKAccount *account) const
{
    struct Sums
    {
        QKDecimal outputBase, outputVAT, inputBase, inputVAT;
    };
    // Highest rate first, as the documents' summaries list them.
    std::map<QKDecimal, Sums, std::greater<>> byRate;
    for (int month : months().months()) {
        QKOverviewDocuments::forEach(
            account, firstDayOfMonth(month), lastDayOfMonth(month), [&](const QKOverviewDocuments::Document &document) {
                for (const QKOverviewDocuments::Rate &rate : document.rates) {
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
    table.headers = {Localized("VAT Rate"), Localized("Output Base"), Localized("Output VAT"), Localized("Input Base"),
        Localized("Input VAT")};
    table.numeric = {false, true, true, true, true};
    Sums total;
    for (const auto &[rate, sums] : byRate) {
        table.rows.append({rate.toString() + QStringLiteral(" %"), QKOverviewDocuments::moneyText(sums.outputBase),
            QKOverviewDocuments::moneyText(sums.outputVAT), QKOverviewDocuments::moneyText(sums.inputBase),
            QKOverviewDocuments::moneyText(sums.inputVAT)});
        total.outputBase = QKOverviewDocuments::add(total.outputBase, sums.outputBase);
        total.outputVAT = QKOverviewDocuments::add(total.outputVAT, sums.outputVAT);
        total.inputBase = QKOverviewDocuments::add(total.inputBase, sums.inputBase);
        total.inputVAT = QKOverviewDocuments::add(total.inputVAT, sums.inputVAT);
    }
    table.rows.append({Localized("Total"), QKOverviewDocuments::moneyText(total.outputBase),
        QKOverviewDocuments::moneyText(total.outputVAT), QKOverviewDocuments::moneyText(total.inputBase),
        QKOverviewDocuments::moneyText(total.inputVAT)});
    const QKDecimal due = total.outputVAT.subtracting(total.inputVAT, QKMoneyRounding::exact());
    table.rows.append({Localized("VAT Due"), QString(), QString(), QString(), QKOverviewDocuments::moneyText(due)});
    return table;
}
