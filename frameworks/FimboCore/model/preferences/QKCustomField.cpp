/*
 * Stores a named document field with its default value and turns attribute changes into signals. A
 * rename also reaches the preferences that own the field, if there are any.
 */
#include "FimboCore/model/preferences/QKCustomField.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKEntityDescription.h"

QKCustomField::QKCustomField(QKManagedObjectContext *context)
    : QKObject(context)
    , m_fieldName(QStringLiteral(""))
    , m_defaultValue(QStringLiteral(""))
{ }

QKCustomField::QKCustomField(QKAccount *account)
    : QKCustomField(account->managedObjectContext())
{
    // The context constructor doesn't make this call, so a field made for an account gets its
    // insert step here.
    awakeFromInsert();
}

void QKCustomField::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("fieldName", &QKCustomField::m_fieldName);
    entity.attribute("defaultValue", &QKCustomField::m_defaultValue).setDefaultValue(QString());
    entity.toOne("preferences", &QKCustomField::m_preferences).setInverse("customFields");
    entity.setSearchableKeys({QStringLiteral("fieldName"), QStringLiteral("defaultValue")});
}

int QKCustomField::index() const
{
    // Position in the preferences' list, -1 while the field belongs to none.
    return m_preferences ? int(m_preferences->customFields().indexOf(const_cast<QKCustomField *>(this))) : -1;
}

void QKCustomField::valueDidChange(const QByteArray &key)
{
    if (key == "fieldName") {
        emit titleChanged();
        // A field not yet in any preferences has nobody to notify.
        if (m_preferences)
            m_preferences->post(QKCustomFieldsDidChange);
    } else if (key == "defaultValue") {
        emit subtitleChanged();
    } else if (key == "preferences") {
        emit indexChanged();
    }
}
