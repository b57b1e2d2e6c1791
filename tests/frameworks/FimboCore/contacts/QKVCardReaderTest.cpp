/*
 * Reads vCard files of versions 2.1, 3.0 and 4.0 and checks the cards, the groups built from them
 * and the refusals. QKVCardReader::read() turns the bytes of one file into cards,
 * QKVCardAddressBook::fromCards() sorts cards into people and groups, and load() does both for a
 * folder. The byte arrays at the top are shared inputs, one for each version. Reading is all or
 * nothing at both levels: one bad card refuses its file, and one bad file refuses the folder.
 */
#include "FimboCore/contacts/QKVCardReader.h"
#include "FimboCore/contacts/QKVCardAddressBook.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// "Jiří Žrout" of an old phone: quoted-printable bytes of windows-1250, a soft line break inside
// the street.
const QByteArray legacyCard = "BEGIN:VCARD\r\n"
                              "VERSION:2.1\r\n"
                              "N;CHARSET=WINDOWS-1250;ENCODING=QUOTED-PRINTABLE:=8Erout;Ji=F8=ED\r\n"
                              "ADR;WORK;CHARSET=WINDOWS-1250;ENCODING=QUOTED-PRINTABLE:;;N=E1m=ECst=ED M=EDru 1=\r\n"
                              "2;Plze=F2;;301 00;=C8esk=E1 republika\r\n"
                              "TEL;CELL:+420 603 111 222\r\n"
                              "EMAIL;INTERNET;PREF:jiri@example.cz\r\n"
                              "NOTE;CHARSET=WINDOWS-1250;QUOTED-PRINTABLE:Prvn=ED=0D=0Adruh=E1 \\ =\r\n"
                              "=E8=E1st\r\n"
                              "END:VCARD\r\n";

// Gathers the notations of 3.0: an escaped comma, a property with the prefix "item1.", a comma
// inside a quoted parameter and lines folded in a text and in a base64 value.
const QByteArray folderCard = "BEGIN:VCARD\r\n"
                              "VERSION:3.0\r\n"
                              "N:Nováková;Eva;;;\r\n"
                              "FN:Eva Nováková\r\n"
                              "ORG:Stavby\\, s.r.o.;Účtárna\r\n"
                              "item1.EMAIL;TYPE=INTERNET:eva@stavby.cz\r\n"
                              "EMAIL;TYPE=INTERNET,PREF:eva.prima@stavby.cz\r\n"
                              "TEL;TYPE=\"work,voice\":+420 777 000 111\r\n"
                              "NOTE:Dlouhá poznámka přes\r\n"
                              "  dva řádky\\nse zalomením\r\n"
                              "CATEGORIES:Zákazníci,VIP\r\n"
                              "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQ\r\n"
                              " SkZJRgABAQ==\r\n"
                              "END:VCARD\r\n";

// Ends its lines with a bare line feed, unlike the two cards above. The group names its members by
// UID, in another order than the cards come, and 9999 belongs to no card.
const QByteArray groupCards = "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:1111\nFN:Petr Malý\nN:Malý;Petr;;;\n"
                              "CATEGORIES:VIP\nEND:VCARD\n"
                              "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:2222\nFN:Acme\nORG:Acme a.s.\nEND:VCARD\n"
                              "BEGIN:VCARD\nVERSION:4.0\nKIND:group\nFN:Dodavatelé\n"
                              "MEMBER:urn:uuid:2222\nMEMBER:urn:uuid:9999\nMEMBER:urn:uuid:1111\nEND:VCARD\n";

} // namespace

