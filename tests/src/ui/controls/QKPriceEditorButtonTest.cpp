/*
 * Drives a price editor button with simulated clicks and key presses, and checks both the
 * popover's fields and the price handed back to the delegate. A test puts the starting price in a
 * PriceDelegate, attaches it to the button of a Host, opens the editor with one click and closes
 * it with a second. The edited price reaches the delegate on closing, so reports are checked after
 * Host::close, while editor->price() gives the state in between. The delegate is declared before
 * the Host whose button points to it, and so outlives the window.
 */
#include "ui/controls/buttons/selectors/QKPriceEditorButton.h"
#include "ui/controls/buttons/selectors/QKPriceEditorViewController.h"

#include "FimboTest.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Builds amounts from text rather than from double literals, so that a value such as 99.99 is
// compared as an exact decimal.
QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// Plays the owner of the price: it hands out the same original whenever the button asks and keeps
// the reported prices in order. The tests can therefore tell how often the button asked and
// reported, and compare a report with an original that no edit has touched.
class PriceDelegate : public QObject, public QKPriceEditorButtonDelegate
{
public:
    QKPrice originalPriceForPriceEditorButton(QKPriceEditorButton *) override
    {
        ++asked;
        return original;
    }
    void priceEditorButton(QKPriceEditorButton *, const QKPrice &price) override { reported.append(price); }

    QKPrice original;
    int asked = 0;
    QList<QKPrice> reported;
};

// Owns a shown window with the button in it. The button is created without a parent and then given
// to the window, which deletes it as its child, so the raw pointer must not be deleted here.
struct Host
{
    QWidget window;
    QKPriceEditorButton *button = new QKPriceEditorButton;
    Host()
    {
        auto *layout = new QVBoxLayout(&window);
        button->setText(QStringLiteral("Price…"));
        button->setParent(&window);
        layout->addWidget(button);
        window.resize(300, 200);
        window.show();
        // Mouse events and the popover need a window that is really on screen. EXPECT is used
        // because googletest does not allow the fatal ASSERT macros in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Clicks the button and returns the editor in its popover. The result is null when no popover
    // appeared or when it holds another kind of controller, so the tests check it before use.
    QKPriceEditorViewController *open()
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
        if (!button->popover())
            return nullptr;
        auto *editor = qobject_cast<QKPriceEditorViewController *>(button->popover()->contentViewController());
        if (editor) {
            // The key presses that follow go to fields in the popover's window, so that window has
            // to be exposed first.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(button->popover()->window()));
        }
        return editor;
    }
    // The same click as in open: with the popover showing, a second press of the button closes it,
    // and that is when the delegate gets its price.
    void close()
    {
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
};

// Formats with the default locale at the time of the call, so the expected text follows the
// machine's settings instead of assuming a decimal point.
QString localeText(const char *amount, int decimals)
{
    return dec(amount).toLocaleString(decimals, QLocale());
}

// The editor's fields and labels, found as the user sees them.
QLineEdit *lineEdit(QKPriceEditorViewController *editor, const char *name)
{
    // Fields are looked up by object name, so renaming one in the editor's view fails here, with
    // the missing name in the message.
    auto *field = editor->view()->findChild<QLineEdit *>(QString::fromLatin1(name));
    EXPECT_TRUE(field) << name;
    return field;
}

QLabel *label(QKPriceEditorViewController *editor, const char *name)
{
    auto *label = editor->view()->findChild<QLabel *>(QString::fromLatin1(name));
    EXPECT_TRUE(label) << name;
    return label;
}

// A field holding text that is no number says so in its tool tip.
bool isMarkedInvalid(const QLineEdit *field)
{
    return !field->toolTip().isEmpty();
}

// Types into a field as the user does and leaves it with Return.
void typeInto(QLineEdit *field, const QString &text)
{
    // Key events are used because setText emits neither textEdited nor editingFinished. Backspace
    // on the full selection empties the field, so no old digit mixes with the new ones, and Return
    // makes QLineEdit emit editingFinished.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

TEST(QKPriceEditorButton, RoundTripAt21PercentBothWaysWithExactDecimals)
{
    PriceDelegate delegate;
    // 100 at 21 % gives the 121 expected in the output field. The price is held VAT-exclusive,
    // which is why segment 0 is selected on opening.
    delegate.original = QKPrice::fromVATExclusive(dec("100"), dec("21"), QDate(2024, 5, 1));
    Host host;
    host.button->setDelegate(&delegate);

    QKPriceEditorViewController *editor = host.open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->view()->objectName(), QStringLiteral("QKPriceEditorViewController"));
    EXPECT_EQ(editor->selectedSegment(), 0);
    EXPECT_EQ(label(editor, "inputPriceLabel")->text(), QStringLiteral("VAT Exclusive"));
    EXPECT_EQ(lineEdit(editor, "outputPriceField")->text(), localeText("121", 2));

    typeInto(lineEdit(editor, "inputPriceField"), localeText("1234.5", 2));
    // 1234.50 × 0.21 = 259.245, rounded up to 259.25 VAT, and 1234.50 + 259.25 = 1493.75.
    EXPECT_EQ(editor->price().VATInclusive(), dec("1493.75"));
    EXPECT_EQ(lineEdit(editor, "outputPriceField")->text(), localeText("1493.75", 2));

    // The typed number stays and is read as VAT-inclusive.
    QTest::mouseClick(editor->segmentButton(1), Qt::LeftButton);
    EXPECT_EQ(label(editor, "inputPriceLabel")->text(), QStringLiteral("VAT Inclusive"));
    EXPECT_EQ(label(editor, "outputPriceLabel")->text(), QStringLiteral("VAT Exclusive"));
    EXPECT_TRUE(editor->price().isHeldVATInclusive());
    EXPECT_EQ(editor->price().VATInclusive(), dec("1234.5"));
    // 1234.50 × 21/121 = 214.25 VAT (exact fraction since 2019).
    EXPECT_EQ(editor->price().VATExclusive(), dec("1020.25"));
    EXPECT_EQ(lineEdit(editor, "outputPriceField")->text(), localeText("1020.25", 2));

    host.close();
    // The amount and the segment were both changed, yet there is a single report, which carries
    // the final state.
    ASSERT_EQ(delegate.reported.size(), 1);
    const QKPrice &reported = delegate.reported.first();
    EXPECT_TRUE(reported.isHeldVATInclusive());
    EXPECT_EQ(reported.VATInclusive(), dec("1234.5"));
    EXPECT_EQ(reported.VATExclusive(), dec("1020.25"));
    EXPECT_EQ(reported.vatPercentage(), dec("21"));
}

TEST(QKPriceEditorButton, AVATInclusivePriceOpensAsSuchAndAPercentageChangeIsReported)
{
    PriceDelegate delegate;
    // Held VAT-inclusive, so the editor opens on segment 1 with 121 as the input and 121 − 21 =
    // 100 as the output.
    delegate.original = QKPrice::fromVATInclusive(dec("121"), dec("21"), QDate(2024, 5, 1));
    Host host;
    host.button->setDelegate(&delegate);
    QKPriceEditorViewController *editor = host.open();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->selectedSegment(), 1);
    EXPECT_EQ(label(editor, "inputPriceLabel")->text(), QStringLiteral("VAT Inclusive"));
    EXPECT_EQ(lineEdit(editor, "inputPriceField")->text(), localeText("121", 2));
    EXPECT_EQ(lineEdit(editor, "outputPriceField")->text(), localeText("100", 2));

