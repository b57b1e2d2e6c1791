#pragma once

#include "FimboCore/contacts/QKVCard.h"
#include "QKCore/QKResult.h"

#include <QList>
#include <QString>

// The people and groups of the desktop's contacts as vCard files: one .vcf file, or every
// .vcf file of a folder (not its subfolders), in the order of their names. Groups are the
// cards of kind "group" with their members, then the names of CATEGORIES with the people
// that carry them; a category named as a group adds its people to that group.
class QKVCardAddressBook
{
public:
    struct Group
    {
        QString name;
        QList<int> members; // indexes into people(), each once, in order
    };

    static constexpr int maximumFiles = 10000;
    static constexpr qint64 maximumTotalSize = 64 * 1024 * 1024;

    QKVCardAddressBook() = default;

    // All or nothing: one unreadable file refuses the whole book.
    [[nodiscard]] static QKResult<QKVCardAddressBook> load(const QString &path);
    static QKVCardAddressBook fromCards(const QList<QKVCard> &cards);

    const QList<QKVCard> &people() const { return m_people; }
    const QList<Group> &groups() const { return m_groups; }
    QList<QKVCard> membersOfGroup(int group) const;

private:
    QList<QKVCard> m_people;
    QList<Group> m_groups;
};