TEST(QKVCardReader, ReadsCardsOfEachVersion)
{
    const QKResult<QList<QKVCard>> legacy = QKVCardReader::read(legacyCard, QStringLiteral("phone.vcf"));
    ASSERT_TRUE(legacy.ok()) << legacy.error().debugDescription().toStdString();
    ASSERT_EQ(legacy->size(), 1);
    // A reference into the list held by legacy, so legacy has to stay alive as long as it is used.
    const QKVCard &jiri = legacy->first();
    EXPECT_EQ(jiri.version, QStringLiteral("2.1"));
    EXPECT_EQ(jiri.familyName, QStringLiteral("Žrout"));
    EXPECT_EQ(jiri.givenName, QStringLiteral("Jiří"));
    ASSERT_EQ(jiri.addresses.size(), 1);
    // The line ending in "1=" goes on with "2" on the next one: the "=" and the line break vanish
    // and the house number reads 12. The bytes are decoded as windows-1250, where =E1 is "á".
    EXPECT_EQ(jiri.addresses.first().street, QStringLiteral("Náměstí Míru 12"));
    EXPECT_EQ(jiri.addresses.first().locality, QStringLiteral("Plzeň"));
    EXPECT_EQ(jiri.addresses.first().postalCode, QStringLiteral("301 00"));
    EXPECT_EQ(jiri.addresses.first().country, QStringLiteral("Česká republika"));
    EXPECT_EQ(jiri.phones, QStringList {QStringLiteral("+420 603 111 222")});
    EXPECT_EQ(jiri.emails, QStringList {QStringLiteral("jiri@example.cz")});
    // A backslash of 2.1 is text; the encoded line break becomes a plain one.
    EXPECT_EQ(jiri.note, QStringLiteral("První\ndruhá \\ část"));

    const QKResult<QList<QKVCard>> folded = QKVCardReader::read(folderCard, QStringLiteral("eva.vcf"));
    ASSERT_TRUE(folded.ok()) << folded.error().debugDescription().toStdString();
    const QKVCard &eva = folded->first();
    EXPECT_EQ(eva.formattedName, QStringLiteral("Eva Nováková"));
    // An unescaped semicolon ends the organization's name, so the department after it is left out,
    // while "\," stands for a comma within the name.
    EXPECT_EQ(eva.organization, QStringLiteral("Stavby, s.r.o."));
    // The order is that of the file; the address marked PREF is not moved to the front.
    EXPECT_EQ(eva.emails, (QStringList {QStringLiteral("eva@stavby.cz"), QStringLiteral("eva.prima@stavby.cz")}));
    EXPECT_EQ(eva.phones, QStringList {QStringLiteral("+420 777 000 111")});
    // Unfolding drops the line break and one blank. The continued line starts with two, so one
    // remains as the space between "přes" and "dva". The written "\n" becomes a real line break.
    EXPECT_EQ(eva.note, QStringLiteral("Dlouhá poznámka přes dva řádky\nse zalomením"));
    EXPECT_EQ(eva.categories, (QStringList {QStringLiteral("Zákazníci"), QStringLiteral("VIP")}));

    // Three cards give two people, because the card with KIND:group becomes a group. The second
    // group comes from the category VIP of the first card and is listed after the one that has a
    // card of its own.
    const QKVCardAddressBook book
        = QKVCardAddressBook::fromCards(*QKVCardReader::read(groupCards, QStringLiteral("g.vcf")));
    ASSERT_EQ(book.people().size(), 2);
    ASSERT_EQ(book.groups().size(), 2);
    EXPECT_EQ(book.groups().at(0).name, QStringLiteral("Dodavatelé"));
    // In the order of the group's members; an unknown member is left out.
    ASSERT_EQ(book.membersOfGroup(0).size(), 2);
    // The group lists 2222 before 1111, so its members come out in the opposite order to the cards
    // in the file.
    EXPECT_EQ(book.membersOfGroup(0).at(0).organization, QStringLiteral("Acme a.s."));
    EXPECT_EQ(book.membersOfGroup(0).at(1).givenName, QStringLiteral("Petr"));
    EXPECT_EQ(book.groups().at(1).name, QStringLiteral("VIP"));
    ASSERT_EQ(book.membersOfGroup(1).size(), 1);
    EXPECT_EQ(book.membersOfGroup(1).first().familyName, QStringLiteral("Malý"));
}