    // A new percentage keeps the input amount, here the inclusive 121, and derives the other one
    // again.
    typeInto(lineEdit(editor, "VATPercentageField"), QStringLiteral("12"));
    host.close();
    ASSERT_EQ(delegate.reported.size(), 1);
    EXPECT_EQ(delegate.reported[0].vatPercentage(), dec("12"));
    EXPECT_EQ(delegate.reported[0].VATInclusive(), dec("121"));
    // 121 × 12/112 = 12.96 VAT.
    EXPECT_EQ(delegate.reported[0].VATExclusive(), dec("108.04"));
}

TEST(QKPriceEditorButton, OpeningAndClosingWithoutAnEditChangesNothing)
{
    // Amounts with more than two decimals, and a stored pair the percentage would not derive,
    // must both survive a look at the editor.
    QKPrice odd = QKPrice::fromVATExclusive(dec("10.125"), dec("21"), QDate(2024, 5, 1));
    QKPrice inclusive = QKPrice::fromVATInclusive(dec("99.99"), dec("15"), QDate(2018, 5, 1));
    for (const QKPrice &original : {odd, inclusive}) {
        // A new delegate and host for each price make the expected counts, one question and one
        // report, apply to a single opening.
        PriceDelegate delegate;
        delegate.original = original;
        Host host;
        host.button->setDelegate(&delegate);
        ASSERT_TRUE(host.open());
        host.close();
        EXPECT_EQ(delegate.asked, 1);
        ASSERT_EQ(delegate.reported.size(), 1);
        EXPECT_TRUE(delegate.reported[0] == original);
        // The two amounts are compared as well as the whole price, so a pair derived again from
        // the percentage would be noticed.
        EXPECT_EQ(delegate.reported[0].VATExclusive(), original.VATExclusive());
        EXPECT_EQ(delegate.reported[0].VATInclusive(), original.VATInclusive());
    }
}

