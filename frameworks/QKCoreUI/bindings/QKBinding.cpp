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

namespace {

const QString invalidStyleSheet = QStringLiteral("border: 1px solid #d0021b;");
const char *const invalidProperty = "qkInvalidValue";

} // namespace

QKBinding::QKBinding(
    QWidget *widget, Binding binding, QObject *observable, const QString &keyPath, const Options &options)
    : QObject(widget)
    , m_widget(widget)
    , m_binding(binding)
    , m_kind(Kind::Unsupported)
    , m_observable(observable)
    , m_keyPath(keyPath)
    , m_options(options)
{
    Q_ASSERT(widget);
    m_controller = qobject_cast<QKController *>(observable);

    switch (binding) {
    case Binding::Enabled:
        m_kind = Kind::Enabled;
        break;
    case Binding::Hidden:
        m_kind = Kind::Hidden;
        break;
    case Binding::Title:
        // A button or label not yet placed in a window is a window too; its text is its title.
        if (qobject_cast<QAbstractButton *>(widget))
            m_kind = Kind::ButtonTitle;
        else if (qobject_cast<QGroupBox *>(widget))
            m_kind = Kind::GroupBoxTitle;
        else if (qobject_cast<QLabel *>(widget))
            m_kind = Kind::ReadOnlyText;
        else
            m_kind = Kind::WindowTitle;
        break;
    case Binding::Checked:
        if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QGroupBox *>(widget))
            m_kind = Kind::Checkable;
        break;
    case Binding::CurrentIndex:
        if (qobject_cast<QComboBox *>(widget))
            m_kind = Kind::ComboBoxIndex;
        else if (qobject_cast<QTabWidget *>(widget) || qobject_cast<QStackedWidget *>(widget))
            m_kind = Kind::CurrentIndex;
        break;
    case Binding::Value:
        if (qobject_cast<QLineEdit *>(widget))
            m_kind = Kind::LineEdit;
        else if (qobject_cast<QPlainTextEdit *>(widget))
            m_kind = Kind::PlainTextEdit;
        else if (qobject_cast<QTextEdit *>(widget))
            m_kind = Kind::TextEdit;
        else if (qobject_cast<QSpinBox *>(widget) || qobject_cast<QDoubleSpinBox *>(widget))
            m_kind = Kind::SpinBox;
        else if (qobject_cast<QDateEdit *>(widget))
            m_kind = Kind::DateEdit;
        else if (qobject_cast<QTimeEdit *>(widget))
            m_kind = Kind::TimeEdit;
        else if (qobject_cast<QDateTimeEdit *>(widget))
            m_kind = Kind::DateTimeEdit;
        else if (qobject_cast<QComboBox *>(widget))
            m_kind = Kind::ComboBoxText;
        else if (qobject_cast<QAbstractSlider *>(widget))
            m_kind = Kind::Slider;
        else if (qobject_cast<QAbstractButton *>(widget))
            m_kind = Kind::Checkable;
        else if (qobject_cast<QLabel *>(widget))
            m_kind = Kind::ReadOnlyText;
        else if (qobject_cast<QProgressBar *>(widget))
            m_kind = Kind::ProgressBar;
        break;
    }
    if (m_kind == Kind::Unsupported)
        QK_LOG(QStringLiteral("A %1 cannot be bound this way to \"%2\"")
                   .arg(QString::fromLatin1(widget->metaObject()->className()), keyPath));

    if (!options.valueTransformerName.isEmpty()) {
        m_transformer = QKValueTransformer::transformer(options.valueTransformerName);
        if (!m_transformer)
            QK_LOG(QStringLiteral("No value transformer named \"%1\"; \"%2\" is bound without one")
                       .arg(options.valueTransformerName, keyPath));
    }

    const QString placeholder = options.nullPlaceholder.isValid() ? options.nullPlaceholder.toString() : QString();
    if (!placeholder.isEmpty()) {
        if (auto *lineEdit = qobject_cast<QLineEdit *>(widget); lineEdit && m_kind == Kind::LineEdit)
            lineEdit->setPlaceholderText(placeholder);
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget); plain && m_kind == Kind::PlainTextEdit)
            plain->setPlaceholderText(placeholder);
        else if (auto *rich = qobject_cast<QTextEdit *>(widget); rich && m_kind == Kind::TextEdit)
            rich->setPlaceholderText(placeholder);
        else if (auto *dateEdit = qobject_cast<QDateTimeEdit *>(widget)) {
            dateEdit->setSpecialValueText(placeholder); // shown at the minimum, which stands for null
            QKNullDateCalendarPage::install(dateEdit);
        }
    }

    m_observer = new QKKeyPathObserver(observable, keyPath, this);
    connect(m_observer, &QKKeyPathObserver::changed, this, &QKBinding::modelDidChange);
    if (m_controller)
        m_controller->registerEditor(this);
    connectWidget();
    refresh();
}

