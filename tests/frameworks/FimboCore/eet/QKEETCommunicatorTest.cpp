/*
 * Sends sales with a real communicator to a server on the loopback address and checks both what
 * arrived and what came back. A test chooses the reply with answerWith, then send() builds the
 * communicator from the settings if needed and calls sendPayment; the route checks the request,
 * records it and replies. The outcome is a Response when the service gave a readable answer,
 * refusals included, and a SendingError when the sale could not be sent or the answer could not be
 * used. Settings take effect when the communicator is built, so they must be changed before the
 * first send or followed by a reset. The TLS test stands apart from the fixture and runs its own
 * server.
 */
#include "EETFixture.h"
#include "EETTestPeer.h"
#include "LocalHttpServer.h"

#include "FimboCore/eet/QKEETAnswer.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QUuid>

#include <gtest/gtest.h>

using Command = QKEETCommunicator::PaymentCommand;
using Response = QKEETCommunicator::PaymentResponse;
using SendingError = QKEETCommunicator::SendingError;
using EETAttempt = QKCzechLocaleSpecificData::EETAttempt;

namespace {

const QString fik = QStringLiteral("e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff");

// A service on 127.0.0.1 that checks every request as the real one does; `answer` writes the
// reply to a request that passed (its fields given), or the test's own reply. The server runs on
// this thread, so every answer also shows that sendPayment keeps the event loop turning.
class QKEETCommunicatorTest : public ::testing::Test
{
protected:
    using Answer = std::function<LocalHttpServer::Response(const EETTestPeer::Request &)>;

    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so no test goes on
        // without a server.
        ASSERT_TRUE(server.listen());
        settings = sampleSettings(QStringLiteral("CZ683555118"), secrets);
        settings.endpointURL = server.url(QStringLiteral("/eet/services/EETServiceSOAP/v3")).toString();
        // The default reply confirms the sale with the request's own message UUID and BKP. Both
        // have to match what was sent, or the communicator turns the confirmation into an error.
        answerWith([](const EETTestPeer::Request &request) {
            return LocalHttpServer::Response::text(
                EETTestPeer::confirmation(request.header.value("uuid_zpravy"), request.bkp, fik));
        });
    }

    // Sets the reply for the requests that follow. Tests call it again midway, relying on the
    // newer route to take the place of the older one.
    void answerWith(Answer answer)
    {
        // The reply is captured by value because the route outlives this call.
        server.route("POST", "/eet/services/EETServiceSOAP/v3", [this, answer](const LocalHttpServer::Request &http) {
            const EETTestPeer::Request request = EETTestPeer::check(http.body);
            // Recorded before the verdict, so the list also counts requests that are refused below
            // and those whose reply never arrives in time.
            requests.append(request);
            // The quotation marks are part of the header's value, so they belong to the
            // comparison. A request that does not pass gets a refusal with code 3, whatever reply
            // the test has chosen.
            if (!request.failure.isEmpty() || http.header("SOAPAction") != "\"http://fs.mfcr.cz/eet/OdeslaniTrzby\"")
                return LocalHttpServer::Response::text(
                    EETTestPeer::refusal(request.header.value("uuid_zpravy"), 3, request.failure), 500);
            return answer(request);
        });
    }

    // Gives the sample sale a random message UUID, so that sendings differ. The braces have to go,
    // because a UUID in braces is refused before signing.
    static Command freshCommand()
    {
        Command command = sampleCommand();
        command.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        return command;
    }

    // Sends through a communicator kept between calls. It is built on the first call and again
    // when paysVAT differs from the last one; other changes of the settings need
    // communicator.reset() first.
    QKEETCommunicator::Outcome send(const Command &command, bool validatingOnly = false, bool paysVAT = true,
        const QKEETCommunicator::AttemptHandler &willSend = {})
    {
        if (!communicator || paysVAT != communicatorPaysVAT) {
            communicator = communicatorFor(settings, secrets, paysVAT);
            communicatorPaysVAT = paysVAT;
        }
        // Creation may have failed. Reporting that as a sending error lets the test fail on its
        // text instead of on a null pointer.
        if (!communicator)
            return SendingError::message(QStringLiteral("no communicator"));
        return communicator->sendPayment(command, validatingOnly, willSend);
    }

