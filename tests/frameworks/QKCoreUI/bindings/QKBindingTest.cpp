/*
 * Tests bindings between widget properties and key paths on model objects, both directly and
 * through object and array controllers. A model change must show in the widget without being
 * written back, while a user's edit stays pending until Return, loss of focus or a commit sends it
 * to the setter. Setter counters on the contact tell these cases apart. Text that cannot be
 * converted must leave the model alone and mark the widget, and null values or a missing selection
 * must show a placeholder. Tests of localized numbers set a Czech default locale and restore it at
 * their end.
 */
#include "BindingTestObjects.h"

#include "QKCore/QKToday.h"
#include "QKCoreUI/QKDateField.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimeEdit>

#include <gtest/gtest.h>

namespace {

// Sends key events instead of setting the text, so the widget treats the input as the user's own
// edit.
void typeInto(QWidget *widget, const QString &text)
{
    QTest::keyClicks(widget, text);
}

// Selects and erases the old text first, so that the new text replaces it and is not added to it.
// In an empty field the Backspace changes nothing.
void replaceText(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    typeInto(field, text);
}

class QKBindingTest : public ::testing::Test
{
protected:
    // Runs before each test of the fixture, so the two names are registered again each time.
    void SetUp() override
    {
        // Upper case on screen, lower case in the model, to see both directions at work.
        QKValueTransformer::registerTransformer(QStringLiteral("TestUppercase"),
            std::make_shared<QKValueTransformer>(
                [](const QVariant &value) {
                    // An invalid value stays invalid instead of turning into an empty string, so a
                    // missing value can still be told from empty text.
                    return value.isValid() ? QVariant(value.toString().toUpper()) : QVariant();
                },
                [](const QVariant &value, QKError *) { return QVariant(value.toString().toLower()); }));
        // Has an empty reverse function. It is used for hiding a label, where the value goes from
        // the model to the widget alone.
        QKValueTransformer::registerTransformer(QStringLiteral("TestIsEmpty"),
            std::make_shared<QKValueTransformer>([](const QVariant &value) { return value.toString().isEmpty(); },
                QKValueTransformer::ReverseFunction(), false));
    }
};

} // namespace

TEST_F(QKBindingTest, RoundTripThroughATransformerWritesOnceWhenEditingEnds)
{
    BTContact contact(QStringLiteral("alfa"));
    QLineEdit field;
    QKBinding::Options options;
    options.valueTransformerName = QStringLiteral("TestUppercase");
    auto *binding = QKBinding::bind(&field, QKBinding::Binding::Value, &contact, QStringLiteral("name"), options);
    EXPECT_EQ(field.text(), "ALFA");
    EXPECT_TRUE(binding->isTwoWay());

    // Typing marks the edit as pending but must not reach the model; the setter count stays 0
    // until Return ends the editing.
    replaceText(&field, QStringLiteral("BETA"));
    EXPECT_TRUE(binding->hasPendingEdit());
    EXPECT_EQ(contact.name(), "alfa");
    EXPECT_EQ(contact.nameSets, 0);

    // Return commits: BETA goes through the reverse function and is stored as beta, with a single
    // setter call.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(contact.name(), "beta");
    EXPECT_EQ(contact.nameSets, 1);
    EXPECT_FALSE(binding->hasPendingEdit());

    // Model to widget again; the widget's update is no user edit.
    contact.setName(QStringLiteral("gama"));
    EXPECT_EQ(field.text(), "GAMA");
    // One write came from Return and one from the direct setName above. A third would mean that
    // showing GAMA was taken for an edit and written back.
    EXPECT_EQ(contact.nameSets, 2);
    // With nothing typed since the last update, neither Return nor a commit may call the setter,
    // and the commit still reports success.
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_TRUE(binding->commitEditing());
    EXPECT_EQ(contact.nameSets, 2);
}

