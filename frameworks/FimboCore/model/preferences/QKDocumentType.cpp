/*
 * Keeps a document type's abbreviation and name and answers lookups by abbreviation through the
 * preferences that own the list. The static lookups go from the account to its context and on to
 * the preferences, where the list is searched. The type's position comes from the same list, and
 * valueDidChange() passes changes on to listeners of the type and of its preferences.
 */
#include "FimboCore/model/preferences/QKDocumentType.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"

QKDocumentType::QKDocumentType(QKManagedObjectContext *context)
    : QKObject(context)
    , m_abbreviation(QStringLiteral(""))
{ }

QKDocumentType::QKDocumentType(QKAccount *account)
    : QKDocumentType(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKDocumentType::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("abbreviation", &QKDocumentType::m_abbreviation);
    entity.attribute("name", &QKDocumentType::m_name).setOptional();
    entity.toOne("preferences", &QKDocumentType::m_preferences).setInverse("documentTypes");
    entity.setSearchableKeys({QStringLiteral("abbreviation"), QStringLiteral("name")});
}

int QKDocumentType::index() const
{
    // -1 while the type belongs to no preferences. The const_cast is needed because the list holds
    // non-const pointers.
    return m_preferences ? int(m_preferences->documentTypes().indexOf(const_cast<QKDocumentType *>(this))) : -1;
}

QKDocumentType *QKDocumentType::documentTypeWithAbbreviation(
    const QString &abbreviation, const QKManagedObjectContext *context)
{
    const FimboCore::QKPreferences *preferences = FimboCore::QKPreferences::preferencesInContext(context);
    return preferences ? preferences->documentTypeWithAbbreviation(abbreviation) : nullptr;
}

QKDocumentType *QKDocumentType::documentTypeWithAbbreviation(const QString &abbreviation, const QKAccount *account)
{
    if (!account)
        return nullptr;
    return documentTypeWithAbbreviation(abbreviation, account->managedObjectContext());
}

void QKDocumentType::valueDidChange(const QByteArray &key)
{
    if (key == "abbreviation") {
        // The list itself stays the same when an abbreviation changes, so the preferences have to
        // post the notification from here.
        emit titleChanged();
        if (m_preferences)
            m_preferences->post(QKDocumentTypesDidChange);
    } else if (key == "name") {
        emit subtitleChanged();
    } else if (key == "preferences") {
        emit indexChanged();
    }
}
