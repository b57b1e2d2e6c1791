/*
 * Ties one aspect of a widget, such as its value, title or visibility, to a key path of an object.
 * The constructor picks a kind from the widget's class, and that kind's table row supplies the
 * functions that wire, read and write it. refresh() shows the model's value and records it along
 * with what the widget then shows. A user's edit sets m_pending and leaves through push(), which
 * compares with that record, converts, validates and writes. m_updatingWidget and m_pushing keep
 * the two directions from triggering each other; a refused edit stays pending and marked until
 * corrected or discarded.
 */
#include "QKCoreUI/bindings/QKBinding.h"

#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKLog.h"
#include "QKCore/keyvalue/QKKeyPathObserver.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCoreUI/bindings/QKController.h"
#include "QKCoreUI/bindings/QKNullDateCalendarPage.h"
#include "QKCoreUI/bindings/QKValueConversion.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include "QKCoreUI/QKDateField.h"
#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSlider>
#include <QCalendarWidget>
#include <QComboBox>

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimeEdit>
#include <QWidget>

#include <cstddef>
#include <iterator>

// The numbers are positions in KindTraits::table, so a new kind needs a row at the same place
// there. Unsupported stays last: its number plus one is the expected length of the table.
enum class QKBinding::Kind {
    LineEdit,
    PlainTextEdit,
    TextEdit,
    SpinBox,
    DateEdit,
    TimeEdit,
    DateTimeEdit,
    ComboBoxText,
    ComboBoxIndex,
    Slider,
    Checkable,
    CurrentIndex, // tab and stacked widgets
    ReadOnlyText, // labels: Value or Title
    ProgressBar,
    WindowTitle,
    ButtonTitle,
    GroupBoxTitle,
    Enabled,
    Hidden,
    Unsupported,
};

// One row per kind of widget. Nested in the binding, so that the wiring reaches its handlers.
struct QKBinding::KindTraits
{
    // Repeats the row's position, so that of() can check that the table is in order.
    Kind kind;
    // The widget edits a value that can be written back to the model.
    bool twoWay = false;
    // A null value shows as empty text, and the null placeholder as the placeholder text.
    bool showsNullAsPlaceholderText = false;
    // Spin and date edits: a commit first takes the text still being typed as the value.
    bool holdsUninterpretedText = false;
    // Null for kinds that are shown but not edited, such as labels and titles; connectWidget()
    // then wires nothing.
    void (*connect)(QKBinding *binding, QWidget *widget) = nullptr;
    // What the widget shows now. push() compares two readings to detect an edit, so an unchanged
    // widget has to give equal values.
    QVariant (*read)(const QWidget *widget) = nullptr;
    // Receives the binding for its options and state, such as the decimals or m_hidByBinding. It
    // is called through setWidgetValue(), which marks the signals it causes as the binding's own.
    void (*write)(QKBinding *binding, QWidget *widget, const QVariant &value) = nullptr;
    // Null where the kind has no placeholder text; showNullPlaceholder() then tries the special
    // text of a date edit.
    void (*setPlaceholderText)(QWidget *widget, const QString &text) = nullptr;

    static const KindTraits table[];

    static const KindTraits &of(Kind kind);
    static Kind recognise(const QWidget *widget, Binding binding);

    template <class Sender, class Signal> static void writesAtOnceOn(QKBinding *binding, Sender *sender, Signal signal);
    static void followsItemsOf(QKBinding *binding, QComboBox *comboBox);

    static void connectLineEdit(QKBinding *binding, QWidget *widget);
    template <class Edit> static void connectTextEdit(QKBinding *binding, QWidget *widget);
    static void connectSpinBox(QKBinding *binding, QWidget *widget);
    static void connectDateTimeEdit(QKBinding *binding, QWidget *widget);
    static void connectComboBoxText(QKBinding *binding, QWidget *widget);
    static void connectComboBoxIndex(QKBinding *binding, QWidget *widget);
    static void connectSlider(QKBinding *binding, QWidget *widget);
    static void connectCheckable(QKBinding *binding, QWidget *widget);
    static void connectCurrentIndex(QKBinding *binding, QWidget *widget);

