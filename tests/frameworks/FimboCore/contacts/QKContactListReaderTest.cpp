/*
 * Turns an XML address list into contacts and checks what is accepted on the way.
 * QKContactListReader::read() makes one record of each child element of the root, and
 * fillContact() then copies a record's elements into a contact of the fixture's account.
 * contactFrom() runs both steps for a single record, so the mapping cases need to spell out only
 * its elements. The remaining tests call read() alone, for the way it counts records and for the
 * error codes of files it refuses.
 */
#include "FimboCore/contacts/QKContactListReader.h"

#include "AccountTestSupport.h"
#include "FimboCore/model/contacts/QKContact.h"

#include <gtest/gtest.h>

namespace {

class ContactListReaderTest : public AccountTest
{
protected:
    // Wraps the elements in a list of one record, then reads and fills it. A failed read is
    // recorded and gives a null pointer, which the caller has to check before using the contact.
    QKContact *contactFrom(const QByteArray &recordElements)
    {
        const QKResult<QList<QKContactListRecord>> records = QKContactListReader::read(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dataroot><Adresy>" + recordElements + "</Adresy></dataroot>",
            QStringLiteral("adresy.xml"));
        EXPECT_TRUE(records.ok()) << records.error().debugDescription().toStdString();
        // A record count other than one returns null without a failure of its own; the caller's
        // ASSERT_TRUE reports it.
        if (!records.ok() || records->size() != 1)
            return nullptr;
        auto *contact = new QKContact(account);
        QKContactListReader::fillContact(records->first(), contact);
        return contact;
    }
};

} // namespace

TEST_F(ContactListReaderTest, FillsContactsByTheListsElements)
{
    // Element names are matched by letter case: the lower-case "ičo" at the end must not overwrite
    // the value of "IČO". The contact person is put together from first and last name, and the
    // address from the street, a line break, then postcode and town with a blank between them.
    QKContact *full = contactFrom("<JMÉNO_fmy>Stavby Novák s.r.o.</JMÉNO_fmy><adresaEmail>info@novak.cz</adresaEmail>"
                                  "<IČO>27074358</IČO><DIČ>CZ27074358</DIČ><č_banky>0800</č_banky>"
                                  "<Č_ÚČTU>123456789</Č_ÚČTU><telefon_1>222 111 000</telefon_1><Fax>222 111 001</Fax>"
                                  "<jméno>Jan</jméno><příjmení>Novák</příjmení><ULICE>Dlouhá 5</ULICE>"
                                  "<PSČ>110 00</PSČ><MĚSTO>Praha 1</MĚSTO><ičo>ignored</ičo>");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->name(), QStringLiteral("Stavby Novák s.r.o."));
    EXPECT_EQ(full->email(), QStringLiteral("info@novak.cz"));
    EXPECT_EQ(full->ico(), QStringLiteral("27074358"));
    EXPECT_EQ(full->dic(), QStringLiteral("CZ27074358"));
    EXPECT_EQ(full->bankID(), QStringLiteral("0800"));
    EXPECT_EQ(full->bankAccountNumber(), QStringLiteral("123456789"));
    EXPECT_EQ(full->phone(), QStringLiteral("222 111 000"));
    EXPECT_EQ(full->fax(), QStringLiteral("222 111 001"));
    EXPECT_EQ(full->contactPerson(), QStringLiteral("Jan Novák"));
    EXPECT_EQ(full->address(), QStringLiteral("Dlouhá 5\n110 00 Praha 1"));

    // The address keeps its line break and blank even when nothing fills them, so a record without
    // any address element gives "\n " and not an empty string. The phone is chosen by element and
    // not by position: "mobil" goes before "telefon_1", and that before "telefon_2", although
    // "telefon_2" is written first in both cases. Text inside a nested element counts as part of
    // the value, so "Dlouhá <b>5</b>" gives "Dlouhá 5".
    const struct
    {
        const char *elements;
        const char *contactPerson;
        const char *phone;
        const char *address;
    } cases[] = {
        {"<příjmení>Nová</příjmení>", "Nová", "", "\n "},
        {"<jméno>Eva</jméno>", "Eva", "", "\n "},
        {"<JMÉNO>velká písmena nejsou jméno</JMÉNO>", "", "", "\n "},
        // The first phone element present wins, also when it is empty.
        {"<telefon_2>3</telefon_2><mobil></mobil><telefon_1>1</telefon_1>", "", "", "\n "},
        {"<telefon_2>3</telefon_2><telefon_1>1</telefon_1>", "", "1", "\n "},
        {"<PSČ>301 00</PSČ><MĚSTO>Plzeň</MĚSTO>", "", "", "\n301 00 Plzeň"},
        // A street ending in a line break keeps one break before the town.
        {"<ULICE>Nám. Míru 1\n</ULICE><MĚSTO>Plzeň</MĚSTO>", "", "", "Nám. Míru 1\n Plzeň"},
        {"<ULICE>Dlouhá <b>5</b></ULICE>", "", "", "Dlouhá 5\n "},
    };
    for (const auto &c : cases) {
        // Each case fills a new contact, so a value left empty cannot have come from the case
        // before.
        QKContact *contact = contactFrom(c.elements);
        ASSERT_TRUE(contact) << c.elements;
        EXPECT_EQ(contact->contactPerson(), QString::fromUtf8(c.contactPerson)) << c.elements;
        EXPECT_EQ(contact->phone(), QString::fromUtf8(c.phone)) << c.elements;
        EXPECT_EQ(contact->address(), QString::fromUtf8(c.address)) << c.elements;
    }
}

