/*
 * Looks up companies by number over HTTP and checks that each answer becomes a contact, or an
 * error of the right kind. The fixture starts a local server and stores its address in the shared
 * preferences, where the reader finds it, so a test sets its routes first and then calls
 * loadARESContact(). A request without a route gets a 404 with an error body like the register's,
 * and several tests use that as their unknown company. One test needs no server and hands parsed
 * JSON straight to contactFromAnswer(). The preferences outlive a test, so the fixture removes
 * what was set.
 */
#include "FimboCore/contacts/QKARESReader.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboTest.h"
#include "LocalHttpServer.h"
#include "QKCore/QKDownloadCenter.h"
#include "QKCore/QKPreferences.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

const QByteArray servicePath = "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/";

// Returns an empty array when the file cannot be opened, so a caller has to check for that before
// using the bytes.
QByteArray realAnswer(const QString &relativePath)
{
    QFile file(FimboTest::realDataDirectory() + QStringLiteral("/ares/") + relativePath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Points the reader at a local server for the length of a test.
class ARESReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp() keeps the test body from running, so no lookup is made unless
        // the server listens. Its address is read only after listen() has succeeded.
        ASSERT_TRUE(server.listen());
        QKPreferences::shared().setValue(server.baseUrl().toString(), QKARESReader::baseURLPreferenceKey());
        // The "kod" in this body matters: a 404 that carries it is reported as "No such
        // companies.", while a 404 without it stays an HTTP error, as route "1" of
        // OtherFailuresArePassedOnWithTheirReason shows.
        server.setFallback([](const LocalHttpServer::Request &) {
            return LocalHttpServer::Response::json(
                R"({"kod":"NENALEZENO","popis":"Subjekt nenalezen.","subKod":"VYSTUP_SUBJEKT_NENALEZEN"})", 404);
        });
    }
    void TearDown() override
    {
        // The preferences are shared by the whole process. An address left behind would send a
        // later lookup to a server that has stopped, and a timeout left behind would cut later
        // lookups short. Both keys are removed here, also after tests that never set the timeout.
        QKPreferences::shared().removeValue(QKARESReader::baseURLPreferenceKey());
        QKPreferences::shared().removeValue(QKARESReader::timeoutPreferenceKey());
    }

    // Compares domain, code and text together, since a code says something only within its domain.
    static bool isNoSuchCompanies(const QKError &error)
    {
        return error.domain() == QKAddressBook::ErrorDomain && error.code() == QKARESReader::noSuchCompaniesErrorCode
            && error.localizedDescription() == QStringLiteral("No such companies.");
    }

    // The test's thread stays inside loadARESContact() until the result is there, so the server is
    // asked to run in a thread of its own.
    LocalHttpServer server {LocalHttpServer::Mode::OwnThread};
};

} // namespace

TEST_F(ARESReaderTest, MapsTheRegistersRealAnswers)
{
    const struct
    {
        const char *file;
        const char *ico;
        const char *name;
        const char *dic;
        const char *residence;
    } cases[] = {
        {"railsformers/26168685.json", "26168685", "Seznam.cz, a.s.", "CZ26168685",
            "Radlická 3294/10\nSmíchov\n15000 Praha 5"},
        {"landsman/company.json", "27074358", "Asseco Central Europe, a.s.", "CZ27074358",
            "Budějovická 778/3a\nMichle\n14000 Praha 4"},
        // A seat without its text and no DIČ: both empty, not an error.
        {"landsman/sole-trader.json", "12345678", "Jan Novák", "", ""},
    };
    for (const auto &c : cases) {
        const QByteArray body = realAnswer(QString::fromLatin1(c.file));
        // Stops with the file's name when the recorded answer could not be read. An empty body
        // would otherwise turn up later as a failed lookup.
        ASSERT_FALSE(body.isEmpty()) << c.file;
        server.route("GET", servicePath + c.ico, LocalHttpServer::Response::json(body));
        const QKResult<QKARESReader::ContactPrototype> contact
            = QKARESReader(QString::fromLatin1(c.ico)).loadARESContact();
        ASSERT_TRUE(contact.ok()) << c.file << ": " << contact.error().debugDescription().toStdString();
        EXPECT_EQ(contact->ico, QString::fromLatin1(c.ico));
        // The expected texts are UTF-8 and hold Czech letters, so they go through fromUtf8().
        // fromLatin1() would make two characters of each accented letter; it is enough for the
        // number, which is plain digits.
        EXPECT_EQ(contact->name, QString::fromUtf8(c.name));
        EXPECT_EQ(contact->dic, QString::fromUtf8(c.dic));
        EXPECT_EQ(contact->residence, QString::fromUtf8(c.residence)) << c.file;
    }
}