    static void writeLineEdit(QKBinding *binding, QWidget *widget, const QVariant &value);
    template <class Edit> static void writeTextEdit(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeNumber(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeDate(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeTime(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeDateTime(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeComboBoxText(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeComboBoxIndex(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeChecked(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeCurrentIndex(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeLabel(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeWindowTitle(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeButtonTitle(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeGroupBoxTitle(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeEnabled(QKBinding *binding, QWidget *widget, const QVariant &value);
    static void writeHidden(QKBinding *binding, QWidget *widget, const QVariant &value);
};

namespace {

const QString invalidStyleSheet = QStringLiteral("border: 1px solid #d0021b;");
const char *const invalidProperty = "qkInvalidValue";

// True when the widget is of at least one of the listed classes or derives from it. Each instance
// has the plain function type that a rule in recognise() stores.
template <class... Widgets> bool isA(const QWidget *widget)
{
    return (... || qobject_cast<const Widgets *>(widget));
}

// Matches for rules that depend on the binding alone, or that catch what the rules before them
// left over.
bool anyWidget(const QWidget *)
{
    return true;
}

// Reading a widget needs nothing of the binding.

QVariant readLineEdit(const QWidget *widget)
{
    return static_cast<const QLineEdit *>(widget)->text();
}

template <class Edit> QVariant readTextEdit(const QWidget *widget)
{
    return static_cast<const Edit *>(widget)->toPlainText();
}

template <class Edit> void showPlaceholderText(QWidget *widget, const QString &text)
{
    static_cast<Edit *>(widget)->setPlaceholderText(text);
}

QVariant readNumber(const QWidget *widget)
{
    // Read by property name, so that spin boxes, sliders and progress bars share one function. The
    // type is the widget's own: an int from a QSpinBox, a double from a QDoubleSpinBox.
    return widget->property("value");
}

// A date edit given a null placeholder shows it at the minimum, which stands for null.
const QDateTimeEdit *dateTimeEditWithValue(const QWidget *widget)
{
    // Date and time edits derive from QDateTimeEdit, so the cast holds for all three kinds that
    // read through here.
    const auto *edit = static_cast<const QDateTimeEdit *>(widget);
    // With a minimum of 1 January 1900 and the special text "None", that day reads as null;
    // without a special text it reads as the date itself.
    if (!edit->specialValueText().isEmpty() && edit->dateTime() == edit->minimumDateTime())
        return nullptr;
    return edit;
}

QVariant readDate(const QWidget *widget)
{
    const QDateTimeEdit *edit = dateTimeEditWithValue(widget);
    return edit ? QVariant(edit->date()) : QVariant();
}

QVariant readTime(const QWidget *widget)
{
    const QDateTimeEdit *edit = dateTimeEditWithValue(widget);
    return edit ? QVariant(edit->time()) : QVariant();
}

QVariant readDateTime(const QWidget *widget)
{
    const QDateTimeEdit *edit = dateTimeEditWithValue(widget);
    return edit ? QVariant(edit->dateTime()) : QVariant();
}

QVariant readComboBoxText(const QWidget *widget)
{
    return static_cast<const QComboBox *>(widget)->currentText();
}

QVariant readComboBoxIndex(const QWidget *widget)
{
    return static_cast<const QComboBox *>(widget)->currentIndex();
}

QVariant readChecked(const QWidget *widget)
{
    return widget->property("checked");
}

QVariant readCurrentIndex(const QWidget *widget)
{
    return widget->property("currentIndex");
}

QVariant readLabel(const QWidget *widget)
{
    return static_cast<const QLabel *>(widget)->text();
}

QVariant readWindowTitle(const QWidget *widget)
{
    return widget->windowTitle();
}

QVariant readButtonTitle(const QWidget *widget)
{
    return static_cast<const QAbstractButton *>(widget)->text();
}

QVariant readGroupBoxTitle(const QWidget *widget)
{
    return static_cast<const QGroupBox *>(widget)->title();
}

QVariant readEnabled(const QWidget *widget)
{
    return widget->isEnabled();
}

QVariant readHidden(const QWidget *widget)
{
    // Tells whether the widget itself was hidden, so a child of a hidden parent can still read
    // false.
    return widget->isHidden();
}

} // namespace

// In the order of the kinds.
const QKBinding::KindTraits QKBinding::KindTraits::table[] = {
    {.kind = Kind::LineEdit,
        .twoWay = true,
        .showsNullAsPlaceholderText = true,
        .connect = connectLineEdit,
        .read = readLineEdit,
        .write = writeLineEdit,
        .setPlaceholderText = showPlaceholderText<QLineEdit>},
    {.kind = Kind::PlainTextEdit,
        .twoWay = true,
        .showsNullAsPlaceholderText = true,
        .connect = connectTextEdit<QPlainTextEdit>,
        .read = readTextEdit<QPlainTextEdit>,
        .write = writeTextEdit<QPlainTextEdit>,
        .setPlaceholderText = showPlaceholderText<QPlainTextEdit>},
    {.kind = Kind::TextEdit,
        .twoWay = true,
        .showsNullAsPlaceholderText = true,
        .connect = connectTextEdit<QTextEdit>,
        .read = readTextEdit<QTextEdit>,
        .write = writeTextEdit<QTextEdit>,
        .setPlaceholderText = showPlaceholderText<QTextEdit>},
    {.kind = Kind::SpinBox,
        .twoWay = true,
        .holdsUninterpretedText = true,
        .connect = connectSpinBox,
        .read = readNumber,
        .write = writeNumber},
    {.kind = Kind::DateEdit,
        .twoWay = true,
        .holdsUninterpretedText = true,
        .connect = connectDateTimeEdit,
        .read = readDate,
        .write = writeDate},
    {.kind = Kind::TimeEdit,
        .twoWay = true,
        .holdsUninterpretedText = true,
        .connect = connectDateTimeEdit,
        .read = readTime,
        .write = writeTime},
    {.kind = Kind::DateTimeEdit,
        .twoWay = true,
        .holdsUninterpretedText = true,
        .connect = connectDateTimeEdit,
        .read = readDateTime,
        .write = writeDateTime},
    {.kind = Kind::ComboBoxText,
        .twoWay = true,
        .connect = connectComboBoxText,
        .read = readComboBoxText,
        .write = writeComboBoxText},
    {.kind = Kind::ComboBoxIndex,
        .twoWay = true,
        .connect = connectComboBoxIndex,
        .read = readComboBoxIndex,
        .write = writeComboBoxIndex},
    {.kind = Kind::Slider, .twoWay = true, .connect = connectSlider, .read = readNumber, .write = writeNumber},
    {.kind = Kind::Checkable, .twoWay = true, .connect = connectCheckable, .read = readChecked, .write = writeChecked},
    {.kind = Kind::CurrentIndex,
        .twoWay = true,
        .connect = connectCurrentIndex,
        .read = readCurrentIndex,
        .write = writeCurrentIndex},
    {.kind = Kind::ReadOnlyText, .read = readLabel, .write = writeLabel},
    {.kind = Kind::ProgressBar, .read = readNumber, .write = writeNumber},
    {.kind = Kind::WindowTitle, .read = readWindowTitle, .write = writeWindowTitle},
    {.kind = Kind::ButtonTitle, .read = readButtonTitle, .write = writeButtonTitle},
    {.kind = Kind::GroupBoxTitle, .read = readGroupBoxTitle, .write = writeGroupBoxTitle},
    {.kind = Kind::Enabled, .read = readEnabled, .write = writeEnabled},
    {.kind = Kind::Hidden, .read = readHidden, .write = writeHidden},
    {.kind = Kind::Unsupported},
};

// A plain array lookup by the kind's number, which works because the rows follow the order of
// Kind.
const QKBinding::KindTraits &QKBinding::KindTraits::of(Kind kind)
{
    // Catches a missing or surplus row when compiling: Unsupported has the number 19, so there
    // must be 20 rows. The assertion below catches two rows that were swapped, in debug builds.
    static_assert(std::size(table) == std::size_t(Kind::Unsupported) + 1, "one row per kind");
    const KindTraits &traits = table[std::size_t(kind)];
    Q_ASSERT(traits.kind == kind);
    return traits;
}

// Both the requested binding and the widget's class decide, and the first matching rule wins. A
// combo box is bound by its text for Value but by its position for CurrentIndex.
QKBinding::Kind QKBinding::KindTraits::recognise(const QWidget *widget, Binding binding)
{
    struct Rule
    {
        Binding binding;
        bool (*matches)(const QWidget *widget);
        Kind kind;
    };
    // Tried in order: a subclass before its base (a date edit before a date-time edit). A
    // button or label not yet placed in a window is a window too; its text is its title.
    static const Rule rules[] = {
        {Binding::Enabled, anyWidget, Kind::Enabled},
        {Binding::Hidden, anyWidget, Kind::Hidden},
        {Binding::Title, isA<QAbstractButton>, Kind::ButtonTitle},
        {Binding::Title, isA<QGroupBox>, Kind::GroupBoxTitle},
        {Binding::Title, isA<QLabel>, Kind::ReadOnlyText},
        {Binding::Title, anyWidget, Kind::WindowTitle},
        {Binding::Checked, isA<QAbstractButton, QGroupBox>, Kind::Checkable},
        {Binding::CurrentIndex, isA<QComboBox>, Kind::ComboBoxIndex},
        {Binding::CurrentIndex, isA<QTabWidget, QStackedWidget>, Kind::CurrentIndex},
        {Binding::Value, isA<QLineEdit>, Kind::LineEdit},
        {Binding::Value, isA<QPlainTextEdit>, Kind::PlainTextEdit},
        {Binding::Value, isA<QTextEdit>, Kind::TextEdit},
        {Binding::Value, isA<QSpinBox, QDoubleSpinBox>, Kind::SpinBox},
        {Binding::Value, isA<QDateEdit>, Kind::DateEdit},
        {Binding::Value, isA<QTimeEdit>, Kind::TimeEdit},
        {Binding::Value, isA<QDateTimeEdit>, Kind::DateTimeEdit},
        {Binding::Value, isA<QComboBox>, Kind::ComboBoxText},
        {Binding::Value, isA<QAbstractSlider>, Kind::Slider},
        {Binding::Value, isA<QAbstractButton>, Kind::Checkable},
        {Binding::Value, isA<QLabel>, Kind::ReadOnlyText},
        {Binding::Value, isA<QProgressBar>, Kind::ProgressBar},
    };
    // A QDateEdit bound by Value reaches its own rule before the one for QDateTimeEdit, which
    // would match it as well and write back a date with a time.
    for (const Rule &rule : rules) {
        if (rule.binding == binding && rule.matches(widget))
            return rule.kind;
    }
    // No rule fits. The table row of this kind has no functions, so the binding neither shows nor
    // writes anything.
    return Kind::Unsupported;
}

// Wiring: which of the widget's signals are the user's edits, and which end them.

template <class Sender, class Signal>
void QKBinding::KindTraits::writesAtOnceOn(QKBinding *binding, Sender *sender, Signal signal)
{
    // For widgets without a typing phase, where one signal is both the edit and its end. If the
    // first call already wrote the value, because the binding updates continuously, nothing is
    // pending and the second returns early.
    QObject::connect(sender, signal, binding, [binding] {
        binding->userDidEdit();
        binding->userDidFinishEditing();
    });
}

void QKBinding::KindTraits::followsItemsOf(QKBinding *binding, QComboBox *comboBox)
{
    // A pop-up whose items are reloaded shows the stored value again, not whatever item
    // the reload left selected.
    QAbstractItemModel *items = comboBox->model();
    // The item model is taken once, when binding. A combo box that is given another model later is
    // not followed, so set the model first.
    QObject::connect(items, &QAbstractItemModel::rowsInserted, binding, &QKBinding::itemsDidChange);
    QObject::connect(items, &QAbstractItemModel::rowsRemoved, binding, &QKBinding::itemsDidChange);
    QObject::connect(items, &QAbstractItemModel::modelReset, binding, &QKBinding::itemsDidChange);
}

void QKBinding::KindTraits::connectLineEdit(QKBinding *binding, QWidget *widget)
{
    auto *lineEdit = static_cast<QLineEdit *>(widget);
    // textEdited is not emitted for setText(), so the binding's own writes stay silent here.
    // editingFinished comes with Return or with the loss of focus.
    QObject::connect(lineEdit, &QLineEdit::textEdited, binding, &QKBinding::userDidEdit);
    QObject::connect(lineEdit, &QLineEdit::editingFinished, binding, &QKBinding::userDidFinishEditing);
}

template <class Edit> void QKBinding::KindTraits::connectTextEdit(QKBinding *binding, QWidget *widget)
{
    // textChanged also fires for setPlainText(), so userDidEdit() relies on m_updatingWidget to
    // tell the binding's writes from typing. Text edits have no editingFinished signal, hence the
    // event filter.
    QObject::connect(static_cast<Edit *>(widget), &Edit::textChanged, binding, &QKBinding::userDidEdit);
    // Leaving the field ends the edit (see eventFilter).
    widget->installEventFilter(binding);
}

void QKBinding::KindTraits::connectSpinBox(QKBinding *binding, QWidget *widget)
{
    // valueChanged is declared in each of the two classes and not in their common base, so the
    // connection needs the exact type; editingFinished comes from the base. valueChanged fires for
    // the binding's own writes too, which m_updatingWidget filters out.
    if (auto *integer = qobject_cast<QSpinBox *>(widget))
        QObject::connect(integer, &QSpinBox::valueChanged, binding, &QKBinding::userDidEdit);
    else if (auto *real = qobject_cast<QDoubleSpinBox *>(widget))
        QObject::connect(real, &QDoubleSpinBox::valueChanged, binding, &QKBinding::userDidEdit);
    QObject::connect(static_cast<QAbstractSpinBox *>(widget), &QAbstractSpinBox::editingFinished, binding,
        &QKBinding::userDidFinishEditing);
}

void QKBinding::KindTraits::connectDateTimeEdit(QKBinding *binding, QWidget *widget)
{
    auto *edit = static_cast<QDateTimeEdit *>(widget);
    // Serves date, time and date-time edits alike, since the signal belongs to their common base.
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, binding, &QKBinding::userDidEdit);
    QObject::connect(edit, &QAbstractSpinBox::editingFinished, binding, &QKBinding::userDidFinishEditing);
    // A day picked in the calendar is a finished edit; the field may never have had the focus.
    if (edit->calendarPopup()) {
        // The calendar is looked up when binding, so the pop-up has to be switched on before. One
        // choice can emit both signals; the second then finds nothing pending and does nothing.
        if (QCalendarWidget *calendar = edit->calendarWidget()) {
            QObject::connect(calendar, &QCalendarWidget::clicked, binding, &QKBinding::userDidFinishEditing);
            QObject::connect(calendar, &QCalendarWidget::activated, binding, &QKBinding::userDidFinishEditing);
        }
    }
}

void QKBinding::KindTraits::connectComboBoxText(QKBinding *binding, QWidget *widget)
{
    auto *comboBox = static_cast<QComboBox *>(widget);
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so writing the
    // model's value does not come back as an edit.
    writesAtOnceOn(binding, comboBox, &QComboBox::activated);
    // Present in an editable combo box alone. Typed text then behaves as in a line edit, pending
    // until editing finishes, while a picked item is written at once.
    if (QLineEdit *lineEdit = comboBox->lineEdit()) {
        QObject::connect(lineEdit, &QLineEdit::textEdited, binding, &QKBinding::userDidEdit);
        QObject::connect(lineEdit, &QLineEdit::editingFinished, binding, &QKBinding::userDidFinishEditing);
    }
    followsItemsOf(binding, comboBox);
}

void QKBinding::KindTraits::connectComboBoxIndex(QKBinding *binding, QWidget *widget)
{
    auto *comboBox = static_cast<QComboBox *>(widget);
    writesAtOnceOn(binding, comboBox, &QComboBox::activated);
    followsItemsOf(binding, comboBox);
}

void QKBinding::KindTraits::connectSlider(QKBinding *binding, QWidget *widget)
{
    // There is no separate end of a drag here: every value the slider reports is written to the
    // model.
    writesAtOnceOn(binding, static_cast<QAbstractSlider *>(widget), &QAbstractSlider::valueChanged);
}

void QKBinding::KindTraits::connectCheckable(QKBinding *binding, QWidget *widget)
{
    // toggled fires for setChecked() as well as for a click, so m_updatingWidget has to filter out
    // the binding's own writes.
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        writesAtOnceOn(binding, button, &QAbstractButton::toggled);
    else if (auto *groupBox = qobject_cast<QGroupBox *>(widget))
        writesAtOnceOn(binding, groupBox, &QGroupBox::toggled);
}

void QKBinding::KindTraits::connectCurrentIndex(QKBinding *binding, QWidget *widget)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(widget))
        writesAtOnceOn(binding, tabs, &QTabWidget::currentChanged);
    else if (auto *stack = qobject_cast<QStackedWidget *>(widget))
        writesAtOnceOn(binding, stack, &QStackedWidget::currentChanged);
}

// Writing: what the widget shows for the model's value.

void QKBinding::KindTraits::writeLineEdit(QKBinding *binding, QWidget *widget, const QVariant &value)
{
    auto *lineEdit = static_cast<QLineEdit *>(widget);
    const QString text
        = QKValueConversion::displayText(value, binding->m_options.decimals, binding->m_options.minimumDecimals);
    // Setting equal text would still move the cursor to the end and clear the undo history, so it
    // is left alone.
    if (lineEdit->text() != text)
        lineEdit->setText(text);
}

template <class Edit>
void QKBinding::KindTraits::writeTextEdit(QKBinding *binding, QWidget *widget, const QVariant &value)
{
    auto *edit = static_cast<Edit *>(widget);
    const QString text
        = QKValueConversion::displayText(value, binding->m_options.decimals, binding->m_options.minimumDecimals);
    // As in a line edit, setting the same text again would lose the cursor position and the undo
    // history.
    if (edit->toPlainText() != text)
        edit->setPlainText(text);
}

void QKBinding::KindTraits::writeNumber(QKBinding *binding, QWidget *widget, const QVariant &value)
{
    QVariant number = value;
    // QKDecimal is not a type the value property takes. A double spin box is refused, as it could
    // not edit the amount exactly; the others get the decimal rounded to a whole number.
    if (value.metaType() == QMetaType::fromType<QKDecimal>()) {
        if (qobject_cast<QDoubleSpinBox *>(widget)) {
            binding->refuseDecimal();
            return;
        }
        const QKDecimal decimal = value.value<QKDecimal>();
        number = decimal.isNaN() ? QVariant() : QVariant(decimal.rounded(0, QKDecimal::RoundingMode::Plain).toInt());
    }
    // A null or a decimal that is not a number shows as 0, within the widget's range: a spin box
    // with a minimum of 1 shows 1. refresh() reads the widget back afterwards, so this adjustment
    // does not count as an edit.
    widget->setProperty("value", number.isValid() ? number : QVariant(0));
}

void QKBinding::KindTraits::writeDate(QKBinding *, QWidget *widget, const QVariant &value)
{
    auto *edit = static_cast<QDateTimeEdit *>(widget);
    // The minimum stands for null. The text of a null placeholder is no date either and ends up
    // here, and the edit then shows its special text.
    edit->setDate(value.toDate().isValid() ? value.toDate() : edit->minimumDate());
}

void QKBinding::KindTraits::writeTime(QKBinding *, QWidget *widget, const QVariant &value)
{
    auto *edit = static_cast<QDateTimeEdit *>(widget);
    // As for dates, a null or unreadable time is written as the minimum.
    edit->setTime(value.toTime().isValid() ? value.toTime() : edit->minimumTime());
}

void QKBinding::KindTraits::writeDateTime(QKBinding *, QWidget *widget, const QVariant &value)
{
    auto *edit = static_cast<QDateTimeEdit *>(widget);
    edit->setDateTime(value.toDateTime().isValid() ? value.toDateTime() : edit->minimumDateTime());
}

void QKBinding::KindTraits::writeComboBoxText(QKBinding *binding, QWidget *widget, const QVariant &value)
{
    auto *comboBox = static_cast<QComboBox *>(widget);
    const QString text
        = QKValueConversion::displayText(value, binding->m_options.decimals, binding->m_options.minimumDecimals);
    // Without a line edit just the listed items can be shown. If none has this text, findText()
    // returns -1 and the box shows no item, instead of one that is not the stored value.
    if (comboBox->isEditable())
        comboBox->setCurrentText(text);
    else
        comboBox->setCurrentIndex(comboBox->findText(text));
}

void QKBinding::KindTraits::writeComboBoxIndex(QKBinding *, QWidget *widget, const QVariant &value)
{
    // Null selects no item, whereas 0 would show the first item as if it were stored.
    static_cast<QComboBox *>(widget)->setCurrentIndex(value.isValid() ? value.toInt() : -1);
}

void QKBinding::KindTraits::writeChecked(QKBinding *, QWidget *widget, const QVariant &value)
{
    widget->setProperty("checked", value.toBool());
}

void QKBinding::KindTraits::writeCurrentIndex(QKBinding *, QWidget *widget, const QVariant &value)
{
    // Null goes to the first page, unlike a combo box, where it clears the selection.
    widget->setProperty("currentIndex", value.isValid() ? value.toInt() : 0);
}

void QKBinding::KindTraits::writeLabel(QKBinding *binding, QWidget *widget, const QVariant &value)
{
    static_cast<QLabel *>(widget)->setText(
        QKValueConversion::displayText(value, binding->m_options.decimals, binding->m_options.minimumDecimals));
}

void QKBinding::KindTraits::writeWindowTitle(QKBinding *, QWidget *widget, const QVariant &value)
{
    widget->setWindowTitle(QKValueConversion::displayText(value));
}

void QKBinding::KindTraits::writeButtonTitle(QKBinding *, QWidget *widget, const QVariant &value)
{
    static_cast<QAbstractButton *>(widget)->setText(QKValueConversion::displayText(value));
}

void QKBinding::KindTraits::writeGroupBoxTitle(QKBinding *, QWidget *widget, const QVariant &value)
{
    static_cast<QGroupBox *>(widget)->setTitle(QKValueConversion::displayText(value));
}

void QKBinding::KindTraits::writeEnabled(QKBinding *, QWidget *widget, const QVariant &value)
{
    widget->setEnabled(value.toBool());
}

void QKBinding::KindTraits::writeHidden(QKBinding *binding, QWidget *widget, const QVariant &value)
{
    // Showing a window is its owner's decision; the binding only hides it, and shows
    // again only what it hid.
    if (value.toBool()) {
        // Remembers whether the binding did the hiding. A window that was already hidden leaves
        // the flag false, so a later false value does not show it. A second true value keeps a
        // flag set by the first, although the widget is hidden by then.
        binding->m_hidByBinding = binding->m_hidByBinding || !widget->isHidden();
        widget->setHidden(true);
    } else if (!widget->isWindow() || binding->m_hidByBinding) {
        // A widget inside a window simply follows the value; the flag matters for windows.
        widget->setHidden(false);
        binding->m_hidByBinding = false;
    }
}

// The widget is the parent, so the binding goes away with it. The order of the steps matters:
// transformer and placeholder have to be in place before refresh() shows the first value, and
// refresh() needs the observer.
QKBinding::QKBinding(
    QWidget *widget, Binding binding, QObject *observable, const QString &keyPath, const Options &options)
    : QObject(widget)
    , m_widget(widget)
    , m_binding(binding)
    , m_kind(KindTraits::recognise(widget, binding))
    , m_observable(observable)
    , m_keyPath(keyPath)
    , m_options(options)
{
    Q_ASSERT(widget);
    // Null when the observable is a plain object. The binding still works then, but no controller
    // can ask it to commit or discard.
    m_controller = qobject_cast<QKController *>(observable);
    // The binding is still created, but without effect on the widget, and the log names the widget
    // class and key path.
    if (m_kind == Kind::Unsupported)
        QK_LOG(QStringLiteral("A %1 cannot be bound this way to \"%2\"")
                   .arg(QString::fromLatin1(widget->metaObject()->className()), keyPath));
    setUpTransformer();
    showNullPlaceholder();

    m_observer = new QKKeyPathObserver(observable, keyPath, this);
    connect(m_observer, &QKKeyPathObserver::changed, this, &QKBinding::modelDidChange);
    if (m_controller)
        m_controller->registerEditor(this);
    connectWidget();
    refresh();
}

void QKBinding::setUpTransformer()
{
    if (m_options.valueTransformerName.isEmpty())
        return;
    m_transformer = QKValueTransformer::transformer(m_options.valueTransformerName);
    if (!m_transformer)
        QK_LOG(QStringLiteral("No value transformer named \"%1\"; \"%2\" is bound without one")
                   .arg(m_options.valueTransformerName, m_keyPath));
}

void QKBinding::showNullPlaceholder()
{
    const QVariant &nullPlaceholder = m_options.nullPlaceholder;
    const QString placeholder = nullPlaceholder.isValid() ? nullPlaceholder.toString() : QString();
    if (placeholder.isEmpty())
        return;
    // The kind decides first. Other kinds than text and date widgets are left as they are; for
    // them displayValue() passes the placeholder on as the value.
    if (const auto setPlaceholderText = KindTraits::of(m_kind).setPlaceholderText) {
        setPlaceholderText(m_widget, placeholder);
    } else if (auto *dateEdit = qobject_cast<QDateTimeEdit *>(m_widget.data())) {
        dateEdit->setSpecialValueText(placeholder); // shown at the minimum, which stands for null
        QKNullDateCalendarPage::install(dateEdit);
    }
}

// Has to run before the widget is written and read in refresh(): the special text decides whether
// the minimum reads back as null or as a date.
void QKBinding::showNoSelection(bool noSelection)
{
    auto *dateEdit = qobject_cast<QDateTimeEdit *>(m_widget.data());
    if (m_options.noSelectionPlaceholder.isEmpty() || !dateEdit)
        return;
    // The text shown at the minimum: the no-selection text only while there is nothing to edit,
    // so that with an object no text counts as "no date".
    const QVariant &nullPlaceholder = m_options.nullPlaceholder;
    // Without a null placeholder the text becomes empty as soon as there is an object, and the
    // minimum is then an ordinary date again.
    dateEdit->setSpecialValueText(noSelection ? m_options.noSelectionPlaceholder
                                              : (nullPlaceholder.isValid() ? nullPlaceholder.toString() : QString()));
}

QKBinding::~QKBinding()
{
    if (m_controller)
        m_controller->unregisterEditor(this);
}

// The widget owns the result, so callers may ignore it.
QKBinding *QKBinding::bind(
    QWidget *widget, Binding binding, QObject *observable, const QString &keyPath, const Options &options)
{
    return new QKBinding(widget, binding, observable, keyPath, options);
}

// Asked anew for each edit instead of being stored, because the object at the end of the key path
// can change, and with it whether the property is writable.
bool QKBinding::isTwoWay() const
{
    if (!KindTraits::of(m_kind).twoWay)
        return false;
    if (m_transformer && !m_transformer->allowsReverseTransformation())
        return false;
    return leafPropertyWritable();
}

void QKBinding::connectWidget()
{
    if (const auto connectSignals = KindTraits::of(m_kind).connect)
        connectSignals(this, m_widget);
}

bool QKBinding::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on afterwards, as the widget still has to handle its loss of focus.
    if (watched == m_widget && event->type() == QEvent::FocusOut)
        userDidFinishEditing();
    return QObject::eventFilter(watched, event);
}

void QKBinding::userDidEdit()
{
    // Signals that the binding's own writes cause are not the user's.
    if (m_updatingWidget || !m_widget || !isTwoWay())
        return;
    // Set before push(), which clears it on success. If the value is refused it stays set, and a
    // later commit tries again.
    m_pending = true;
    if (m_options.continuouslyUpdatesValue)
        push();
}

void QKBinding::userDidFinishEditing()
{
    // Reached on a loss of focus without any edit too, which must not write.
    if (m_updatingWidget || !m_pending)
        return;
    // Shows the value as the model took it, in the usual format. A binding that updates
    // continuously skips this and leaves the text as typed, and a refused value stays visible for
    // correction.
    if (push() && !m_options.continuouslyUpdatesValue)
        refresh();
}

// Uses the recorded model value and writes nothing to the model. When a list is cleared and
// refilled while "B" is stored, the box shows no item until "B" is inserted, and then shows it
// again. A pending edit is left as it is.
void QKBinding::itemsDidChange()
{
    if (m_pending || m_updatingWidget || !m_widget)
        return;
    setWidgetValue(displayValue(m_shownModelValue));
    m_shownWidgetValue = widgetValue();
}

// Returns false when the value was refused, which leaves the edit pending and marked.
bool QKBinding::commitEditing()
{
    // A spin box without keyboard tracking holds typed text it has not taken as its value yet.
    const bool spinning = KindTraits::of(m_kind).holdsUninterpretedText;
    if (auto *dateField = qobject_cast<QKDateField *>(m_widget.data()))
        dateField->interpretTypedText();
    else if (auto *spinBox = qobject_cast<QAbstractSpinBox *>(m_widget.data());
             spinning && spinBox && !m_pending && !spinBox->keyboardTracking())
        spinBox->interpretText();
    // Tested after the typed text was interpreted, because that can change the widget's value and
    // so reach userDidEdit(), which sets the flag.
    if (!m_pending)
        return true;
    if (!push())
        return false;
    refresh();
    return true;
}

// Reads the model again, which replaces the typed value and removes the pending state and the
// mark.
void QKBinding::discardEditing()
{
    refresh();
}

// True means that nothing is left to write, not that something was written. Each refusal marks the
// widget, keeps m_pending set and returns false.
bool QKBinding::push()
{
    if (!m_widget)
        return true;
    const QVariant shown = widgetValue();
    // Compared with what the widget showed after the last refresh or write, not with the model's
    // value: the two can differ by formatting or rounding, and leaving a field untouched must not
    // store the rounded number.
    if (shown == m_shownWidgetValue) {
        // Typed back to what the model holds: nothing to write.
        m_pending = false;
        clearInvalid();
        return true;
    }
    QObject *leaf = m_observer->leafObject();
    if (!leaf) {
        // No object to edit (nothing selected): the edit has nowhere to go.
        m_pending = false;
        return true;
    }
    QKError error;
    // The validator below receives this converted value, in the property's type, together with the
    // object it is meant for.
    const QVariant value = modelValueFromWidget(shown, &error);
    if (error) {
        markInvalid(error.localizedDescription());
        return false;
    }
    if (m_options.validator) {
        if (const QString refusal = m_options.validator(leaf, value); !refusal.isEmpty()) {
            markInvalid(refusal);
            return false;
        }
    }
    // The write makes the observer report a change. Without the flag modelDidChange() would
    // refresh in the middle of push() and replace the text while the user types.
    m_pushing = true;
    const bool written = QKKeyValueCoding::setValueForKey(leaf, m_observer->leafKey(), value);
    m_pushing = false;
    if (!written) {
        markInvalid(Localized("“%@” is not a valid value.", QKValueConversion::displayText(shown)));
        return false;
    }
    m_pending = false;
    m_shownWidgetValue = shown;
    // Read back instead of taken from value, since a setter may store something else. A later
    // notification is then compared with what the model really holds.
    m_shownModelValue = m_observer->value();
    m_shownLeafObject = leaf;
    clearInvalid();
    // Comes last, so that a receiver finds the binding settled, with nothing pending.
    emit valueCommitted();
    return true;
}

void QKBinding::modelDidChange()
{
    if (m_pushing)
        return;
    // A notification that changes nothing the field shows (a re-sort, the same object again)
    // keeps what the user is typing.
    if (m_pending && m_observer->leafObject() == m_shownLeafObject && m_observer->value() == m_shownModelValue)
        return;
    refresh();
}

// Makes the model's value the shown one and drops any edit. This is the common end of a finished
// edit, a discard and a change in the model.
void QKBinding::refresh()
{
    m_pending = false;
    // Before the widget test, so that the invalid state is reset even when the widget is gone.
    clearInvalid();
    if (!m_widget)
        return;
    m_shownModelValue = m_observer->value();
    m_shownLeafObject = m_observer->leafObject();
    showNoSelection(m_shownLeafObject == nullptr);
    setWidgetValue(displayValue(m_shownModelValue));
    // Read back from the widget rather than taken from the value written, because a widget may
    // limit or reformat it. An untouched widget then compares equal in push().
    m_shownWidgetValue = widgetValue();
    // With no object leafPropertyWritable() answers true, so an editable widget still gets here
    // and is disabled while nothing is selected. A refused decimal keeps it disabled even with an
    // object.
    if (m_options.conditionallySetsEnabled && isTwoWay())
        m_widget->setEnabled(m_shownLeafObject != nullptr && !m_refusedDecimal);
}

QVariant QKBinding::displayValue(const QVariant &modelValue) const
{
    // The transformer runs first and sees the null itself, so it can supply a value for it; the
    // placeholder applies to what is null afterwards.
    QVariant value = m_transformer ? m_transformer->transformedValue(modelValue) : modelValue;
    if (QKKeyValueCoding::isNull(value) || QKValueTransformer::isNullObject(value)) {
        // Text widgets show the placeholder as placeholder text, others as their value.
        if (KindTraits::of(m_kind).showsNullAsPlaceholderText)
            return QString();
        return m_options.nullPlaceholder;
    }
    return value;
}

QVariant QKBinding::widgetValue() const
{
    const QWidget *widget = m_widget;
    if (!widget)
        return {};
    const auto read = KindTraits::of(m_kind).read;
    return read ? read(widget) : QVariant();
}

// Every write to the widget's bound aspect goes through here, so the flag covers all signals sent
// during the write. They arrive before the flag is cleared because the handlers are connected
// directly.
void QKBinding::setWidgetValue(const QVariant &value)
{
    QWidget *widget = m_widget;
    if (!widget)
        return;
    m_updatingWidget = true;
    if (const auto write = KindTraits::of(m_kind).write)
        write(this, widget, value);
    m_updatingWidget = false;
}

// The reverse of displayValue(): first back through the transformer, then to the type of the
// property. On failure the result is an invalid value and the error says why.
QVariant QKBinding::modelValueFromWidget(const QVariant &widgetValue, QKError *error) const
{
    QVariant value = widgetValue;
    if (m_transformer) {
        QKError transformError;
        value = m_transformer->reverseTransformedValue(widgetValue, &transformError);
        if (transformError) {
            *error = transformError;
            return {};
        }
    }
    const QMetaType target = leafPropertyType();
    const int type = value.metaType().id();
    // Tested after the transformer, which may have turned the number into something acceptable.
    // The text "0.1" from a line edit passes, whereas the double 0.1 is refused and not silently
    // rounded.
    if (target == QMetaType::fromType<QKDecimal>() && (type == QMetaType::Double || type == QMetaType::Float)) {
        // A double cannot carry every amount exactly (0.1, sixteen digits); decimals come as text.
        QK_LOG(QStringLiteral("\"%1\" is a decimal and takes no floating-point number").arg(m_keyPath));
        if (error)
            *error = QKError(QKValueTransformer::errorDomain(), 1,
                Localized("“%@” is not a valid value.", QKValueConversion::displayText(widgetValue)));
        return {};
    }
    return QKValueConversion::valueForProperty(value, target, error);
}

// The flag limits the log to one line per binding and keeps refresh() from enabling the widget
// again.
void QKBinding::refuseDecimal()
{
    if (!m_refusedDecimal)
        QK_LOG(QStringLiteral("A %1 cannot edit the decimal \"%2\" exactly; bind it to a line edit")
                   .arg(QString::fromLatin1(m_widget->metaObject()->className()), m_keyPath));
    m_refusedDecimal = true;
    m_widget->setEnabled(false);
}

// Finds properties declared in the class; one added at run time has no index and gives an invalid
// type, as does a missing object.
QMetaType QKBinding::leafPropertyType() const
{
    const QObject *leaf = m_observer ? m_observer->leafObject() : nullptr;
    if (!leaf)
        return {};
    const QMetaObject *meta = leaf->metaObject();
    const int index = meta->indexOfProperty(m_observer->leafKey().toUtf8().constData());
    return index < 0 ? QMetaType() : meta->property(index).metaType();
}

bool QKBinding::leafPropertyWritable() const
{
    const QObject *leaf = m_observer ? m_observer->leafObject() : nullptr;
    if (!leaf)
        return true; // nothing to write yet; decided when there is
    const QMetaObject *meta = leaf->metaObject();
    const int index = meta->indexOfProperty(m_observer->leafKey().toUtf8().constData());
    // A key that is no declared property makes the binding read-only, since isTwoWay() depends on
    // this answer.
    return index >= 0 && meta->property(index).isWritable();
}

void QKBinding::markInvalid(const QString &message)
{
    if (!m_widget)
        return;
    // Saved at the first refusal only. A second one in a row would otherwise save the error text
    // and the red border as the widget's own, and clearInvalid() would bring them back.
    if (!m_invalid) {
        m_savedToolTip = m_widget->toolTip();
        m_savedStyleSheet = m_widget->styleSheet();
    }
    m_invalid = true;
    m_invalidMessage = message;
    m_widget->setProperty(invalidProperty, true);
    m_widget->setToolTip(message);
    // Added after the widget's own style sheet, so that the rest of its look is kept while the
    // border is red.
    m_widget->setStyleSheet(
        m_savedStyleSheet.isEmpty() ? invalidStyleSheet : m_savedStyleSheet + QLatin1Char('\n') + invalidStyleSheet);
}

// Does nothing without a mark, so push() and refresh() can call it freely without overwriting the
// tool tip and style with empty saved ones.
void QKBinding::clearInvalid()
{
    if (!m_invalid)
        return;
    m_invalid = false;
    m_invalidMessage.clear();
    if (!m_widget)
        return;
    m_widget->setProperty(invalidProperty, false);
    // Puts back what the widget had before the first refusal.
    m_widget->setToolTip(m_savedToolTip);
    m_widget->setStyleSheet(m_savedStyleSheet);
}
