#pragma once

#include "FimboCore/store/QKObject.h"

#include <QString>

class QKAccount;
class QKEntityDescription;
namespace FimboCore {
class QKPreferences;
}

Q_MOC_INCLUDE("FimboCore/model/preferences/QKPreferences.h")

// A field the user adds to documents, with the value new documents start with. Renaming a
// field of the preferences posts QKCustomFieldsDidChange, so pop-ups show the new name.
class QKCustomField : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString fieldName READ fieldName WRITE setFieldName NOTIFY fieldNameChanged)
    Q_PROPERTY(QString defaultValue READ defaultValue WRITE setDefaultValue NOTIFY defaultValueChanged)
    Q_PROPERTY(int index READ index NOTIFY indexChanged STORED false)
    Q_PROPERTY(FimboCore::QKPreferences *preferences READ preferences NOTIFY preferencesChanged)

public:
    explicit QKCustomField(QKManagedObjectContext *context);
    // A new one in the account's context, in no preferences yet.
    explicit QKCustomField(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override { return m_fieldName; }
    QString subtitle() const override { return m_defaultValue; }

    QString fieldName() const { return m_fieldName; }
    void setFieldName(const QString &v) { setAttribute(m_fieldName, v, "fieldName"); }
    QString defaultValue() const { return m_defaultValue; }
    void setDefaultValue(const QString &v) { setAttribute(m_defaultValue, v, "defaultValue"); }
    int index() const;
    FimboCore::QKPreferences *preferences() const { return m_preferences; }

signals:
    void fieldNameChanged();
    void defaultValueChanged();
    void indexChanged();
    void preferencesChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    friend class FimboCore::QKPreferences;

    QString m_fieldName;
    QString m_defaultValue;
    FimboCore::QKPreferences *m_preferences = nullptr;
};