// Needs neither server nor preferences, since contactFromAnswer() is static and takes the parsed
// answer. The name decides the outcome: {"ico":"27074358"} alone is no company, while a name alone
// gives a contact with an empty dic and residence.
TEST(QKARESReader, MapsTheAnswersFields)
{
    const struct
    {
        const char *json;
        bool found;
        const char *dic;
        // In the comma case "Dlouhá 1,Praha, 110 00 Praha 1" splits once, into "Dlouhá 1,Praha"
        // and "110 00 Praha 1"; the blank after the comma goes with it.
        const char *residence;
    } cases[] = {
        {R"({"ico":"12345678","obchodniJmeno":"Firma"})", true, "", ""},
        // Only a comma followed by a blank ends a line.
        {R"({"obchodniJmeno":"F","sidlo":{"textovaAdresa":"Dlouhá 1,Praha, 110 00 Praha 1"}})", true, "",
            "Dlouhá 1,Praha\n110 00 Praha 1"},
        // Values of the wrong type read as missing.
        {R"({"obchodniJmeno":"F","dic":12345678,"sidlo":"Praha"})", true, "", ""},
        {R"({"obchodniJmeno":"F","dic":"CZ699003154","sidlo":{"textovaAdresa":7}})", true, "CZ699003154", ""},
        {R"({})", false, "", ""},
        {R"({"ico":"27074358"})", false, "", ""},
        {R"({"obchodniJmeno":26168685})", false, "", ""},
        {R"({"obchodniJmeno":null})", false, "", ""},
    };
    for (const auto &c : cases) {
        // toVariantMap() keeps JSON numbers as numbers. QVariant would readily convert 12345678 to
        // text, so the case with a numeric "dic" passes only if the reader looks at the type
        // before it takes the value.
        const QVariantMap answer = QJsonDocument::fromJson(QByteArray(c.json)).object().toVariantMap();
        // The blanks around 123 show that the number is handed through untrimmed. In the first
        // case the answer carries an "ico" of its own, 12345678, and the contact must still hold "
        // 123 ".
        const QKResult<QKARESReader::ContactPrototype> contact
            = QKARESReader::contactFromAnswer(QStringLiteral(" 123 "), answer);
        // Fatal, because the lines below read either the error or the contact, and only one of
        // them is there.
        ASSERT_EQ(contact.ok(), c.found) << c.json;
        if (!c.found) {
            EXPECT_EQ(contact.error().domain(), QKAddressBook::ErrorDomain);
            EXPECT_EQ(contact.error().localizedDescription(), QStringLiteral("No such companies."));
            continue;
        }
        EXPECT_EQ(contact->ico, QStringLiteral(" 123 ")) << "the number as entered";
        EXPECT_EQ(contact->dic, QString::fromUtf8(c.dic)) << c.json;
        EXPECT_EQ(contact->residence, QString::fromUtf8(c.residence)) << c.json;
    }
}

// Whatever is typed must stay one segment after the service path. A raw "/" would add a segment,
// "?" would start a query and "#" a fragment, so each is expected percent-encoded: "a/b" is sent
// as "a%2Fb". The percent sign is encoded too, "100%" as "100%25", or it would read as the start
// of an escape. A letter outside ASCII is sent as its UTF-8 bytes, "č" as "%C4%8D".
TEST_F(ARESReaderTest, TheNumberStaysTheLastPathSegment)
{
    const struct
    {
        const char *ico;
        const char *segment;
    } cases[] = {
        {"27074358", "27074358"},
        {"2707 4358", "2707%204358"},
        {"abc", "abc"},
        {"a/b", "a%2Fb"},
        {"?x=1", "%3Fx%3D1"},
        {"#top", "%23top"},
        {"100%", "100%25"},
        {"../../admin", "..%2F..%2Fadmin"},
        {"č", "%C4%8D"},
    };
    for (const auto &c : cases) {
        // Forgets the previous number's request, so that the count and first() below speak of this
        // one alone.
        server.clearRequests();
        const QKResult<QKARESReader::ContactPrototype> contact
            = QKARESReader(QString::fromUtf8(c.ico)).loadARESContact();
        // Every one of them is unknown to the register, which says so in its error body.
        ASSERT_FALSE(contact.ok()) << c.ico;
        EXPECT_TRUE(isNoSuchCompanies(contact.error()))
            << c.ico << ": " << contact.error().debugDescription().toStdString();
        // Fatal, because first() needs a list that is not empty. Exactly one also means that a
        // refusal by the register is not followed by a second try.
        ASSERT_EQ(server.requestCount(), 1) << c.ico;
        const LocalHttpServer::Request request = server.requests().first();
        EXPECT_EQ(request.target.toStdString(), (servicePath + c.segment).toStdString()) << c.ico;
        // With an unescaped "?x=1" the server would see an empty last segment and the query x=1.
        EXPECT_TRUE(request.query.isEmpty()) << c.ico;
    }
}