TEST_F(QKBindingTest, ProgramWritesNeverEchoBack)
{
    BTContact contact;
    QWidget window;
    auto *check = new QCheckBox(QStringLiteral("Active"), &window);
    auto *popUp = new QComboBox(&window);
    popUp->move(0, 40);
    popUp->addItems({QStringLiteral("Income"), QStringLiteral("Expense")});
    auto *notesEdit = new QPlainTextEdit(&window);
    notesEdit->move(0, 80);
    QPlainTextEdit &notes = *notesEdit;
    window.show();
    // Mouse and key events are sent below, so the window has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QKBinding::bind(check, QKBinding::Binding::Checked, &contact, QStringLiteral("active"));
    QKBinding::bind(popUp, QKBinding::Binding::CurrentIndex, &contact, QStringLiteral("kind"));
    QKBinding::bind(&notes, QKBinding::Binding::Value, &contact, QStringLiteral("note"));

    contact.setActive(true);
    contact.setKind(1);
    contact.setNote(QStringLiteral("Paid in cash"));
    EXPECT_TRUE(check->isChecked());
    EXPECT_EQ(popUp->currentIndex(), 1);
    EXPECT_EQ(notes.toPlainText(), "Paid in cash");
    // Each count is the program's own single call. These setters count repeated values too, so an
    // echo of the same value would show here as 2.
    EXPECT_EQ(contact.activeSets, 1);
    EXPECT_EQ(contact.kindSets, 1);
    EXPECT_EQ(contact.noteSets, 1);

    // The user's own changes do write, once each.
    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(contact.active());
    EXPECT_EQ(contact.activeSets, 2);
    popUp->setCurrentIndex(0); // a programmatic selection is not the user's
    EXPECT_EQ(contact.kindSets, 1);
    // The model still holds 1, as the programmatic change to 0 was not written. Down moves the
    // pop-up to 1, which is already stored, and Up moves it to 0, which is new; so the two keys
    // add one write and the count is 2.
    QTest::keyClick(popUp, Qt::Key_Down);
    QTest::keyClick(popUp, Qt::Key_Up);
    EXPECT_EQ(contact.kind(), 0);
    EXPECT_EQ(contact.kindSets, 2);
}

