#pragma once

#include "FimboCore/bankfiles/QKBankStatementFile.h"
#include "QKCore/QKError.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class QXmlStreamAttributes;

// A statement of Moneta Money Bank in its XML layout (UTF-8, or windows-1250 when declared):
//
//   <statement>
//     <header>
//       <stmt number="12" date="31.12.2024" trn-cnt="2" .../>
//       <account number="123456789" iban="CZ.." currency="CZK">
//         <stm-bgn-bal>1000.00</stm-bgn-bal> <debit-tov>405.10</debit-tov>
//         <credit-tov>500.00</credit-tov> ... </account>
//       <stm-bal-end>1094.90</stm-bal-end>
//     </header>
//     <transactions>
//       <transaction id=".." other-account-number="number/bank or a text" date-post="..."
//           date-eff="..." var-sym="" con-sym="" spec-sym="" amount="-405.10">
//         <trn-messages><trn-message position="1">text</trn-message>...</trn-messages>
//       </transaction> ...
//
// Amounts are signed with a decimal point ("-405.10", ".00"); a negative amount is money going
// out. Dates are "DD.MM.YYYY" or ISO. The statement checks itself: opening balance + credit
// turnover − debit turnover = closing balance, and trn-cnt = the number of transactions;
// either failing refuses the file. A DTD, an entity of its own, another encoding or a
// nesting deeper than the layout's is refused before anything is read from it.
class QKMonetaXMLFile : public QKBankStatementFile
{
    Q_OBJECT

public:
    static QKResult<std::shared_ptr<QKBankStatementFile>> fromFile(const QString &path);
    static QKResult<std::shared_ptr<QKBankStatementFile>> fromData(const QByteArray &data, const QString &fileName);

    QString currency() const { return m_currency; }
    QString iban() const { return m_iban; }

private:
    struct Reading;

    QKMonetaXMLFile() = default;

    // Each step below gives why the file is refused, or an empty text.
    QString startElement(Reading &reading, const QXmlStreamAttributes &attributes);
    // The statement's number and date, and the count of transactions it declares.
    QString readStatementAttributes(const QXmlStreamAttributes &attributes, std::optional<long long> &declaredCount);
    // The balances and turnovers, a transaction's messages and the transaction itself.
    QString endElement(Reading &reading);
    // The statement's own checks of its balances, turnovers and count of transactions.
    QKError checkTotals(const QString &fileName, std::optional<long long> declaredCount) const;

    QString m_currency;
    QString m_iban;
};