// Two different refusals end in the same error: 1234567 has a route that answers 400, while
// 00000000 has none and gets the fallback's 404. Both bodies carry a "kod".
TEST_F(ARESReaderTest, TheRegistersErrorsBecomeNoSuchCompanies)
{
    // A malformed number is refused with the register's input error.
    server.route("GET", servicePath + "1234567",
        LocalHttpServer::Response::json(R"({"kod":"CHYBA_VSTUPU","subKod":"VSTUP_NEVALIDNI_FORMAT_ICO"})", 400));
    for (const char *ico : {"1234567", "00000000"}) {
        const QKResult<QKARESReader::ContactPrototype> contact
            = QKARESReader(QString::fromLatin1(ico)).loadARESContact();
        ASSERT_FALSE(contact.ok()) << ico;
        EXPECT_TRUE(isNoSuchCompanies(contact.error())) << ico;
    }
    // Nothing is asked for an empty number, nor for one that as a segment would name another
    // address.
    server.clearRequests();
    // Dots need no percent-encoding, so a lone ".." cannot be disarmed the way "../../admin" is.
    // As a path segment it would step up to the parent address, which is why it has to be turned
    // down before a request is made.
    for (const char *ico : {"", ".", ".."}) {
        const QKResult<QKARESReader::ContactPrototype> contact
            = QKARESReader(QString::fromLatin1(ico)).loadARESContact();
        ASSERT_FALSE(contact.ok()) << ico;
        EXPECT_TRUE(isNoSuchCompanies(contact.error())) << ico;
    }
    // Counts just the three numbers above, as the requests of the first loop were cleared before
    // them.
    EXPECT_EQ(server.requestCount(), 0);
}

// Failures that say nothing about the company keep the download centre's domain and code instead
// of turning into "No such companies.". A body with a "kod" is not enough for that text: route "2"
// has one, but its status is 500, and it stays an HTTP error.
TEST_F(ARESReaderTest, OtherFailuresArePassedOnWithTheirReason)
{
    // Valid JSON with a company name and 1100 * 1024 = 1,126,400 bytes of filler, so its size is
    // the one thing that can get it refused.
    auto oversized = QByteArray(R"({"obchodniJmeno":"F","x":")") + QByteArray(1100 * 1024, 'a') + QByteArray("\"}");
    // The redirect's target would answer with a usable company. If the reader followed it, the
    // lookup would succeed and the test would notice.
    auto otherServer = std::make_unique<LocalHttpServer>(LocalHttpServer::Mode::OwnThread);
    ASSERT_TRUE(otherServer->listen());
    otherServer->route("GET", "/elsewhere", LocalHttpServer::Response::json(R"({"obchodniJmeno":"Podvrh"})"));
    server.route(
        "GET", servicePath + "1", LocalHttpServer::Response::json(R"({"status":404,"error":"Not Found"})", 404));
    server.route("GET", servicePath + "2", LocalHttpServer::Response::json(R"({"kod":"OBECNA_CHYBA"})", 500));
    // Answer "3" breaks off inside the object and cannot be parsed. Answer "4" is good JSON whose
    // root is an array, which gets a code of its own.
    server.route("GET", servicePath + "3", LocalHttpServer::Response::json(R"({"obchodniJmeno": )"));
    server.route("GET", servicePath + "4", LocalHttpServer::Response::json(R"(["Seznam.cz, a.s."])"));
    server.route("GET", servicePath + "5", LocalHttpServer::Response::json(oversized));
    server.route("GET", servicePath + "6",
        LocalHttpServer::Response::text("", 302).withHeader(
            "Location", otherServer->url(QStringLiteral("/elsewhere")).toEncoded()));
    const struct
    {
        const char *ico;
        QKDownloadCenter::ErrorCode code;
    } cases[] = {
        {"1", QKDownloadCenter::HTTPError}, // a wrong address, not an unknown company
        {"2", QKDownloadCenter::HTTPError},
        {"3", QKDownloadCenter::BadJSON},
        {"4", QKDownloadCenter::NotAnObject},
        {"5", QKDownloadCenter::TooLarge},
        {"6", QKDownloadCenter::Redirected},
    };
    for (const auto &c : cases) {
        const QKResult<QKARESReader::ContactPrototype> contact
            = QKARESReader(QString::fromLatin1(c.ico)).loadARESContact();
        ASSERT_FALSE(contact.ok()) << c.ico;
        EXPECT_EQ(contact.error().domain(), QKDownloadCenter::errorDomain()) << c.ico;
        EXPECT_EQ(contact.error().code(), c.code) << c.ico << ": " << contact.error().debugDescription().toStdString();
        EXPECT_FALSE(contact.error().localizedFailureReason().isEmpty()) << c.ico;
    }
    EXPECT_EQ(otherServer->requestCount(), 0) << "a redirect to another host is not followed";
}

