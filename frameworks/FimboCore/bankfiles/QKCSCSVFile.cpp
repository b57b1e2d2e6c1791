/*
 * Builds a bank statement object from CSV text whose columns are recognised by their titles, not
 * by their position. The bytes are decoded, the separator is picked from the first line, and the
 * parsed titles are mapped to column kinds before a row is read. Each row then becomes one item,
 * its cells looked up through that map. The first cell that does not read ends the import with an
 * error naming its line, so a caller gets the whole statement or nothing.
 */
#include "FimboCore/bankfiles/QKCSCSVFile.h"

#include "FimboCore/bankfiles/QKBankFileText.h"
#include "QKCore/Localized.h"
#include "QKCore/QKCSVDocument.h"

#include <QHash>
#include <QMap>

#include <utility>

namespace {

// The kinds of data a row can give, whatever the export calls them. Several titles may stand for
// one kind, and the kind is the key under which fromData remembers the title it found.
enum class Column {
    Date,
    Amount,
    VariableSymbol,
    ConstantSymbol,
    SpecificSymbol,
    Account,
    BankCode,
    Name,
    Message,
    Note
};

// Keys have to be lower case and without outer spaces, because fromData trims and lowers a title
// before the look-up; an entry with a capital letter would not be found.
const QHash<QString, Column> &aliases()
{
    // Built on the first call and shared by later ones, so the look-up for each title costs one
    // hash access.
    static const QHash<QString, Column> table = {
        {QStringLiteral("datum zaúčtování"), Column::Date},
        {QStringLiteral("datum provedení"), Column::Date},
        {QStringLiteral("datum"), Column::Date},
        {QStringLiteral("booking date"), Column::Date},
        {QStringLiteral("processing date"), Column::Date},
        {QStringLiteral("date"), Column::Date},
        {QStringLiteral("částka"), Column::Amount},
        {QStringLiteral("objem"), Column::Amount},
        {QStringLiteral("amount"), Column::Amount},
        {QStringLiteral("variabilní symbol"), Column::VariableSymbol},
        {QStringLiteral("vs"), Column::VariableSymbol},
        {QStringLiteral("variable symbol"), Column::VariableSymbol},
        {QStringLiteral("konstantní symbol"), Column::ConstantSymbol},
        {QStringLiteral("ks"), Column::ConstantSymbol},
        {QStringLiteral("constant symbol"), Column::ConstantSymbol},
        {QStringLiteral("specifický symbol"), Column::SpecificSymbol},
        {QStringLiteral("ss"), Column::SpecificSymbol},
        {QStringLiteral("specific symbol"), Column::SpecificSymbol},
        {QStringLiteral("protiúčet"), Column::Account},
        {QStringLiteral("číslo protiúčtu"), Column::Account},
        {QStringLiteral("partner account"), Column::Account},
        {QStringLiteral("counter account"), Column::Account},
        {QStringLiteral("kód banky"), Column::BankCode},
        {QStringLiteral("kód banky protiúčtu"), Column::BankCode},
        {QStringLiteral("bank code"), Column::BankCode},
        {QStringLiteral("název protiúčtu"), Column::Name},
        {QStringLiteral("název protistrany"), Column::Name},
        {QStringLiteral("protistrana"), Column::Name},
        {QStringLiteral("partner name"), Column::Name},
        {QStringLiteral("zpráva pro příjemce"), Column::Message},
        {QStringLiteral("zpráva"), Column::Message},
        {QStringLiteral("popis transakce"), Column::Message},
        {QStringLiteral("message"), Column::Message},
        {QStringLiteral("description"), Column::Message},
        {QStringLiteral("poznámka"), Column::Note},
        {QStringLiteral("note"), Column::Note},
        {QStringLiteral("reference"), Column::Note},
    };
    return table;
}

// Counts both separators in the title line alone, since decimal commas in the rows below would
// distort the count. “Datum;Částka;VS” has two semicolons to no comma and gives “;”,
// “Date,Amount,Note” gives “,”. A tie goes to the semicolon, also when neither occurs.
QChar separatorOf(const QString &text)
{
    // indexOf answers -1 when there is no line break; the whole text is then the title line.
    const QStringView firstLine = QStringView(text).left(text.indexOf(u'\n') < 0 ? text.size() : text.indexOf(u'\n'));
    return firstLine.count(u';') >= firstLine.count(u',') ? QChar(u';') : QChar(u',');
}

} // namespace

// The path is used for reading only; errors of the parsing step carry the display name.
QKResult<std::shared_ptr<QKBankStatementFile>> QKCSCSVFile::fromFile(const QString &path)
{
    const QKResult<QByteArray> data = QKBankFileText::readFile(path);
    if (!data)
        return data.error();
    return fromData(*data, QKBankFileText::displayName(path));
}