// Children count whatever their name is, and an element without content, such as <b/>, is still a
// record. Loose text and line breaks directly under the root are skipped, so this root holds three
// records.
TEST(QKContactListReader, TheRecordsAreTheRootsElementChildren)
{
    const QKResult<QList<QKContactListRecord>> records = QKContactListReader::read(
        "<?xml version=\"1.0\"?>\n<dataroot>text<a><JMÉNO_fmy>A</JMÉNO_fmy></a><b/>\n<c><x>y</x></c></dataroot>",
        QStringLiteral("x.xml"));
    ASSERT_TRUE(records.ok());
    ASSERT_EQ(records->size(), 3);
    EXPECT_EQ(records->at(0).value(QStringLiteral("JMÉNO_fmy")), QStringLiteral("A"));
    EXPECT_TRUE(records->at(1).elements().isEmpty());

    // A root without children is a valid list of no contacts. Input of no bytes at all is refused
    // as malformed, as the "empty" case of the next test shows.
    const QKResult<QList<QKContactListRecord>> empty
        = QKContactListReader::read("<dataroot/>", QStringLiteral("x.xml"));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->isEmpty());
}

// A document type is refused as such, whether it declares entities or points to an outside file.
// Expanded, "&b;" would become four times ten letters; the expected code shows that it is the
// declaration which ends the reading. An entity used without a document type counts as malformed.
TEST(QKContactListReader, RefusesDamagedOrHostileFiles)
{
    QByteArray deep = "<dataroot><a>";
    for (int i = 0; i < 40; ++i)
        deep += "<x>";
    const struct
    {
        const char *what;
        // The "huge" case wraps maximumFileSize blanks in <d> and </d>, which puts it 7 bytes over
        // the limit. It is well-formed, so its length alone decides.
        QByteArray data;
        QKContactListReader::ErrorCode code;
    } cases[] = {
        {"unclosed", "<dataroot><a><IČO>1</a></dataroot>", QKContactListReader::Malformed},
        {"cut off", "<dataroot><a><IČO>1</IČO>", QKContactListReader::Malformed},
        {"empty", "", QKContactListReader::Malformed},
        {"entities",
            "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
            "<d><r><IČO>&b;</IČO></r></d>",
            QKContactListReader::DocumentType},
        {"external", "<?xml version=\"1.0\"?><!DOCTYPE d SYSTEM \"file:///etc/passwd\"><d/>",
            QKContactListReader::DocumentType},
        {"undeclared entity", "<d><r><IČO>&heslo;</IČO></r></d>", QKContactListReader::Malformed},
        {"odd charset", "<?xml version=\"1.0\" encoding=\"x-nonsense\"?><d/>", QKContactListReader::Malformed},
        {"deep", deep, QKContactListReader::Malformed},
        {"huge", "<d>" + QByteArray(QKContactListReader::maximumFileSize, ' ') + "</d>", QKContactListReader::TooLarge},
    };
    for (const auto &c : cases) {
        const QKResult<QList<QKContactListRecord>> records
            = QKContactListReader::read(c.data, QStringLiteral("adresy.xml"));
        ASSERT_FALSE(records.ok()) << c.what;
        EXPECT_EQ(records.error().code(), c.code) << c.what << ": " << records.error().debugDescription().toStdString();
        // The name passed to read() must appear in the message, so that the user can tell which
        // file was refused.
        EXPECT_TRUE(records.error().localizedDescription().contains(QStringLiteral("adresy.xml"))) << c.what;
    }
}
