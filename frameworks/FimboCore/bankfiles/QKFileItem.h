#pragma once

#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QObject>
#include <QString>

// One movement read from a bank statement file. The amount is exact and never negative; the
// direction is in isExpense (money going out). The variable symbol has no leading zeros.
// Read only once read: the import sheet lists, adds and pairs rows, it never edits them.
class QKFileItem : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString additionalInfo1 READ additionalInfo1 CONSTANT)
    Q_PROPERTY(QString additionalInfo2 READ additionalInfo2 CONSTANT)
    Q_PROPERTY(QString additionalInfo3 READ additionalInfo3 CONSTANT)
    Q_PROPERTY(QString additionalInfo4 READ additionalInfo4 CONSTANT)
    Q_PROPERTY(QKDecimal amount READ amount CONSTANT)
    Q_PROPERTY(bool isExpense READ isExpense CONSTANT)
    Q_PROPERTY(QDate date READ date CONSTANT)
    Q_PROPERTY(QString variableSymbol READ variableSymbol CONSTANT)
    Q_PROPERTY(QString constantSymbol READ constantSymbol CONSTANT)
    Q_PROPERTY(QString specificSymbol READ specificSymbol CONSTANT)
    Q_PROPERTY(QString counterAccount READ counterAccount CONSTANT)

public:
    struct Values
    {
        QString title;
        QString additionalInfo1;
        QString additionalInfo2;
        QString additionalInfo3;
        QString additionalInfo4;
        QKDecimal amount;
        bool isExpense = false;
        QDate date;
        QString variableSymbol;
        QString constantSymbol;
        QString specificSymbol;
        // "number/bank code", "prefix-number/bank code" or the bank's own text; empty when the
        // file names none.
        QString counterAccount;
    };

    explicit QKFileItem(Values values, QObject *parent = nullptr);

    QString title() const { return m_values.title; }
    QString additionalInfo1() const { return m_values.additionalInfo1; }
    QString additionalInfo2() const { return m_values.additionalInfo2; }
    QString additionalInfo3() const { return m_values.additionalInfo3; }
    QString additionalInfo4() const { return m_values.additionalInfo4; }
    QKDecimal amount() const { return m_values.amount; }
    bool isExpense() const { return m_values.isExpense; }
    QDate date() const { return m_values.date; }
    QString variableSymbol() const { return m_values.variableSymbol; }
    QString constantSymbol() const { return m_values.constantSymbol; }
    QString specificSymbol() const { return m_values.specificSymbol; }
    QString counterAccount() const { return m_values.counterAccount; }

    // The amount with its direction: negative for an expense.
    QKDecimal signedAmount() const { return m_values.isExpense ? m_values.amount.negated() : m_values.amount; }

private:
    Values m_values;
};
