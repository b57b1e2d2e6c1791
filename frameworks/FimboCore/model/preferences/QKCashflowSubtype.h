#pragma once

#include "FimboCore/store/QKObject.h"

#include <QString>

class QKCashflowType;
class QKEntityDescription;

Q_MOC_INCLUDE("FimboCore/model/preferences/QKCashflowType.h")

// One subtype of an income or expense type (what invoices, cash documents and bank items are
// classified by). Exactly one subtype of a type is its default; documents that use a removed
// subtype lose the reference.
class QKCashflowSubtype : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isDefault READ isDefault WRITE setIsDefault NOTIFY isDefaultChanged)
    Q_PROPERTY(bool isTaxDeductible READ isTaxDeductible WRITE setIsTaxDeductible NOTIFY isTaxDeductibleChanged)
    Q_PROPERTY(QKCashflowType *type READ type NOTIFY typeChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged STORED false)
    Q_PROPERTY(QString descriptiveText READ descriptiveText NOTIFY nameChanged STORED false)
    Q_PROPERTY(bool isExpense READ isExpense CONSTANT STORED false)

public:
    explicit QKCashflowSubtype(QKManagedObjectContext *context);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_name; }

    QString name() const { return m_name; }
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    bool isDefault() const { return m_isDefault; }
    // Making a subtype the default takes the mark from the other subtypes of its type.
    void setIsDefault(bool isDefault);
    // Whether amounts of this subtype count for income tax (an owner's deposit does not).
    bool isTaxDeductible() const { return m_isTaxDeductible; }
    void setIsTaxDeductible(bool v) { setAttribute(m_isTaxDeductible, v, "isTaxDeductible"); }

    QKCashflowType *type() const { return m_type; }
    // Position in its type's list; -1 outside a type.
    int index() const;
    // The text an aggregated bank item starts with.
    QString descriptiveText() const { return m_name; }

    virtual bool isExpense() const = 0;

signals:
    void nameChanged();
    void isDefaultChanged();
    void isTaxDeductibleChanged();
    void typeChanged();
    void indexChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_name;
    bool m_isDefault = false;
    bool m_isTaxDeductible = true;
    QKCashflowType *m_type = nullptr;
};
