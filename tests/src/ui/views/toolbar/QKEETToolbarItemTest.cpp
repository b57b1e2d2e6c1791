/*
 * Drives the toolbar item that registers a sale with EET, from the press to the stored
 * registration, with a local HTTP server in place of the service. A press leads through a
 * confirmation sheet, the building of a payment command and the request to a result sheet. The
 * server's handler checks and records each request before the answer installed by the test is
 * given. Tests then compare three things: the sheet attached to the shared window, the recorded
 * requests and the data stored on the document. Tests without the fixture cover the payment
 * command, the text helpers of the sheets and the item's place in the modules' toolbars.
 */
#include "EETFixture.h"
#include "EETTestPeer.h"
#include "SentInvoicesListModule.h"

#include "FimboCore/eet/QKEETPayment.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboTest.h"
#include "LocalHttpServer.h"
#include "ModalDriver.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/modules/cashier/QKCashierModule.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "ui/util/QKAppSecretStore.h"
#include "ui/util/QKEETCommunicatorUI.h"
#include "ui/views/toolbar/QKEETToolbarItem.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using Command = QKEETCommunicator::PaymentCommand;

// The registration code put into the successful answers; tests look for it both in the result
// sheet and in the stored data.
const QString fik = QStringLiteral("e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff");
const QByteArray servicePath = "/eet/services/EETServiceSOAP/v3";

// A flat list over the account's income documents. The editing overrides are empty because the
// tests add documents straight to the cash register and then reload the list.
class CashDocumentsModule : public QKListBasedModule
{
public:
    explicit CashDocumentsModule(QKAccount *account)
        : QKListBasedModule(account, nullptr, QStringLiteral("QKCashierModule"))
    { }
    const QMetaObject *entityClass() const override { return &QKCashierDocument::staticMetaObject; }
    QList<QKObject *> allItems() const override
    {
        QList<QKObject *> items;
        for (QKCashierDocument *document : account()->cashier()->incomeDocuments())
            items.append(document);
        return items;
    }
    void prepareAndInsertEntity(QKObject *) override { }
    void prepareAndInsertDuplicatedEntity(QKObject *) override { }
    void removeEntity(QKObject *) override { }
};