// Most of the damaged cases also contain this complete card. They must fail all the same, so a
// caller never gets the readable part of a file as if it were the whole.
TEST(QKVCardReader, RefusesWhatItCannotReadWhole)
{
    const QByteArray good = "BEGIN:VCARD\nVERSION:3.0\nFN:Dobrý\nEND:VCARD\n";
    const struct
    {
        const char *what;
        // Holds a QByteArray because one case contains a NUL byte. Built from a plain C string it
        // would end there, so that case passes its length explicitly.
        QByteArray data;
        // The codes keep apart what went wrong. A charset that is named but not supported has its
        // own code, and bytes that are not UTF-8 in a card naming no charset are Unreadable: 0x8e
        // cannot start a UTF-8 character. In "=G1" the G is no hexadecimal digit, which counts as
        // damage.
        QKVCardReader::ErrorCode code;
    } cases[] = {
        {"no end", good + "BEGIN:VCARD\nVERSION:3.0\nFN:Useknutý\n", QKVCardReader::Damaged},
        {"end without begin", good + "END:VCARD\n", QKVCardReader::Damaged},
        {"a line without a value", good + "BEGIN:VCARD\nFN Bez dvojtečky\nEND:VCARD\n", QKVCardReader::Damaged},
        {"text outside a card", "Ahoj\n" + good, QKVCardReader::Damaged},
        {"a broken escape", "BEGIN:VCARD\nVERSION:2.1\nFN;QUOTED-PRINTABLE:=G1\nEND:VCARD\n", QKVCardReader::Damaged},
        {"NUL", QByteArray("BEGIN:VCARD\nFN:a\0b\nEND:VCARD\n", 28), QKVCardReader::Damaged},
        {"odd charset", "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=KOI8-R:\xf0\xd2\nEND:VCARD\n",
            QKVCardReader::UnsupportedCharset},
        {"not UTF-8", "BEGIN:VCARD\nVERSION:3.0\nFN:\x8e\x72out\nEND:VCARD\n", QKVCardReader::Unreadable},
        {"version", "BEGIN:VCARD\nVERSION:5.0\nFN:x\nEND:VCARD\n", QKVCardReader::UnsupportedVersion},
        {"nothing", "\r\n\r\n", QKVCardReader::Empty},
        {"huge", good + QByteArray(QKVCardReader::maximumFileSize, ' '), QKVCardReader::TooLarge},
    };
    for (const auto &c : cases) {
        const QKResult<QList<QKVCard>> cards = QKVCardReader::read(c.data, QStringLiteral("kontakty.vcf"));
        ASSERT_FALSE(cards.ok()) << c.what;
        EXPECT_EQ(cards.error().code(), c.code) << c.what << ": " << cards.error().debugDescription().toStdString();
        // Both the file's name and a reason have to be there, since the code alone tells the user
        // nothing.
        EXPECT_TRUE(cards.error().localizedDescription().contains(QStringLiteral("kontakty.vcf"))) << c.what;
        EXPECT_FALSE(cards.error().localizedFailureReason().isEmpty()) << c.what;
    }
}

TEST(QKVCardAddressBook, ReadsAFolderOfFilesAllOrNothing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Returns nothing because ASSERT_TRUE leaves the function by a bare return. The file is closed
    // when the lambda ends, so its bytes are on disk before load() reads them.
    auto write = [&](const QString &name, const QByteArray &data) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    };
    // Written before "a.VCF", so the order expected below can come only from sorting by name. The
    // upper-case suffix has to be recognised too.
    write(QStringLiteral("b.vcf"), folderCard);
    write(QStringLiteral("a.VCF"), legacyCard);
    // Neither this text nor the file in the subfolder is a readable card. Since loading succeeds,
    // both must have been passed over: one for its suffix, the other because subfolders are not
    // searched.
    write(QStringLiteral("notes.txt"), "not a card");
    QDir(folder.path()).mkdir(QStringLiteral("sub"));
    write(QStringLiteral("sub/c.vcf"), "broken");

    const QKResult<QKVCardAddressBook> book = QKVCardAddressBook::load(folder.path());
    ASSERT_TRUE(book.ok()) << book.error().debugDescription().toStdString();
    ASSERT_EQ(book->people().size(), 2);
    EXPECT_EQ(book->people().at(0).givenName, QStringLiteral("Jiří")) << "files in the order of their names";
    EXPECT_EQ(book->people().at(1).givenName, QStringLiteral("Eva"));

    // This card has no END line. The two good files are still there, yet the whole folder is
    // refused, with the bad file's name in the message.
    write(QStringLiteral("c.vcf"), "BEGIN:VCARD\nFN:x\n");
    const QKResult<QKVCardAddressBook> refused = QKVCardAddressBook::load(folder.path());
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().localizedDescription().contains(QStringLiteral("c.vcf")));
}
