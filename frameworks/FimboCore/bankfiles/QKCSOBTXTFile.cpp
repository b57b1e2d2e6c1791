/*
 * Reads a statement whose lines are records without titles, the first field telling the kind and
 * the rest known by position. Each row is wrapped in a Record that gives its fields names; the
 * header record fills the statement's own data and the movement records become items. The header
 * has to come before the movements, and it may come once. Booked amounts are summed by direction
 * on the way and compared with the header's turnovers at the end, so a file with a lost or changed
 * booked movement is refused as a whole.
 */
#include "FimboCore/bankfiles/QKCSOBTXTFile.h"

#include "FimboCore/bankfiles/QKBankFileText.h"
#include "QKCore/Localized.h"
#include "QKCore/QKCSVDocument.h"

#include <QMap>
#include <QStringList>

#include <utility>

namespace {

// The order is the layout: the field after the record's kind takes the first name, and so on.
// readHeader also counts on the four balance and turnover columns starting at index 4.
const QStringList headerColumns = {QStringLiteral("CISLO_UCTU"), QStringLiteral("MENA"), QStringLiteral("CISLO_VYPISU"),
    QStringLiteral("DATUM_VYPISU"), QStringLiteral("ZUSTATEK_START"), QStringLiteral("ZUSTATEK_END"),
    QStringLiteral("OBRAT_DR"), QStringLiteral("OBRAT_CR")};
// Shared by booked and unbooked movements. The first requiredItemColumns names must stay in front,
// because readMovement checks the number of fields only, not which of them are there.
const QStringList itemColumns = {QStringLiteral("DATUM_ZAUCT"), QStringLiteral("ZNAMENKO"), QStringLiteral("CASTKA"),
    QStringLiteral("CISLO_PROTIUCTU"), QStringLiteral("KOD_BANKY"), QStringLiteral("VS"), QStringLiteral("KS"),
    QStringLiteral("SS"), QStringLiteral("NAZEV_PROTIUCTU"), QStringLiteral("ZPRAVA_PRIJEMCI1"),
    QStringLiteral("ZPRAVA_PRIJEMCI2"), QStringLiteral("ZPRAVA_PRIJEMCI3"), QStringLiteral("ZPRAVA_PRIJEMCI4")};
// The columns a movement cannot leave off.
constexpr int requiredItemColumns = 8;

} // namespace

QKResult<std::shared_ptr<QKBankStatementFile>> QKCSOBTXTFile::fromFile(const QString &path)
{
    const QKResult<QByteArray> data = QKBankFileText::readFile(path);
    if (!data)
        return data.error();
    return fromData(*data, QKBankFileText::displayName(path));
}

// One line of the file: its record's kind and its fields by column name.
struct QKCSOBTXTFile::Record
{
    QString fileName;
    // Position of the record in the file, counted from 1, for error messages.
    int line = 0;
    QString kind;
    // May differ from the layout's length. The two readers refuse a record that is too short,
    // while surplus fields get no name and are ignored.
    int count = 0; // of fields after the kind
    QMap<QString, QString> field;

    // Cells are keyed by their position as text, “0” being the kind. The row
    // “UC_POLOZKA;x;+;100,00” has four cells, so count is 3, and “1”, “2” and “3” become
    // DATUM_ZAUCT, ZNAMENKO and CASTKA.
    Record(const QMap<QString, QString> &cells, const QString &fileName, int line)
        : fileName(fileName)
        , line(line)
        , kind(cells.value(QStringLiteral("0")).trimmed())
        , count(int(cells.size()) - 1)
    {
        // An unknown kind gets the movement names too, which does no harm: fromData refuses it
        // before a field is used.
        const QStringList &names = kind == QStringLiteral("HLAVA") ? headerColumns : itemColumns;
        // Bounded on both sides: a short record leaves the later names out of the map, where a
        // look-up gives an empty string, and a long one does not run past the names.
        for (int i = 0; i < count && i < names.size(); ++i)
            field.insert(names[i], cells.value(QString::number(i + 1)).trimmed());
    }

    QKError refuse(const QString &reason) const { return QKBankFileText::lineError(fileName, line, reason); }
    // Quotes the trimmed text of the column, so the name passed has to be one of the record's
    // layout for the message to show what was read.
    QKError bad(const QString &column) const
    {
        return refuse(Localized("The column %@ does not read: “%@”.", column, field.value(column)));
    }
};