// The delayed answer holds a valid company name, so the lookup can fail here only by running out
// of time.
TEST_F(ARESReaderTest, ASlowRegisterEndsInTheTimeout)
{
    QKPreferences::shared().setValue(1, QKARESReader::timeoutPreferenceKey());
    server.route("GET", servicePath + "26168685",
        LocalHttpServer::Response::json(R"({"obchodniJmeno":"Pozdě"})").withDelay(10000));
    const QKResult<QKARESReader::ContactPrototype> contact = QKARESReader(QStringLiteral("26168685")).loadARESContact();
    ASSERT_FALSE(contact.ok());
    EXPECT_EQ(contact.error().code(), QKDownloadCenter::TimedOut);
    // The preference is counted in seconds: the 1 set above has to come back in the reason as "1
    // seconds".
    EXPECT_TRUE(contact.error().localizedFailureReason().contains(QStringLiteral("1 seconds")))
        << contact.error().localizedFailureReason().toStdString();
}

// Runs one lookup that succeeds and one that fails, since the fallback answers for 87654321, and
// expects the same tidying up after both.
TEST_F(ARESReaderTest, TheDownloadCenterIsClosedOnceOnEveryWayOut)
{
    server.route("GET", servicePath + "12345678", LocalHttpServer::Response::json(R"({"obchodniJmeno":"Firma"})"));
    for (const char *ico : {"12345678", "87654321"}) {
        // Declared before the reader, and therefore destroyed after it, because the lambdas below
        // write to both variables by reference.
        int closed = 0;
        bool destroyed = false;
        QKARESReader reader {QString::fromLatin1(ico)};
        // The factory gives the centre away with the unique_ptr, so from then on the test follows
        // it through its signals alone.
        reader.setDownloadCenterFactory([&] {
            auto center = std::make_unique<QKDownloadCenter>(QStringLiteral("ares.import"));
            QObject::connect(center.get(), &QKDownloadCenter::invalidated, [&] { ++closed; });
            QObject::connect(center.get(), &QObject::destroyed, [&] { destroyed = true; });
            return center;
        });
        const QKResult<QKARESReader::ContactPrototype> contact = reader.loadARESContact();
        EXPECT_EQ(contact.ok(), QByteArray(ico) == "12345678");
        EXPECT_EQ(closed, 1) << ico;
        // The reader itself is still alive at this point, so the centre must have been destroyed
        // by the lookup and not by the reader's destructor.
        EXPECT_TRUE(destroyed) << ico;
    }
}

// Covers plain http to an outside host, another scheme even on the loopback address, an address
// without a scheme and https without a host. Each must end as an invalid address.
TEST_F(ARESReaderTest, AnAddressOtherThanHttpsIsRefused)
{
    for (const char *base : {"http://ares.gov.cz", "ftp://127.0.0.1", "ares.gov.cz", "https://"}) {
        // Overwrites the address stored by SetUp(). TearDown() removes the key whatever it holds,
        // so nothing needs to be put back.
        QKPreferences::shared().setValue(QString::fromLatin1(base), QKARESReader::baseURLPreferenceKey());
        const QKResult<QKARESReader::ContactPrototype> contact
            = QKARESReader(QStringLiteral("26168685")).loadARESContact();
        ASSERT_FALSE(contact.ok()) << base;
        EXPECT_EQ(contact.error().code(), QKDownloadCenter::InvalidURL) << base;
    }
    // After a refusal the reader must not fall back on the address that was set before.
    EXPECT_EQ(server.requestCount(), 0);
}
