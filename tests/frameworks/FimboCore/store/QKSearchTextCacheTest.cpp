/*
 * Checks that searching through cached, folded text gives the same answers as the plain rules it
 * stands in for. The first tests compare the cache's folding and word matching with the full
 * normalisation and with fixed expectations, without any account. The fixture then builds two
 * contacts and an invoice with a line in an account, and its tests run object predicates against
 * the entity's own matching rule. The last test edits objects between searches, so a folded text
 * that outlived its value would show up as a wrong match.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKChangeGuard.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "FimboCore/store/QKSearchTextCache.h"
#include "FimboCore/store/QKTextMatcher.h"

#include <random>

namespace {

TEST(QKSearchTextCache, FoldsLikeTheFullNormalisation)
{
    // Every character the table covers, alone and after a letter (combining marks then fold
    // into the letter's form).
    for (char16_t c = 0; c < 0x400; ++c) {
        const QString alone(QChar {c});
        ASSERT_EQ(QKSearchTextCache::folded(alone), QKTextMatcher::folded(alone)) << int(c);
        // The trailing x puts a plain letter after the tested character, so a combining mark has
        // to join the E before it and leave the x alone.
        const QString afterLetter = QStringLiteral("E") + QChar(c) + QStringLiteral("x");
        ASSERT_EQ(QKSearchTextCache::folded(afterLetter), QKTextMatcher::folded(afterLetter)) << int(c);
    }
    // Cases a per-character table could get wrong: ligatures, a title-case digraph, two marks on
    // one letter, non-breaking spaces, characters beyond the table and surrogate pairs, which take
    // two QChars each.
    const char *const texts[] = {"Antonín Dvořák", "ŠTĚPÁNKA Žluťoučký kůň", "Straße", "ÆØÅ Œuvre ǅemal",
        "e\u0301\u0323 decomposed", "\u00a0non\u00a0breaking\u00a0", "ﬁnance ①", "Москва Ёлка", "𝐀𝐁 surrogates",
        "Ελληνικά ΆΈ", "", "plain ascii 12345", "½ µ ª"};
    for (const char *text : texts) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(QKSearchTextCache::folded(s), QKTextMatcher::folded(s)) << text;
    }
    // Random mixtures of Latin letters, marks and other scripts.
    std::mt19937 random(17);
    // Half-open ranges: the modulo below never yields the upper bound, so the first pair gives
    // 0x20 to 0x7e. The fourth pair runs across 0x400, where the loop above stops.
    const char16_t ranges[][2] = {{0x20, 0x7f}, {0xa0, 0x250}, {0x300, 0x370}, {0x370, 0x500}, {0x1e00, 0x1f00}};
    for (int i = 0; i < 2000; ++i) {
        QString s;
        // Lengths run from 0 to 11, so empty strings and strings starting with a bare mark can
        // turn up. The fixed seed makes a failing string come back on the next run.
        for (int n = int(random() % 12); n > 0; --n) {
            // Odd rounds draw from the first three ranges, Latin and marks, so that marks often
            // land on letters; even rounds mix in the other two.
            const auto &range = ranges[random() % (i % 2 ? 3 : 5)];
            s.append(QChar(char16_t(range[0] + random() % (range[1] - range[0]))));
        }
        ASSERT_EQ(QKSearchTextCache::folded(s), QKTextMatcher::folded(s)) << s.toStdString();
    }
}

TEST(QKSearchTextCache, MatchesEveryWordWithinOneText)
{
    QKSearchTextCache cache;
    EXPECT_FALSE(cache.containsEveryWord({QStringLiteral("a")})) << "no texts";
    // An empty word list asks for nothing, so it matches even while the cache holds no texts.
    EXPECT_TRUE(cache.containsEveryWord({}));
    // The null string in the middle checks that an empty text neither matches by itself nor joins
    // its neighbours.
    cache.setTexts({QStringLiteral("Antonín Dvořák"), QString(), QStringLiteral("Oprava střechy")});
    const struct
    {
        // The words are given already folded, while the texts go in raw. Words may come from
        // different texts, as "oprava" and "anto" do, but a single word has to lie inside one
        // text: "akop" would match if "dvorak" and "oprava" were simply run together.
        QStringList words;
        bool found;
    } cases[] = {
        {{"dvorak"}, true},
        {{"oprava", "anto"}, true},
        {{"akop"}, false}, // the end of one text and the start of the next
        {{QStringLiteral("k\0o")}, false},
        {{"strechy", "x"}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cache.containsEveryWord(c.words), c.found) << c.words.join(u'|').toStdString();
    // The counterpart of the "k\0o" case above: a NUL may not match where two texts meet, but it
    // must match where the text itself contains one. QStringLiteral keeps the characters after the
    // NUL.
    cache.setTexts({QStringLiteral("nul\0inside")});
    EXPECT_TRUE(cache.containsEveryWord({QStringLiteral("l\0i")})) << "a NUL of the text itself";
    // Setting texts replaces the earlier ones, so a word from the first set is no longer found.
    cache.setTexts({QStringLiteral("Suk")});
    EXPECT_FALSE(cache.containsEveryWord({QStringLiteral("dvorak")}));
    EXPECT_TRUE(cache.containsEveryWord({QStringLiteral("suk")}));
}

// Gives the tests an invoice whose searchable words are spread over its own fields, its contact
// and its line. The second contact starts unconnected to the invoice, so a test can switch to it
// and see the related name change.
class ObjectSearchTest : public AccountTest
{
protected:
    ObjectSearchTest()
    {
        dvorak = addContact(QStringLiteral("Antonín Dvořák"));
        smetana = addContact(QStringLiteral("Bedřich Smetana"));
        invoice = new QKSentInvoice(account);
        invoice->setItemID(QStringLiteral("00042"));
        invoice->setText(QStringLiteral("Oprava střechy"));
        invoice->setContact(dvorak);
        account->invoices()->addSentInvoice(invoice);
        auto *line = new QKInvoiceItem(account);
        line->setText(QStringLiteral("Břidlice"));
        invoice->addInvoiceItem(line);
    }

    QKContact *addContact(const QString &name)
    {
        auto *contact = new QKContact(account);
        contact->setName(name);
        account->addressBook()->addContact(contact);
        return contact;
    }

    // A new predicate, as each keystroke of a list makes one.
    bool finds(const QString &text, const QKObject *object) const
    {
        return QKObject::predicate(text, context.get())(object);
    }

    QKContact *dvorak;
    QKContact *smetana;
    QKSentInvoice *invoice;
};

// The expected answer comes from the entity's matching rule, asked afresh for each object, so the
// test demands agreement and not particular hits. Adding a search string needs no expected result
// beside it.
TEST_F(ObjectSearchTest, MatchesLikeTheEntityRuleOnEveryKindOfObject)
{
    invoice->setVariableSymbol(QStringLiteral("2024000042"));
    invoice->setDocumentNumber(QStringLiteral("OBJ/7"));
    dvorak->setAddress(QStringLiteral("Nelahozeves 12"));
    // Covers empty and blank input, accents and case, words held by different fields or objects
    // ("antonin 42"), and text that should hit nothing.
    const char *const searches[] = {"", " ", "dvorak", "DVOŘÁK", "antonin 42", "strech", "oprava smetana", "obj/7",
        "2024", "nelahozeves", "bridlice", "nic takoveho", "a", "e", "cz", "kc", "faktura", "\u00a0"};
    QList<QKObject *> objects;
    for (const QKEntityDescription *entity : context->model()->entities())
        objects.append(context->fetchObjects(entity, {}, false));
    // Without a minimum count the loops below could pass by comparing nothing.
    ASSERT_GT(objects.size(), 20) << "the new account's own objects take part too";
    for (const char *search : searches) {
        const QString text = QString::fromUtf8(search);
        const QKPredicate predicate = QKObject::predicate(text, context.get());
        // Twice: the second pass reads the folded texts kept by the first.
        for (int pass = 0; pass < 2; ++pass) {
            for (const QKObject *object : std::as_const(objects)) {
                const bool expected = object->entity()->predicateForMatching(text)(object);
                ASSERT_EQ(predicate(object), expected)
                    << search << " on " << object->metaObject()->className() << " pass " << pass;
            }
        }
    }
    // Objects outside the model and null pointers are answered with false, the latter even for an
    // empty search.
    QObject notAnEntity;
    EXPECT_FALSE(QKObject::predicate(QStringLiteral("x"))(&notAnEntity));
    EXPECT_FALSE(QKObject::predicate(QString())(nullptr));
}

TEST_F(ObjectSearchTest, TheNextSearchSeesEveryEdit)
{
    // Searching before the edits matters: it gives the cache the old texts to hold, so the checks
    // below can tell a refreshed text from a stale one.
    ASSERT_TRUE(finds(QStringLiteral("dvorak oprava"), invoice));
    const QKPredicate kept = QKObject::predicate(QStringLiteral("strech"), context.get());
    ASSERT_TRUE(kept(invoice));

    // The object's own text.
    invoice->setText(QStringLiteral("Malování"));
    EXPECT_FALSE(finds(QStringLiteral("oprava"), invoice));
    EXPECT_TRUE(finds(QStringLiteral("malovani"), invoice));
    EXPECT_FALSE(kept(invoice)) << "a predicate kept from before the edit sees it too";

    // The related contact's name, then another contact, then none.
    dvorak->setName(QStringLiteral("Leoš Janáček"));
    // The edit was made on the contact but the search is on the invoice, so a change in a related
    // object must reach the invoice's cached text too.
    EXPECT_FALSE(finds(QStringLiteral("dvorak"), invoice));
    EXPECT_TRUE(finds(QStringLiteral("janacek"), invoice));
    invoice->setContact(smetana);
    EXPECT_FALSE(finds(QStringLiteral("janacek"), invoice));
    EXPECT_TRUE(finds(QStringLiteral("smetana"), invoice));
    invoice->setContact(nullptr);
    EXPECT_FALSE(finds(QStringLiteral("smetana"), invoice));

    // Values put back by undoing a change group.
    {
        // The search inside the block caches the temporary values. When the guard goes out of
        // scope the contact is none again and the text is "Malování", and the cache has to follow
        // that rollback as it follows an ordinary edit.
        QKChangeGuard guard(context.get());
        invoice->setContact(dvorak);
        invoice->setText(QStringLiteral("Zateplení"));
        EXPECT_TRUE(finds(QStringLiteral("zatepleni janacek"), invoice));
    }
    EXPECT_FALSE(finds(QStringLiteral("zatepleni"), invoice));
    EXPECT_FALSE(finds(QStringLiteral("janacek"), invoice));
    EXPECT_TRUE(finds(QStringLiteral("malovani"), invoice));
}

} // namespace
