/*
 * Parses the fixed-width records of a statement in one pass and stops at the first line it cannot
 * accept. read decodes and splits the text, checks the length and order of the records, and passes
 * each to a helper by its first three characters. The header and movement helpers return a reason,
 * empty on success, which read turns into an error with the file name and line number. They index
 * columns directly, so the length checks in read must come before them.
 */
#include "FimboCore/bankfiles/QKABORecordReader.h"

#include "FimboCore/bankfiles/QKBankFileText.h"
#include "FimboCore/bankfiles/QKBankStatementFile.h"
#include "QKCore/Localized.h"

namespace {

// Columns first..last, 1-based and inclusive.
QStringView columns(const QString &line, int first, int last)
{
    // columns(line, 4, 19) is mid(3, 16). A range beyond the end of the line comes back shorter or
    // empty instead of failing, and the view is valid only as long as the line.
    return QStringView(line).mid(first - 1, last - first + 1);
}

bool allDigits(QStringView text)
{
    // Only ASCII digits pass, and an empty view passes too, so a field cut off by a short line has
    // to be caught by a length check.
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

std::optional<QKDecimal> signedHundredths(QStringView digits, QChar sign)
{
    // The digits carry no sign of their own: "00000000012345" with "-" gives -123.45. An unknown
    // sign makes the value absent, just as unreadable digits do.
    const std::optional<QKDecimal> value = QKBankFileText::hundredths(digits);
    if (!value)
        return std::nullopt;
    if (sign == u'-')
        return value->negated();
    if (sign == u'+' || sign == u'0')
        return value;
    return std::nullopt;
}

QString fieldReason(const QString &field, int first, int last, QStringView value)
{
    return Localized("The field “%@” (columns %i–%i) does not read: “%@”.", field, first, last, value.toString());
}

// The header record (074): the account, the balances and turnovers, the statement's number
// and date; why it does not read, or an empty text.
QString readHeaderRecord(const QString &line, QKABORecordReader::Header &header)
{
    // Relies on read having checked for at least 114 characters. The account, number and date are
    // refused when they do not read, while a balance or turnover is just left empty.
    if (!allDigits(columns(line, 4, 19)))
        return fieldReason(Localized("account"), 4, 19, columns(line, 4, 19));
    header.accountNumber = QKABORecordReader::accountText(columns(line, 4, 19).toString());
    header.accountName = columns(line, 20, 39).trimmed().toString();
    // The index is 0-based while columns() counts from 1, so line[59] is column 60, the sign right
    // after the amount.
    header.openingBalance = signedHundredths(columns(line, 46, 59), line[59]);
    header.closingBalance = signedHundredths(columns(line, 61, 74), line[74]);
    header.debitTurnover = signedHundredths(columns(line, 76, 89), line[89]);
    header.creditTurnover = signedHundredths(columns(line, 91, 104), line[104]);
    if (!allDigits(columns(line, 106, 108)))
        return fieldReason(Localized("statement number"), 106, 108, columns(line, 106, 108));
    header.statementNumber = columns(line, 106, 108).toInt();
    const std::optional<QDate> date = QKBankFileText::dateDDMMYY(columns(line, 109, 114));
    if (!date)
        return fieldReason(Localized("statement date"), 109, 114, columns(line, 109, 114));
    header.date = *date;
    // Old balance less debits plus credits must equal the new one: 1000.00 − 250.00 + 100.00 =
    // 850.00. If one of the four is absent there is nothing to compare and the header passes.
    if (header.openingBalance && header.closingBalance && header.debitTurnover && header.creditTurnover
        && header.openingBalance->subtracting(*header.debitTurnover)
                .adding(*header.creditTurnover)
                .compare(*header.closingBalance)
            != 0)
        return Localized("The old balance with the turnovers does not give the new balance.");
    return {};
}

// The fields of a movement record (075) into `item`; why one does not read, or an empty text.
QString readMovementRecord(const QString &line, QKFileItem::Values &item)
{
    // The caller guarantees at least 97 characters, enough for every field up to the value date;
    // what follows depends on the actual length.
    if (!allDigits(columns(line, 20, 35)))
        return fieldReason(Localized("counter-account"), 20, 35, columns(line, 20, 35));
    const std::optional<QKDecimal> amount = QKBankFileText::hundredths(columns(line, 49, 60));
    if (!amount)
        return fieldReason(Localized("amount"), 49, 60, columns(line, 49, 60));
    item.amount = *amount;
    // The amount has no sign, so the direction of the money lives in isExpense alone. A reversal
    // goes the opposite way to what it reverses: 5 takes money out like 1, and 4 brings it in like
    // 2.
    switch (line[60].unicode()) {
    case u'1':
    case u'5':
        item.isExpense = true;
        break;
    case u'2':
    case u'4':
        item.isExpense = false;
        break;
    default:
        return fieldReason(Localized("posting code"), 61, 61, columns(line, 61, 61));
    }
    const std::optional<QString> variableSymbol = QKBankFileText::symbol(columns(line, 62, 71));
    if (!variableSymbol)
        return fieldReason(Localized("variable symbol"), 62, 71, columns(line, 62, 71));
    item.variableSymbol = *variableSymbol;
    // One digit check covers both the bank code and the constant symbol cut from this field. The
    // constant symbol keeps its leading zeros, so "0308" stays "0308", unlike the variable and
    // specific symbols, which lose theirs.
    const QStringView symbols = columns(line, 72, 81);
    if (!allDigits(symbols))
        return fieldReason(Localized("constant symbol"), 72, 81, symbols);
    const QString bankCode = columns(line, 74, 77).toString();
    const QStringView constant = columns(line, 78, 81);
    item.constantSymbol = constant == u"0000" ? QString() : constant.toString();
    const std::optional<QString> specificSymbol = QKBankFileText::symbol(columns(line, 82, 91));
    if (!specificSymbol)
        return fieldReason(Localized("specific symbol"), 82, 91, columns(line, 82, 91));
    item.specificSymbol = *specificSymbol;
    item.counterAccount = QKABORecordReader::accountText(columns(line, 20, 35).toString(), bankCode);

    // Must read even if the posting date replaces it below.
    const std::optional<QDate> valueDate = QKBankFileText::dateDDMMYY(columns(line, 92, 97));
    if (!valueDate)
        return fieldReason(Localized("value date"), 92, 97, columns(line, 92, 97));
    item.date = *valueDate;
    // A posting date takes precedence over the value date; six zeros mean there is none and the
    // value date stays. Lines of 97 to 118 characters skip this, and those of 119 to 127 are
    // refused.
    if (line.size() >= 128) {
        const QStringView posting = columns(line, 123, 128);
        if (posting != u"000000") {
            const std::optional<QDate> postingDate = QKBankFileText::dateDDMMYY(posting);
            if (!postingDate)
                return fieldReason(Localized("posting date"), 123, 128, posting);
            item.date = *postingDate;
        }
    } else if (line.size() > 117) {
        // A shortened ABO movement ends after its text or change code; a cut currency or
        // date would be a damaged record.
        if (line.size() > 118)
            return Localized("The record is %i characters long, its layout needs %i.", int(line.size()),
                QKABORecordReader::RecordLength);
    }
    // A line cut within the text gives a shorter title, and one of 97 characters an empty title.
    item.title = columns(line, 98, 117).trimmed().toString();
    item.additionalInfo1 = item.counterAccount;
    return {};
}

// A message record (076, 078 or 079) goes on the movement before it.
void appendMessage(const QString &line, QStringView type, QKFileItem::Values &movement)
{
    const QString message = QStringView(line).mid(3).trimmed().toString().simplified();
    // A reference to the target field, so the assignment below changes the movement itself.
    // Repeated records of one type are joined by a space in file order: "Faktura 12" and "duben"
    // give "Faktura 12 duben".
    QString &into = type == u"076" ? movement.additionalInfo2
        : type == u"078"           ? movement.additionalInfo3
                                   : movement.additionalInfo4;
    if (!message.isEmpty())
        into = into.isEmpty() ? message : into + u' ' + message;
}

} // namespace

QString QKABORecordReader::accountText(const QString &digits, const QString &bankCode)
{
    // The last ten digits are the number and what is left before them the prefix:
    // "0000190000123457" becomes "19-0000123457". Without a prefix the number loses its zeros too,
    // so "0000000000123457" with bank "0100" gives "123457/0100". All zeros give an empty text
    // even with a bank code.
    QString number = digits;
    while (number.startsWith(u'0'))
        number.remove(0, 1);
    if (number.isEmpty())
        return QString();
    if (number.size() > 10)
        number = number.left(number.size() - 10) + u'-' + number.right(10);
    if (!bankCode.isEmpty() && bankCode != QStringLiteral("0000"))
        number += u'/' + bankCode;
    return number;
}

QKResult<QKABORecordReader::Statement> QKABORecordReader::read(
    const QByteArray &data, const QString &fileName, bool trailingFieldsOptional)
{
    // Decoding comes first because columns count characters, not bytes: an accented letter takes
    // two bytes in UTF-8 but one column.
    const QKResult<QString> text = QKBankFileText::decodedText(data, fileName);
    if (!text)
        return text.error();
    const QStringList lines = QKBankFileText::lines(*text);

    Statement statement;
    bool haveHeader = false;
    QKFileItem::Values *last = nullptr;

    for (int index = 0; index < lines.size(); ++index) {
        const int lineNumber = index + 1;
        const QString &line = lines[index];
        const auto refuse
            = [&](const QString &reason) { return QKBankFileText::lineError(fileName, lineNumber, reason); };

        // Blank lines at the end are already gone, so this one has further text after it.
        if (line.trimmed().isEmpty())
            return refuse(Localized("The line is empty."));
        if (line.size() > RecordLength)
            return refuse(Localized(
                "The record is %i characters long, longer than the %i of its layout.", int(line.size()), RecordLength));
        const QStringView type = columns(line, 1, 3);

        if (type == u"074") {
            if (haveHeader)
                return refuse(Localized("The file holds a second statement header; import one statement at a time."));
            // 114 is where the statement date ends; the filler after it may be missing.
            if (line.size() < 114)
                return refuse(
                    Localized("The record is %i characters long, its layout needs %i.", int(line.size()), 114));
            if (const QString reason = readHeaderRecord(line, statement.header); !reason.isEmpty())
                return refuse(reason);
            haveHeader = true;
            continue;
        }

        if (type == u"075") {
            if (!haveHeader)
                return refuse(Localized("A movement comes before the statement header."));
            const int needed = trailingFieldsOptional ? ShortestABOMovement : RecordLength;
            if (line.size() < needed)
                return refuse(
                    Localized("The record is %i characters long, its layout needs %i.", int(line.size()), needed));
            // Checked before appending, so a statement with exactly the maximum is still accepted.
            if (statement.items.size() >= QKBankStatementFile::MaximumItemCount)
                return refuse(
                    Localized("The statement has more than %i movements.", QKBankStatementFile::MaximumItemCount));

            QKFileItem::Values item;
            if (const QString reason = readMovementRecord(line, item); !reason.isEmpty())
                return refuse(reason);
            statement.items.append(item);
            // Taken anew after each append, because growing the list can move its elements and
            // leave the old pointer dangling.
            last = &statement.items.last();
            continue;
        }

        if (type == u"076" || type == u"078" || type == u"079") {
            if (!last)
                return refuse(Localized("A message record comes before any movement."));
            appendMessage(line, type, *last);
            continue;
        }

        return refuse(
            Localized("The record type “%@” is not one of a statement (074, 075, 076, 078, 079).", type.toString()));
    }
    // Reached by input without any lines as well. A header with no movements is a valid statement.
    if (!haveHeader)
        return QKBankFileText::error(fileName, Localized("The file has no statement header (record 074)."));
    return statement;
}
