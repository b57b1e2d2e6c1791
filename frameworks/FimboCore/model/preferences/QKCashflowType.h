#pragma once

#include "FimboCore/store/QKObject.h"

#include <QList>
#include <QString>

class QKCashflowSubtype;
class QKEntityDescription;
namespace FimboCore {
class QKPreferences;
}

Q_MOC_INCLUDE("FimboCore/model/preferences/QKCashflowSubtype.h")
Q_MOC_INCLUDE("FimboCore/model/preferences/QKPreferences.h")

// An income or expense type of the preferences (one per value of QKIncomeTypeEnum or
// QKExpenseTypeEnum) with its ordered subtypes. Its title is stored, so it keeps the language
// the account was made in.
class QKCashflowType : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(qint16 typeValue READ typeValue WRITE setTypeValue NOTIFY typeValueChanged)
    Q_PROPERTY(QList<QKCashflowSubtype *> subtypes READ subtypes NOTIFY subtypesChanged)
    Q_PROPERTY(QKCashflowSubtype *defaultSubtype READ defaultSubtype NOTIFY subtypesChanged STORED false)
    Q_PROPERTY(FimboCore::QKPreferences *preferences READ preferences NOTIFY preferencesChanged)
    Q_PROPERTY(bool isExpense READ isExpense CONSTANT STORED false)

public:
    explicit QKCashflowType(QKManagedObjectContext *context);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_name; }

    QString name() const { return m_name; }
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    // The raw value of the type's enumeration.
    qint16 typeValue() const { return m_typeValue; }
    void setTypeValue(qint16 v) { setAttribute(m_typeValue, v, "typeValue"); }

    const QList<QKCashflowSubtype *> &subtypes() const { return m_subtypes; }
    // The subtype marked default, else the first one; none for a type without subtypes.
    QKCashflowSubtype *defaultSubtype() const;
    QKCashflowSubtype *subtypeNamed(const QString &name) const;

    // Adds a new subtype of that name unless one of the type's subtypes already has it.
    bool addSubtypeWithName(const QString &name);
    // Adds a subtype of the type's own kind made elsewhere (an import); the first one becomes
    // the default.
    void addSubtype(QKCashflowSubtype *subtype);
    // Removes and deletes the subtype; the default subtype stays (false). Documents that used
    // it lose the reference.
    bool removeSubtype(QKCashflowSubtype *subtype);

    FimboCore::QKPreferences *preferences() const { return m_preferences; }

    virtual bool isExpense() const = 0;

signals:
    void nameChanged();
    void typeValueChanged();
    void subtypesChanged();
    void preferencesChanged();

protected:
    // A new subtype of the type's own kind, in the type's context.
    virtual QKCashflowSubtype *newSubtype() const = 0;
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_name;
    qint16 m_typeValue = 0;
    QList<QKCashflowSubtype *> m_subtypes;
    FimboCore::QKPreferences *m_preferences = nullptr;
};
