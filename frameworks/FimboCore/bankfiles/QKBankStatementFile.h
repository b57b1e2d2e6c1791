#pragma once

#include "FimboCore/bankfiles/QKFileItem.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// A bank statement read from a file of one bank format: its number, date, account and
// balances as far as the format carries them, and its movements in file order. The readers
// (QKGPCFile, QKABOFile, QKCSCSVFile, QKCSOBTXTFile, QKMonetaXMLFile) make one from a file or
// bytes, or refuse the input with an error naming the line or element; a refused input gives
// no statement at all.
class QKBankStatementFile : public QObject
{
    Q_OBJECT

public:
    // A reader: the path of a file to a statement or the reason it was refused.
    using Reader = QKResult<std::shared_ptr<QKBankStatementFile>> (*)(const QString &path);

    static QString errorDomain() { return QStringLiteral("QKBankStatementFileErrorDomain"); }
    // Larger files are refused unread: no statement of a small business comes near it.
    static constexpr qint64 MaximumFileSize = 32 * 1024 * 1024;
    static constexpr int MaximumItemCount = 200000;

    ~QKBankStatementFile() override;

    // 0 when the file carries no number (the import asks for one).
    long long statementNumber() const { return m_statementNumber; }
    void setStatementNumber(long long number) { m_statementNumber = number; }
    std::optional<QDate> date() const { return m_date; }
    // The statement's own account as the file writes it ("number/bank code" where it says both).
    QString accountNumber() const { return m_accountNumber; }
    std::optional<QKDecimal> openingBalance() const { return m_openingBalance; }
    std::optional<QKDecimal> closingBalance() const { return m_closingBalance; }
    std::optional<QKDecimal> debitTurnover() const { return m_debitTurnover; }
    std::optional<QKDecimal> creditTurnover() const { return m_creditTurnover; }

    const QList<QKFileItem *> &items() const { return m_items; }

protected:
    QKBankStatementFile() = default;

    void addItem(QKFileItem::Values values);

    long long m_statementNumber = 0;
    std::optional<QDate> m_date;
    QString m_accountNumber;
    std::optional<QKDecimal> m_openingBalance;
    std::optional<QKDecimal> m_closingBalance;
    std::optional<QKDecimal> m_debitTurnover;
    std::optional<QKDecimal> m_creditTurnover;

private:
    QList<QKFileItem *> m_items;
};
