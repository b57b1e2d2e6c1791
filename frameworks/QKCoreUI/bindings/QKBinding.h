#pragma once

#include "QKCore/QKError.h"
#include "QKCoreUI/bindings/QKEditor.h"

#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>

class QKController;
class QKKeyPathObserver;
class QKValueTransformer;

struct QKBindingOptions
{
    QString valueTransformerName;
    QVariant nullPlaceholder;
    // What a date or time edit shows while the key path has no object to edit (nothing selected),
    // for a value that is never null and so has no null placeholder: otherwise the field would
    // show its minimum as if it were a date. With an object the field shows its value and keeps
    // refusing to be emptied.
    QString noSelectionPlaceholder;
    bool continuouslyUpdatesValue = false;
    // Disable the widget while the path has no object to edit (no selection).
    bool conditionallySetsEnabled = false;
    // Text widgets show QKDecimal and floating-point values with exactly this many decimals
    // ("12,50"); -1 shows the value's own. What the user types is taken as typed.
    int decimals = -1;
    // With decimals -1, a QKDecimal shows at least this many places and keeps any more it has
    // ("0.00", "12.345").
    int minimumDecimals = 0;
    // Asked before a value the user typed is written to `object`: a non-empty answer refuses
    // the value, which is then not written; the field is marked with that answer.
    std::function<QString(QObject *object, const QVariant &value)> validator;
};

// Binds a property of a widget to a key path of an object or controller, both ways where the
// widget edits a value. Bound to a controller ("selection.name" of a QKObjectController or
// QKArrayController) the field follows the content or selection and registers as the
// controller's editor, so that commitEditing() reaches it.
//
// - A value the model (or the program) sets is shown, never written back.
// - A null value (invalid, null object, or after the transformer) shows the null placeholder;
//   a line or text edit shows it as its placeholder text.
// - Text edits reach the model while typing (continuouslyUpdatesValue) or when editing ends
//   (Return, leaving the field, or the controller's commitEditing()). Check boxes, pop-ups and
//   sliders write at once.
// - Text that cannot become the model's value (a failed reverse transformation or conversion,
//   e.g. a QKDecimal field given "abc") leaves the model unchanged; the field keeps the text
//   and is marked (red frame, the reason as its tool tip, property "qkInvalidValue") until a
//   valid value is committed or the edit is discarded.
// - A QKDecimal travels as text both ways (a line edit, a label), exact at any length. Money
//   never passes through double, so a decimal is refused by a QDoubleSpinBox (disabled, the
//   model untouched) and a double is never written to a decimal; integer controls (spin box,
//   slider, progress bar) show a decimal as its whole number.
//
// The binding is a child of its widget and ends with it.
class QKBinding : public QObject, public QKEditor
{
    Q_OBJECT

public:
    enum class Binding {
        Value, // text, number, date, check state, combo box text: the widget's own value
        Checked, // check boxes and checkable buttons
        CurrentIndex, // combo boxes, tab widgets, stacked widgets
        Enabled, // one way
        Hidden, // one way
        Title, // one way: a window's title, a button's text, a group box's title, a label
    };

    using Options = QKBindingOptions;

    QKBinding(QWidget *widget, Binding binding, QObject *observable, const QString &keyPath,
        const Options &options = Options());
    ~QKBinding() override;

    static QKBinding *bind(QWidget *widget, Binding binding, QObject *observable, const QString &keyPath,
        const Options &options = Options());

    QWidget *widget() const { return m_widget; }
    Binding binding() const { return m_binding; }
    QObject *observable() const { return m_observable; }
    QString keyPath() const { return m_keyPath; }
    const Options &options() const { return m_options; }
    // Whether edits in the widget write to the model.
    bool isTwoWay() const;

    bool commitEditing() override;
    void discardEditing() override;
    bool hasPendingEdit() const override { return m_pending; }

    bool hasInvalidValue() const { return m_invalid; }
    QString invalidValueMessage() const { return m_invalidMessage; }

    // Shows the model's value again; a pending edit is dropped.
    void refresh();

signals:
    // The user's value reached the model.
    void valueCommitted();

private:
    enum class Kind;
    // How each kind of widget is recognised, wired, read and written: one row per kind.
    struct KindTraits;

    void setUpTransformer();
    void showNullPlaceholder();
    void showNoSelection(bool noSelection);
    void connectWidget();
    void userDidEdit();
    void userDidFinishEditing();
    void modelDidChange();
    void itemsDidChange();
    bool push();
    QVariant widgetValue() const;
    void setWidgetValue(const QVariant &value);
    QVariant displayValue(const QVariant &modelValue) const;
    QVariant modelValueFromWidget(const QVariant &widgetValue, QKError *error) const;
    QMetaType leafPropertyType() const;
    void refuseDecimal();
    bool leafPropertyWritable() const;
    void markInvalid(const QString &message);
    void clearInvalid();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPointer<QWidget> m_widget;
    Binding m_binding;
    Kind m_kind;
    QPointer<QObject> m_observable;
    QPointer<QKController> m_controller;
    QString m_keyPath;
    Options m_options;
    std::shared_ptr<QKValueTransformer> m_transformer;
    QKKeyPathObserver *m_observer = nullptr;

    // What the widget last showed from the model, to tell user edits from the model's value.
    QVariant m_shownModelValue;
    QVariant m_shownWidgetValue;
    QPointer<QObject> m_shownLeafObject;
    bool m_updatingWidget = false;
    bool m_pushing = false;
    bool m_pending = false;
    bool m_invalid = false;
    bool m_hidByBinding = false;
    bool m_refusedDecimal = false;
    QString m_invalidMessage;
    QString m_savedToolTip;
    QString m_savedStyleSheet;
};
