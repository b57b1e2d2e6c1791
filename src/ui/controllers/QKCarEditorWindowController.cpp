/*
 * Edits a car-like object in three text fields and reports the outcome to a delegate. The object
 * can be set before or after the window is loaded: bindFields ties the fields to it in
 * windowDidLoad, or at once when the window already exists. Done first commits what is being
 * typed, then checks the object itself, and only then tells the delegate. Closing the sheet is
 * left to the delegate.
 */
#include "ui/controllers/QKCarEditorWindowController.h"

#include "FimboCore/model/drivebook/QKCarLikeObject.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controllers/QKCarEditorWindowControllerDelegate.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QKCarEditorWindowController::QKCarEditorWindowController(QObject *parent)
    : QKWindowController(QStringLiteral("QKCarEditorWindowController"), parent)
{ }

// An adopted object is deleted here, while the editor's members still exist, and not later among
// its QObject children. An object with another parent is left to that parent.
QKCarEditorWindowController::~QKCarEditorWindowController()
{
    if (m_carLikeObject && m_carLikeObject->parent() == this)
        delete m_carLikeObject.data();
}

QKCarLikeObject *QKCarEditorWindowController::carLikeObject() const
{
    return dynamic_cast<QKCarLikeObject *>(m_carLikeObject.data());
}

// Crosses from the interface to QObject. An object that is not a QObject becomes null here, which
// empties the editor.
void QKCarEditorWindowController::setCarLikeObject(QKCarLikeObject *object)
{
    setCarLikeObjectValue(dynamic_cast<QObject *>(object));
}

// Replaces the edited object. Setting the same one again does nothing, so text being typed is not
// disturbed. Null is accepted and leaves the fields cleared and disabled.
void QKCarEditorWindowController::setCarLikeObjectValue(QObject *object)
{
    if (object == m_carLikeObject)
        return;
    // Only what has the three fields is a car-like object.
    if (object && !dynamic_cast<QKCarLikeObject *>(object))
        return;
    // Deleted later and not at once, because the fields may still be bound to the old object until
    // bindFields below removes those bindings.
    if (m_carLikeObject && m_carLikeObject->parent() == this)
        m_carLikeObject->deleteLater();
    m_carLikeObject = object;
    // Only an object without a parent is adopted, and just such an object is deleted by the editor
    // when it is replaced or the editor goes.
    if (object && !object->parent())
        object->setParent(this);
    if (isWindowLoaded())
        bindFields();
}

// Gives null once a delegate that is a QObject has been destroyed, so the callers' null checks
// cover that case. A delegate that is no QObject cannot be watched: it must outlive the editor or
// be reset with setDelegate.
QKCarEditorWindowControllerDelegate *QKCarEditorWindowController::delegate() const
{
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void QKCarEditorWindowController::setDelegate(QKCarEditorWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    // Remembered separately, because a null m_delegateObject alone could mean either a destroyed
    // delegate or one that never was a QObject.
    m_delegateIsObject = m_delegateObject != nullptr;
}

QWidget *QKCarEditorWindowController::loadWindow()
{
    auto *dialog = new QDialog;
    dialog->setWindowTitle(Localized("Vehicle"));
    auto *layout = new QVBoxLayout(dialog);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // Makes one labelled row and returns its edit for the member that keeps it.
    auto field = [dialog, form](const QString &label, const QString &name) {
        auto *edit = new QLineEdit(dialog);
        edit->setObjectName(name);
        edit->setMinimumWidth(220);
        form->addRow(label, edit);
        return edit;
    };
    m_nameField = field(Localized("Name:"), QStringLiteral("nameField"));
    m_licenseNumberField = field(Localized("License Number:"), QStringLiteral("licenseNumberField"));
    m_initialMileageField = field(Localized("Initial Mileage:"), QStringLiteral("initialMileageField"));
    m_initialMileageField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *buttons = new QDialogButtonBox(dialog);
    m_cancelButton = buttons->addButton(Localized("Cancel"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_doneButton = buttons->addButton(Localized("Done"), QDialogButtonBox::AcceptRole);
    m_doneButton->setObjectName(QStringLiteral("doneButton"));
    // Enter in a field therefore acts as Done.
    m_doneButton->setDefault(true);
    layout->addWidget(buttons);
    // The buttons only tell the delegate; the owner ends the sheet.
    connect(m_doneButton, &QPushButton::clicked, this, [this] { done(m_doneButton); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancel(m_cancelButton); });
    // Escape rejects the dialog: that is Cancel.
    connect(dialog, &QDialog::rejected, this, [this] { cancel(nullptr); });
    return dialog;
}

void QKCarEditorWindowController::windowDidLoad()
{
    QKWindowController::windowDidLoad();
    bindFields();
}

// Ties the fields to the current object, or leaves them empty and disabled when there is none. It
// can run repeatedly, as each run first removes the bindings of the run before.
void QKCarEditorWindowController::bindFields()
{
    for (QLineEdit *field : {m_nameField.data(), m_licenseNumberField.data(), m_initialMileageField.data()}) {
        if (!field)
            continue;
        // The bindings go before the field is cleared, so that the clearing is not taken for an
        // edit of the old object. They are deleted at once, or commitFields could still find them
        // among the field's children.
        for (QKBinding *binding : field->findChildren<QKBinding *>(Qt::FindDirectChildrenOnly))
            delete binding;
        field->clear();
        field->setEnabled(m_carLikeObject != nullptr);
    }
    if (!m_carLikeObject)
        return;
    QKBinding::bind(m_nameField, QKBinding::Binding::Value, m_carLikeObject, QStringLiteral("name"));
    QKBinding::bind(m_licenseNumberField, QKBinding::Binding::Value, m_carLikeObject, QStringLiteral("licenseNumber"));
    // A reading beyond the 32-bit field, or no number at all, is refused and the field marked.
    QKBinding::bind(
        m_initialMileageField, QKBinding::Binding::Value, m_carLikeObject, QStringLiteral("initialMileage"));
}

bool QKCarEditorWindowController::commitFields()
{
    bool committed = true;
    for (QLineEdit *field : {m_nameField.data(), m_licenseNumberField.data(), m_initialMileageField.data()}) {
        if (!field)
            continue;
        // commitEditing stands first and `committed` last, so each binding is committed even after
        // an earlier one has failed. With a bad mileage, the name still reaches the object.
        for (QKBinding *binding : field->findChildren<QKBinding *>(Qt::FindDirectChildrenOnly))
            committed = binding->commitEditing() && !binding->hasInvalidValue() && committed;
    }
    return committed;
}

void QKCarEditorWindowController::done(QObject *)
{
    // A window that was never loaded has no fields to commit; the object is then checked as it is.
    if (isWindowLoaded() && !commitFields()) {
        QApplication::beep();
        return;
    }
    QKCarLikeObject *car = carLikeObject();
    // Checked on the object and not on the fields, so it sees the values just committed. The
    // mileage is not required here.
    if (car && !car->name().isEmpty() && !car->licenseNumber().isEmpty()) {
        if (QKCarEditorWindowControllerDelegate *owner = delegate())
            owner->carEditorWindowControllerDidConfirmChanges(this);
        return;
    }
    QKAlert alert;
    alert.setMessageText(Localized("You need to enter both name and license number."));
    alert.addButton(Localized("OK"));
    (void)alert.runModal();
}

void QKCarEditorWindowController::cancel(QObject *)
{
    if (QKCarEditorWindowControllerDelegate *owner = delegate())
        owner->carEditorWindowControllerDidCancel(this);
}
