/*
 * Turns the bytes of a Moneta XML statement into a QKMonetaXMLFile, or into an error. The bytes
 * are first decoded by their declared encoding, then one pass of QXmlStreamReader drives
 * startElement and endElement, which share a Reading with the element path, the text gathered so
 * far and the open transaction. Attributes are taken when an element opens; texts, balances and
 * the finished transaction when it closes. A step refuses by returning a non-empty reason, which
 * ends the pass at once. checkTotals runs last, because the balances, turnovers and items are
 * complete only then.
 */
#include "FimboCore/bankfiles/QKMonetaXMLFile.h"

#include "FimboCore/bankfiles/QKBankFileText.h"
#include "FimboCore/bankfiles/QKFileItem.h"
#include "QKCore/Localized.h"

#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <utility>

namespace {

constexpr int maximumDepth = 8;

// The encoding the XML declaration names, lower case; "utf-8" when it names none.
QString declaredEncoding(const QByteArray &data)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9_.:-]+)[\"']"));
    // Latin-1 turns each byte into one character and cannot fail, so the declaration can be
    // searched before the encoding is known. Only the first 200 bytes are looked at.
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(data.left(200)));
    return match.hasMatch() ? match.captured(1).toLower() : QStringLiteral("utf-8");
}

// The file's text in the encoding its declaration names; the error for any other encoding or
// for bytes that are not what it says.
QKResult<QString> statementText(const QByteArray &data, const QString &fileName)
{
    const QString encoding = declaredEncoding(data);
    if (encoding == QStringLiteral("utf-8") || encoding == QStringLiteral("utf8")) {
        const QKResult<QString> decoded = QKBankFileText::decodedText(data, fileName);
        if (!decoded)
            return decoded.error();
        // fromUtf8 puts U+FFFD in place of bytes that are not UTF-8, so finding one shows that the
        // declared encoding does not hold.
        if (!QString::fromUtf8(data).contains(QChar::ReplacementCharacter) || data.isEmpty())
            return *decoded;
        return QKBankFileText::error(fileName, Localized("The file says it is UTF-8 but is not."));
    }
    if (encoding == QStringLiteral("windows-1250") || encoding == QStringLiteral("cp1250"))
        return QKBankFileText::decodedText(data, fileName);
    return QKBankFileText::error(fileName, Localized("The encoding “%@” is not one a bank statement uses.", encoding));
}

// A transaction's amount, date, symbols and counter-account from its attributes into `item`;
// why it does not read, or an empty text.
QString readTransaction(const QXmlStreamAttributes &attributes, QKFileItem::Values &item)
{
    // Starts from fresh values: the previous transaction was moved out of the same object, and its
    // symbols must not carry over.
    item = QKFileItem::Values();
    const auto attribute = [&](const char *key) { return attributes.value(QLatin1String(key)).toString(); };
    const std::optional<QKDecimal> amount = QKBankFileText::signedAmount(attribute("amount"));
    // A missing attribute reads as an empty text, so an absent or blank amount is refused here
    // whatever signedAmount makes of it.
    if (!amount || attribute("amount").trimmed().isEmpty())
        return Localized("The attribute “%@” does not read: “%@”.", QStringLiteral("amount"), attribute("amount"));
    // The sign moves into isExpense and the amount stays without one: "-405.10" gives an expense
    // of 405.10.
    item.isExpense = amount->isNegative();
    item.amount = amount->abs();
    QString dateText = attribute("date-post");
    if (dateText.trimmed().isEmpty())
        dateText = attribute("date-eff");
    // Ten characters hold "31.12.2024" as well as "2024-12-31", so a time written after such a
    // date is cut off before parsing.
    const std::optional<QDate> date = QKBankFileText::dateCzech(dateText.left(10));
    if (!date)
        return Localized("The attribute “%@” does not read: “%@”.", QStringLiteral("date-post"), dateText);
    item.date = *date;
    for (const auto &[key, into] : {std::pair {"var-sym", &item.variableSymbol},
             std::pair {"con-sym", &item.constantSymbol}, std::pair {"spec-sym", &item.specificSymbol}}) {
        const std::optional<QString> value = QKBankFileText::symbol(attribute(key));
        if (!value)
            return Localized("The attribute “%@” does not read: “%@”.", QLatin1String(key), attribute(key));
        *into = *value;
    }
    item.counterAccount = attribute("other-account-number").simplified();
    return {};
}

