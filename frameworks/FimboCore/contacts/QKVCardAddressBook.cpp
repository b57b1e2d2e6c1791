/*
 * Gathers vCards into people, and into groups that refer to those people by index. load() collects
 * the cards of a file or folder within limits on count and total size, then fromCards() sorts them
 * in passes. People come first, so that members can be resolved by UID whatever the order of the
 * cards; group cards and then categories follow. The indexes hold because the list of people no
 * longer changes once groups are built.
 */
#include "FimboCore/contacts/QKVCardAddressBook.h"

#include "FimboCore/contacts/QKVCardReader.h"
#include "QKCore/Localized.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// Applied to both UIDs and member references, so "urn:uuid:abc" finds a card whose UID is plain
// "abc". Only the prefix ignores case.
QString withoutURNPrefix(const QString &reference)
{
    static const QString prefix = QStringLiteral("urn:uuid:");
    return reference.startsWith(prefix, Qt::CaseInsensitive) ? reference.mid(prefix.size()) : reference;
}

QKError folderError(const QString &path, const QString &reason)
{
    return QKError(QKVCardReader::errorDomain(), QKVCardReader::Unreadable,
        Localized("The contacts in “%@” cannot be read.", QFileInfo(path).fileName()), reason);
}

} // namespace

QKResult<QKVCardAddressBook> QKVCardAddressBook::load(const QString &path)
{
    const QFileInfo info(path);
    // A path that does not exist is no folder either, so it gets its error from readFile().
    if (!info.isDir()) {
        QKResult<QList<QKVCard>> cards = QKVCardReader::readFile(path);
        if (!cards)
            return cards.error();
        return fromCards(*cards);
    }
    const QDir folder(path);
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    QList<QKVCard> all;
    int count = 0;
    qint64 total = 0;
    for (const QFileInfo &file : files) {
        if (file.suffix().compare(QLatin1String("vcf"), Qt::CaseInsensitive) != 0)
            continue;
        if (++count > maximumFiles)
            return folderError(path, Localized("The folder holds more than %i vCard files.", maximumFiles));
        // The listed size is added before the file is read, so the file that passes the limit is
        // never loaded.
        total += file.size();
        if (total > maximumTotalSize)
            return folderError(path,
                Localized("The vCard files are larger than %i MB together.", int(maximumTotalSize / (1024 * 1024))));
        QKResult<QList<QKVCard>> cards = QKVCardReader::readFile(file.filePath());
        if (!cards)
            return cards.error();
        all.append(*cards);
    }
    if (count == 0)
        return folderError(path, Localized("The folder holds no vCard files."));
    return fromCards(all);
}

QKVCardAddressBook QKVCardAddressBook::fromCards(const QList<QKVCard> &cards)
{
    QKVCardAddressBook book;
    QHash<QString, int> byUID;
    // These point into `cards`, which the caller keeps alive for the whole call; the loop must
    // therefore go by reference, not by copy.
    QList<const QKVCard *> groupCards;
    for (const QKVCard &card : cards) {
        if (card.isGroup()) {
            groupCards.append(&card);
            continue;
        }
        // The first person with a UID keeps it; a later duplicate is still listed among the
        // people, but no member reference leads to it. The size before the append below is this
        // person's index.
        if (!card.uid.isEmpty() && !byUID.contains(withoutURNPrefix(card.uid)))
            byUID.insert(withoutURNPrefix(card.uid), int(book.m_people.size()));
        book.m_people.append(card);
    }
    QHash<QString, int> groupByName;
    // Group cards of the same name share one group. The returned reference is good only until the
    // next group is appended, which may move the list's elements.
    auto groupNamed = [&](const QString &name) -> Group & {
        auto found = groupByName.constFind(name);
        if (found != groupByName.constEnd())
            return book.m_groups[*found];
        groupByName.insert(name, int(book.m_groups.size()));
        book.m_groups.append(Group {name, {}});
        return book.m_groups.last();
    };
    // Keeps a person once in a group, also when both a member reference and a category put them
    // there.
    auto addMember = [](Group &group, int person) {
        if (!group.members.contains(person))
            group.members.append(person);
    };
    for (const QKVCard *card : groupCards) {
        const QString name = !card->formattedName.isEmpty() ? card->formattedName : card->organization;
        Group &group = groupNamed(name);
        for (const QString &member : card->members) {
            const auto person = byUID.constFind(withoutURNPrefix(member));
            // References to groups, or to people not among these cards, find nothing and are
            // skipped.
            if (person != byUID.constEnd())
                addMember(group, *person);
        }
    }
    for (int person = 0; person < book.m_people.size(); ++person)
        for (const QString &category : book.m_people.at(person).categories)
            addMember(groupNamed(category), person);
    return book;
}

QList<QKVCard> QKVCardAddressBook::membersOfGroup(int group) const
{
    QList<QKVCard> members;
    // An index out of range gives an empty list rather than an error.
    if (group < 0 || group >= m_groups.size())
        return members;
    for (int person : m_groups.at(group).members)
        members.append(m_people.at(person));
    return members;
}