QKResult<std::shared_ptr<QKBankStatementFile>> QKCSCSVFile::fromData(const QByteArray &data, const QString &fileName)
{
    const QKResult<QString> text = QKBankFileText::decodedText(data, fileName);
    if (!text)
        return text.error();
    // The parser takes bytes, so the decoded text is encoded again and reaches it as UTF-8
    // whatever the file's encoding was. With false here the rows come back keyed by column title,
    // which the cell look-up below relies on.
    const QKResult<QKCSVDocument> csv = QKCSVDocument::fromData(text->toUtf8(), false, separatorOf(*text), fileName);
    if (!csv)
        return QKBankFileText::error(fileName,
            csv.error().localizedFailureReason().isEmpty() ? csv.error().localizedDescription()
                                                           : csv.error().localizedFailureReason());

    QMap<Column, QString> titles; // the first title of each kind wins
    // Titles are walked in file order, so the order of the alias table has no say: if “Datum
    // provedení” stands before “Datum zaúčtování”, it supplies the date. The title is stored as
    // the file writes it, not lowered, because the rows are keyed by that spelling.
    for (const QString &title : csv->columnTitles()) {
        const auto alias = aliases().constFind(title.trimmed().toLower());
        if (alias != aliases().constEnd() && !titles.contains(*alias))
            titles.insert(*alias, title);
    }
    // Both required columns are checked before the loop, so a missing one is reported once, at the
    // title line, and not as an unreadable cell of the first row.
    if (!titles.contains(Column::Date))
        return QKBankFileText::lineError(
            fileName, 1, Localized("No column holds the date (such as “Datum zaúčtování”)."));
    if (!titles.contains(Column::Amount))
        return QKBankFileText::lineError(fileName, 1, Localized("No column holds the amount (such as “Částka”)."));
    if (csv->rows().size() > MaximumItemCount)
        return QKBankFileText::error(
            fileName, Localized("The statement has more than %i movements.", MaximumItemCount));

    // The constructor is private, which rules out std::make_shared; the object is created here
    // inside a member instead.
    std::shared_ptr<QKCSCSVFile> file(new QKCSCSVFile);
    int line = 1;
    for (const QMap<QString, QString> &row : csv->rows()) {
        ++line;
        const auto cell = [&](Column column) { return row.value(titles.value(column)).trimmed(); };
        const auto refuse = [&](const QString &reason) { return QKBankFileText::lineError(fileName, line, reason); };
        // Tells two cases apart: an empty string when the file has no such column, which is fine,
        // and no value when the cell is there but is not a symbol, which refuses the file.
        const auto symbolIn = [&](Column column) -> std::optional<QString> {
            if (!titles.contains(column))
                return QString();
            return QKBankFileText::symbol(cell(column));
        };

        QKFileItem::Values item;
        const std::optional<QDate> date = QKBankFileText::dateCzech(cell(Column::Date));
        if (!date)
            return refuse(
                Localized("The column “%@” is not a date: “%@”.", titles.value(Column::Date), cell(Column::Date)));
        item.date = *date;
        const std::optional<QKDecimal> amount = QKBankFileText::signedAmount(cell(Column::Amount));
        if (!amount)
            return refuse(Localized(
                "The column “%@” is not an amount: “%@”.", titles.value(Column::Amount), cell(Column::Amount)));
        // The sign moves into the flag and the amount stays without one, as QKFileItem requires:
        // “-250,00” becomes an expense of 250.
        item.isExpense = amount->isNegative();
        item.amount = amount->abs();
        // Each column is paired with a pointer to the item's field it fills, so the three symbols
        // share one check and one error message.
        for (const auto &[column, into] : {std::pair {Column::VariableSymbol, &item.variableSymbol},
                 std::pair {Column::ConstantSymbol, &item.constantSymbol},
                 std::pair {Column::SpecificSymbol, &item.specificSymbol}}) {
            const std::optional<QString> value = symbolIn(column);
            if (!value)
                return refuse(Localized("The column “%@” is not a symbol: “%@”.", titles.value(column), cell(column)));
            *into = *value;
        }
        // Number and bank code are joined only when both are present and the number has no code
        // yet: “123456” with “0800” gives “123456/0800”, while “123456/0800” stays as it is. A
        // bank code without an account is dropped.
        QString account = cell(Column::Account);
        const QString bankCode = cell(Column::BankCode);
        if (!account.isEmpty() && !bankCode.isEmpty() && !account.contains(u'/'))
            account += u'/' + bankCode;
        item.counterAccount = account;
        const QString message = cell(Column::Message).simplified();
        const QString name = cell(Column::Name).simplified();
        // The message is the title, and the name steps in when there is none. In that case
        // additionalInfo2 below stays empty, so the name does not appear twice.
        item.title = message.isEmpty() ? name : message;
        item.additionalInfo1 = account;
        item.additionalInfo2 = message.isEmpty() ? QString() : name;
        item.additionalInfo3 = cell(Column::Note).simplified();
        file->addItem(std::move(item));
    }
    return std::shared_ptr<QKBankStatementFile>(file);
}