    // For tests that expect an answer from the service, even a refusal. A sending error is
    // recorded as a failure and becomes an empty error response, so the caller's checks of
    // isSuccess() fail without a crash.
    static Response responseOf(const QKEETCommunicator::Outcome &outcome)
    {
        if (const auto *error = std::get_if<SendingError>(&outcome)) {
            ADD_FAILURE() << "sending failed: " << error->localizedDescription().toStdString();
            return Response::error({}, {}, {}, {});
        }
        return std::get<Response>(outcome);
    }

    // The counterpart of responseOf. A refusal by the service counts as wrong here too, because it
    // arrives as a Response.
    static QString sendingErrorOf(const QKEETCommunicator::Outcome &outcome)
    {
        if (const auto *error = std::get_if<SendingError>(&outcome))
            return error->localizedDescription();
        ADD_FAILURE() << "expected a sending error, got " << std::get<Response>(outcome).description().toStdString();
        return {};
    }

    LocalHttpServer server;
    QKMemorySecretStore secrets;
    QKCzechLocaleSpecificPreferencesData::EET settings;
    std::unique_ptr<QKEETCommunicator> communicator;
    // The value the current communicator was built with; send() compares it to decide whether to
    // build another.
    bool communicatorPaysVAT = true;
    QList<EETTestPeer::Request> requests;
};

} // namespace

TEST_F(QKEETCommunicatorTest, ASaleIsRegisteredAndItsConfirmationKept)
{
    const Command command = freshCommand();
    std::optional<EETAttempt> attempt;
    // The handler receives the codes of the attempt; a copy is kept to compare with what the
    // server saw.
    const Response response = responseOf(send(command, false, true, [&](const EETAttempt &a) { attempt = a; }));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].failure, QString());
    ASSERT_TRUE(response.isSuccess()) << response.description().toStdString();
    EXPECT_EQ(response.payload().fik(), fik);
    // The BKP is a fixed text although the message UUID is random in each run, so the UUID does
    // not enter into the code.
    EXPECT_EQ(response.payload().bkp(), QStringLiteral("29397034-32967103-4F1710A3-E761C04C-334D684F"));
    EXPECT_EQ(response.payload().messageUUID(), command.uuid);
    EXPECT_TRUE(response.payload().isPlayground());
    EXPECT_TRUE(response.payload().description().contains(fik));
    // The alert gives the day of receipt with its whole year.
    const QDateTime received = response.payload().receivedDate().toLocalTime();
    // An invalid date would format as an empty string, and the check below would then pass on the
    // label alone.
    ASSERT_TRUE(received.isValid());
    EXPECT_TRUE(response.payload().description().contains(
        QStringLiteral("Přijato: ") + received.toString(QStringLiteral("dd.MM.yyyy"))))
        << response.payload().description().toStdString();

    // The attempted mark holds the codes that left, and the registration comes from the payload.
    ASSERT_TRUE(attempt);
    EXPECT_EQ(attempt->bkp(), response.payload().bkp());
    // Compares the PKP given to the handler with the one that reached the server, so the stored
    // mark matches the message actually sent.
    EXPECT_EQ(attempt->pkp(), requests[0].pkp);
    QKCzechLocaleSpecificData data;
    data.setEetAttempt(attempt);
    data.setEet(QKCzechLocaleSpecificData::EET(response.payload()));
    // Both the attempt and the registration have to survive the way through the stored
    // representation and back.
    const auto stored = QKCzechLocaleSpecificData::fromRepresentation(data.representation());
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, data);
    EXPECT_EQ(stored->eet()->fik(), fik);
}

