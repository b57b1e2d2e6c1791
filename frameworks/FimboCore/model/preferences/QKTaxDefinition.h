/*
 * Holds the data of one tax rate as Qt properties that notify on change. The setters go through
 * setAttribute() with the key that describeEntity() registers, so a new member needs the same key
 * in both places. Title, subtitle and index are worked out from the stored members when asked for.
 */
#pragma once

#include "FimboCore/store/QKObject.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QString>

class QKAccount;
class QKEntityDescription;
namespace FimboCore {
// Declared inside the namespace, unlike the two classes above, so the class below has to write
// FimboCore::QKPreferences.
class QKPreferences;
}

// moc needs the full type behind the pointer property; this include goes into the generated code,
// so the header manages with the forward declaration.
Q_MOC_INCLUDE("FimboCore/model/preferences/QKPreferences.h")

// One row of the tax table: a VAT rate and the days it applies to (null dates are open-ended).
class QKTaxDefinition : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QKDecimal percentage READ percentage WRITE setPercentage NOTIFY percentageChanged)
    Q_PROPERTY(QDate validFrom READ validFrom WRITE setValidFrom NOTIFY validFromChanged)
    Q_PROPERTY(QDate validUntil READ validUntil WRITE setValidUntil NOTIFY validUntilChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged STORED false)
    Q_PROPERTY(FimboCore::QKPreferences *preferences READ preferences NOTIFY preferencesChanged)

public:
    // Does not run awakeFromInsert(); the account constructor delegates here and then runs it.
    explicit QKTaxDefinition(QKManagedObjectContext *context);
    // A new one in the account's context, in no preferences yet.
    explicit QKTaxDefinition(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_name; }
    QString subtitle() const override;

    QString name() const { return m_name; }
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    QKDecimal percentage() const { return m_percentage; }
    void setPercentage(const QKDecimal &v) { setAttribute(m_percentage, v, "percentage"); }
    QDate validFrom() const { return m_validFrom; }
    void setValidFrom(const QDate &v) { setAttribute(m_validFrom, v, "validFrom"); }
    QDate validUntil() const { return m_validUntil; }
    void setValidUntil(const QDate &v) { setAttribute(m_validUntil, v, "validUntil"); }
    bool isInForce(const QDate &date) const;
    // Position in the preferences' list counted from 0, or -1 while in no preferences.
    int index() const;
    FimboCore::QKPreferences *preferences() const { return m_preferences; }

signals:
    void nameChanged();
    void percentageChanged();
    void validFromChanged();
    void validUntilChanged();
    void indexChanged();
    void preferencesChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    friend class FimboCore::QKPreferences;

    QString m_name;
    QKDecimal m_percentage;
    QDate m_validFrom;
    QDate m_validUntil;
    // Null while the rate is in no preferences. There is no public setter: the relation is the
    // inverse of the preferences' taxDefinitions.
    FimboCore::QKPreferences *m_preferences = nullptr;
};
