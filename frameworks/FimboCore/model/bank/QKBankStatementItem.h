/*
 * Describes a statement item that can also be handled as a potential investment through its second
 * base class. The VAT-inclusive price, the rate and the kind are stored; the VAT-exclusive amount
 * and the VAT are worked out through a temporary price object on each read. Those derived
 * properties share priceChanged, which is therefore also emitted when the rate or the statement
 * changes. The links to the statement and the investment have no setters here.
 */
#pragma once

#include "FimboCore/model/investments/QKPotentialInvestmentItem.h"
#include "FimboCore/money/QKPrice.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QString>

class QKAccount;
class QKBankStatement;
class QKCashflowSubtype;
class QKEntityDescription;
class QKInvestmentItem;

// Full definitions for the moc output, which needs them for the pointer properties.
Q_MOC_INCLUDE("FimboCore/model/bank/QKBankStatement.h")
Q_MOC_INCLUDE("FimboCore/model/investments/QKInvestmentItem.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKCashflowSubtype.h")

// One movement of a bank statement: money in (itemType 0) or out (1) with its text, subtype
// and VAT-inclusive price. The price's base date is the statement's date.
class QKBankStatementItem : public QKObject, public QKPotentialInvestmentItem
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QKCashflowSubtype *subtype READ subtype WRITE setSubtype NOTIFY subtypeChanged)
    Q_PROPERTY(QKDecimal price READ price WRITE setPrice NOTIFY priceChanged)
    Q_PROPERTY(qint16 itemType READ itemType WRITE setItemType NOTIFY itemTypeChanged)
    Q_PROPERTY(QKDecimal VATPercentage READ VATPercentage WRITE setVATPercentage NOTIFY VATPercentageChanged)
    Q_PROPERTY(QKDecimal secondDecimalValue READ secondDecimalValue WRITE setSecondDecimalValue NOTIFY
            secondDecimalValueChanged)
    Q_PROPERTY(bool isInvestment READ isInvestment WRITE setIsInvestment NOTIFY isInvestmentChanged)
    Q_PROPERTY(bool isInvestment_Temp READ isInvestment WRITE setIsInvestment NOTIFY isInvestmentChanged STORED false)
    Q_PROPERTY(QKDecimal VATExclusive READ VATExclusive NOTIFY priceChanged STORED false)
    Q_PROPERTY(QKDecimal VAT READ VAT NOTIFY priceChanged STORED false)
    Q_PROPERTY(QKDecimal VATInclusive READ VATInclusive NOTIFY priceChanged STORED false)
    Q_PROPERTY(QKBankStatement *bankStatement READ bankStatement NOTIFY bankStatementChanged)
    Q_PROPERTY(QKInvestmentItem *investment READ investment NOTIFY investmentChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged STORED false)

public:
    // The values are stored as itemType, so renumbering them would change the meaning of saved
    // items.
    enum ItemType : qint16 { Income = 0, Expense = 1 };

    // Creates an income item with empty text and no subtype.
    explicit QKBankStatementItem(QKManagedObjectContext *context);
    // Uses the account just to reach its context; the item still has to be added to a statement.
    explicit QKBankStatementItem(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_text; }
    QString subtitle() const override;

    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QKCashflowSubtype *subtype() const { return m_subtype; }
    void setSubtype(QKCashflowSubtype *subtype);
    // The amount as the bank moved it, VAT included.
    QKDecimal price() const { return m_price; }
    // Takes the amount without a sign for the direction: money out is a price with itemType
    // Expense.
    void setPrice(const QKDecimal &v) { setAttribute(m_price, v, "price"); }
    qint16 itemType() const { return m_itemType; }
    // Changing the kind moves the whole price from one sum of the statement to the other. An item
    // of 40 switched from income to expense lowers the balance by 80.
    void setItemType(qint16 v) { setAttribute(m_itemType, v, "itemType"); }
    // Tests for Expense alone, so another value counts as income.
    bool isExpense() const { return m_itemType == Expense; }
    QKDecimal VATPercentage() const { return m_VATPercentage; }
    // Keeps the VAT-inclusive price fixed: a new rate shifts the split between VAT and the amount
    // without it.
    void setVATPercentage(const QKDecimal &v) { setAttribute(m_VATPercentage, v, "VATPercentage"); }
    // A value the price editor carries to and from the item without interpreting it.
    QKDecimal secondDecimalValue() const { return m_secondDecimalValue; }
    void setSecondDecimalValue(const QKDecimal &v) { setAttribute(m_secondDecimalValue, v, "secondDecimalValue"); }
    bool isInvestment() const { return m_isInvestment; }
    void setIsInvestment(bool v) { setAttribute(m_isInvestment, v, "isInvestment"); }

    // The price as a price object (VAT-inclusive amount held, the item's rate, the statement's
    // date), and back: the VAT-inclusive amount, rate and second value are taken.
    QKPrice priceObject() const;
    // Writes three attributes in turn, so listeners can see the new price while the old rate is
    // still set.
    void setPriceObject(const QKPrice &price);

    // Reads the same field as isInvestment(); there is no separate temporary value.
    bool isInvestment_Temp() const override { return m_isInvestment; }
    // Forwards to the plain setter, so both properties change together and share one signal.
    void setIsInvestment_Temp(bool isInvestment) override { setIsInvestment(isInvestment); }
    // Builds a new price object for each call; hold the result when it is needed repeatedly.
    QKDecimal VATExclusive() const override { return priceObject().VATExclusive(); }
    QKDecimal VAT() const { return priceObject().VAT(); }
    // The stored price is already VAT-inclusive, so no conversion is needed.
    QKDecimal VATInclusive() const override { return m_price; }
    // The base is named explicitly, because an unqualified call would come back to this override
    // without end.
    QKAccount *account() const override { return QKObject::account(); }

    // Null until the item is added to a statement; index() and the price's base date depend on it.
    QKBankStatement *bankStatement() const { return m_bankStatement; }
    // The investment the item went into, when it is known.
    QKInvestmentItem *investment() const { return m_investment; }
    // Searches the statement's list, so the cost grows with the number of items.
    int index() const;

signals:
    void textChanged();
    void subtypeChanged();
    // Also tells that the derived VAT amounts changed, even when the price itself did not.
    void priceChanged();
    void itemTypeChanged();
    void VATPercentageChanged();
    void secondDecimalValueChanged();
    void isInvestmentChanged();
    void bankStatementChanged();
    void investmentChanged();
    // Emitted by the statement for its items when its list changes.
    void indexChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_text;
    QKCashflowSubtype *m_subtype = nullptr;
    QKDecimal m_price;
    // Matches the default declared in describeEntity; change the two together.
    qint16 m_itemType = Income;
    QKDecimal m_VATPercentage;
    QKDecimal m_secondDecimalValue;
    bool m_isInvestment = false;
    QKBankStatement *m_bankStatement = nullptr;
    QKInvestmentItem *m_investment = nullptr;
};