TEST_F(QKEETCommunicatorTest, ASaleSentAgainKeepsItsCodesAndIsMarkedNotFirst)
{
    // The reply is held for 60000 ms against a timeout of 1 s, so the timeout comes first by a
    // wide margin.
    answerWith([](const EETTestPeer::Request &) { return LocalHttpServer::Response::text({}).withDelay(60000); });
    // Works only because nothing has been sent yet; the communicator built by the first send takes
    // this value.
    settings.timeoutSeconds = 1;
    std::optional<EETAttempt> attempt;
    Command command = freshCommand();
    EXPECT_EQ(sendingErrorOf(send(command, false, true, [&](const EETAttempt &a) { attempt = a; })),
        QStringLiteral("Služba EET neodpověděla do 1 s. Tržba nemusí být zaevidována; odešlete ji prosím znovu."));
    // The handler has run although no answer came. This is what makes it possible to send the sale
    // again with the same codes.
    ASSERT_TRUE(attempt);
    QKCzechLocaleSpecificData unconfirmed;
    unconfirmed.setEetAttempt(attempt);
    // A mark without a confirmation is not a registration, but its description shows the BKP.
    EXPECT_FALSE(unconfirmed.isRegistered());
    EXPECT_TRUE(unconfirmed.description().contains(attempt->bkp()));

    answerWith([](const EETTestPeer::Request &request) {
        return LocalHttpServer::Response::text(
            EETTestPeer::confirmation(request.header.value("uuid_zpravy"), request.bkp, fik));
    });
    // Each sending is a new message with its own UUID; only the codes of the sale are carried
    // over, through previousAttempt.
    command.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    command.previousAttempt = attempt;
    const Response response = responseOf(send(command));
    EXPECT_TRUE(response.isSuccess()) << response.description().toStdString();
    // The request that timed out was received and recorded, so this sending is the second one.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].failure, QString());
    // The message says it is not the first sending, and the two checks below show that the codes
    // were reused and not computed anew.
    EXPECT_EQ(requests[1].header.value("prvni_zaslani"), QStringLiteral("false"));
    EXPECT_EQ(requests[1].pkp, attempt->pkp());
    EXPECT_EQ(requests[1].bkp, attempt->bkp());

    // A document whose signed date or total changed since cannot reuse the codes.
    command.total = QKDecimal(1);
    EXPECT_TRUE(sendingErrorOf(send(command)).startsWith(QStringLiteral("Datum nebo celková částka")));
    // Still two: the changed total was noticed before anything left.
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(QKEETCommunicatorTest, ANonPayerSendsNoVATPairsAndZerosAreLeftOut)
{
    Command command = freshCommand();
    // The last argument makes send() build a communicator for a taxpayer who does not pay VAT; the
    // call below asks for a payer and so has it built again.
    EXPECT_TRUE(responseOf(send(command, false, false)).isSuccess());
    command.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Only this pair becomes zero. It is sent as zakl_dan2 and dan2, so the other two pairs have
    // to stay in the second message.
    command.vat15 = Command::VATPayment::zero();
    EXPECT_TRUE(responseOf(send(command, false, true)).isSuccess());
    ASSERT_EQ(requests.size(), 2);
    for (const char *name : {"zakl_dan1", "dan1", "zakl_dan2", "dan2", "zakl_dan3", "dan3"})
        EXPECT_FALSE(requests[0].data.contains(name)) << name;
    // Without the VAT pairs the total is still sent in full.
    EXPECT_EQ(requests[0].data.value("celk_trzba"), QStringLiteral("34113.00"));
    // A negative amount is kept, since only zeros are left out: -172.39 is sent, while the zero
    // base of the second pair is missing.
    EXPECT_EQ(requests[1].data.value("dan1"), QStringLiteral("-172.39"));
    EXPECT_FALSE(requests[1].data.contains("zakl_dan2"));
    EXPECT_EQ(requests[1].data.value("zakl_dan3"), QStringLiteral("9756.46"));
}

TEST_F(QKEETCommunicatorTest, TheVerificationAnswerWithWarnings)
{
    // The preferences' connection test: a zero payment, "00001", verification only.
    answerWith([](const EETTestPeer::Request &request) {
        // An accepted verification comes back in the form of a refusal, with code 0 and a text
        // saying that the message was processed.
        const QByteArray refusal = EETTestPeer::refusal(request.header.value("uuid_zpravy"), 0,
            QStringLiteral("Datovou zpravu evidovane trzby v overovacim modu se podarilo zpracovat"));
        QByteArray withWarnings = refusal;
        // Puts two warnings inside the answer by replacing its closing tag with the warnings and
        // the same tag again.
        withWarnings.replace("</eet:Odpoved>",
            "<eet:Varovani kod_varov=\"1\">DIC poplatnika v datove zprave se neshoduje s DIC v certifikatu"
            "</eet:Varovani><eet:Varovani kod_varov=\"5\">Datum a cas prijeti trzby je vyrazne v minulosti"
            "</eet:Varovani></eet:Odpoved>");
        return LocalHttpServer::Response::text(withWarnings);
    });
    // The total is left at its default, which has to reach the service as 0.00.
    Command command;
    command.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    command.documentNumber = QStringLiteral("00001");
    command.date = QDateTime::currentDateTime();
    bool marked = false;
    const Response response = responseOf(send(command, true, true, [&](const EETAttempt &) { marked = true; }));
    // A verification registers nothing, so the handler must not run; otherwise a document would be
    // marked as attempted.
    EXPECT_FALSE(marked);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].failure, QString());
    EXPECT_EQ(requests[0].header.value("overeni"), QStringLiteral("true"));
    EXPECT_EQ(requests[0].data.value("celk_trzba"), QStringLiteral("0.00"));
    // Even a verification that went well is not a success, because it brings no confirmation.
    // Callers have to look at the messages; the text for code 0 is the service's own, with no code
    // added.
    ASSERT_FALSE(response.isSuccess());
    EXPECT_EQ(response.messages(),
        QStringList {QStringLiteral("Datovou zpravu evidovane trzby v overovacim modu se podarilo zpracovat")});
    // The warnings are reworded by their code and not passed on: code 1 arrives without diacritics
    // and is shown with them, followed by "(varování 1)".
    EXPECT_EQ(response.warnings(),
        (QStringList {QStringLiteral("DIČ poplatníka ve zprávě se neshoduje s DIČ v certifikátu. (varování 1)"),
            QStringLiteral("Datum a čas přijetí tržby je výrazně v minulosti. (varování 5)")}));
    EXPECT_TRUE(response.sentXML().contains("overeni=\"true\""));
    EXPECT_TRUE(response.receivedXML().contains("kod_varov=\"5\""));
}