TEST(QKPriceEditorButton, TextThatIsNoNumberLeavesThePriceAndSaysSo)
{
    PriceDelegate delegate;
    delegate.original = QKPrice::fromVATExclusive(dec("100"), dec("21"), QDate(2024, 5, 1));
    Host host;
    host.button->setDelegate(&delegate);
    QKPriceEditorViewController *editor = host.open();
    ASSERT_TRUE(editor);
    typeInto(lineEdit(editor, "inputPriceField"), QStringLiteral("abc"));
    typeInto(lineEdit(editor, "VATPercentageField"), QStringLiteral("x1"));
    // Each field has its own mark: the bad percentage entered second does not clear the mark on
    // the price.
    EXPECT_TRUE(isMarkedInvalid(lineEdit(editor, "inputPriceField")));
    EXPECT_TRUE(isMarkedInvalid(lineEdit(editor, "VATPercentageField")));
    EXPECT_EQ(lineEdit(editor, "inputPriceField")->text(), QStringLiteral("abc"));
    host.close();
    // Closing with refused text in the fields still makes a report, and it carries the original
    // price rather than zero.
    ASSERT_EQ(delegate.reported.size(), 1);
    EXPECT_TRUE(delegate.reported[0] == delegate.original);

    // A corrected entry is taken and the mark goes.
    editor = host.open();
    // The delegate's original was not changed, so the reopened editor starts from 100 at 21 %
    // again.
    ASSERT_TRUE(editor);
    typeInto(lineEdit(editor, "inputPriceField"), QStringLiteral("abc"));
    typeInto(lineEdit(editor, "inputPriceField"), QStringLiteral("200"));
    EXPECT_FALSE(isMarkedInvalid(lineEdit(editor, "inputPriceField")));
    // 200 × 1.21 = 242, so the percentage is still the original 21.
    EXPECT_EQ(editor->price().VATInclusive(), dec("242"));
}

TEST(QKPriceEditorButton, TypedAmountsFollowTheLocaleStrictly)
{
    // "1,5" in English is no number: it must neither become 15 nor be guessed as 1.5.
    const QLocale saved;
    struct Case
    {
        QLocale::Language language;
        QLocale::Territory territory;
        QString typed;
        const char *VATExclusive; // null: refused, the price keeps 100
    };
    // In the US rows a comma is accepted only as a group separator in its proper place: 1,234.5 is
    // read, while 1,5 and 12,34 are refused. In the Czech rows both comma and point work as the
    // decimal sign, and a space may stand before a group of three digits, but not before the two
    // in 1 23,5.
    const Case cases[] = {
        {QLocale::English, QLocale::UnitedStates, QStringLiteral("1,5"), nullptr},
        {QLocale::English, QLocale::UnitedStates, QStringLiteral("12,34"), nullptr},
        {QLocale::English, QLocale::UnitedStates, QStringLiteral("1,234.5"), "1234.5"},
        {QLocale::English, QLocale::UnitedStates, QStringLiteral("1.5"), "1.5"},
        {QLocale::Czech, QLocale::Czechia, QStringLiteral("1,5"), "1.5"},
        {QLocale::Czech, QLocale::Czechia, QStringLiteral("1.5"), "1.5"},
        {QLocale::Czech, QLocale::Czechia, QStringLiteral("1 234,5"), "1234.5"},
        {QLocale::Czech, QLocale::Czechia, QStringLiteral("1 23,5"), nullptr},
    };
    for (const Case &c : cases) {
        // The default is changed before the host and its editor exist, so a QLocale() built while
        // they are created is already the one of the case.
        QLocale::setDefault(QLocale(c.language, c.territory));
        SCOPED_TRACE(QLocale().name().toStdString() + " \"" + c.typed.toStdString() + "\"");
        PriceDelegate delegate;
        delegate.original = QKPrice::fromVATExclusive(dec("100"), dec("21"), QDate(2024, 5, 1));
        Host host;
        host.button->setDelegate(&delegate);
        QKPriceEditorViewController *editor = host.open();
        ASSERT_TRUE(editor);
        typeInto(lineEdit(editor, "inputPriceField"), c.typed);
        EXPECT_EQ(isMarkedInvalid(lineEdit(editor, "inputPriceField")), c.VATExclusive == nullptr);
        // A refused entry leaves the starting 100. No row types that amount, so a refusal cannot
        // be mistaken for an accepted number.
        EXPECT_EQ(editor->price().VATExclusive(), dec(c.VATExclusive ? c.VATExclusive : "100"));
        host.close();
        ASSERT_EQ(delegate.reported.size(), 1);
        EXPECT_EQ(delegate.reported[0].VATExclusive(), dec(c.VATExclusive ? c.VATExclusive : "100"));
    }
    // The default locale belongs to the whole process, so the saved one is put back for the tests
    // that follow.
    QLocale::setDefault(saved);
}

TEST(QKPriceEditorButton, WithoutADelegateNothingOpens)
{
    // Without a delegate there is no price to edit: the click creates no popover, and open returns
    // null at its first check.
    Host host;
    EXPECT_EQ(host.open(), nullptr);
    EXPECT_EQ(host.button->popover(), nullptr);
}

TEST(QKPriceEditorButton, ScreenshotOfTheEditor)
{
    PriceDelegate delegate;
    delegate.original = QKPrice::fromVATExclusive(dec("1250"), dec("21"), QDate(2024, 5, 1));
    Host host;
    host.button->setDelegate(&delegate);
    ASSERT_TRUE(host.open());
    QApplication::processEvents();
    // QPixmap::save does not create directories, so the path is made first.
    QDir().mkpath(FimboTest::screenshotDirectory());
    ASSERT_TRUE(host.button->popover()->window()->grab().save(
        QDir(FimboTest::screenshotDirectory()).filePath(QStringLiteral("price-editor.png"))));
}