// Checks the order of the records and the sums, and leaves the fields themselves to readHeader and
// readMovement. A failure at any point returns its error and drops the partly filled statement.
QKResult<std::shared_ptr<QKBankStatementFile>> QKCSOBTXTFile::fromData(const QByteArray &data, const QString &fileName)
{
    const QKResult<QString> text = QKBankFileText::decodedText(data, fileName);
    if (!text)
        return text.error();
    // With true here the first line is taken as data and the cells are keyed by position, which
    // Record needs; the format has no title line. The separator is fixed, so nothing is guessed.
    const QKResult<QKCSVDocument> csv = QKCSVDocument::fromData(text->toUtf8(), true, u';', fileName);
    if (!csv)
        return QKBankFileText::error(fileName,
            csv.error().localizedFailureReason().isEmpty() ? csv.error().localizedDescription()
                                                           : csv.error().localizedFailureReason());
    if (csv->rows().size() > MaximumItemCount)
        return QKBankFileText::error(
            fileName, Localized("The statement has more than %i movements.", MaximumItemCount));

    std::shared_ptr<QKCSOBTXTFile> file(new QKCSOBTXTFile);
    bool haveHeader = false;
    QKDecimal credits;
    QKDecimal debits;
    int line = 0;
    for (const QMap<QString, QString> &cells : csv->rows()) {
        const Record record(cells, fileName, ++line);
        if (record.kind == QStringLiteral("HLAVA")) {
            if (haveHeader)
                return record.refuse(
                    Localized("The file holds a second statement header; import one statement at a time."));
            // readHeader answers an empty error on success, which tests as false and lets the loop
            // go on.
            if (QKError error = file->readHeader(record))
                return error;
            haveHeader = true;
            continue;
        }
        // Tested before the missing header, so a file of another format is told about its unknown
        // record and not about the order of the records.
        if (record.kind != QStringLiteral("UC_POLOZKA") && record.kind != QStringLiteral("NEUC_POLOZKA"))
            return record.refuse(
                Localized("The record “%@” is not one of a statement (HLAVA, UC_POLOZKA, NEUC_POLOZKA).", record.kind));
        if (!haveHeader)
            return record.refuse(Localized("A movement comes before the statement header."));
        // An unbooked movement is read as well, although it is dropped right after; one that is
        // malformed still refuses the file.
        QKResult<QKFileItem::Values> item = readMovement(record);
        if (!item)
            return item.error();
        // Has to come before the summing: the header's turnovers cover booked movements only, and
        // an unbooked amount would break the comparison below.
        if (record.kind == QStringLiteral("NEUC_POLOZKA"))
            continue;
        (item->isExpense ? debits : credits) = (item->isExpense ? debits : credits).adding(item->amount);
        file->addItem(std::move(*item));
    }
    // Also guards the next check, which reads the turnovers that readHeader alone sets.
    if (!haveHeader)
        return QKBankFileText::error(fileName, Localized("The file has no statement header (record HLAVA)."));
    // Both sums are built from unsigned amounts. Movements of +500, -120 and -30 give credits of
    // 500 and debits of 150, and the header has to state exactly these; there is no tolerance.
    if (credits.compare(*file->m_creditTurnover) != 0 || debits.compare(*file->m_debitTurnover) != 0)
        return QKBankFileText::error(
            fileName, Localized("The movements do not add up to the turnovers of the header."));
    return std::shared_ptr<QKBankStatementFile>(file);
}

