/*
 * Maps a shipping type to the store, derives its position from the owning preferences' list, and
 * reports changes of name or owner.
 */
#include "FimboCore/model/preferences/QKShipping.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKEntityDescription.h"

QKShipping::QKShipping(QKManagedObjectContext *context)
    : QKObject(context)
    , m_name(QStringLiteral(""))
{ }

QKShipping::QKShipping(QKAccount *account)
    : QKShipping(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKShipping::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &QKShipping::m_name);
    entity.attribute("builtInType", &QKShipping::m_builtInType).setDefaultValue(int(Custom));
    entity.toOne("preferences", &QKShipping::m_preferences).setInverse("shippingTypes");
    entity.setSearchableKeys({QStringLiteral("name")});
}

int QKShipping::index() const
{
    // Searched on every call, not stored; -1 means no preferences or not in their list.
    return m_preferences ? int(m_preferences->shippingTypes().indexOf(const_cast<QKShipping *>(this))) : -1;
}

void QKShipping::valueDidChange(const QByteArray &key)
{
    if (key == "name") {
        emit titleChanged();
        // Without preferences there is no object to post from, so only the signal goes out.
        if (m_preferences)
            m_preferences->post(QKShippingTypesDidChange);
    } else if (key == "preferences") {
        // The index depends on the owner, so views must reread it.
        emit indexChanged();
    }
}