QKBinding::~QKBinding()
{
    if (m_controller)
        m_controller->unregisterEditor(this);
}

QKBinding *QKBinding::bind(
    QWidget *widget, Binding binding, QObject *observable, const QString &keyPath, const Options &options)
{
    return new QKBinding(widget, binding, observable, keyPath, options);
}

bool QKBinding::isTwoWay() const
{
    switch (m_kind) {
    case Kind::ReadOnlyText:
    case Kind::ProgressBar:
    case Kind::WindowTitle:
    case Kind::ButtonTitle:
    case Kind::GroupBoxTitle:
    case Kind::Enabled:
    case Kind::Hidden:
    case Kind::Unsupported:
        return false;
    default:
        break;
    }
    if (m_transformer && !m_transformer->allowsReverseTransformation())
        return false;
    return leafPropertyWritable();
}

void QKBinding::connectWidget()
{
    QWidget *widget = m_widget;
    switch (m_kind) {
    case Kind::LineEdit: {
        auto *lineEdit = static_cast<QLineEdit *>(widget);
        connect(lineEdit, &QLineEdit::textEdited, this, &QKBinding::userDidEdit);
        connect(lineEdit, &QLineEdit::editingFinished, this, &QKBinding::userDidFinishEditing);
        break;
    }
    case Kind::PlainTextEdit:
        connect(static_cast<QPlainTextEdit *>(widget), &QPlainTextEdit::textChanged, this, &QKBinding::userDidEdit);
        widget->installEventFilter(this);
        break;
    case Kind::TextEdit:
        connect(static_cast<QTextEdit *>(widget), &QTextEdit::textChanged, this, &QKBinding::userDidEdit);
        widget->installEventFilter(this);
        break;
    case Kind::SpinBox:
    case Kind::DateEdit:
    case Kind::TimeEdit:
    case Kind::DateTimeEdit: {
        auto *spinBox = static_cast<QAbstractSpinBox *>(widget);
        if (auto *integer = qobject_cast<QSpinBox *>(widget))
            connect(integer, &QSpinBox::valueChanged, this, &QKBinding::userDidEdit);
        else if (auto *real = qobject_cast<QDoubleSpinBox *>(widget))
            connect(real, &QDoubleSpinBox::valueChanged, this, &QKBinding::userDidEdit);
        else
            connect(
                static_cast<QDateTimeEdit *>(widget), &QDateTimeEdit::dateTimeChanged, this, &QKBinding::userDidEdit);
        connect(spinBox, &QAbstractSpinBox::editingFinished, this, &QKBinding::userDidFinishEditing);
        // A day picked in the calendar is a finished edit; the field may never have had the focus.
        if (auto *dateEdit = qobject_cast<QDateTimeEdit *>(widget); dateEdit && dateEdit->calendarPopup()) {
            if (QCalendarWidget *calendar = dateEdit->calendarWidget()) {
                connect(calendar, &QCalendarWidget::clicked, this, &QKBinding::userDidFinishEditing);
                connect(calendar, &QCalendarWidget::activated, this, &QKBinding::userDidFinishEditing);
            }
        }
        break;
    }
    case Kind::ComboBoxText: {
        auto *comboBox = static_cast<QComboBox *>(widget);
        connect(comboBox, &QComboBox::activated, this, [this] {
            userDidEdit();
            userDidFinishEditing();
        });
        if (QLineEdit *lineEdit = comboBox->lineEdit()) {
            connect(lineEdit, &QLineEdit::textEdited, this, &QKBinding::userDidEdit);
            connect(lineEdit, &QLineEdit::editingFinished, this, &QKBinding::userDidFinishEditing);
        }
        break;
    }
    case Kind::ComboBoxIndex:
        connect(static_cast<QComboBox *>(widget), &QComboBox::activated, this, [this] {
            userDidEdit();
            userDidFinishEditing();
        });
        break;
    default:
        break;
    }
    if (auto *comboBox = qobject_cast<QComboBox *>(widget);
        comboBox && (m_kind == Kind::ComboBoxText || m_kind == Kind::ComboBoxIndex)) {
        // A pop-up whose items are reloaded shows the stored value again, not whatever item
        // the reload left selected.
        QAbstractItemModel *items = comboBox->model();
        connect(items, &QAbstractItemModel::rowsInserted, this, &QKBinding::itemsDidChange);
        connect(items, &QAbstractItemModel::rowsRemoved, this, &QKBinding::itemsDidChange);
        connect(items, &QAbstractItemModel::modelReset, this, &QKBinding::itemsDidChange);
    }
    switch (m_kind) {
    case Kind::Slider:
        connect(static_cast<QAbstractSlider *>(widget), &QAbstractSlider::valueChanged, this, [this] {
            userDidEdit();
            userDidFinishEditing();
        });
        break;
    case Kind::Checkable:
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            connect(button, &QAbstractButton::toggled, this, [this] {
                userDidEdit();
                userDidFinishEditing();
            });
        } else if (auto *groupBox = qobject_cast<QGroupBox *>(widget)) {
            connect(groupBox, &QGroupBox::toggled, this, [this] {
                userDidEdit();
                userDidFinishEditing();
            });
        }
        break;
    case Kind::CurrentIndex:
        if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
            connect(tabs, &QTabWidget::currentChanged, this, [this] {
                userDidEdit();
                userDidFinishEditing();
            });
        } else if (auto *stack = qobject_cast<QStackedWidget *>(widget)) {
            connect(stack, &QStackedWidget::currentChanged, this, [this] {
                userDidEdit();
                userDidFinishEditing();
            });
        }
        break;
    default:
        break;
    }
}