TEST_F(QKBindingTest, NullValuesShowThePlaceholder)
{
    // The invoice has no contact, so the path contact.name ends at a null object and gives no
    // value.
    BTInvoice invoice;
    QLineEdit field;
    QLabel label;
    QKBinding::Options options;
    options.nullPlaceholder = QStringLiteral("No contact");
    QKBinding::bind(&field, QKBinding::Binding::Value, &invoice, QStringLiteral("contact.name"), options);
    QKBinding::bind(&label, QKBinding::Binding::Value, &invoice, QStringLiteral("contact.name"), options);
    // A line edit has a placeholder of its own and its text stays empty, so the placeholder cannot
    // be taken for input. A label has no such property and shows it as its text.
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(field.placeholderText(), "No contact");
    EXPECT_EQ(label.text(), "No contact");

    BTContact contact(QStringLiteral("Alfa"));
    // Setting the middle object of the path must make the bindings read the name from the new
    // contact; setting null brings the placeholder back.
    invoice.setContact(&contact);
    EXPECT_EQ(field.text(), "Alfa");
    EXPECT_EQ(label.text(), "Alfa");
    invoice.setContact(nullptr);
    EXPECT_EQ(label.text(), "No contact");

    // Typing into a field with nothing behind it writes nowhere and fails nothing.
    typeInto(&field, QStringLiteral("x"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(contact.name(), "Alfa");
}

TEST_F(QKBindingTest, ContinuousUpdatesWriteWhileTyping)
{
    BTContact contact;
    QLineEdit field;
    QKBinding::Options options;
    options.continuouslyUpdatesValue = true;
    QKBinding::bind(&field, QKBinding::Binding::Value, &contact, QStringLiteral("name"), options);
    typeInto(&field, QStringLiteral("ab"));
    EXPECT_EQ(contact.name(), "ab");
    // Two keys give two writes, a and then ab. The model's change signals in between must not
    // disturb the text being typed.
    EXPECT_EQ(contact.nameSets, 2);
    EXPECT_EQ(field.text(), "ab");
}

TEST_F(QKBindingTest, TextThatIsNotANumberLeavesTheAmountAndSaysSo)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    BTContact contact;
    contact.setAmount(QKDecimal(10));
    // The setup call above was counted, so the counter starts again from 0.
    contact.amountSets = 0;
    QLineEdit field;
    field.setToolTip(QStringLiteral("Amount"));
    auto *binding = QKBinding::bind(&field, QKBinding::Binding::Value, &contact, QStringLiteral("amount"));
    EXPECT_EQ(field.text(), "10");

    // 12a does not parse as a number, so Return must leave the amount at 10 without calling the
    // setter.
    replaceText(&field, QStringLiteral("12a"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(contact.amount(), QKDecimal(10));
    EXPECT_EQ(contact.amountSets, 0);
    EXPECT_TRUE(binding->hasInvalidValue());
    // The error shows in three places on the widget: a dynamic property, a tool tip that quotes
    // the text, and a style sheet. The typed text stays, so the user can correct it.
    EXPECT_TRUE(field.property("qkInvalidValue").toBool());
    EXPECT_TRUE(field.toolTip().contains(QStringLiteral("12a")));
    EXPECT_FALSE(field.styleSheet().isEmpty());
    EXPECT_EQ(field.text(), "12a");
    // The bad text is still in the field, so another commit fails as well.
    EXPECT_FALSE(binding->commitEditing());

    // The locale's decimal comma is what the user types; the exact value lands.
    replaceText(&field, QStringLiteral("1 212,35"));
    EXPECT_TRUE(binding->commitEditing());
    EXPECT_EQ(contact.amount(), QKDecimal(121235, 2));
    EXPECT_FALSE(binding->hasInvalidValue());
    // The tool tip that was set before the binding must come back once the value is valid, and the
    // added style must go.
    EXPECT_EQ(field.toolTip(), "Amount");
    EXPECT_TRUE(field.styleSheet().isEmpty());

    // Money shows with its two decimals; leaving it untouched writes nothing.
    QLineEdit money;
    QKBinding::Options twoDecimals;
    twoDecimals.decimals = 2;
    auto *moneyBinding
        = QKBinding::bind(&money, QKBinding::Binding::Value, &contact, QStringLiteral("amount"), twoDecimals);
    // QKDecimal(5, 1) is 0.5, shown with two decimals as 0,50.
    contact.setAmount(QKDecimal(5, 1));
    EXPECT_EQ(money.text(), "0,50");
    // Taken after the program's own write, so that the Return and the commit below must add
    // nothing. Writing 0,50 back for 0.5 would count, although the amounts are equal.
    const int sets = contact.amountSets;
    QTest::keyClick(&money, Qt::Key_Return);
    EXPECT_TRUE(moneyBinding->commitEditing());
    EXPECT_EQ(contact.amountSets, sets);
    QLocale::setDefault(saved);
}

TEST_F(QKBindingTest, AnAmountTravelsAsTextExactlyBeyondWhatADoubleHolds)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    BTContact contact;
    QLineEdit field;
    auto *binding = QKBinding::bind(&field, QKBinding::Binding::Value, &contact, QStringLiteral("amount"));

    // The same amount in two spellings: with a point for the model and with a comma as the user
    // types it.
    struct Case
    {
        QString exact; // "." text
        QString typed;
    };
    // Sixteen significant digits, a tenth, and 2^53 + 1: none of them is a double.
    for (const Case &c : {Case {"12345678901234.56", "12345678901234,56"}, Case {"0.1", "0,1"}, Case {"-0.3", "-0,3"},
             Case {"9007199254740993", "9007199254740993"}}) {
        const QKDecimal exact = QKDecimal::fromString(c.exact);
        // Shown: the locale's text of the very amount.
        contact.setAmount(exact);
        // The field may group the digits, so the separators are removed before the comparison. The
        // next check reads the text as it stands, with its grouping.
        EXPECT_EQ(field.text().remove(QLocale().groupSeparator()), c.typed) << c.exact.toStdString();
        EXPECT_EQ(QKDecimal::fromLocaleString(field.text()), exact) << c.exact.toStdString();

        // Typed: the very amount lands, and is shown the same again.
        contact.setAmount(QKDecimal(7));
        replaceText(&field, c.typed);
        EXPECT_TRUE(binding->commitEditing()) << c.exact.toStdString();
        // A detour through a double would lose digits: 9007199254740993 would come back as
        // 9007199254740992.
        EXPECT_EQ(contact.amount(), exact) << c.exact.toStdString();
        EXPECT_EQ(contact.amount().toString(), c.exact);
        EXPECT_EQ(QKDecimal::fromLocaleString(field.text()), exact) << c.exact.toStdString();
    }
    QLocale::setDefault(saved);
}

TEST_F(QKBindingTest, ADoubleSpinBoxTakesNoDecimalAndWritesNone)
{
    BTContact contact;
    // 1.20, held as 120 with two decimal places; the counter is then cleared of this setup call.
    contact.setAmount(QKDecimal(120, 2));
    contact.amountSets = 0;
    QDoubleSpinBox spinBox;
    spinBox.setDecimals(2);
    // A value that the contact does not have, so the check below can tell that binding left the
    // spin box as it was.
    spinBox.setValue(7);
    auto *binding = QKBinding::bind(&spinBox, QKBinding::Binding::Value, &contact, QStringLiteral("amount"));
    EXPECT_FALSE(spinBox.isEnabled()) << "a decimal is edited as text";
    EXPECT_DOUBLE_EQ(spinBox.value(), 7) << "nothing shown through a double";

    // Changes the box from the program, as a user cannot edit it while it is disabled. The commit
    // must still refuse the value and leave 1.20 in the model without a setter call.
    spinBox.setValue(1.3);
    EXPECT_FALSE(binding->commitEditing());
    EXPECT_TRUE(binding->hasInvalidValue());
    EXPECT_EQ(contact.amount(), QKDecimal(120, 2));
    EXPECT_EQ(contact.amountSets, 0);

    // A whole-number control shows the decimal's whole number, and writes it back exactly.
    QSpinBox count;
    count.setRange(0, 1000);
    contact.setAmount(QKDecimal(42));
    auto *countBinding = QKBinding::bind(&count, QKBinding::Binding::Value, &contact, QStringLiteral("amount"));
    EXPECT_EQ(count.value(), 42);
    // The value is set without a key press, yet the commit reads it from the box and stores it as
    // a decimal.
    count.setValue(43);
    EXPECT_TRUE(countBinding->commitEditing());
    EXPECT_EQ(contact.amount(), QKDecimal(43));
}

TEST_F(QKBindingTest, ControllerCommitReachesEveryFieldBeingEdited)
{
    BTContact contact(QStringLiteral("Alfa"));
    QKObjectController controller;
    controller.setContent(&contact);
    QLineEdit name;
    QLineEdit amount;
    auto *nameBinding
        = QKBinding::bind(&name, QKBinding::Binding::Value, &controller, QStringLiteral("selection.name"));
    QKBinding::bind(&amount, QKBinding::Binding::Value, &controller, QStringLiteral("selection.amount"));
    // A binding whose path starts at a controller registers itself there as an editor, and that is
    // how the controller's commit reaches both fields.
    EXPECT_EQ(controller.editors().size(), 2);

    replaceText(&name, QStringLiteral("Beta"));
    EXPECT_TRUE(controller.isEditing());
    EXPECT_TRUE(controller.commitEditing());
    EXPECT_EQ(contact.name(), "Beta");
    EXPECT_FALSE(controller.isEditing());

    // One invalid field fails the commit; the valid one is written all the same.
    replaceText(&name, QStringLiteral("Gama"));
    replaceText(&amount, QStringLiteral("lots"));
    EXPECT_FALSE(controller.commitEditing());
    EXPECT_EQ(contact.name(), "Gama");
    EXPECT_TRUE(contact.amount().isZero());

    // Discarding puts the model's amount back into the field, so no invalid text is left and the
    // next commit succeeds.
    controller.discardEditing();
    EXPECT_EQ(amount.text(), "0");
    EXPECT_TRUE(controller.commitEditing());

    // A deleted binding must leave the controller's editor list, or a later commit would go
    // through a dangling pointer.
    delete nameBinding;
    EXPECT_EQ(controller.editors().size(), 1);
}

TEST_F(QKBindingTest, ANewContentTakesThePendingEditToTheOldObjectFirst)
{
    BTContact first(QStringLiteral("First"));
    BTContact second(QStringLiteral("Second"));
    QKObjectController controller;
    controller.setContent(&first);
    QLineEdit field;
    QKBinding::bind(&field, QKBinding::Binding::Value, &controller, QStringLiteral("selection.name"));

    replaceText(&field, QStringLiteral("First edited"));
    // The order matters: the pending text goes to first while first is still the content, and then
    // the field shows the name from second. The other way round, the edit would land in the wrong
    // object.
    controller.setContent(&second);
    EXPECT_EQ(first.name(), "First edited");
    EXPECT_EQ(second.name(), "Second");
    EXPECT_EQ(field.text(), "Second");

    // An edit that cannot be committed is dropped, never written to the next object.
    QLineEdit amount;
    QKBinding::bind(&amount, QKBinding::Binding::Value, &controller, QStringLiteral("selection.amount"));
    replaceText(&amount, QStringLiteral("x"));
    // x is no number, so it cannot be saved to second and is thrown away. The field then shows the
    // zero amount of first, and neither setter has been called.
    controller.setContent(&first);
    EXPECT_EQ(amount.text(), "0");
    EXPECT_EQ(second.amountSets, 0);
    EXPECT_EQ(first.amountSets, 0);
}

TEST_F(QKBindingTest, FieldsFollowTheArrayControllersSelection)
{
    BTContact a(QStringLiteral("A")), b(QStringLiteral("B"));
    QKArrayController controller;
    // New content selects its first object, so the field starts with the name of a.
    controller.setContent(QList<QObject *> {&a, &b});
    QLineEdit field;
    QPushButton remove;
    QWidget form;
    // The label is a child of a form that stays closed. Without a parent it would open as a window
    // of its own as soon as the binding made it visible.
    auto *titleLabel = new QLabel(&form);
    QLabel &title = *titleLabel;
    QKBinding::bind(&field, QKBinding::Binding::Value, &controller, QStringLiteral("selection.name"));
    QKBinding::bind(&remove, QKBinding::Binding::Enabled, &controller, QStringLiteral("canRemove"));
    QKBinding::Options isEmpty;
    isEmpty.valueTransformerName = QStringLiteral("TestIsEmpty");
    // A name that is not empty gives false for Hidden, so the label is not hidden while A is
    // selected.
    QKBinding::bind(&title, QKBinding::Binding::Hidden, &controller, QStringLiteral("selection.name"), isEmpty);
    EXPECT_EQ(field.text(), "A");
    EXPECT_TRUE(remove.isEnabled());
    EXPECT_FALSE(title.isHidden());

    replaceText(&field, QStringLiteral("A2"));
    // The selection change commits A2 to a before it moves on, and then the field shows b.
    EXPECT_TRUE(controller.setSelectionIndex(1));
    EXPECT_EQ(a.name(), "A2");
    EXPECT_EQ(field.text(), "B");

    // With no selection the path gives no value: the field is emptied, canRemove turns false, and
    // the transformer finds an empty string in the invalid value and hides the label.
    controller.clearSelection();
    EXPECT_EQ(field.text(), "");
    EXPECT_FALSE(remove.isEnabled());
    EXPECT_TRUE(title.isHidden());
}

TEST_F(QKBindingTest, EachKindOfWidgetShowsTheModelsValue)
{
    // One row of the table: how to make the widget, which property to bind, the value put into the
    // model, and how to read back what the widget shows. The widget comes from a function, so it
    // is built when its turn comes in the loop.
    struct Case
    {
        const char *what;
        std::function<QWidget *()> make;
        QKBinding::Binding binding;
        QVariant modelValue;
        std::function<QVariant(QWidget *)> shown;
        QVariant expected;
        // Invalid by default, so a row without a placeholder leaves the option unset.
        QVariant placeholder = {};
    };
    const QList<Case> cases = {
        {"spin box", [] { return new QSpinBox; }, QKBinding::Binding::Value, 7,
            [](QWidget *w) { return QVariant(static_cast<QSpinBox *>(w)->value()); }, 7},
        {"slider", [] { return new QSlider; }, QKBinding::Binding::Value, 30,
            [](QWidget *w) { return QVariant(static_cast<QSlider *>(w)->value()); }, 30},
        {"date edit", [] { return new QDateEdit; }, QKBinding::Binding::Value, QDate(2024, 3, 15),
            [](QWidget *w) { return QVariant(static_cast<QDateEdit *>(w)->date()); }, QDate(2024, 3, 15)},
        {"date edit without date", [] { return new QDateEdit; }, QKBinding::Binding::Value, QVariant(),
            [](QWidget *w) { return QVariant(static_cast<QDateEdit *>(w)->text()); }, QStringLiteral("No date"),
            QStringLiteral("No date")},
        {"editable combo box",
            [] {
                auto *c = new QComboBox;
                // An editable combo box can show Cash although its list is empty; one that is not
                // editable shows only texts from its list.
                c->setEditable(true);
                return c;
            },
            QKBinding::Binding::Value, QStringLiteral("Cash"),
            [](QWidget *w) { return QVariant(static_cast<QComboBox *>(w)->currentText()); }, QStringLiteral("Cash")},
        {"check box value", [] { return new QCheckBox; }, QKBinding::Binding::Value, true,
            [](QWidget *w) { return QVariant(static_cast<QCheckBox *>(w)->isChecked()); }, true},
        {"tab widget",
            [] {
                auto *t = new QTabWidget;
                // Two pages are needed, as index 1 must exist. A new tab widget shows index 0, so
                // seeing 1 proves that the binding set it.
                t->addTab(new QWidget, "a");
                t->addTab(new QWidget, "b");
                return t;
            },
            QKBinding::Binding::CurrentIndex, 1,
            [](QWidget *w) { return QVariant(static_cast<QTabWidget *>(w)->currentIndex()); }, 1},
        {"button title", [] { return new QPushButton; }, QKBinding::Binding::Title, QStringLiteral("Pay"),
            [](QWidget *w) { return QVariant(static_cast<QPushButton *>(w)->text()); }, QStringLiteral("Pay")},
        {"group box title", [] { return new QGroupBox; }, QKBinding::Binding::Title, QStringLiteral("Bank"),
            [](QWidget *w) { return QVariant(static_cast<QGroupBox *>(w)->title()); }, QStringLiteral("Bank")},
        {"window title", [] { return new QWidget; }, QKBinding::Binding::Title, QStringLiteral("Invoice 1"),
            [](QWidget *w) { return QVariant(w->windowTitle()); }, QStringLiteral("Invoice 1")},
        {"enabled from nothing", [] { return new QLineEdit; }, QKBinding::Binding::Enabled, QVariant(),
            [](QWidget *w) { return QVariant(w->isEnabled()); }, false},
        // Subclasses are told from their bases: a time edit is a date-time edit too.
        {"time edit", [] { return new QTimeEdit; }, QKBinding::Binding::Value, QTime(9, 30),
            [](QWidget *w) { return QVariant(static_cast<QTimeEdit *>(w)->time()); }, QTime(9, 30)},
        {"date-time edit", [] { return new QDateTimeEdit; }, QKBinding::Binding::Value,
            QDateTime(QDate(2024, 3, 15), QTime(9, 30)),
            [](QWidget *w) { return QVariant(static_cast<QDateTimeEdit *>(w)->dateTime()); },
            QDateTime(QDate(2024, 3, 15), QTime(9, 30))},
        {"rich text edit", [] { return new QTextEdit; }, QKBinding::Binding::Value, QStringLiteral("Poznámka"),
            [](QWidget *w) { return QVariant(static_cast<QTextEdit *>(w)->toPlainText()); },
            QStringLiteral("Poznámka")},
        {"stacked widget",
            [] {
                auto *s = new QStackedWidget;
                // Two pages again, so that index 1 differs from the page a new stack shows.
                s->addWidget(new QWidget);
                s->addWidget(new QWidget);
                return s;
            },
            QKBinding::Binding::CurrentIndex, 1,
            [](QWidget *w) { return QVariant(static_cast<QStackedWidget *>(w)->currentIndex()); }, 1},
        {"checkable group box",
            [] {
                auto *g = new QGroupBox;
                // A checkable group box starts out checked, so the expected false can come only
                // from the model.
                g->setCheckable(true);
                return g;
            },
            QKBinding::Binding::Checked, false,
            [](QWidget *w) { return QVariant(static_cast<QGroupBox *>(w)->isChecked()); }, false},
        {"progress bar", [] { return new QProgressBar; }, QKBinding::Binding::Value, 40,
            [](QWidget *w) { return QVariant(static_cast<QProgressBar *>(w)->value()); }, 40},
        {"label", [] { return new QLabel; }, QKBinding::Binding::Value, QStringLiteral("Zaplaceno"),
            [](QWidget *w) { return QVariant(static_cast<QLabel *>(w)->text()); }, QStringLiteral("Zaplaceno")},
    };
    for (const Case &c : cases) {
        BTContact contact;
        // note is a QVariant, so one property can hold the integers, dates, texts and booleans of
        // the whole table.
        contact.setNote(c.modelValue);
        std::unique_ptr<QWidget> widget(c.make());
        QKBinding::Options options;
        options.nullPlaceholder = c.placeholder;
        QKBinding::bind(widget.get(), c.binding, &contact, QStringLiteral("note"), options);
        EXPECT_EQ(c.shown(widget.get()), c.expected) << c.what;
        // The one call is the setNote above, so binding the widget and showing the value wrote
        // nothing back.
        EXPECT_EQ(contact.noteSets, 1) << c.what;
    }
}

TEST_F(QKBindingTest, APopUpShowsTheStoredValueAfterItsItemsAreReloaded)
{
    BTContact contact;
    contact.setKind(2);
    QComboBox popUp;
    popUp.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QKBinding::bind(&popUp, QKBinding::Binding::CurrentIndex, &contact, QStringLiteral("kind"));
    EXPECT_EQ(popUp.currentIndex(), 2);

    // Clearing a combo box drops its index to -1, and the first item added then makes it 0.
    // Neither change is the user's: the binding must go back to the stored 2 without a setter
    // call.
    popUp.clear();
    popUp.addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    EXPECT_EQ(popUp.currentIndex(), 2);
    EXPECT_EQ(contact.kind(), 2);
    EXPECT_EQ(contact.kindSets, 1);
}

TEST_F(QKBindingTest, TheCalendarOfAnUnsetDateOpensAtTodaysMonthAndPickingADaySetsIt)
{
    // Fixes today's date while this object lives, so the expected month does not depend on the day
    // the test runs.
    QKToday::Fixed today(QDate(2026, 12, 26));
    BTContact contact;
    QWidget window;
    auto *date = new QDateEdit(&window);
    date->setCalendarPopup(true);
    // Sets the minimum far from the fixed date, so a calendar that opened at the minimum would
    // show 1900 and fail the check.
    date->setMinimumDate(QDate(1900, 1, 1));
    QKBinding::Options options;
    options.nullPlaceholder = QStringLiteral("No date");
    QKBinding::bind(date, QKBinding::Binding::Value, &contact, QStringLiteral("note"), options);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QCalendarWidget *calendar = date->calendarWidget();
    // A point six pixels in from the right edge at half height, on the button that opens the
    // calendar.
    const QPoint arrow(date->width() - 6, date->height() / 2);
    QTest::mouseClick(date, Qt::LeftButton, {}, arrow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 15000));
    EXPECT_EQ(calendar->yearShown(), 2026);
    EXPECT_EQ(calendar->monthShown(), 12);
    EXPECT_FALSE(contact.note().isValid()) << "opening the calendar sets no date";
    // Emits the calendar's own signal instead of searching for the day's cell on screen. The
    // picked day is written at once, without Return.
    emit calendar->clicked(QDate(2026, 12, 3));
    EXPECT_EQ(contact.note().toDate(), QDate(2026, 12, 3));

    // A set date opens at its own month.
    contact.setNote(QDate(2024, 5, 2));
    // The calendar sits inside a popup window, which is what has to be hidden. If it stayed open,
    // the wait below would end at once without a new opening.
    calendar->window()->hide();
    QTest::mouseClick(date, Qt::LeftButton, {}, arrow);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar->isVisible(); }, 15000));
    EXPECT_EQ(calendar->yearShown(), 2024);
    EXPECT_EQ(calendar->monthShown(), 5);
}