TEST_F(QKEETCommunicatorTest, RefusalsAndAnswersOfAnotherMessageAreErrors)
{
    struct Case
    {
        const char *name;
        Answer answer;
        QString message;
    };
    // A fixed UUID that the random ones from freshCommand will not match.
    const QString otherUUID = QStringLiteral("a8c040bf-99c6-446c-b1e8-7702ce31530d");
    // The first three cases are refusals of the sent message: codes 4 and -1 have texts of their
    // own, while 99 is unknown and keeps the service's text with the code added. The other three
    // answer a different message or sale, and there the mismatch is reported, even for the refusal
    // with code 4.
    const QList<Case> cases {
        {"signature refused",
            [](const EETTestPeer::Request &r) {
                return LocalHttpServer::Response::text(EETTestPeer::refusal(
                    r.header.value("uuid_zpravy"), 4, QStringLiteral("Neplatny podpis SOAP zpravy")));
            },
            QStringLiteral("Neplatný podpis zprávy SOAP. (kód 4)")},
        {"temporary failure",
            [](const EETTestPeer::Request &r) {
                return LocalHttpServer::Response::text(EETTestPeer::refusal(r.header.value("uuid_zpravy"), -1, {}));
            },
            QStringLiteral("Dočasná technická chyba zpracování – odešlete prosím datovou zprávu později. (kód -1)")},
        {"unknown code keeps the service's text",
            [](const EETTestPeer::Request &r) {
                return LocalHttpServer::Response::text(
                    EETTestPeer::refusal(r.header.value("uuid_zpravy"), 99, QStringLiteral("Nova chyba")));
            },
            QStringLiteral("Nova chyba (kód 99)")},
        {"confirmation of another message",
            [otherUUID](const EETTestPeer::Request &r) {
                return LocalHttpServer::Response::text(EETTestPeer::confirmation(otherUUID, r.bkp, fik));
            },
            QStringLiteral("Odpověď služby EET nepatří k odeslané zprávě (jiný identifikátor zprávy).")},
        {"confirmation of another sale",
            [](const EETTestPeer::Request &r) {
                return LocalHttpServer::Response::text(EETTestPeer::confirmation(r.header.value("uuid_zpravy"),
                    QStringLiteral("6E641682-28C7AAFE-6DC214F9-7955D85C-1087402B"), fik));
            },
            QStringLiteral("Odpověď služby EET nepatří k odeslané tržbě (jiný BKP).")},
        {"refusal of another message",
            [otherUUID](const EETTestPeer::Request &) {
                return LocalHttpServer::Response::text(EETTestPeer::refusal(otherUUID, 4, {}));
            },
            QStringLiteral("Odpověď služby EET nepatří k odeslané zprávě (jiný identifikátor zprávy nebo BKP).")},
    };
    for (const Case &c : cases) {
        // Only the reply changes between the cases; the same communicator serves them all.
        answerWith(c.answer);
        const Response response = responseOf(send(freshCommand()));
        EXPECT_FALSE(response.isSuccess()) << c.name;
        EXPECT_EQ(response.messages(), QStringList {c.message}) << c.name;
        EXPECT_EQ(response.description(), c.message) << c.name;
    }
    // Each request passed the check, so the errors above come from the chosen replies and not from
    // the route's own refusal.
    for (const EETTestPeer::Request &request : requests)
        EXPECT_EQ(request.failure, QString());
}

