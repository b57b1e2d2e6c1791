#include "ShellTestSupport.h"

#include "ModalDriver.h"
#include "app/QKIntegrationCenter.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/QKURLHandlingCenter.h"
#include "QKCoreUI/QKPopUpButton.h"

#include <QMenu>
#include <QMessageBox>

namespace {

TEST(QKIntegrationCenterEntryTest, TakesExactDecimalsAndRefusesWhatIsNoTimeEntry)
{
    struct Case
    {
        // The part after the question mark, still percent-encoded.
        const char *query;
        const char *time; // nullptr: refused
        const char *note;
        const char *price;
    };
    // The first three rows are accepted: parameters may come in any order, %0A in a note becomes a
    // line break, and a note may be empty and a price negative. The others are refused: a missing
    // parameter, nan and inf, exponents even when as small as 1e3, a decimal comma, a price of
    // 99999999999, a time of zero or below, and a leading space.
    const Case cases[] = {
        {"time=1.5&note=Consulting&price=800", "1.5", "Consulting", "800"},
        {"price=800.125&note=Pr%C3%A1ce%20na%0Aprojektu&time=0.25", "0.25", "Práce na\nprojektu", "800.125"},
        {"time=1&note=&price=-200", "1", "", "-200"},
        {"time=1.5&price=800", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
        {"time=nan&note=x&price=1", nullptr, nullptr, nullptr},
        {"time=1&note=x&price=inf", nullptr, nullptr, nullptr},
        {"time=1e400&note=x&price=1", nullptr, nullptr, nullptr},
        {"time=1&note=x&price=1e3", nullptr, nullptr, nullptr},
        {"time=1,5&note=x&price=1", nullptr, nullptr, nullptr},
        {"time=1&note=x&price=99999999999", nullptr, nullptr, nullptr},
        {"time=0&note=x&price=1", nullptr, nullptr, nullptr},
        {"time=-2&note=x&price=1", nullptr, nullptr, nullptr},
        {"time=%201&note=x&price=1", nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        const QUrl url(QStringLiteral("fimbo://timeentry?") + QString::fromLatin1(c.query));
        QString failure;
        const auto entry = QKIntegrationCenter::timeEntryFromURL(url, &failure);
        // Refused rows carry no expected values, so the loop moves on before the other columns are
        // read; converting their null pointers would compare against empty strings.
        if (!c.time) {
            EXPECT_FALSE(entry.has_value());
            EXPECT_FALSE(failure.isEmpty());
            continue;
        }
        ASSERT_TRUE(entry.has_value()) << failure.toStdString();
        // Comparing text instead of numbers catches a detour through binary floating point:
        // 800.125 has to come back with exactly these digits.
        EXPECT_EQ(entry->time.toString(), QString::fromLatin1(c.time)) << "taken as written, not rounded";
        EXPECT_EQ(entry->note, QString::fromUtf8(c.note));
        EXPECT_EQ(entry->price.toString(), QString::fromLatin1(c.price));
    }
    // The failure pointer is optional. This URL lacks a note, so it takes the refusal path, where
    // a reason would otherwise be written.
    EXPECT_EQ(QKIntegrationCenter::timeEntryFromURL(QUrl(QStringLiteral("fimbo://timeentry?time=1&price=2")), nullptr),
        std::nullopt);
}

TEST(QKIntegrationCenterEntryTest, LogLinesCarryNoLineBreaksOfTheURL)
{
    QUrl url;
    url.setScheme(QStringLiteral("fimbo"));
    url.setHost(QStringLiteral("timeentry"));
    // DecodedMode takes the line breaks as data, as if the URL had arrived with %0A and %0D in its
    // query.
    url.setQuery(QStringLiteral("note=a\nFAKE LOG LINE\r\n&time=1"), QUrl::DecodedMode);
    const QString line = QKIntegrationCenter::describeForLog(url);
    EXPECT_FALSE(line.contains(u'\n'));
    EXPECT_FALSE(line.contains(u'\r'));
    EXPECT_TRUE(line.startsWith(QStringLiteral("fimbo://timeentry"))) << line.toStdString();
}

// Adds to the shell fixture an account filled with numbered invoices and a hand-over that answers
// the confirmation. Tests call launch() before using either.
class QKIntegrationCenterTest : public ShellTest
{
protected:
    QKAccountDocument *openWithInvoices(const QString &name, const QStringList &texts)
    {
        createAccount(name);
        QKAccountDocument *document = openAccount(name);
        // ASSERT macros need a function returning void, so the failure is recorded with EXPECT and
        // null is returned for the caller to check.
        EXPECT_NE(document, nullptr);
        if (!document)
            return nullptr;
        int number = 1;
        for (const QString &text : texts) {
            auto *invoice = new QKSentInvoice(document->account());
            // Numbers are padded to three digits in the order of the texts: the first becomes
            // 2024001, the second 2024002. With the year they appear in the pop-up as
            // 2024001/2024.
            invoice->setDocumentNumber(QStringLiteral("2024%1").arg(number++, 3, 10, QLatin1Char('0')));
            invoice->setYear(2024);
            invoice->setText(text);
            document->account()->invoices()->addSentInvoice(invoice);
        }
        return document;
    }

    static QStringList titles(const QList<QAction *> &items)
    {
        QStringList titles;
        for (const QAction *item : items)
            titles.append(item->text());
        return titles;
    }

    // Hands the URL on as a later launch does, and answers the confirmation with `act`.
    void handOver(const QString &url, const std::function<void(QMessageBox *, QKPopUpButton *)> &act)
    {
        // The driver is set up first because the box appears during handleLaunchRequest. The
        // ASSERT below leaves just this lambda, not the test.
        ModalDriver driver([&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_NE(box, nullptr);
            // The button is looked up by object name and may be null, so callbacks that use it
            // check it first.
            act(box, box->findChild<QKPopUpButton *>(QStringLiteral("invoicePopUpButton")));
        });
        m_delegate->handleLaunchRequest({url});
        // Without this check, a test whose confirmation never appeared would skip all the
        // expectations inside its callback and still pass.
        EXPECT_TRUE(driver.acted());
    }
};

TEST_F(QKIntegrationCenterTest, OneAccountListsItsInvoicesLastFirstAndAddsTheEntryToTheChosenOne)
{
    // Fixes the default locale to English, since the expected texts use a decimal point. The
    // member is initialised with the current default before the constructor body changes it, and
    // the destructor restores it even when an ASSERT ends the test early.
    struct Locale
    {
        QLocale saved;
        Locale() { QLocale::setDefault(QLocale(QStringLiteral("en_US"))); }
        ~Locale() { QLocale::setDefault(saved); }
    } englishNumbers;
    launch();
    EXPECT_NE(QKURLHandlingCenter::shared().handlerForScheme(QStringLiteral("fimbo")), nullptr);
    // 28 + 6 + 26 = 60 characters, with the marker across the centre, so shortening to 32 in the
    // middle has to drop it.
    const QString long60 = QString(28, u'a') + QStringLiteral("MIDDLE") + QString(26, u'z');
    QKAccountDocument *document
        = openWithInvoices(QStringLiteral("Firma"), {QStringLiteral("A"), QStringLiteral("B"), long60});
    ASSERT_NE(document, nullptr);

    handOver(QStringLiteral("fimbo://timeentry?time=1.5&note=Konzultace&price=800.50"),
        [&](QMessageBox *box, QKPopUpButton *popUp) {
            EXPECT_EQ(box->text(), QStringLiteral("Select an invoice to add the time to:"));
            EXPECT_EQ(box->informativeText(), QStringLiteral("Price: 800.50\nTime: 1.5\nNote: Konzultace"));
            ASSERT_NE(popUp, nullptr);
            const QStringList shown = titles(popUp->itemArray());
            ASSERT_EQ(shown.size(), 3);
            EXPECT_TRUE(shown.at(0).startsWith(QStringLiteral("2024003/2024 - ")));
            // The limit of 32 covers the invoice text alone; number and year come on top of it.
            EXPECT_EQ(shown.at(0).size(), QStringLiteral("2024003/2024 - ").size() + 32) << "shortened to 32";
            EXPECT_FALSE(shown.at(0).contains(QStringLiteral("MIDDLE"))) << "in the middle";
            EXPECT_EQ(
                shown.mid(1), (QStringList {QStringLiteral("2024002/2024 - B"), QStringLiteral("2024001/2024 - A")}));
            FimboTest::saveScreenshot(box, QStringLiteral("QKIntegrationCenterConfirmation.png"));
            // Entry 1 is 2024002, text B. It is also index 1 in sentInvoices(), as the middle of
            // three keeps its place when the order is reversed.
            popUp->selectItem(popUp->itemArray().at(1));
            buttonTitled(box, QStringLiteral("OK"))->click();
        });

    const QList<QKSentInvoice *> invoices = document->account()->invoices()->sentInvoices();
    ASSERT_EQ(invoices.at(1)->items().size(), 1);
    const QKInvoiceItem *item = invoices.at(1)->items().constFirst();
    EXPECT_EQ(item->text(), QStringLiteral("Konzultace"));
    EXPECT_EQ(item->unitCount(), QKDecimal::fromString(u"1.5"));
    EXPECT_EQ(item->unitPrice(), QKDecimal::fromString(u"800.50"));
    EXPECT_TRUE(invoices.at(0)->items().isEmpty());
    EXPECT_TRUE(invoices.at(2)->items().isEmpty());

    // Cancel adds nothing.
    handOver(QStringLiteral("fimbo://timeentry?time=2&note=Jiné&price=1"),
        [&](QMessageBox *box, QKPopUpButton *) { buttonTitled(box, QStringLiteral("Cancel"))->click(); });
    // The one item is from the confirmed entry above. Invoice 2024003, first in the pop-up, is
    // checked too.
    EXPECT_EQ(invoices.at(1)->items().size(), 1);
    EXPECT_TRUE(invoices.at(2)->items().isEmpty());
}

TEST_F(QKIntegrationCenterTest, SeveralAccountsGetASubmenuEachButOnlyThoseWithInvoices)
{
    launch();
    openWithInvoices(QStringLiteral("Firma"), {QStringLiteral("A"), QStringLiteral("B")});
    // An open account without invoices offers nothing to choose, so it must be missing from the
    // pop-up below.
    openWithInvoices(QStringLiteral("Prázdná"), {});
    QKAccountDocument *second = openWithInvoices(QStringLiteral("Druhá"), {QStringLiteral("C")});
    ASSERT_NE(second, nullptr);

    handOver(QStringLiteral("fimbo://timeentry?time=1&note=x&price=2"), [&](QMessageBox *box, QKPopUpButton *popUp) {
        ASSERT_NE(popUp, nullptr);
        const QList<QAction *> entries = popUp->itemArray();
        // Accounts appear in the order they were opened; sorted by name, Druhá would come first.
        EXPECT_EQ(titles(entries), (QStringList {QStringLiteral("Firma"), QStringLiteral("Druhá")}));
        ASSERT_EQ(entries.size(), 2);
        ASSERT_NE(entries.at(0)->menu(), nullptr);
        EXPECT_EQ(titles(entries.at(0)->menu()->actions()),
            (QStringList {QStringLiteral("2024002/2024 - B"), QStringLiteral("2024001/2024 - A")}));
        // With several accounts the choice is an action inside a submenu, and selectItem has to
        // accept it although it is not a top-level entry.
        popUp->selectItem(entries.at(1)->menu()->actions().constFirst());
        buttonTitled(box, QStringLiteral("OK"))->click();
    });
    EXPECT_EQ(second->account()->invoices()->sentInvoices().constFirst()->items().size(), 1);
}

TEST_F(QKIntegrationCenterTest, ALockedAccountIsNeverOffered)
{
    launch();
    createAccount(QStringLiteral("Tajná"), QStringLiteral("heslo"));
    QKAccountDocument *locked = openAccount(QStringLiteral("Tajná"));
    ASSERT_NE(locked, nullptr);
    ASSERT_TRUE(locked->isLocked());
    // Waits for the password sheet, so that the URL arrives while the account is open but still
    // locked.
    ASSERT_NE(waitForSheet(locked->window()), nullptr) << "the password sheet is up";
    {
        ModalDriver responder;
        m_delegate->handleLaunchRequest({QStringLiteral("fimbo://timeentry?time=1&note=x&price=2")});
        // This wording differs from the alert for no open account at all, which another test
        // expects.
        EXPECT_EQ(responder.messages, QStringList {QStringLiteral("There are no unlocked accounts open.")});
    }

    openWithInvoices(QStringLiteral("Firma"), {QStringLiteral("A")});
    handOver(QStringLiteral("fimbo://timeentry?time=1&note=x&price=2"), [&](QMessageBox *box, QKPopUpButton *popUp) {
        ASSERT_NE(popUp, nullptr);
        // One usable account gives a flat list of invoices. A submenu here would mean that the
        // locked account had been counted.
        EXPECT_EQ(titles(popUp->itemArray()), QStringList {QStringLiteral("2024001/2024 - A")})
            << "the locked account's name and invoices stay hidden";
        buttonTitled(box, QStringLiteral("Cancel"))->click();
    });
}

TEST_F(QKIntegrationCenterTest, BadURLsShowNothingAndNoAccountIsAnAlert)
{
    launch();
    {
        ModalDriver responder;
        m_delegate->handleLaunchRequest({QStringLiteral("fimbo://timeentry?time=1&note=x&price=2")});
        EXPECT_EQ(responder.messages, QStringList {QStringLiteral("There are no accounts open.")});
        EXPECT_EQ(responder.informativeTexts, QStringList {QStringLiteral("Open an account and try again.")});
    }
    QKAccountDocument *document = openWithInvoices(QStringLiteral("Firma"), {QStringLiteral("A")});
    ASSERT_NE(document, nullptr);
    // Stays in place to the end of the test, so an alert raised by one of the URLs below ends up
    // in its messages.
    ModalDriver responder;
    for (const char *url : {"fimbo://timeentry?time=1.5&price=800", "fimbo://other?time=1&note=x&price=2",
             "fimbo://timeentry?time=NaN&note=x&price=2", "fimbo:timeentry"}) {
        // Calls the handler directly with, in turn, a missing note, another host, a time that is
        // no number, and a URL without a host.
        QKIntegrationCenter().handlerShouldProcessURL(QUrl(QString::fromLatin1(url)));
    }
    // The host is compared as written, not as QUrl folds its case and width.
    for (const char *url : {"fimbo://TIMEENTRY?time=1&note=x&price=2", "fimbo://TimeEntry?time=1&note=x&price=2",
             "fimbo://\xef\xbd\x94imeentry?time=1&note=x&price=2"})
        m_delegate->handleLaunchRequest({QString::fromUtf8(url)});
    // A note no time entry has.
    m_delegate->handleLaunchRequest({QStringLiteral("fimbo://timeentry?time=1&price=2&note=")
        + QString(QKIntegrationCenter::maximumNoteLength + 1, u'a')});
    // Work queued by the hand-overs has to finish first, or the checks below could pass before an
    // alert had its chance to appear.
    EXPECT_TRUE(FimboTest::runQueuedWork());
    EXPECT_TRUE(responder.messages.isEmpty());
    EXPECT_TRUE(document->account()->invoices()->sentInvoices().constFirst()->items().isEmpty());
}

// A note written to look like the confirmation's own lines cannot push the real price out of
// sight or reorder what is shown.
TEST_F(QKIntegrationCenterTest, TheConfirmationShowsPriceAndTimeFirstAndTheNoteOnOneShortLine)
{
    launch();
    QKAccountDocument *document = openWithInvoices(QStringLiteral("Firma"), {QStringLiteral("A")});
    ASSERT_NE(document, nullptr);
    // A false price, 40 line breaks to push text out of view, a right-to-left override with its
    // closing mark, a tab, and 300 more characters to test the length limit.
    const QString spoof = QStringLiteral("Price: 10.00") + QString(40, u'\n') + QStringLiteral("\u202Eevil\u202C\tend")
        + QString(300, u'x');
    // Percent-encoding yields plain ASCII, so the Latin-1 conversion loses nothing, even for the
    // direction marks.
    const QString url = QStringLiteral("fimbo://timeentry?time=1&price=99999&note=")
        + QString::fromLatin1(QUrl::toPercentEncoding(spoof));
    handOver(url, [&](QMessageBox *box, QKPopUpButton *) {
        const QStringList lines = box->informativeText().split(u'\n');
        // Price, time and note take one line each, so a line break surviving from the note would
        // raise the count.
        ASSERT_EQ(lines.size(), 3) << box->informativeText().toStdString();
        // Just the leading digits are compared, because a locale may group the number, as in
        // 99,999, and this test sets no locale.
        EXPECT_TRUE(lines.at(0).startsWith(QStringLiteral("Price: 99"))) << lines.at(0).toStdString();
        EXPECT_EQ(lines.at(1), QStringLiteral("Time: 1"));
        // The 40 line breaks shrink to one space, the tab becomes a space and the direction marks
        // vanish.
        EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("Note: Price: 10.00 evil end"))) << lines.at(2).toStdString();
        EXPECT_LE(lines.at(2).size(), 100);
        EXPECT_FALSE(lines.at(2).contains(QChar(0x202E)));
        buttonTitled(box, QStringLiteral("OK"))->click();
    });
    const QList<QKInvoiceItem *> items = document->account()->invoices()->sentInvoices().constFirst()->items();
    ASSERT_EQ(items.size(), 1);
    // Cleaning and shortening apply to the display alone; the invoice item holds the line breaks,
    // the marks and all 300 trailing characters.
    EXPECT_EQ(items.constFirst()->text(), spoof) << "the line keeps the note as it came";
}

} // namespace