// Sets `into` only when the text reads. A balance whose element never came therefore stays without
// a value, which checkTotals takes as missing.
QString readAmount(const QString &value, std::optional<QKDecimal> &into)
{
    const std::optional<QKDecimal> amount = QKBankFileText::signedAmount(value);
    if (!amount)
        return Localized("The amount does not read: “%@”.", value);
    into = amount;
    return {};
}

} // namespace

QKResult<std::shared_ptr<QKBankStatementFile>> QKMonetaXMLFile::fromFile(const QString &path)
{
    const QKResult<QByteArray> data = QKBankFileText::readFile(path);
    if (!data)
        return data.error();
    return fromData(*data, QKBankFileText::displayName(path));
}

// Where the reader is in the document, and what it has gathered of the transaction it is in.
struct QKMonetaXMLFile::Reading
{
    QStringList path;
    std::optional<long long> declaredCount;
    // Filled from the attributes when a transaction opens and kept until it closes, since its
    // messages come in between.
    QKFileItem::Values item;
    QMap<int, QString> messages;
    bool inTransaction = false;
    QString elementText;
    bool haveStatement = false;
};

QKResult<std::shared_ptr<QKBankStatementFile>> QKMonetaXMLFile::fromData(
    const QByteArray &data, const QString &fileName)
{
    const QKResult<QString> text = statementText(data, fileName);
    if (!text)
        return text.error();

    QXmlStreamReader xml(*text);
    std::shared_ptr<QKMonetaXMLFile> file(new QKMonetaXMLFile);
    Reading reading;
    // Captures by reference, so the line and element are those of the moment of refusal.
    const auto refuse = [&](const QString &reason) {
        return QKBankFileText::error(fileName,
            Localized("Line %i, element “%@”: %@", int(xml.lineNumber()),
                reading.path.isEmpty() ? QString() : reading.path.last(), reason));
    };

    // A malformed document makes readNext give an Invalid token, which falls to the default case,
    // and atEnd is then true; hasError after the loop tells this from a proper end.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            return refuse(Localized("The file declares a document type; a statement has none."));
        case QXmlStreamReader::EntityReference:
            return refuse(Localized("The file uses an entity of its own."));
        case QXmlStreamReader::StartElement:
            // Appended before startElement runs, which takes the last name and the size as its own
            // element and depth.
            reading.path.append(xml.name().toString());
            reading.elementText.clear();
            if (const QString reason = file->startElement(reading, xml.attributes()); !reason.isEmpty())
                return refuse(reason);
            break;
        case QXmlStreamReader::Characters:
            // Checked before appending, over the whole run and not a single piece: 4000 characters
            // followed by 97 more make 4097 and are refused.
            if (reading.elementText.size() + xml.text().size() > 4096)
                return refuse(Localized("The element's text is longer than a statement writes."));
            reading.elementText += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            // endElement needs the name still on the path and the text still gathered, so both are
            // dropped only after it.
            if (const QString reason = file->endElement(reading); !reason.isEmpty())
                return refuse(reason);
            reading.elementText.clear();
            if (!reading.path.isEmpty())
                reading.path.removeLast();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return refuse(xml.errorString());
    if (!reading.haveStatement)
        return QKBankFileText::error(fileName, Localized("The file holds no statement."));
    if (QKError error = file->checkTotals(fileName, reading.declaredCount))
        return error;
    return std::shared_ptr<QKBankStatementFile>(file);
}

QString QKMonetaXMLFile::startElement(Reading &reading, const QXmlStreamAttributes &attributes)
{
    if (reading.path.size() > maximumDepth)
        return Localized("The elements nest deeper than a statement does.");
    const QString name = reading.path.last();
    const qsizetype depth = reading.path.size();
    if (depth == 1) {
        if (name != QStringLiteral("statement"))
            return Localized("This is not a Moneta statement: its root element is “%@”.", name);
        reading.haveStatement = true;
    } else if (name == QStringLiteral("stmt") && depth == 3) {
        return readStatementAttributes(attributes, reading.declaredCount);
    } else if (name == QStringLiteral("account") && depth == 3) {
        m_accountNumber = attributes.value(QStringLiteral("number")).toString().trimmed();
        m_iban = attributes.value(QStringLiteral("iban")).toString().trimmed();
        m_currency = attributes.value(QStringLiteral("currency")).toString().trimmed();
    } else if (name == QStringLiteral("transaction") && depth == 3) {
        // items() holds only the finished transactions, so the limit itself is still allowed and
        // the next one is refused as it opens.
        if (items().size() >= MaximumItemCount)
            return Localized("The statement has more than %i movements.", MaximumItemCount);
        reading.inTransaction = true;
        reading.messages.clear();
        return readTransaction(attributes, reading.item);
    } else if (name == QStringLiteral("trn-message") && reading.inTransaction) {
        bool ok = false;
        const int position = attributes.value(QStringLiteral("position")).toInt(&ok);
        // Without a readable number the key is the count so far plus one, so three messages with
        // no positions get 1, 2 and 3. The empty text holds the place until the element's own text
        // is complete.
        reading.messages.insert(ok ? position : int(reading.messages.size()) + 1, QString());
    }
    return {};
}

