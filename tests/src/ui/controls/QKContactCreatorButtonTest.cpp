/*
 * Drives an invoice's contact creator popover by mouse and keyboard while a local HTTP server
 * plays the company register. The fixture points the register's base URL preference at that server
 * and holds the answer for one company number behind a semaphore, so a test can look at the form
 * in mid-lookup and then let the answer go. Tests open the form through the host, act on its
 * fields and buttons, and poll until the interface has caught up. What they check is the form, the
 * invoice's contact, the account's address book and the shared progress indicator.
 */
#include "ControlsTestAccount.h"
#include "InvoicePopoverHost.h"

#include "FimboCore/contacts/QKARESReader.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "ui/controls/buttons/selectors/QKContactCreatorButton.h"
#include "ui/controls/buttons/selectors/_QKContactCreatorViewController.h"

#include "FimboTest.h"
#include "KeyTyping.h"
#include "LocalHttpServer.h"
#include "ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Follows the base URL in a lookup; a route is this prefix plus the company number, so 26168685 is
// served at /ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/26168685.
const QByteArray servicePath = "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/";

class ContactCreator : public ::testing::Test
{
protected:
    // The server has to listen before its address goes into the preference, and both come before a
    // test opens the form, so that lookups end up here.
    ContactCreator()
    {
        EXPECT_TRUE(server.listen());
        QKPreferences::shared().setValue(server.baseUrl().toString(), QKARESReader::baseURLPreferenceKey());
        QFile answer(FimboTest::realDataDirectory() + QStringLiteral("/ares/railsformers/26168685.json"));
        EXPECT_TRUE(answer.open(QIODevice::ReadOnly));
        // Read once and captured by value, because the handler runs later, when the file and this
        // variable are gone.
        const QByteArray body = answer.readAll();
        // The register answers once the test lets it, so the form can be seen waiting.
        server.route("GET", servicePath + "26168685", [this, body](const LocalHttpServer::Request &) {
            // Waits for one permit, but for 30000 ms at most. The result is ignored, so the answer
            // goes out even when no permit came, and the server's thread cannot be held forever.
            gate.tryAcquire(1, 30000);
            return LocalHttpServer::Response::json(body);
        });
        // The register's answer to a malformed number.
        server.setFallback([](const LocalHttpServer::Request &) {
            return LocalHttpServer::Response::json(
                R"({"kod":"CHYBA_VSTUPU","subKod":"VSTUP_NEVALIDNI_FORMAT_ICO"})", 400);
        });
        // A number the register does not know gets a 404, unlike the 400 of the fallback. The
        // failure test expects the same message for both.
        server.route("GET", servicePath + "11111111",
            LocalHttpServer::Response::json(R"({"kod":"NENALEZENO","subKod":"VYSTUP_SUBJEKT_NENALEZEN"})", 404));
        invoice = new QKSentInvoice(fixture.account());
        invoice->setItemID(QStringLiteral("00007"));
        fixture.account()->invoices()->addSentInvoice(invoice);
        host = std::make_unique<InvoicePopoverHost<QKContactCreatorButton>>(fixture, invoice);
    }
    // The order matters: blocked handlers are let go first, then running work is waited for, and
    // only then are the preferences it may read removed.
    ~ContactCreator() override
    {
        // More permits than a test uses. Without them a handler could stay in tryAcquire for up to
        // 30 seconds and hold up the lookup that the next line waits for.
        gate.release(10);
        QThreadPool::globalInstance()->waitForDone(FimboTest::patience);
        // Preferences are shared by the whole process, so a server address or short timeout left
        // behind would reach the next test. The timeout is removed even though just one test sets
        // it.
        QKPreferences::shared().removeValue(QKARESReader::baseURLPreferenceKey());
        QKPreferences::shared().removeValue(QKARESReader::timeoutPreferenceKey());
    }