// Going through text keeps amounts as decimals, so sums can be compared exactly with the expected
// ones.
QKDecimal d(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// Compares the whole visible text, so a title must be given with its trailing dots. Without a
// match the result is null, which press turns into a test failure.
QAbstractButton *buttonTitled(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

// Sorted so that the result doesn't depend on the order in which the box reports its buttons.
// Expected lists must therefore be written in sorted order too, such as "Kopírovat" before "OK".
QStringList buttonTitles(QMessageBox *box)
{
    QStringList titles;
    for (QAbstractButton *button : box->buttons())
        titles.append(button->text());
    titles.sort();
    return titles;
}

// A cash register over an account with the published playground certificate and a service on
// 127.0.0.1 that checks every request as the real one does.
class EETToolbarItem : public ::testing::Test
{
protected:
    // The order matters: the server has to listen before its URL can go into the settings, and the
    // settings have to be in the account's preferences before a press sends anything. The shared
    // secret store is the same object that sampleSettings receives.
    void SetUp() override
    {
        QKAppSecretStore::setShared(&secrets);
        ASSERT_TRUE(server.listen());
        QKCzechLocaleSpecificPreferencesData czech;
        QKCzechLocaleSpecificPreferencesData::EET settings = sampleSettings(QStringLiteral("CZ683555118"), secrets);
        settings.endpointURL = server.url(QString::fromLatin1(servicePath)).toString();
        // Well below the 6000 ms by which the timeout test delays its answer, so that answer comes
        // too late.
        settings.timeoutSeconds = 2;
        czech.setEetData(settings);
        fixture.account()->preferences()->setLocaleSpecificData(&czech);
        // The default answer confirms every request that passed the check. A test that needs
        // another one calls answerWith again, and the newer answer is then used.
        answerWith([](const EETTestPeer::Request &request) {
            return LocalHttpServer::Response::text(
                EETTestPeer::confirmation(request.header.value("uuid_zpravy"), request.bkp, fik));
        });
        module = std::make_unique<CashDocumentsModule>(fixture.account());
        item = std::make_shared<QKEETToolbarItem<QKCashierDocument>>(module.get());
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(module->view());
        // The button shares the window with the list, because the helpers look for sheets on this
        // window.
        layout->addWidget(item->button());
        window.resize(900, 500);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void TearDown() override
    {
        // Ending one sheet can let another one attach, hence the loop. For the same reason the
        // wait is for a different sheet or none, not for an empty window.
        while (QWidget *sheet = QKWindowController::attachedSheet(&window)) {
            QKWindowController::endSheet(sheet, 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QKWindowController::attachedSheet(&window) != sheet; }));
        }
        // The shared store points at a member of this fixture, so it has to be cleared before the
        // fixture is destroyed.
        QKAppSecretStore::setShared(nullptr);
    }

    // The answer is captured by value because the handler outlives this call. A request is
    // recorded before it is judged, so refused ones count in requests too. One that fails the
    // check gets a refusal with status 500 and doesn't reach the answer, so answers can rely on a
    // well-formed request.
    void answerWith(std::function<LocalHttpServer::Response(const EETTestPeer::Request &)> answer)
    {
        server.route("POST", servicePath, [this, answer](const LocalHttpServer::Request &http) {
            const EETTestPeer::Request request = EETTestPeer::check(http.body);
            requests.append(request);
            if (!request.failure.isEmpty())
                return LocalHttpServer::Response::text(
                    EETTestPeer::refusal(request.header.value("uuid_zpravy"), 3, request.failure), 500);
            return answer(request);
        });
    }

    // Each line is a price including VAT with its rate: {"121", 21} means a base of 100 and a VAT
    // of 21. The document joins the cash register first, and the list is reloaded at the end, so a
    // test can select it straight away.
    QKCashierDocument *addDocument(const QString &itemID, const QList<QPair<const char *, int>> &lines)
    {
        auto *document = new QKCashierDocument(fixture.account());
        document->setItemID(itemID);
        fixture.account()->cashier()->addIncomeDocument(document);
        for (const auto &[price, rate] : lines) {
            auto *line = new QKCashierDocumentItem(fixture.account());
            line->setPrice(d(price));
            line->setVATPercentage(QKDecimal(rate));
            document->addCashierDocumentItem(line);
        }
        module->reloadItems();
        return document;
    }

    // The sheet on the window once it shows (the one after `previous` when given).
    QMessageBox *sheet(QWidget *previous = nullptr)
    {
        QMessageBox *box = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            QWidget *attached = QKWindowController::attachedSheet(&window);
            // With no sheet attached the cast yields null and the wait goes on. A sheet that isn't
            // a message box counts as not shown.
            box = attached != previous ? qobject_cast<QMessageBox *>(attached) : nullptr;
            return box && box->isVisible();
        });
        // When the wait runs out, box may still hold a sheet that is attached but not visible, so
        // the result of the wait decides and not the pointer.
        return shown ? box : nullptr;
    }
    // Presses `title` on the sheet and waits until the sheet is gone.
    void press(QMessageBox *box, const QString &title)
    {
        QAbstractButton *button = buttonTitled(box, title);
        ASSERT_NE(button, nullptr) << title.toStdString();
        // The box may be deleted as it closes. The guarded pointer then becomes null, which the
        // wait takes as gone, instead of being left dangling.
        const QPointer<QMessageBox> pressed(box);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pressed || QKWindowController::attachedSheet(&window) != pressed; }));
    }
    // Presses the item and answers its confirmation with `answer`; the sheet that follows.
    QMessageBox *sendSelected(QKCashierDocument *document, const QString &answer = QStringLiteral("Odeslat"))
    {
        // Fatal assertions need a function that returns void, so failures here are only recorded
        // and a missing confirmation is reported as null. Callers have to check the result before
        // they use it.
        EXPECT_TRUE(module->selectItem(document));
        QTest::mouseClick(item->button(), Qt::LeftButton);
        QMessageBox *confirmation = sheet();
        if (!confirmation)
            return nullptr;
        EXPECT_EQ(confirmation->text(), QStringLiteral("Opravdu chcete tuto položku zaslat do EET?"));
        EXPECT_EQ(confirmation->informativeText(), QStringLiteral("Tuto akci nelze odvolat."));
        press(confirmation, answer);
        // Naming the confirmation as the previous sheet keeps it from being taken for the result.
        // Null means that nothing followed within the wait, which is the expected outcome when a
        // further question is declined.
        return sheet(confirmation);
    }

    // Members are destroyed in reverse order: the window goes first, then the item, the module it
    // was built on and the account that the module lists. The server and the secret store outlast
    // them.
    QKMemorySecretStore secrets;
    LocalHttpServer server;
    QList<EETTestPeer::Request> requests;
    ModuleTestAccount fixture;
    std::unique_ptr<CashDocumentsModule> module;
    std::shared_ptr<QKEETToolbarItem<QKCashierDocument>> item;
    QWidget window;
};

} // namespace