TEST_F(QKEETCommunicatorTest, AMessageUUIDTheSchemaRefusesIsRefusedBeforeSigning)
{
    // In 059d the version digit is 0 where a random UUID has 4. In c674 the first digit is binary
    // 1100, while the standard variant starts with bits 10, that is with 8, 9, a or b. The last
    // two show that whitespace is not trimmed; the trailing newline also catches a pattern ending
    // in a plain $, which would match before it.
    const QList<const char *> refused {
        "{2da635a5-d712-459d-9674-c12f335c39f7}", // braces
        "2da635a5d712459d9674c12f335c39f7", // no hyphens
        "00000000-0000-0000-0000-000000000000", // nil
        "2da635a5-d712-059d-9674-c12f335c39f7", // version 0
        "2da635a5-d712-459d-c674-c12f335c39f7", // variant of another scheme
        " 2da635a5-d712-459d-9674-c12f335c39f7",
        "2da635a5-d712-459d-9674-c12f335c39f7\n",
    };
    // Shared by all cases, so a single call of the handler is enough to fail the check after the
    // loop.
    bool signedOne = false;
    for (const char *uuid : refused) {
        Command command = sampleCommand();
        command.uuid = QString::fromLatin1(uuid);
        EXPECT_EQ(sendingErrorOf(send(command, false, true, [&](const EETAttempt &) { signedOne = true; })),
            QStringLiteral("Zpráva nemá platný identifikátor (UUID)."))
            << uuid;
    }
    EXPECT_FALSE(signedOne);
    EXPECT_TRUE(requests.isEmpty());

    // Upper-case digits are the schema's too.
    Command upper = freshCommand();
    // The confirmation returns the UUID just as it was sent, so the comparison with the answer has
    // to hold for upper case as well.
    upper.uuid = upper.uuid.toUpper();
    EXPECT_TRUE(responseOf(send(upper)).isSuccess());
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].failure, QString());
}