    // Takes the button's object name, not its caption, so it works in any interface language.
    static void click(_QKContactCreatorViewController *creator, const char *button)
    {
        QTest::mouseClick(creator->view()->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    }

    // With a thread of its own the server can block on the gate while the test's event loop runs
    // on. On the test's thread, the handler would block the very code that has to release it.
    LocalHttpServer server {LocalHttpServer::Mode::OwnThread};
    QSemaphore gate;
    ControlsTestAccount fixture;
    QKSentInvoice *invoice = nullptr;
    // Declared last and so destroyed first, while the account and the invoice it was built with
    // still exist.
    std::unique_ptr<InvoicePopoverHost<QKContactCreatorButton>> host;
};

} // namespace

TEST_F(ContactCreator, FillsTheFormFromTheRegisterWhileItWaitsThenMakesTheInvoicesContact)
{
    ModalDriver alerts;
    auto *creator = host->open<_QKContactCreatorViewController>();
    ASSERT_TRUE(creator);
    QTest::keyClicks(creator->ICOField(), QStringLiteral("26168685"));
    // Typed before the lookup to show that the register's answer leaves this field alone: the same
    // text is expected after the fill and in the finished contact.
    QTest::keyClicks(creator->ICO_VATField(), QStringLiteral("SK2020317068"));
    click(creator, "loadFromARESButton");

    // A count of 1 means the request has arrived while its answer is still held by the gate, so
    // the checks of the waiting form do not race with the reply.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 1; }, FimboTest::patience));
    EXPECT_TRUE(creator->isLoadingFromARES());
    EXPECT_FALSE(creator->nameField()->isEnabled());
    EXPECT_FALSE(creator->view()->findChild<QPushButton *>(QStringLiteral("createButton"))->isEnabled());
    EXPECT_TRUE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
    FimboTest::saveScreenshot(host->button->popover()->window(), QStringLiteral("contact-creator-loading.png"));

    // The gate starts with no permits, so one release lets exactly one answer through.
    gate.release();
    // The name is the only field waited for. The others are checked straight afterwards, so they
    // must be filled by the time the name shows.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return creator->nameField()->text() == QStringLiteral("Seznam.cz, a.s."); }, FimboTest::patience));
    EXPECT_TRUE(creator->nameField()->isEnabled());
    EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
    EXPECT_EQ(creator->DICField()->text(), QStringLiteral("CZ26168685"));
    EXPECT_EQ(creator->addressTextView()->toPlainText(), QStringLiteral("Radlická 3294/10\nSmíchov\n15000 Praha 5"));
    EXPECT_EQ(creator->ICOField()->text(), QStringLiteral("26168685"));
    EXPECT_EQ(creator->ICO_VATField()->text(), QStringLiteral("SK2020317068"));
    FimboTest::saveScreenshot(host->button->popover()->window(), QStringLiteral("contact-creator-filled.png"));

    FimboTest::typeText(creator->contactPersonField(), QStringLiteral("Jiří Šťastný"));
    QTest::keyClicks(creator->bankAccountField(), QStringLiteral("2400123456"));
    QTest::keyClick(creator->isForeignEntityButton(), Qt::Key_Space);
    // Creating the contact closes the popover and destroys the controller. A QPointer turns null
    // then, which makes the end visible; creator must not be used after that.
    const QPointer<_QKContactCreatorViewController> content(creator);
    click(creator, "createButton");

    ASSERT_TRUE(QTest::qWaitFor([&] { return content.isNull(); }, FimboTest::patience));
    EXPECT_TRUE(alerts.messages.isEmpty()) << "creating asks nothing";
    QKContact *contact = invoice->contact();
    ASSERT_TRUE(contact);
    // Comparing the whole list shows both that exactly one contact was added and that it is the
    // same object the invoice refers to.
    EXPECT_EQ(fixture.account()->addressBook()->contacts(), QList<QKContact *> {contact});
    EXPECT_EQ(contact->name(), QStringLiteral("Seznam.cz, a.s."));
    EXPECT_EQ(contact->ico(), QStringLiteral("26168685"));
    EXPECT_EQ(contact->icoVAT(), QStringLiteral("SK2020317068"));
    EXPECT_EQ(contact->dic(), QStringLiteral("CZ26168685"));
    EXPECT_EQ(contact->address(), QStringLiteral("Radlická 3294/10\nSmíchov\n15000 Praha 5"));
    EXPECT_EQ(contact->contactPerson(), QStringLiteral("Jiří Šťastný"));
    EXPECT_EQ(contact->bankAccountNumber(), QStringLiteral("2400123456"));
    EXPECT_TRUE(contact->bankID().isEmpty());
    EXPECT_TRUE(contact->isForeignEntity());
}

