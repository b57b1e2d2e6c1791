/*
 * Feeds damaged vCards and XML contact lists to their readers and accepts two outcomes: a result
 * bounded by the input's size, or an error that names its domain and a reason. The two tests share
 * one shape: seeds built into the code go to FuzzInputs::run, whose lambda reads each mutant and
 * sends refusals to expectRefusal. Cards that read are also made into an address book, so that the
 * grouping code meets the same damaged data.
 */
#include "FuzzInputs.h"

#include "FimboCore/contacts/QKContactListReader.h"
#include "FimboCore/contacts/QKVCardAddressBook.h"
#include "FimboCore/contacts/QKVCardReader.h"

#include <gtest/gtest.h>

namespace {

// The seeds differ in what they make the reader do: encoded text with a soft line break inside an
// address, a folded line with escaped commas, and bare \n line ends with a group that refers to a
// person by UID. Mutations only rearrange what is here and in the tokens, so syntax found in
// neither is rarely reached.
const QByteArrayList vCards = {
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=WINDOWS-1250;ENCODING=QUOTED-PRINTABLE:=8Erout;Ji=F8=ED\r\n"
    "ADR;WORK;CHARSET=WINDOWS-1250;QUOTED-PRINTABLE:;;N=E1m=ECst=ED 1=\r\n2;Plze=F2;;301 00;\r\n"
    "TEL;CELL:+420 603\r\nEND:VCARD\r\n",
    "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Nováková;Eva;;;\r\nORG:Stavby\\, s.r.o.;Účtárna\r\nNOTE:Dlouhá\r\n  "
    "poznámka\\n\r\nCATEGORIES:A,B\r\nEND:VCARD\r\n",
    "BEGIN:VCARD\nVERSION:4.0\nUID:urn:uuid:1\nFN:Petr\nEND:VCARD\nBEGIN:VCARD\nVERSION:4.0\nKIND:group\n"
    "FN:G\nMEMBER:urn:uuid:1\nEND:VCARD\n",
};

const QByteArrayList contactLists = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><dataroot><Adresy><JMÉNO_fmy>Růže</JMÉNO_fmy><IČO>1</IČO>"
    "<ULICE>Dlouhá 1</ULICE><PSČ>110 00</PSČ><MĚSTO>Praha</MĚSTO></Adresy><Adresy/></dataroot>",
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?><d><r><mobil>1</mobil><x><y>z</y></x></r></d>",
};

// Both expectations are non-fatal, so a refusal with the wrong domain and no reason reports both.
void expectRefusal(const QKError &error, const QString &domain)
{
    EXPECT_EQ(error.domain(), domain);
    EXPECT_FALSE(error.localizedFailureReason().isEmpty());
}

} // namespace

TEST(ContactsFuzz, MutatedVCardsAreReadWithinTheirBoundsOrRefused)
{
    FuzzInputs::Options options;
    options.target = QStringLiteral("vcard");
    options.iterations = 20000;
    options.tokens = {"BEGIN:VCARD", "END:VCARD", "\r\n", "\n", " ", "\t", ":", ";", ",", "=", "=0D=0A", "=\r\n", "\\",
        "\\n", "\"", "CHARSET=", "ENCODING=QUOTED-PRINTABLE", "QUOTED-PRINTABLE", "VERSION:2.1", "VERSION:4.0",
        "KIND:group", "MEMBER:urn:uuid:1", QByteArray(1, '\0'), "\xEF\xBB\xBF", "\xC4", "\x8E"};
    options.maximumSize = 64 << 10;
    // An ASSERT in the lambda leaves only the lambda; run then sees the recorded failure and
    // stops.
    FuzzInputs::run(options, vCards, [](const QByteArray &input) {
        const QKResult<QList<QKVCard>> cards = QKVCardReader::read(input, QStringLiteral("fuzz.vcf"));
        if (!cards) {
            expectRefusal(cards.error(), QKVCardReader::errorDomain());
            return;
        }
        // A bound on runaway output: 300 bytes may give at most 300 cards, and an empty input
        // none.
        ASSERT_LE(cards->size(), input.size());
        const QKVCardAddressBook book = QKVCardAddressBook::fromCards(*cards);
        // A group that lists a person twice could exceed the number of people, which this catches.
        for (int group = 0; group < book.groups().size(); ++group)
            ASSERT_LE(book.membersOfGroup(group).size(), book.people().size());
    });
}

TEST(ContactsFuzz, MutatedContactListsAreReadWithinTheirBoundsOrRefused)
{
    FuzzInputs::Options options;
    options.target = QStringLiteral("contactlist");
    options.iterations = 20000;
    options.tokens = {"<", ">", "</", "/>", "<r>", "</r>", "&", "&amp;", "&x;", "<!DOCTYPE d [<!ENTITY x \"y\">]>",
        "<![CDATA[", "]]>", "<?xml version=\"1.0\"?>", "encoding=\"x\"", QByteArray(1, '\0'), "\xC4\x8C", "\xFF"};
    options.maximumSize = 64 << 10;
    FuzzInputs::run(options, contactLists, [](const QByteArray &input) {
        const QKResult<QList<QKContactListRecord>> records
            = QKContactListReader::read(input, QStringLiteral("fuzz.xml"));
        if (!records) {
            expectRefusal(records.error(), QKContactListReader::errorDomain());
            return;
        }
        // The same bound as for cards: a reader that makes records out of nothing, or loops on one
        // element, fails here.
        ASSERT_LE(records->size(), input.size());
    });
}