TEST(EETPayment, SumsThePairsOfTheSupportedRatesAndRefusesOtherRatesBeforeAnUnpaidInvoice)
{
    ModuleTestAccount fixture;
    auto *cash = new QKCashierDocument(fixture.account());
    cash->setItemID(QStringLiteral("P-1"));
    cash->setDate(QDate(2026, 3, 2));
    // The two lines at 21 % are summed: 121 is 100 + 21 and 242 is 200 + 42, which gives a base of
    // 300 and a VAT of 63. The line of 115 at 15 % gives 100 and 15. The 50 at rate 0 belongs to
    // no pair, and with no line at 10 % that pair stays zero.
    for (const auto &[price, rate] :
        QList<QPair<const char *, int>> {{"121", 21}, {"242", 21}, {"115", 15}, {"50", 0}}) {
        auto *line = new QKCashierDocumentItem(fixture.account());
        line->setPrice(d(price));
        line->setVATPercentage(QKDecimal(rate));
        cash->addCashierDocumentItem(line);
    }
    const QKResult<Command> command = QKEETPayment::create(cash);
    ASSERT_TRUE(command.ok()) << command.error().localizedFailureReason().toStdString();
    EXPECT_EQ(command->vat21.base, d("300"));
    EXPECT_EQ(command->vat21.vat, d("63"));
    EXPECT_EQ(command->vat15.base, d("100"));
    EXPECT_EQ(command->vat15.vat, d("15"));
    EXPECT_TRUE(command->vat10.isZero());
    EXPECT_EQ(command->total, cash->total());
    EXPECT_EQ(command->documentNumber, QStringLiteral("P-1"));
    EXPECT_EQ(command->date.date(), QDate(2026, 3, 2));
    // Each call makes a new uuid, so two commands for one document are never equal as a whole and
    // have to be compared field by field.
    EXPECT_NE(QKEETPayment::create(cash)->uuid, command->uuid);

    // Each rate becomes one invoice line without a price, since only the rate matters here. When
    // paid is false the invoice gets a null date, which is how it counts as unpaid.
    struct Case
    {
        const char *name;
        QList<int> rates;
        bool paid;
        QString reason;
    };
    // The first case puts the bad rate between good ones, so checking just the first or last line
    // would not find it. The second has supported rates only and so gets as far as the payment
    // check. The third breaks both rules, and its expected reason shows that rates are checked
    // first.
    const QList<Case> refusals {
        {"12 % among valid lines", {21, 12, 15}, true,
            QStringLiteral("Dokument obsahuje nepodporovanou sazbu DPH 12%.")},
        {"unpaid", {21, 0}, false, QStringLiteral("Faktura musí být zaplacena před odesláním do EET.")},
        {"unpaid at 12 % reports the rate", {12}, false,
            QStringLiteral("Dokument obsahuje nepodporovanou sazbu DPH 12%.")},
    };
    for (const Case &c : refusals) {
        QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("F-%1").arg(c.name), 2026);
        invoice->setPaidDate(c.paid ? QDate(2026, 3, 1) : QDate());
        for (int rate : c.rates) {
            auto *line = new QKInvoiceItem(fixture.account());
            line->setVATPercentage(QKDecimal(rate));
            invoice->addInvoiceItem(line);
        }
        const QKResult<Command> refused = QKEETPayment::create(invoice);
        ASSERT_FALSE(refused.ok()) << c.name;
        EXPECT_EQ(refused.error().domain(), QStringLiteral("FimboErrorDomain")) << c.name;
        EXPECT_EQ(refused.error().code(), 0) << c.name;
        EXPECT_EQ(refused.error().localizedFailureReason(), c.reason) << c.name;
    }
    // A single cash line is not a document that can be registered; create accepts the object but
    // has to answer with an error.
    auto *unsupported = new QKCashierDocumentItem(fixture.account());
    EXPECT_EQ(QKEETPayment::create(unsupported).error().localizedFailureReason(),
        QStringLiteral("Tento dokument není podporován pro EET."));
}