bool QKBinding::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::FocusOut)
        userDidFinishEditing();
    return QObject::eventFilter(watched, event);
}

void QKBinding::userDidEdit()
{
    // Signals that the binding's own writes cause are not the user's.
    if (m_updatingWidget || !m_widget || !isTwoWay())
        return;
    m_pending = true;
    if (m_options.continuouslyUpdatesValue)
        push();
}

void QKBinding::userDidFinishEditing()
{
    if (m_updatingWidget || !m_pending)
        return;
    if (push() && !m_options.continuouslyUpdatesValue)
        refresh();
}

void QKBinding::itemsDidChange()
{
    if (m_pending || m_updatingWidget || !m_widget)
        return;
    setWidgetValue(displayValue(m_shownModelValue));
    m_shownWidgetValue = widgetValue();
}

bool QKBinding::commitEditing()
{
    // A spin box without keyboard tracking holds typed text it has not taken as its value yet.
    const bool spinning = m_kind == Kind::SpinBox || m_kind == Kind::DateEdit || m_kind == Kind::TimeEdit
        || m_kind == Kind::DateTimeEdit;
    if (auto *dateField = qobject_cast<QKDateField *>(m_widget.data()))
        dateField->interpretTypedText();
    else if (auto *spinBox = qobject_cast<QAbstractSpinBox *>(m_widget.data());
             spinning && spinBox && !m_pending && !spinBox->keyboardTracking())
        spinBox->interpretText();
    if (!m_pending)
        return true;
    if (!push())
        return false;
    refresh();
    return true;
}

void QKBinding::discardEditing()
{
    refresh();
}

