/*
 * Wraps one contact card as a row that can be ticked, and works out once, on construction, the
 * name it is listed under.
 */
#include "ui/controllers/QKContactImportCandidate.h"

#include "QKCore/Localized.h"

QKContactImportCandidate::QKContactImportCandidate(QKVCard person, QObject *parent)
    : QObject(parent)
    , m_person(std::move(person))
    , m_name(displayName(m_person))
{ }

void QKContactImportCandidate::setIsEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    emit isEnabledChanged();
}

QString QKContactImportCandidate::displayName(const QKVCard &person)
{
    QString name;
    // "Anna" and "Berg" give "Anna Berg"; with one of them empty the other stands alone, without a
    // stray space.
    if (!person.givenName.isEmpty() && !person.familyName.isEmpty())
        name = person.givenName + QLatin1Char(' ') + person.familyName;
    else
        name = !person.givenName.isEmpty() ? person.givenName : person.familyName;
    if (!name.isEmpty())
        return name;
    if (!person.organization.isEmpty())
        return person.organization;
    if (!person.nickname.isEmpty())
        return person.nickname;
    // Cards of 4.0 may carry a formatted name only.
    if (!person.formattedName.isEmpty())
        return person.formattedName;
    return Localized("(no name)");
}