TEST_F(EETToolbarItem, IsEETWithItsImage)
{
    EXPECT_EQ(item->title(), QStringLiteral("EET"));
    ASSERT_TRUE(item->icon().has_value());
    EXPECT_FALSE(item->icon()->isNull());
    // The item carries no handler, yet its button works, as the tests below show: the action is
    // part of the item itself.
    EXPECT_FALSE(item->actionHandler());
}

TEST_F(EETToolbarItem, ASentDocumentKeepsItsFIKAndIsNotSentAgain)
{
    QKCashierDocument *document = addDocument(QStringLiteral("P-7"), {{"121", 21}, {"115", 15}, {"50", 0}});
    QMessageBox *done = sendSelected(document);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), QStringLiteral("Zaslání dat proběhlo vpořádku."));
    EXPECT_TRUE(done->informativeText().contains(fik)) << done->informativeText().toStdString();
    FimboTest::saveScreenshot(done, QStringLiteral("eet-sending-success.png"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].failure, QString());
    EXPECT_EQ(requests[0].data.value("porad_cis"), QStringLiteral("P-7"));
    // Amounts go out with two decimals. 121 at 21 % puts 100.00 into zakl_dan1 and 115 at 15 %
    // puts 100.00 into zakl_dan2. Nothing was sold at 10 %, so zakl_dan3 is left out rather than
    // sent as zero.
    EXPECT_EQ(requests[0].data.value("zakl_dan1"), QStringLiteral("100.00"));
    EXPECT_EQ(requests[0].data.value("zakl_dan2"), QStringLiteral("100.00"));
    EXPECT_FALSE(requests[0].data.contains("zakl_dan3"));
    EXPECT_EQ(requests[0].header.value("prvni_zaslani"), QStringLiteral("true"));
    // The registration and the codes are stored, and saved.
    ASSERT_TRUE(document->czechLocaleSpecificData().has_value());
    ASSERT_TRUE(document->czechLocaleSpecificData()->eet().has_value());
    EXPECT_EQ(document->czechLocaleSpecificData()->eet()->fik(), fik);
    ASSERT_TRUE(document->czechLocaleSpecificData()->eetAttempt().has_value());
    EXPECT_EQ(document->czechLocaleSpecificData()->eetAttempt()->bkp(), requests[0].bkp);
    // The test itself never saves, so a context without changes means that the sending did.
    EXPECT_FALSE(fixture.context()->hasChanges());
    press(done, QStringLiteral("OK"));

    // The document is still selected. This press leads to a notice instead of a confirmation,
    // which is why sendSelected can't be used here.
    QTest::mouseClick(item->button(), Qt::LeftButton);
    QMessageBox *again = sheet();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->text(), QStringLiteral("Tato položka již byla zaslána do ETT."));
    EXPECT_EQ(again->informativeText(), document->czechLocaleSpecificData()->eet()->description());
    EXPECT_EQ(requests.size(), 1);
}

TEST_F(EETToolbarItem, CancelAndUnsendableDocumentsSendNothing)
{
    // No document has been added yet, so nothing can be selected. The notice comes in place of the
    // confirmation.
    QTest::mouseClick(item->button(), Qt::LeftButton);
    QMessageBox *nothing = sheet();
    ASSERT_NE(nothing, nullptr);
    EXPECT_EQ(nothing->text(), QStringLiteral("Není vybrána žádná položka."));
    EXPECT_EQ(nothing->informativeText(), QStringLiteral("Musíte nejdříve vybrat nějakou položku."));
    press(nothing, QStringLiteral("OK"));

    QKCashierDocument *document = addDocument(QStringLiteral("P-8"), {{"121", 21}});
    ASSERT_TRUE(module->selectItem(document));
    QTest::mouseClick(item->button(), Qt::LeftButton);
    QMessageBox *confirmation = sheet();
    ASSERT_NE(confirmation, nullptr);
    press(confirmation, QStringLiteral("Cancel"));
    // Lets queued work run first; otherwise a sheet that was merely queued after the cancel would
    // go unnoticed by the next check.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(&window), nullptr);

    // One line at 12 % is enough to refuse the whole document, although the other line is fine.
    // The refusal shows up after the user has confirmed, not before.
    QKCashierDocument *twelve = addDocument(QStringLiteral("P-9"), {{"121", 21}, {"112", 12}});
    QMessageBox *refused = sendSelected(twelve);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->informativeText(), QStringLiteral("Dokument obsahuje nepodporovanou sazbu DPH 12%."));

    EXPECT_TRUE(requests.isEmpty());
    // Neither document has even an attempt recorded, unlike a sale that was sent and then refused,
    // as in the next test.
    EXPECT_FALSE(document->czechLocaleSpecificData().has_value());
    EXPECT_FALSE(twelve->czechLocaleSpecificData().has_value());
}