// Runs three failing lookups through one open form, so a lock or progress indicator left over from
// one failure would spoil the next. The name typed by hand has to survive them all.
TEST_F(ContactCreator, AFailedLookupIsShownAndTheFormWorksAgain)
{
    // No permit is released in this test, so the answer for 26168685 is held for up to 30000 ms
    // and the lookup gives up first.
    QKPreferences::shared().setValue(1, QKARESReader::timeoutPreferenceKey());
    const struct
    {
        const char *ico;
        const char *message;
    } cases[] = {
        {"11111111", "No such companies."}, {"1234 567", "No such companies."},
        {"26168685", "The download failed."}, // the register keeps silent past the timeout
    };
    auto *creator = host->open<_QKContactCreatorViewController>();
    ASSERT_TRUE(creator);
    FimboTest::typeText(creator->nameField(), QStringLiteral("Ruční název"));
    for (const auto &c : cases) {
        // A new driver for each case starts with no messages, so a size of 1 and first() refer to
        // this lookup alone.
        ModalDriver alerts;
        creator->ICOField()->setText(QString::fromLatin1(c.ico));
        click(creator, "loadFromARESButton");
        ASSERT_TRUE(QTest::qWaitFor([&] { return alerts.messages.size() == 1; }, FimboTest::patience));
        EXPECT_EQ(alerts.messages.first(), QString::fromLatin1(c.message)) << c.ico;
        EXPECT_TRUE(creator->nameField()->isEnabled()) << c.ico;
        EXPECT_FALSE(creator->isLoadingFromARES()) << c.ico;
        EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown()) << c.ico;
        EXPECT_EQ(creator->nameField()->text(), QStringLiteral("Ruční název")) << c.ico;
    }

    // An empty number asks nothing: the field shakes instead.
    server.clearRequests();
    creator->ICOField()->clear();
    click(creator, "loadFromARESButton");
    // A request started from queued work would not be counted right after the click, so the queue
    // runs before zero is taken as proof.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(creator->nameField()->isEnabled());
}

// Closes the form in three ways: a click elsewhere and performClose() ask first, while closing
// through the button does not. Only the answer to the question decides whether the typed text is
// lost.
TEST_F(ContactCreator, ClosingByAClickOutsideAsksOnceAndCancelKeepsTheForm)
{
    // Gives the click a target that is in the host's window but outside the popover.
    auto *elsewhere = new QLineEdit(host.get());
    host->layout()->addWidget(elsewhere);
    auto *creator = host->open<_QKContactCreatorViewController>();
    ASSERT_TRUE(creator);
    FimboTest::typeText(creator->nameField(), QStringLiteral("Rozepsaný kontakt"));
    QKPopover *popover = host->button->popover();

    // While the question is on screen, a second request to close is refused without another one.
    QStringList questions;
    bool secondRequestRefused = false;
    // The question is modal, so the code after the click may not run until it is answered. The
    // timer keeps firing in the event loop and can answer from there.
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Ticks that come before the box is on screen are passed over, so its text is recorded
        // only once it is visible.
        if (!box || !box->isVisible())
            return;
        questions << box->text();
        secondRequestRefused = !host->button->popoverShouldClose(popover);
        for (QAbstractButton *button : box->buttons())
            if (button->text() == QStringLiteral("Cancel"))
                button->click();
    });
    answerer.start(5);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return questions.size() == 1; }, FimboTest::patience));
    answerer.stop();
    // Lets a close that is still queued take effect before the popover is checked to be open.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(questions.first(), QStringLiteral("You are about to discard all changes you've made to this contact."));
    EXPECT_TRUE(secondRequestRefused);
    ASSERT_TRUE(host->button->popover());
    EXPECT_TRUE(popover->isShown());
    EXPECT_EQ(creator->nameField()->text(), QStringLiteral("Rozepsaný kontakt"));
    // The flag must be down again after Cancel, or the next request to close could be refused as
    // well.
    EXPECT_FALSE(host->button->showingClosingAlert());

    {
        // The enclosing block ends this driver before the next one is made, so two drivers never
        // answer the same alert.
        ModalDriver discard(QStringLiteral("Discard"));
        const QPointer<_QKContactCreatorViewController> content(creator);
        popover->performClose();
        ASSERT_TRUE(QTest::qWaitFor([&] { return content.isNull(); }, FimboTest::patience));
        EXPECT_EQ(discard.messages.size(), 1);
    }
    EXPECT_TRUE(fixture.account()->addressBook()->contacts().isEmpty());
    EXPECT_EQ(invoice->contact(), nullptr);

    // The button itself closes its popover without asking.
    ModalDriver none;
    const QPointer<_QKContactCreatorViewController> reopened(host->open<_QKContactCreatorViewController>());
    ASSERT_TRUE(reopened);
    // There is no wait after this call: the controller has to be gone as soon as close() returns.
    host->close();
    EXPECT_TRUE(reopened.isNull());
    EXPECT_TRUE(none.messages.isEmpty());
}