TEST_F(QKEETCommunicatorTest, TransportFailuresAreSendingErrors)
{
    answerWith(
        [](const EETTestPeer::Request &) { return LocalHttpServer::Response::text("<html>Bad gateway</html>", 502); });
    // The status is reported and the HTML body is not parsed; otherwise the text would complain
    // about the XML.
    EXPECT_EQ(sendingErrorOf(send(freshCommand())), QStringLiteral("Služba EET odpověděla chybou HTTP 502."));

    answerWith([](const EETTestPeer::Request &) {
        // Ten bytes over the limit are enough; the size is reported although the content is not
        // XML either.
        return LocalHttpServer::Response::text(QByteArray(QKEETAnswer::MaximumSize + 10, 'x'));
    });
    EXPECT_EQ(sendingErrorOf(send(freshCommand())), QStringLiteral("Odpověď služby EET je nepřiměřeně velká."));

    answerWith([](const EETTestPeer::Request &request) {
        // Starts from a confirmation that would be accepted and adds only a document type after
        // the XML declaration, so nothing else can cause the refusal.
        QByteArray entities = EETTestPeer::confirmation(request.header.value("uuid_zpravy"), request.bkp, fik);
        entities.replace("?>", "?><!DOCTYPE x [<!ENTITY fik \"x\">]>");
        return LocalHttpServer::Response::text(entities);
    });
    EXPECT_EQ(sendingErrorOf(send(freshCommand())),
        QStringLiteral("Odpověď služby EET nelze přečíst: Odpověď obsahuje deklaraci typu dokumentu nebo entity."));
    answerWith([](const EETTestPeer::Request &) { return LocalHttpServer::Response::text("<soapenv:Envelope"); });
    EXPECT_EQ(sendingErrorOf(send(freshCommand())),
        QStringLiteral("Odpověď služby EET nelze přečíst: Odpověď není platný dokument XML."));

    // Sets the route directly, without the check and the record of answerWith. The target is a
    // port where nothing listens: following the redirect would end in a connection error with
    // another text.
    server.route("POST", "/eet/services/EETServiceSOAP/v3",
        LocalHttpServer::Response::text({}, 302).withHeader("Location", "http://127.0.0.1:1/"));
    EXPECT_TRUE(sendingErrorOf(send(freshCommand())).startsWith(QStringLiteral("Služba EET přesměrovala")));

    // Nothing listens: the system's error, wrapped.
    settings.endpointURL = QStringLiteral("http://127.0.0.1:1/eet");
    // Needed for the new endpoint to be used, because send() would otherwise keep the communicator
    // built for the local server.
    communicator.reset();
    const QKEETCommunicator::Outcome refused = send(freshCommand());
    ASSERT_TRUE(std::holds_alternative<SendingError>(refused));
    // Distinguishes an error passed on from the network layer from those above, which are checked
    // by the communicator's own text.
    EXPECT_TRUE(std::get<SendingError>(refused).isSystemError());

    // A document number the message cannot carry is refused before anything leaves.
    Command command = freshCommand();
    command.documentNumber = QStringLiteral("Účtenka 1");
    // The endpoint is still the dead one, so an error about the document number and not about the
    // connection shows that the check comes first.
    EXPECT_TRUE(sendingErrorOf(send(command)).startsWith(QStringLiteral("Číslo dokladu „Účtenka 1“")));
}