TEST_F(EETToolbarItem, TheErrorSheetOffersTheSentAndReceivedDataCutTo1024Characters)
{
    // Unlike the refusal built into answerWith, this one answers a correct request and comes
    // without the 500 status, so the error has to be read from the body.
    answerWith([](const EETTestPeer::Request &request) {
        return LocalHttpServer::Response::text(EETTestPeer::refusal(
            request.header.value("uuid_zpravy"), 4, QStringLiteral("Neplatny podpis SOAP zpravy")));
    });
    QKCashierDocument *document = addDocument(QStringLiteral("P-10"), {{"121", 21}});
    QMessageBox *error = sendSelected(document);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), QStringLiteral("Během ověřování spojení se vyskytla jedna či více chyb:"));
    // The wording sent by the server is not the one shown: the sheet has its own text for code 4
    // and appends the code.
    EXPECT_EQ(error->informativeText(), QStringLiteral("Neplatný podpis zprávy SOAP. (kód 4)"));
    EXPECT_EQ(buttonTitles(error),
        (QStringList {QStringLiteral("OK"), QStringLiteral("Zobrazit přijatá data..."),
            QStringLiteral("Zobrazit zaslaná data...")}));
    FimboTest::saveScreenshot(error, QStringLiteral("eet-sending-error.png"));
    // The sale was attempted: its codes are kept for the next sending, no registration.
    ASSERT_TRUE(document->czechLocaleSpecificData().has_value());
    EXPECT_TRUE(document->czechLocaleSpecificData()->eetAttempt().has_value());
    EXPECT_FALSE(document->czechLocaleSpecificData()->eet().has_value());

    press(error, QStringLiteral("Zobrazit zaslaná data..."));
    QMessageBox *sent = sheet(error);
    ASSERT_NE(sent, nullptr);
    const QString shown = sent->informativeText();
    // The 1024 characters include the ellipsis (U+2026) that stands for the part removed from the
    // middle, so the beginning of the document stays readable.
    EXPECT_EQ(shown.size(), 1024);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("<?xml"))) << shown.left(40).toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    FimboTest::saveScreenshot(sent, QStringLiteral("eet-sent-data.png"));
    EXPECT_EQ(buttonTitles(sent), (QStringList {QStringLiteral("Kopírovat"), QStringLiteral("OK")}));
    // A known text goes into the clipboard first, so that the comparison after the press proves a
    // copy was made. What gets copied is the shortened text on the sheet, not the full request.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    press(sent, QStringLiteral("Kopírovat"));
    EXPECT_EQ(QApplication::clipboard()->text(), shown);

    // Sent again, with the same codes and time of sale, marked as not the first sending; a later
    // second shows that the time comes from the first attempt.
    const qint64 firstSecond = QDateTime::currentSecsSinceEpoch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentSecsSinceEpoch() > firstSecond; }));
    answerWith([](const EETTestPeer::Request &request) {
        return LocalHttpServer::Response::text(
            EETTestPeer::confirmation(request.header.value("uuid_zpravy"), request.bkp, fik));
    });
    QMessageBox *done = sendSelected(document);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), QStringLiteral("Zaslání dat proběhlo vpořádku."));
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[1].header.value("prvni_zaslani"), QStringLiteral("false"));
    // In EET these codes are computed over data of the sale that include its time. Kept codes
    // therefore fit only together with the kept time, and a repeated sending has to reuse all of
    // them.
    EXPECT_EQ(requests[1].bkp, requests[0].bkp);
    EXPECT_EQ(requests[1].pkp, requests[0].pkp);
    EXPECT_EQ(requests[1].data.value("dat_trzby"), requests[0].data.value("dat_trzby"));
}

