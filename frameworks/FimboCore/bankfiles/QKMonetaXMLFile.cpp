#include "FimboCore/bankfiles/QKMonetaXMLFile.h"

#include "FimboCore/bankfiles/QKBankFileText.h"
#include "QKCore/Localized.h"

#include <QMap>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <utility>

namespace {

constexpr int maximumDepth = 8;

// The encoding the XML declaration names, lower case; "utf-8" when it names none.
QString declaredEncoding(const QByteArray &data)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([A-Za-z0-9_.:-]+)[\"']"));
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(data.left(200)));
    return match.hasMatch() ? match.captured(1).toLower() : QStringLiteral("utf-8");
}

} // namespace

QKResult<std::shared_ptr<QKBankStatementFile>> QKMonetaXMLFile::fromFile(const QString &path)
{
    const QKResult<QByteArray> data = QKBankFileText::readFile(path);
    if (!data)
        return data.error();
    return fromData(*data, QKBankFileText::displayName(path));
}

QKResult<std::shared_ptr<QKBankStatementFile>> QKMonetaXMLFile::fromData(
    const QByteArray &data, const QString &fileName)
{
    const QString encoding = declaredEncoding(data);
    QString text;
    if (encoding == QStringLiteral("utf-8") || encoding == QStringLiteral("utf8")) {
        const QKResult<QString> decoded = QKBankFileText::decodedText(data, fileName);
        if (!decoded)
            return decoded.error();
        if (!QString::fromUtf8(data).contains(QChar::ReplacementCharacter) || data.isEmpty())
            text = *decoded;
        else
            return QKBankFileText::error(fileName, Localized("The file says it is UTF-8 but is not."));
    } else if (encoding == QStringLiteral("windows-1250") || encoding == QStringLiteral("cp1250")) {
        const QKResult<QString> decoded = QKBankFileText::decodedText(data, fileName);
        if (!decoded)
            return decoded.error();
        text = *decoded;
    } else {
        return QKBankFileText::error(
            fileName, Localized("The encoding “%@” is not one a bank statement uses.", encoding));
    }

    QXmlStreamReader xml(text);
    std::shared_ptr<QKMonetaXMLFile> file(new QKMonetaXMLFile);
    QStringList path;
    std::optional<long long> declaredCount;
    QKFileItem::Values item;
    QMap<int, QString> messages;
    bool inTransaction = false;
    QString elementText;
    bool haveStatement = false;

    const auto refuse = [&](const QString &reason) {
        return QKBankFileText::error(fileName,
            Localized(
                "Line %i, element “%@”: %@", int(xml.lineNumber()), path.isEmpty() ? QString() : path.last(), reason));
    };
    const auto amountOf = [](const QString &value) { return QKBankFileText::signedAmount(value); };

    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        switch (token) {
        case QXmlStreamReader::DTD:
            return refuse(Localized("The file declares a document type; a statement has none."));
        case QXmlStreamReader::EntityReference:
            return refuse(Localized("The file uses an entity of its own."));
        case QXmlStreamReader::StartElement: {
            path.append(xml.name().toString());
            elementText.clear();
            if (path.size() > maximumDepth)
                return refuse(Localized("The elements nest deeper than a statement does."));
            const QXmlStreamAttributes attributes = xml.attributes();
            const QString name = path.last();
            if (path.size() == 1) {
                if (name != QStringLiteral("statement"))
                    return refuse(Localized("This is not a Moneta statement: its root element is “%@”.", name));
                haveStatement = true;
            } else if (name == QStringLiteral("stmt") && path.size() == 3) {
                const QString number = attributes.value(QStringLiteral("number")).toString().trimmed();
                bool ok = number.isEmpty();
                if (!number.isEmpty()) {
                    file->m_statementNumber = number.toLongLong(&ok);
                    ok = ok && file->m_statementNumber >= 0 && !number.startsWith(u'+');
                }
                if (!ok)
                    return refuse(
                        Localized("The attribute “%@” does not read: “%@”.", QStringLiteral("number"), number));
                const QString date = attributes.value(QStringLiteral("date")).toString();
                if (!date.trimmed().isEmpty()) {
                    const std::optional<QDate> read = QKBankFileText::dateCzech(date.left(10));
                    if (!read)
                        return refuse(
                            Localized("The attribute “%@” does not read: “%@”.", QStringLiteral("date"), date));
                    file->m_date = *read;
                }
                const QString count = attributes.value(QStringLiteral("trn-cnt")).toString().trimmed();
                if (!count.isEmpty()) {
                    bool countOK = false;
                    declaredCount = count.toLongLong(&countOK);
                    if (!countOK || *declaredCount < 0)
                        return refuse(
                            Localized("The attribute “%@” does not read: “%@”.", QStringLiteral("trn-cnt"), count));
                }
            } else if (name == QStringLiteral("account") && path.size() == 3) {
                file->m_accountNumber = attributes.value(QStringLiteral("number")).toString().trimmed();
                file->m_iban = attributes.value(QStringLiteral("iban")).toString().trimmed();
                file->m_currency = attributes.value(QStringLiteral("currency")).toString().trimmed();
            } else if (name == QStringLiteral("transaction") && path.size() == 3) {
                if (file->items().size() >= MaximumItemCount)
                    return refuse(Localized("The statement has more than %i movements.", MaximumItemCount));
                inTransaction = true;
                item = QKFileItem::Values();
                messages.clear();
                const auto attribute = [&](const char *key) { return attributes.value(QLatin1String(key)).toString(); };
                const std::optional<QKDecimal> amount = amountOf(attribute("amount"));
                if (!amount || attribute("amount").trimmed().isEmpty())
                    return refuse(Localized(
                        "The attribute “%@” does not read: “%@”.", QStringLiteral("amount"), attribute("amount")));
                item.isExpense = amount->isNegative();
                item.amount = amount->abs();
                QString dateText = attribute("date-post");
                if (dateText.trimmed().isEmpty())
                    dateText = attribute("date-eff");
                const std::optional<QDate> date = QKBankFileText::dateCzech(dateText.left(10));
                if (!date)
                    return refuse(
                        Localized("The attribute “%@” does not read: “%@”.", QStringLiteral("date-post"), dateText));
                item.date = *date;
                for (const auto &[key, into] : {std::pair {"var-sym", &item.variableSymbol},
                         std::pair {"con-sym", &item.constantSymbol}, std::pair {"spec-sym", &item.specificSymbol}}) {
                    const std::optional<QString> value = QKBankFileText::symbol(attribute(key));
                    if (!value)
                        return refuse(
                            Localized("The attribute “%@” does not read: “%@”.", QLatin1String(key), attribute(key)));
                    *into = *value;
                }
                item.counterAccount = attribute("other-account-number").simplified();
            } else if (name == QStringLiteral("trn-message") && inTransaction) {
                bool ok = false;
                const int position = attributes.value(QStringLiteral("position")).toInt(&ok);
                messages.insert(ok ? position : int(messages.size()) + 1, QString());
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (elementText.size() + xml.text().size() > 4096)
                return refuse(Localized("The element's text is longer than a statement writes."));
            elementText += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            const QString name = path.isEmpty() ? QString() : path.last();
            const QString value = elementText.trimmed();
            const auto setAmount = [&](std::optional<QKDecimal> &into) -> QKError {
                const std::optional<QKDecimal> amount = amountOf(value);
                if (!amount)
                    return refuse(Localized("The amount does not read: “%@”.", value));
                into = amount;
                return QKError();
            };
            QKError error;
            if (name == QStringLiteral("stm-bgn-bal") && path.size() == 4)
                error = setAmount(file->m_openingBalance);
            else if (name == QStringLiteral("debit-tov") && path.size() == 4)
                error = setAmount(file->m_debitTurnover);
            else if (name == QStringLiteral("credit-tov") && path.size() == 4)
                error = setAmount(file->m_creditTurnover);
            else if (name == QStringLiteral("stm-bal-end") && path.size() == 3)
                error = setAmount(file->m_closingBalance);
            else if (name == QStringLiteral("trn-message") && inTransaction && !messages.isEmpty())
                messages.last() = value.simplified();
            else if (name == QStringLiteral("transaction") && inTransaction) {
                const QStringList texts = messages.values();
                item.title = texts.value(0);
                item.additionalInfo1 = item.counterAccount;
                item.additionalInfo2 = texts.value(1);
                item.additionalInfo3 = texts.value(2);
                item.additionalInfo4 = texts.mid(3).join(u' ');
                file->addItem(std::move(item));
                inTransaction = false;
            }
            if (error)
                return error;
            elementText.clear();
            if (!path.isEmpty())
                path.removeLast();
            break;
        }
        default:
            break;
        }
    }
    if (xml.hasError())
        return refuse(xml.errorString());
    if (!haveStatement)
        return QKBankFileText::error(fileName, Localized("The file holds no statement."));

    if (!file->m_openingBalance || !file->m_closingBalance || !file->m_debitTurnover || !file->m_creditTurnover)
        return QKBankFileText::error(fileName, Localized("The statement lacks its balances or turnovers."));
    if (file->m_openingBalance->adding(*file->m_creditTurnover)
            .subtracting(*file->m_debitTurnover)
            .compare(*file->m_closingBalance)
        != 0)
        return QKBankFileText::error(
            fileName, Localized("The opening balance with the turnovers does not give the closing balance."));
    if (declaredCount && *declaredCount != file->items().size())
        return QKBankFileText::error(fileName,
            Localized("The statement says it holds %i transactions but holds %i.", int(*declaredCount),
                int(file->items().size())));
    return std::shared_ptr<QKBankStatementFile>(file);
}