TEST_F(QKEETCommunicatorTest, TheAccountGivesItsSettingsAndTheDocumentKeepsTheMarkAndTheRegistration)
{
    QKManagedObjectContext context(&QKAccountStore::model());
    QKAccount *withoutCzechData = QKAccountStore::insertNewAccount(&context, QStringLiteral("en"));
    // Removes the data explicitly, so the refusal does not depend on what a new account for "en"
    // is given.
    withoutCzechData->preferences()->setLocaleSpecificData(nullptr);
    QKEETCommunicator::Creation refused = QKEETCommunicator::create(withoutCzechData, secrets);
    ASSERT_TRUE(std::holds_alternative<QKEETCommunicator::InitializationError>(refused));
    EXPECT_TRUE(std::get<QKEETCommunicator::InitializationError>(refused).localizedDescription().startsWith(
        QStringLiteral("Účet nemá nastavení pro ČR.")));

    QKManagedObjectContext czechContext(&QKAccountStore::model());
    QKAccount *account = QKAccountStore::insertNewAccount(&czechContext, QStringLiteral("cs"));
    auto *czech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(account->preferences()->localeSpecificData());
    ASSERT_TRUE(czech);
    // The account gets the fixture's settings, so its communicator also talks to the local server.
    czech->setEetData(settings);
    // This overload of create() takes no VAT argument. The value has to come from the preferences,
    // which the absence of dan1 at the end confirms.
    account->preferences()->setPaysVAT(false);
    QKEETCommunicator::Creation creation = QKEETCommunicator::create(account, secrets);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<QKEETCommunicator>>(creation));
    // Refers to the communicator owned by the variant, so creation has to stay alive and unchanged
    // while it is used.
    QKEETCommunicator &accountCommunicator = *std::get<std::unique_ptr<QKEETCommunicator>>(creation);

    auto *document = new QKCashierDocument(account);
    document->setItemID(QStringLiteral("0/6460/ZQ42"));
    account->cashier()->addIncomeDocument(document);
    // Follows the order an application needs: the handler writes the attempt into the document,
    // and the registration is added once the answer is there. If the answer were lost, the
    // document would still hold the codes for sending again.
    const QKEETCommunicator::Outcome outcome
        = accountCommunicator.sendPayment(freshCommand(), false, [&](const EETAttempt &attempt) {
              QKCzechLocaleSpecificData data = document->czechLocaleSpecificDataCreatedIfNeeded();
              data.setEetAttempt(attempt);
              document->setLocaleSpecificData(data);
          });
    const Response response = responseOf(outcome);
    ASSERT_TRUE(response.isSuccess()) << response.description().toStdString();
    // Read again from the document, so that the copy contains the attempt written by the handler;
    // storing an older copy would erase it.
    QKCzechLocaleSpecificData data = document->czechLocaleSpecificDataCreatedIfNeeded();
    data.setEet(QKCzechLocaleSpecificData::EET(response.payload()));
    document->setLocaleSpecificData(data);

    ASSERT_TRUE(document->czechLocaleSpecificData());
    // Adding the registration must not drop the mark of the attempt.
    EXPECT_EQ(document->czechLocaleSpecificData()->eetAttempt()->bkp(), response.payload().bkp());
    EXPECT_EQ(document->czechLocaleSpecificData()->eet()->fik(), fik);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_FALSE(requests[0].data.contains("dan1"));
    EXPECT_EQ(requests[0].data.value("dic_popl"), QStringLiteral("CZ683555118"));
}

TEST(QKEETCommunicatorTLSTest, AServiceWhoseCertificateNoAuthorityVouchesForGetsNoSale)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS back end";
    const auto [certificate, key] = EETTestPeer::makeSelfSignedTLSIdentity();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(QSslCertificate(certificate, QSsl::Der));
    configuration.setPrivateKey(QSslKey(key, QSsl::Rsa, QSsl::Der));
    // Concerns only what the server asks of its client. The client's check of the server's
    // certificate, which is under test, stays as the communicator sets it.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    QSslServer server;
    server.setSslConfiguration(configuration);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QByteArray received;
    bool connected = false;
    // The handshake starts; the client breaks it off, so no request ever arrives.
    QObject::connect(&server, &QSslServer::startedEncryptionHandshake, [&](QSslSocket *socket) {
        // Shows that the client got as far as the handshake, so the error below is not just a
        // refused connection. The slots run on this thread while sendPayment waits in its event
        // loop.
        connected = true;
        QObject::connect(socket, &QSslSocket::readyRead, [&received, socket] { received += socket->readAll(); });
    });

    QKMemorySecretStore secrets;
    QKCzechLocaleSpecificPreferencesData::EET settings = sampleSettings(QStringLiteral("CZ683555118"), secrets);
    // The port is chosen when the server starts to listen, so the endpoint can be written only
    // after that.
    settings.endpointURL = QStringLiteral("https://127.0.0.1:%1/eet").arg(server.serverPort());
    const auto communicator = communicatorFor(settings, secrets);
    ASSERT_TRUE(communicator);
    Command command = sampleCommand();
    command.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QKEETCommunicator::Outcome outcome = communicator->sendPayment(command, false);
    ASSERT_TRUE(std::holds_alternative<SendingError>(outcome));
    const SendingError &error = std::get<SendingError>(outcome);
    ASSERT_TRUE(error.isSystemError());
    // The exact code matters: a timeout or a closed connection would also be a system error, but
    // would not show that the certificate was rejected.
    EXPECT_EQ(error.systemError().code(), int(QNetworkReply::SslHandshakeFailedError));
    EXPECT_TRUE(connected);
    // Data readable here would be decrypted request bytes, so an empty buffer means the sale was
    // not disclosed to the server.
    EXPECT_TRUE(received.isEmpty());
}