// Fills the statement field by field and stops at the first one that does not read, so after an
// error the object is incomplete and must not be handed out.
QKError QKCSOBTXTFile::readHeader(const Record &record)
{
    // From here on all eight names are in the map, though a value may still be empty.
    if (record.count < headerColumns.size())
        return record.refuse(Localized("The record %@ has %i columns, its layout needs %i.", record.kind, record.count,
            int(headerColumns.size())));
    const QMap<QString, QString> &field = record.field;
    m_accountNumber = field.value(QStringLiteral("CISLO_UCTU"));
    m_currency = field.value(QStringLiteral("MENA"));
    bool numberOK = false;
    const QString number = field.value(QStringLiteral("CISLO_VYPISU"));
    m_statementNumber = number.toLongLong(&numberOK);
    // toLongLong accepts a leading plus and negative numbers, so both are refused separately. An
    // empty field already fails the conversion.
    if (!numberOK || m_statementNumber < 0 || number.startsWith(u'+'))
        return record.bad(QStringLiteral("CISLO_VYPISU"));
    const std::optional<QDate> date = QKBankFileText::dateCzech(field.value(QStringLiteral("DATUM_VYPISU")));
    if (!date)
        return record.bad(QStringLiteral("DATUM_VYPISU"));
    m_date = *date;
    // Has to follow the order of headerColumns from index 4: opening, closing, debit, credit.
    // Swapping two entries would put amounts into the wrong members without an error of its own.
    std::optional<QKDecimal> *balances[] = {&m_openingBalance, &m_closingBalance, &m_debitTurnover, &m_creditTurnover};
    for (int i = 0; i < 4; ++i) {
        const QString &column = headerColumns[4 + i];
        const std::optional<QKDecimal> value = QKBankFileText::signedAmount(field.value(column));
        if (!value)
            return record.bad(column);
        *balances[i] = value;
    }
    // The debit turnover is subtracted as a positive number: 1000 - 150 + 500 must give a closing
    // balance of 1350.
    if (m_openingBalance->subtracting(*m_debitTurnover).adding(*m_creditTurnover).compare(*m_closingBalance) != 0)
        return record.refuse(Localized("The opening balance with the turnovers does not give the closing balance."));
    return {};
}

// Turns one record into an item's values without touching the statement, so fromData can decide
// afterwards whether the movement counts.
QKResult<QKFileItem::Values> QKCSOBTXTFile::readMovement(const Record &record)
{
    if (record.count < requiredItemColumns)
        return record.refuse(Localized(
            "The record %@ has %i columns, its layout needs %i.", record.kind, record.count, requiredItemColumns));
    const QMap<QString, QString> &field = record.field;
    QKFileItem::Values item;
    const std::optional<QDate> date = QKBankFileText::dateCzech(field.value(QStringLiteral("DATUM_ZAUCT")));
    if (!date)
        return record.bad(QStringLiteral("DATUM_ZAUCT"));
    item.date = *date;
    // The direction comes from this column alone; anything but a single plus or minus is refused
    // rather than taken as money in.
    const QString sign = field.value(QStringLiteral("ZNAMENKO"));
    if (sign != QStringLiteral("+") && sign != QStringLiteral("-"))
        return record.bad(QStringLiteral("ZNAMENKO"));
    item.isExpense = sign == QStringLiteral("-");
    const std::optional<QKDecimal> amount = QKBankFileText::signedAmount(field.value(QStringLiteral("CASTKA")));
    // The parser used here accepts signed amounts, but the direction is already known from
    // ZNAMENKO. A minus is caught by the value and a plus by the text, so “+100,00” is refused and
    // “100,00” is read.
    if (!amount || amount->isNegative() || field.value(QStringLiteral("CASTKA")).startsWith(u'+'))
        return record.bad(QStringLiteral("CASTKA"));
    item.amount = *amount;
    for (const auto &[column, into] :
        {std::pair {QStringLiteral("VS"), &item.variableSymbol}, std::pair {QStringLiteral("KS"), &item.constantSymbol},
            std::pair {QStringLiteral("SS"), &item.specificSymbol}}) {
        const std::optional<QString> value = QKBankFileText::symbol(field.value(column));
        if (!value)
            return record.bad(column);
        *into = *value;
    }
    // The bank code is added only to an account that is there: “123456” and “0300” give
    // “123456/0300”, and a code alone leaves the account empty.
    QString account = field.value(QStringLiteral("CISLO_PROTIUCTU"));
    const QString bankCode = field.value(QStringLiteral("KOD_BANKY"));
    if (!account.isEmpty() && !bankCode.isEmpty())
        account += u'/' + bankCode;
    item.counterAccount = account;
    // Columns from NAZEV_PROTIUCTU on may be missing from the record; the look-up then gives an
    // empty string and the text stays empty.
    item.title = field.value(QStringLiteral("ZPRAVA_PRIJEMCI1")).simplified();
    item.additionalInfo1 = account;
    item.additionalInfo2 = field.value(QStringLiteral("NAZEV_PROTIUCTU")).simplified();
    item.additionalInfo3 = field.value(QStringLiteral("ZPRAVA_PRIJEMCI2")).simplified();
    // The last two message lines share one field. simplified() also removes the joining space when
    // one of them is empty.
    item.additionalInfo4
        = (field.value(QStringLiteral("ZPRAVA_PRIJEMCI3")) + u' ' + field.value(QStringLiteral("ZPRAVA_PRIJEMCI4")))
              .simplified();
    return item;
}