TEST_F(EETToolbarItem, ATimeoutIsReportedAndTheItemTakesNoSecondPressMeanwhile)
{
    QKCashierDocument *document = addDocument(QStringLiteral("P-11"), {{"121", 21}});
    bool busyMeanwhile = false;
    bool painted = false;
    // The handler touches widgets, so it has to run on the GUI thread, in the middle of the
    // sending. That is what lets it look at the item while it is busy. The findings go into local
    // flags that are checked once the sending is over.
    answerWith([&](const EETTestPeer::Request &) {
        // The service is answering: the item refuses a second press, the window still paints.
        busyMeanwhile = item->isSending() && !item->button()->isEnabled();
        // Called directly because a disabled button ignores mouse clicks; a click would test the
        // button and not the guard inside the item.
        item->performAction(item->button());
        window.repaint();
        painted = true;
        // The delay of 6 s exceeds the 2 s timeout from SetUp, so the sending gives up before this
        // empty answer arrives.
        return LocalHttpServer::Response::text({}).withDelay(6000);
    });
    QMessageBox *timedOut = sendSelected(document);
    ASSERT_NE(timedOut, nullptr);
    EXPECT_TRUE(busyMeanwhile);
    EXPECT_TRUE(painted);
    EXPECT_FALSE(timedOut->text().isEmpty());
    // A failed sending must release the item again, or the sale could not be repeated without
    // reopening the window.
    EXPECT_FALSE(item->isSending());
    EXPECT_TRUE(item->button()->isEnabled());
    EXPECT_EQ(requests.size(), 1);
    // Only the attempt is stored: the "attempted" mark went before the message.
    ASSERT_TRUE(document->czechLocaleSpecificData().has_value());
    EXPECT_TRUE(document->czechLocaleSpecificData()->eetAttempt().has_value());
    EXPECT_FALSE(document->czechLocaleSpecificData()->eet().has_value());
    press(timedOut, QStringLiteral("OK"));
    // The press made while sending queued no confirmation.
    EXPECT_EQ(QKWindowController::attachedSheet(&window), nullptr);
}