// Closes the form while its lookup is held and then lets the answer through, to show that a late
// reply brings up no alert and creates no contact.
TEST_F(ContactCreator, AnAnswerAfterThePopoverClosedIsDropped)
{
    ModalDriver alerts;
    auto *creator = host->open<_QKContactCreatorViewController>();
    ASSERT_TRUE(creator);
    QTest::keyClicks(creator->ICOField(), QStringLiteral("26168685"));
    click(creator, "loadFromARESButton");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requestCount() == 1; }, FimboTest::patience));

    const QPointer<_QKContactCreatorViewController> content(creator);
    host->close();
    ASSERT_TRUE(content.isNull());
    // Checked before the gate opens, so it is the closing that takes the indicator down and not
    // the arrival of the answer.
    EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
    gate.release();
    // First the pool finishes receiving the answer, then the queued work hands over what it left
    // for this thread. Only after both does the absence of an effect prove anything.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(FimboTest::patience));
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_TRUE(alerts.messages.isEmpty());
    EXPECT_EQ(invoice->contact(), nullptr);
    EXPECT_TRUE(fixture.account()->addressBook()->contacts().isEmpty());
    EXPECT_FALSE(QKSystemNotificationCenter::shared().isProgressIndicatorShown());
}

TEST_F(ContactCreator, InTheCzechInterfaceTheFormIsCzech)
{
    // The interface language is fixed at its first use in a run: this test's run chooses it.
    QKPreferences::shared().setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
    // Matches the start only, so an identifier with a region, such as cs_CZ, passes too.
    if (!QKLocalizationCenter::shared().localizationIdentifier().startsWith(QStringLiteral("cs")))
        GTEST_SKIP() << "the interface language of this run was chosen before";
    // Installed before the popover opens, so that the form's texts are looked up with the
    // translation in place.
    ASSERT_TRUE(QKLocalizationCenter::shared().installTranslator());
    auto *creator = host->open<_QKContactCreatorViewController>();
    ASSERT_TRUE(creator);
    EXPECT_EQ(creator->view()->findChild<QPushButton *>(QStringLiteral("loadFromARESButton"))->text(),
        QStringLiteral("Načíst z ARES"));
    EXPECT_EQ(
        creator->view()->findChild<QPushButton *>(QStringLiteral("createButton"))->text(), QStringLiteral("Vytvořit"));
    EXPECT_EQ(creator->isForeignEntityButton()->text(), QStringLiteral("Zahraniční subjekt"));
    FimboTest::saveScreenshot(host->button->popover()->window(), QStringLiteral("contact-creator-cs.png"));
    QKPreferences::shared().removeValue(QKLocalizationCenter::preferenceKey());
}