// A date that is never null shows no date while nothing is selected, not its minimum; with an
// object it shows the object's date, and erasing the text cannot store "no date".
TEST_F(QKBindingTest, ADateThatIsNeverNullShowsNoDateOnlyWhileNothingIsSelected)
{
    QKObjectController controller;
    QWidget window;
    auto *date = new QKDateField(&window);
    QKBinding::Options options;
    // Ties the widget's enabled state to the selection: disabled while the controller has no
    // content, enabled once it has.
    options.conditionallySetsEnabled = true;
    options.noSelectionPlaceholder = QStringLiteral("\u2014");
    QKBinding *binding
        = QKBinding::bind(date, QKBinding::Binding::Value, &controller, QStringLiteral("selection.note"), options);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // No content has been set yet, so the path has no object to start from and the placeholder for
    // no selection is shown instead of a date.
    EXPECT_EQ(date->text(), QStringLiteral("\u2014"));
    EXPECT_FALSE(date->isEnabled());

    auto contact = std::make_unique<BTContact>(QStringLiteral("Alfa"));
    contact->setNote(QDate(2024, 5, 2));
    controller.setContent(contact.get());
    EXPECT_TRUE(date->isEnabled());
    EXPECT_EQ(date->date(), QDate(2024, 5, 2));
    // The expected text is built with the widget's own locale and format, so it holds under any
    // default locale.
    EXPECT_EQ(date->text(), date->locale().toString(QDate(2024, 5, 2), date->displayFormat()));

    date->setFocus();
    // Typed over and erased, as a user clears a field.
    QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(date, QStringLiteral("1"));
    QTest::keyClick(date, Qt::Key_Backspace);
    // The cleared text is no date, so the commit must leave 2 May 2024 in the model and on the
    // widget, which is also marked invalid.
    binding->commitEditing();
    EXPECT_EQ(contact->note().toDate(), QDate(2024, 5, 2));
    EXPECT_EQ(date->date(), QDate(2024, 5, 2));
    EXPECT_TRUE(date->isMarkedInvalid());

    // The invalid mark and the old date must not keep the placeholder from showing again when the
    // selection goes.
    controller.setContent(nullptr);
    EXPECT_EQ(date->text(), QStringLiteral("\u2014"));
}