TEST_F(EETToolbarItem, AProductionAddressThatIsNotTheServicesHostIsConfirmedOnceBeforeAnySale)
{
    // Production with a certificate still valid (the published ones have expired), sent to the
    // test's own service instead of the official host.
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray file = EETTestPeer::makePKCS12(
        QStringLiteral("CZ00000019"), 2048, now.addDays(-1), now.addYears(1), QStringLiteral("heslo"));
    QKResult<QKCzechLocaleSpecificPreferencesData::EET::Certificate> certificate
        = QKCzechLocaleSpecificPreferencesData::EET::Certificate::fromRawData(file, QStringLiteral("heslo"));
    ASSERT_TRUE(certificate.ok());
    // The certificate's password is kept apart from the settings, in the shared secret store,
    // under a key derived from the certificate.
    secrets.writeSecret(QKEETCommunicator::secretKey(certificate.value()), QStringLiteral("heslo"));
    QKCzechLocaleSpecificPreferencesData czech;
    QKCzechLocaleSpecificPreferencesData::EET settings = sampleSettings(QStringLiteral("CZ683555118"), secrets);
    settings.certificate = certificate.value();
    // The sample settings were made for CZ683555118, while this certificate is issued to
    // CZ00000019. Clearing the field keeps the number of the one from being used with the other.
    settings.taxpayerDIC.clear();
    settings.productionMode = true;
    settings.endpointURL = server.url(QString::fromLatin1(servicePath)).toString();
    czech.setEetData(settings);
    fixture.account()->preferences()->setLocaleSpecificData(&czech);
    answerWith([](const EETTestPeer::Request &request) {
        return LocalHttpServer::Response::text(
            EETTestPeer::confirmation(request.header.value("uuid_zpravy"), request.bkp, fik, {}, false));
    });

    QKCashierDocument *first = addDocument(QStringLiteral("P-20"), {{"121", 21}});
    {
        // The question about the address doesn't appear as a sheet on the window. The driver has
        // to exist before the press, since it is what presses the named button and keeps the
        // message.
        ModalDriver no(QStringLiteral("Zrušit"));
        // Declining ends the sending without a result sheet, so null is the expected value here
        // and not a failure of the helper.
        EXPECT_EQ(sendSelected(first), nullptr);
        ASSERT_EQ(no.messages.size(), 1);
        // The message has to name both the configured address and the official host, so that the
        // user can tell them apart.
        EXPECT_TRUE(no.messages[0].contains(settings.endpointURL)) << no.messages[0].toStdString();
        EXPECT_TRUE(no.messages[0].contains(QStringLiteral("prod.eet.cz")));
    }
    EXPECT_TRUE(requests.isEmpty());
    EXPECT_FALSE(first->czechLocaleSpecificData().has_value());

    {
        // The same sale is asked about again, which shows that a declined question is not
        // remembered as an answer.
        ModalDriver yes(QStringLiteral("Odeslat"));
        QMessageBox *done = sendSelected(first);
        ASSERT_NE(done, nullptr);
        EXPECT_EQ(done->text(), QStringLiteral("Zaslání dat proběhlo vpořádku."));
        EXPECT_EQ(yes.messages.size(), 1);
        // The result sheet has to be closed before the next sale, because sheet() without a
        // previous one would take it for the new confirmation.
        press(done, QStringLiteral("OK"));
    }
    ASSERT_EQ(requests.size(), 1);

    // Asked once: the next sale to the same address goes without the question.
    QKCashierDocument *second = addDocument(QStringLiteral("P-21"), {{"121", 21}});
    // Given no button to press, this driver just records a question, should one appear.
    ModalDriver watching;
    QMessageBox *done = sendSelected(second);
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), QStringLiteral("Zaslání dat proběhlo vpořádku."));
    EXPECT_TRUE(watching.messages.isEmpty());
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(EETToolbarItem, AnInvoicePaidInCashGoesOnceItIsPaidWithItsRoundedSum)
{
    // The invoice list and its own item join the fixture's window, so that sheet() and press()
    // work for them as well.
    SentInvoicesListModule invoices(fixture.account(), false);
    QKEETToolbarItem<QKSentInvoice> invoiceItem(&invoices);
    window.layout()->addWidget(invoices.view());
    window.layout()->addWidget(invoiceItem.button());
    QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("2026-0001"), 2026);
    invoice->setPaymentType(1);
    auto *line = new QKInvoiceItem(fixture.account());
    line->setVATPercentage(QKDecimal(21));
    invoice->addInvoiceItem(line);
    invoices.reloadItems();
    ASSERT_TRUE(invoices.selectItem(invoice));

    // sendSelected is bound to the fixture's cash documents, so its steps are repeated here for
    // the invoice item.
    const auto pressAndConfirm = [&]() -> QMessageBox * {
        QTest::mouseClick(invoiceItem.button(), Qt::LeftButton);
        QMessageBox *confirmation = sheet();
        if (!confirmation)
            return nullptr;
        press(confirmation, QStringLiteral("Odeslat"));
        return sheet(confirmation);
    };
    QMessageBox *unpaid = pressAndConfirm();
    ASSERT_NE(unpaid, nullptr);
    EXPECT_EQ(unpaid->informativeText(), QStringLiteral("Faktura musí být zaplacena před odesláním do EET."));
    press(unpaid, QStringLiteral("OK"));
    EXPECT_TRUE(requests.isEmpty());

    // Neither a reload nor a new selection follows: the item has to read the paid date afresh at
    // each press.
    invoice->setPaidDate(QDate::currentDate());
    QMessageBox *done = pressAndConfirm();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), QStringLiteral("Zaslání dat proběhlo vpořádku."));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].data.value("porad_cis"), QStringLiteral("2026-0001"));
    // The total sent is the rounded sum of the invoice, written with two decimals, so 121 would go
    // out as 121.00.
    EXPECT_EQ(requests[0].data.value("celk_trzba"), invoice->roundedSum().toString(2));
    ASSERT_TRUE(invoice->czechLocaleSpecificData() && invoice->czechLocaleSpecificData()->eet());
    EXPECT_EQ(invoice->czechLocaleSpecificData()->eet()->fik(), fik);
}

