#pragma once

#include "FimboCore/money/QKLineDiscount.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QString>

class QKAccount;
class QKEntityDescription;

// The discount of one invoice line: a percentage of the line (kind 0) or an amount off the
// whole line (kind 1, on the footing of the line's unit price). Owned by its line.
class QKSale : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(QKDecimal percentage READ percentage WRITE setPercentage NOTIFY percentageChanged)
    Q_PROPERTY(QKDecimal amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    explicit QKSale(QKManagedObjectContext *context);
    explicit QKSale(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString subtitle() const override;

    int kind() const { return m_kind; }
    void setKind(int kind);
    QKDecimal percentage() const { return m_percentage; }
    void setPercentage(const QKDecimal &v) { setAttribute(m_percentage, v, "percentage"); }
    QKDecimal amount() const { return m_amount; }
    void setAmount(const QKDecimal &v) { setAttribute(m_amount, v, "amount"); }
    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }

    // The values the line arithmetic takes; an unknown stored kind reads as a percentage.
    QKLineDiscount lineDiscount() const;

signals:
    void kindChanged();
    void percentageChanged();
    void amountChanged();
    void textChanged();
    // Any stored value changed (the line's totals follow it).
    void saleChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    qint16 m_kind = 0;
    QKDecimal m_percentage;
    QKDecimal m_amount;
    QString m_text;
};