TEST_F(QKBindingTest, WidgetEditsOfOtherKindsReachTheModel)
{
    BTContact contact;
    contact.setNote(QDate(2024, 1, 31));
    QWidget window;
    auto *date = new QDateEdit(&window);
    // A fixed format makes the sections of the field independent of the locale.
    date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    auto *slider = new QSlider(Qt::Horizontal, &window);
    slider->move(0, 40);
    QKBinding::bind(date, QKBinding::Binding::Value, &contact, QStringLiteral("note"));
    QKBinding::bind(slider, QKBinding::Binding::Value, &contact, QStringLiteral("kind"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    date->setFocus();
    // With the day section selected, Down takes one day off, from 31 to 30 January. The model gets
    // the new date only at Return.
    date->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(date, Qt::Key_Down);
    EXPECT_EQ(contact.note().toDate(), QDate(2024, 1, 31)); // still being edited
    QTest::keyClick(date, Qt::Key_Return);
    EXPECT_EQ(contact.note().toDate(), QDate(2024, 1, 30));

    // A slider has no Return to wait for, so the key's step is written at once. The step size is
    // the slider's own, so the model is compared with the slider, and the check against 0 rules
    // out that neither of them moved.
    QTest::keyClick(slider, Qt::Key_PageUp);
    EXPECT_EQ(contact.kind(), slider->value());
    EXPECT_GT(contact.kind(), 0);
}

TEST_F(QKBindingTest, ATextEditCommitsWhenLeftAndTheFieldEmptiesWhenItsObjectGoes)
{
    // On the heap, because the test deletes it below while the controller still holds it.
    auto *contact = new BTContact(QStringLiteral("Alfa"));
    QKObjectController controller;
    controller.setContent(contact);
    QPlainTextEdit notes;
    QLineEdit name;
    QKBinding::Options placeholder;
    placeholder.nullPlaceholder = QStringLiteral("No selection");
    QKBinding::bind(&notes, QKBinding::Binding::Value, &controller, QStringLiteral("selection.note"), placeholder);
    QKBinding::bind(&name, QKBinding::Binding::Value, &controller, QStringLiteral("selection.name"), placeholder);
    EXPECT_EQ(notes.placeholderText(), "No selection");

    typeInto(&notes, QStringLiteral("Call first"));
    EXPECT_FALSE(contact->note().isValid());
    // The widget is never shown and so cannot lose a real focus. The event is sent by hand, as a
    // text edit commits when it is left and takes Return as a new line.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(&notes, &leave);
    EXPECT_EQ(contact->note().toString(), "Call first");
    EXPECT_EQ(contact->noteSets, 1);

    // The name is still pending when its object is destroyed, so there is nothing left to write it
    // to. The fields must empty and the controller must report no editing, without touching the
    // deleted contact.
    replaceText(&name, QStringLiteral("pending"));
    delete contact;
    EXPECT_EQ(controller.content(), nullptr);
    EXPECT_EQ(name.text(), "");
    EXPECT_EQ(notes.toPlainText(), "");
    EXPECT_FALSE(controller.isEditing());
}

TEST_F(QKBindingTest, ACommitTakesTheNumberStillBeingTypedInASpinBoxWithoutKeyboardTracking)
{
    BTContact contact;
    contact.setKind(3);
    QWidget window;
    auto *spinBox = new QSpinBox(&window);
    spinBox->setRange(0, 100);
    // Without keyboard tracking the spin box does not report a new value while digits are typed,
    // so the binding hears nothing of the 42 yet.
    spinBox->setKeyboardTracking(false);
    QKObjectController controller;
    controller.setContent(&contact);
    QKBinding::bind(spinBox, QKBinding::Binding::Value, &controller, QStringLiteral("selection.kind"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    spinBox->setFocus();
    spinBox->selectAll();
    typeInto(spinBox, QStringLiteral("42"));
    EXPECT_EQ(contact.kind(), 3) << "still being typed";
    // The commit has to make the box read its own text first. Taking the last reported value would
    // store 3 again.
    EXPECT_TRUE(controller.commitEditing());
    EXPECT_EQ(contact.kind(), 42);
    EXPECT_EQ(spinBox->value(), 42);
}