TEST(EETSheets, ShownXMLIsIndentedAndCutInItsMiddle)
{
    // Nested elements get their own lines, indented by two spaces. An element that holds only text
    // stays on one line, because added white space would change its content.
    EXPECT_EQ(
        QKEETCommunicatorUI::shownXML("<a><b x=\"1\">t</b></a>"), QStringLiteral("<a>\n  <b x=\"1\">t</b>\n</a>"));
    // The document's own prefixes stay.
    EXPECT_EQ(QKEETCommunicatorUI::shownXML("<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"u\"><soap:Body "
                                            "eet:id=\"1\">v</soap:Body></soap:Envelope>"),
        QStringLiteral(
            "<?xml version=\"1.0\"?>\n<soap:Envelope xmlns:soap=\"u\">\n  <soap:Body eet:id=\"1\">v</soap:Body>\n"
            "</soap:Envelope>"));
    // The input has 3 + 3000 + 4 = 3007 characters and no nested elements, so indenting adds no
    // line breaks and the length is changed by the cut alone.
    const QByteArray longXML = "<a>" + QByteArray(3000, 'x') + "</a>";
    const QString cut = QKEETCommunicatorUI::shownXML(longXML);
    EXPECT_EQ(cut.size(), QKEETCommunicatorUI::MaximumShownXMLLength);
    EXPECT_TRUE(cut.startsWith(QStringLiteral("<a>x")));
    // The closing tag survives along with an x before it, so the text was cut in the middle and
    // not at its end.
    EXPECT_TRUE(cut.endsWith(QStringLiteral("x</a>")));
    // What does not read as XML is shown as it came.
    EXPECT_EQ(QKEETCommunicatorUI::shownXML("not <xml"), QStringLiteral("not <xml"));
    EXPECT_EQ(QKEETCommunicatorUI::warningsText({QStringLiteral("A"), QStringLiteral("B")}),
        QStringLiteral("Varování:\n\n• A\n• B"));
    // Without warnings the heading is left out too, so the result is empty.
    EXPECT_EQ(QKEETCommunicatorUI::warningsText({}), QString());
}

TEST(EETToolbarPlace, InTheCzechInterfaceTheEETItemFollowsPrintAndPrecedesTheReceipt)
{
    // The interface language is fixed at its first use in a run: this test's run chooses it.
    QKPreferences::shared().setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
    // In a run where another test has already used the language, the preference comes too late.
    // The test is then skipped, because the order of tests says nothing about the toolbar.
    if (!QKLocalizationCenter::shared().localizationIdentifier().startsWith(QStringLiteral("cs")))
        GTEST_SKIP() << "the interface language of this run was chosen before";
    ModuleTestAccount fixture;
    // An item without a title adds an empty string, so positions in the result match those in the
    // toolbar.
    const auto titles = [](const QList<std::shared_ptr<QKToolbarItem>> &items) {
        QStringList found;
        for (const auto &item : items)
            found.append(item->title().value_or(QString()));
        return found;
    };
    QKSentInvoicesModule invoices(fixture.account(), nullptr);
    const QList<std::shared_ptr<QKToolbarItem>> invoiceItems = invoices.toolbarItemsForToolbarView(nullptr);
    ASSERT_EQ(invoiceItems.size(), 3);
    EXPECT_EQ(invoiceItems[1]->title(), QStringLiteral("EET"));
    // The title alone could belong to any item; the cast also checks that the item is the one for
    // invoices.
    EXPECT_NE(dynamic_cast<QKEETToolbarItem<QKSentInvoice> *>(invoiceItems[1].get()), nullptr);
    EXPECT_EQ(titles(invoiceItems).first(), QKToolbarItem::printItem(&invoices)->title().value_or(QString()));

    QKCashierModule cashier(fixture.account(), nullptr);
    const QList<std::shared_ptr<QKToolbarItem>> cashItems = cashier.toolbarItemsForToolbarView(nullptr);
    ASSERT_GE(cashItems.size(), 2);
    // Counted from the end, because the number of items in front is not fixed here: the EET item
    // is the last but one.
    EXPECT_NE(dynamic_cast<QKEETToolbarItem<QKCashierDocument> *>(cashItems[cashItems.size() - 2].get()), nullptr)
        << titles(cashItems).join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(titles(cashItems).count(QStringLiteral("EET")), 1);
}