bool QKBinding::push()
{
    if (!m_widget)
        return true;
    const QVariant shown = widgetValue();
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
    m_pushing = true;
    const bool written = QKKeyValueCoding::setValueForKey(leaf, m_observer->leafKey(), value);
    m_pushing = false;
    if (!written) {
        markInvalid(Localized("“%@” is not a valid value.", QKValueConversion::displayText(shown)));
        return false;
    }
    m_pending = false;
    m_shownWidgetValue = shown;
    m_shownModelValue = m_observer->value();
    m_shownLeafObject = leaf;
    clearInvalid();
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

void QKBinding::refresh()
{
    m_pending = false;
    clearInvalid();
    if (!m_widget)
        return;
    m_shownModelValue = m_observer->value();
    m_shownLeafObject = m_observer->leafObject();
    setWidgetValue(displayValue(m_shownModelValue));
    m_shownWidgetValue = widgetValue();
    if (m_options.conditionallySetsEnabled && isTwoWay())
        m_widget->setEnabled(m_shownLeafObject != nullptr && !m_refusedDecimal);
}

QVariant QKBinding::displayValue(const QVariant &modelValue) const
{
    QVariant value = m_transformer ? m_transformer->transformedValue(modelValue) : modelValue;
    if (QKKeyValueCoding::isNull(value) || QKValueTransformer::isNullObject(value)) {
        // Text widgets show the placeholder as placeholder text, others as their value.
        if (m_kind == Kind::LineEdit || m_kind == Kind::PlainTextEdit || m_kind == Kind::TextEdit)
            return QString();
        return m_options.nullPlaceholder;
    }
    return value;
}

QVariant QKBinding::widgetValue() const
{
    QWidget *widget = m_widget;
    if (!widget)
        return {};
    switch (m_kind) {
    case Kind::LineEdit:
        return static_cast<QLineEdit *>(widget)->text();
    case Kind::PlainTextEdit:
        return static_cast<QPlainTextEdit *>(widget)->toPlainText();
    case Kind::TextEdit:
        return static_cast<QTextEdit *>(widget)->toPlainText();
    case Kind::SpinBox:
    case Kind::Slider:
    case Kind::ProgressBar:
        return widget->property("value");
    case Kind::DateEdit:
    case Kind::TimeEdit:
    case Kind::DateTimeEdit: {
        auto *edit = static_cast<QDateTimeEdit *>(widget);
        if (!edit->specialValueText().isEmpty() && edit->dateTime() == edit->minimumDateTime())
            return {};
        if (m_kind == Kind::DateEdit)
            return edit->date();
        return m_kind == Kind::TimeEdit ? QVariant(edit->time()) : QVariant(edit->dateTime());
    }
    case Kind::ComboBoxText:
        return static_cast<QComboBox *>(widget)->currentText();
    case Kind::ComboBoxIndex:
        return static_cast<QComboBox *>(widget)->currentIndex();
    case Kind::Checkable:
        return widget->property("checked");
    case Kind::CurrentIndex:
        return widget->property("currentIndex");
    case Kind::ReadOnlyText:
        return static_cast<QLabel *>(widget)->text();
    case Kind::WindowTitle:
        return widget->windowTitle();
    case Kind::ButtonTitle:
        return static_cast<QAbstractButton *>(widget)->text();
    case Kind::GroupBoxTitle:
        return static_cast<QGroupBox *>(widget)->title();
    case Kind::Enabled:
        return widget->isEnabled();
    case Kind::Hidden:
        return widget->isHidden();
    case Kind::Unsupported:
        break;
    }
    return {};
}

void QKBinding::setWidgetValue(const QVariant &value)
{
    QWidget *widget = m_widget;
    if (!widget)
        return;
    m_updatingWidget = true;
    switch (m_kind) {
    case Kind::LineEdit: {
        auto *lineEdit = static_cast<QLineEdit *>(widget);
        const QString text = QKValueConversion::displayText(value, m_options.decimals);
        if (lineEdit->text() != text)
            lineEdit->setText(text);
        break;
    }
    case Kind::PlainTextEdit: {
        auto *edit = static_cast<QPlainTextEdit *>(widget);
        const QString text = QKValueConversion::displayText(value, m_options.decimals);
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
        break;
    }
    case Kind::TextEdit: {
        auto *edit = static_cast<QTextEdit *>(widget);
        const QString text = QKValueConversion::displayText(value, m_options.decimals);
        if (edit->toPlainText() != text)
            edit->setPlainText(text);
        break;
    }
    case Kind::SpinBox:
    case Kind::Slider:
    case Kind::ProgressBar: {
        QVariant number = value;
        if (value.metaType() == QMetaType::fromType<QKDecimal>()) {
            if (qobject_cast<QDoubleSpinBox *>(widget)) {
                refuseDecimal();
                break;
            }
            const QKDecimal decimal = value.value<QKDecimal>();
            number
                = decimal.isNaN() ? QVariant() : QVariant(decimal.rounded(0, QKDecimal::RoundingMode::Plain).toInt());
        }
        widget->setProperty("value", number.isValid() ? number : QVariant(0));
        break;
    }
    case Kind::DateEdit:
    case Kind::TimeEdit:
    case Kind::DateTimeEdit: {
        auto *edit = static_cast<QDateTimeEdit *>(widget);
        if (m_kind == Kind::DateEdit)
            edit->setDate(value.toDate().isValid() ? value.toDate() : edit->minimumDate());
        else if (m_kind == Kind::TimeEdit)
            edit->setTime(value.toTime().isValid() ? value.toTime() : edit->minimumTime());
        else
            edit->setDateTime(value.toDateTime().isValid() ? value.toDateTime() : edit->minimumDateTime());
        break;
    }
    case Kind::ComboBoxText: {
        auto *comboBox = static_cast<QComboBox *>(widget);
        const QString text = QKValueConversion::displayText(value, m_options.decimals);
        if (comboBox->isEditable())
            comboBox->setCurrentText(text);
        else
            comboBox->setCurrentIndex(comboBox->findText(text));
        break;
    }
    case Kind::ComboBoxIndex:
        static_cast<QComboBox *>(widget)->setCurrentIndex(value.isValid() ? value.toInt() : -1);
        break;
    case Kind::Checkable:
        widget->setProperty("checked", value.toBool());
        break;
    case Kind::CurrentIndex:
        widget->setProperty("currentIndex", value.isValid() ? value.toInt() : 0);
        break;
    case Kind::ReadOnlyText:
        static_cast<QLabel *>(widget)->setText(QKValueConversion::displayText(value, m_options.decimals));
        break;
    case Kind::WindowTitle:
        widget->setWindowTitle(QKValueConversion::displayText(value));
        break;
    case Kind::ButtonTitle:
        static_cast<QAbstractButton *>(widget)->setText(QKValueConversion::displayText(value));
        break;
    case Kind::GroupBoxTitle:
        static_cast<QGroupBox *>(widget)->setTitle(QKValueConversion::displayText(value));
        break;
    case Kind::Enabled:
        widget->setEnabled(value.toBool());
        break;
    case Kind::Hidden:
        // Showing a window is its owner's decision; the binding only hides it, and shows
        // again only what it hid.
        if (value.toBool()) {
            m_hidByBinding = m_hidByBinding || !widget->isHidden();
            widget->setHidden(true);
        } else if (!widget->isWindow() || m_hidByBinding) {
            widget->setHidden(false);
            m_hidByBinding = false;
        }
        break;
    case Kind::Unsupported:
        break;
    }
    m_updatingWidget = false;
}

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

void QKBinding::refuseDecimal()
{
    if (!m_refusedDecimal)
        QK_LOG(QStringLiteral("A %1 cannot edit the decimal \"%2\" exactly; bind it to a line edit")
                   .arg(QString::fromLatin1(m_widget->metaObject()->className()), m_keyPath));
    m_refusedDecimal = true;
    m_widget->setEnabled(false);
}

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
    return index >= 0 && meta->property(index).isWritable();
}

void QKBinding::markInvalid(const QString &message)
{
    if (!m_widget)
        return;
    if (!m_invalid) {
        m_savedToolTip = m_widget->toolTip();
        m_savedStyleSheet = m_widget->styleSheet();
    }
    m_invalid = true;
    m_invalidMessage = message;
    m_widget->setProperty(invalidProperty, true);
    m_widget->setToolTip(message);
    m_widget->setStyleSheet(
        m_savedStyleSheet.isEmpty() ? invalidStyleSheet : m_savedStyleSheet + QLatin1Char('\n') + invalidStyleSheet);
}

void QKBinding::clearInvalid()
{
    if (!m_invalid)
        return;
    m_invalid = false;
    m_invalidMessage.clear();
    if (!m_widget)
        return;
    m_widget->setProperty(invalidProperty, false);
    m_widget->setToolTip(m_savedToolTip);
    m_widget->setStyleSheet(m_savedStyleSheet);
}