QString QKMonetaXMLFile::readStatementAttributes(
    const QXmlStreamAttributes &attributes, std::optional<long long> &declaredCount)
{
    const QString number = attributes.value(QStringLiteral("number")).toString().trimmed();
    // An absent number is accepted and leaves m_statementNumber untouched. "-1" fails on its value
    // and "+1" on its first character.
    bool ok = number.isEmpty();
    if (!number.isEmpty()) {
        m_statementNumber = number.toLongLong(&ok);
        ok = ok && m_statementNumber >= 0 && !number.startsWith(u'+');
    }
    if (!ok)
        return Localized("The attribute “%@” does not read: “%@”.", QStringLiteral("number"), number);
    const QString date = attributes.value(QStringLiteral("date")).toString();
    if (!date.trimmed().isEmpty()) {
        const std::optional<QDate> read = QKBankFileText::dateCzech(date.left(10));
        if (!read)
            return Localized("The attribute “%@” does not read: “%@”.", QStringLiteral("date"), date);
        m_date = *read;
    }
    const QString count = attributes.value(QStringLiteral("trn-cnt")).toString().trimmed();
    if (!count.isEmpty()) {
        bool countOK = false;
        declaredCount = count.toLongLong(&countOK);
        if (!countOK || *declaredCount < 0)
            return Localized("The attribute “%@” does not read: “%@”.", QStringLiteral("trn-cnt"), count);
    }
    return {};
}

QString QKMonetaXMLFile::endElement(Reading &reading)
{
    const QString name = reading.path.isEmpty() ? QString() : reading.path.last();
    const QString value = reading.elementText.trimmed();
    const qsizetype depth = reading.path.size();
    // The depth is tested with the name, so an element of the same name at another level cannot
    // overwrite a balance. stm-bal-end is expected at 3 because it sits beside account, not inside
    // it.
    if (name == QStringLiteral("stm-bgn-bal") && depth == 4)
        return readAmount(value, m_openingBalance);
    if (name == QStringLiteral("debit-tov") && depth == 4)
        return readAmount(value, m_debitTurnover);
    if (name == QStringLiteral("credit-tov") && depth == 4)
        return readAmount(value, m_creditTurnover);
    if (name == QStringLiteral("stm-bal-end") && depth == 3)
        return readAmount(value, m_closingBalance);
    if (name == QStringLiteral("trn-message") && reading.inTransaction && !reading.messages.isEmpty()) {
        reading.messages.last() = value.simplified();
    } else if (name == QStringLiteral("transaction") && reading.inTransaction) {
        QKFileItem::Values &item = reading.item;
        const QStringList texts = reading.messages.values();
        // value() gives an empty text for an index past the end, so a transaction with one message
        // leaves the later texts empty. With five, the fourth and fifth are joined by a space in
        // additionalInfo4.
        item.title = texts.value(0);
        item.additionalInfo1 = item.counterAccount;
        item.additionalInfo2 = texts.value(1);
        item.additionalInfo3 = texts.value(2);
        item.additionalInfo4 = texts.mid(3).join(u' ');
        addItem(std::move(item));
        reading.inTransaction = false;
    }
    return {};
}

QKError QKMonetaXMLFile::checkTotals(const QString &fileName, std::optional<long long> declaredCount) const
{
    if (!m_openingBalance || !m_closingBalance || !m_debitTurnover || !m_creditTurnover)
        return QKBankFileText::error(fileName, Localized("The statement lacks its balances or turnovers."));
    // Compared exactly, with no tolerance: 1000.00 plus 500.00 minus 405.10 is 1094.90, and a
    // closing balance of 1094.91 would refuse the file. The debit turnover is written as a
    // positive sum, hence the subtraction.
    if (m_openingBalance->adding(*m_creditTurnover).subtracting(*m_debitTurnover).compare(*m_closingBalance) != 0)
        return QKBankFileText::error(
            fileName, Localized("The opening balance with the turnovers does not give the closing balance."));
    if (declaredCount && *declaredCount != items().size())
        return QKBankFileText::error(fileName,
            Localized(
                "The statement says it holds %i transactions but holds %i.", int(*declaredCount), int(items().size())));
    return {};
}
