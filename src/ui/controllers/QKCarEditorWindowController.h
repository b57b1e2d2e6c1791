#pragma once

#include "QKCoreUI/QKWindowController.h"

#include <QObject>
#include <QPointer>

class QKCarEditorWindowControllerDelegate;
class QKCarLikeObject;
class QLineEdit;
class QPushButton;

// The sheet that edits a car's name, licence number and initial mileage, on a scratch copy
// (`carLikeObject`, a QObject with those properties) that the delegate copies into the car.
class QKCarEditorWindowController : public QKWindowController
{
    Q_OBJECT
    Q_PROPERTY(QObject *carLikeObject READ carLikeObjectValue WRITE setCarLikeObjectValue)

public:
    explicit QKCarEditorWindowController(QObject *parent = nullptr);
    ~QKCarEditorWindowController() override;

    // Held strongly: the editor owns the object given to it.
    QKCarLikeObject *carLikeObject() const;
    void setCarLikeObject(QKCarLikeObject *object);
    QObject *carLikeObjectValue() const { return m_carLikeObject; }
    void setCarLikeObjectValue(QObject *object);

    QKCarEditorWindowControllerDelegate *delegate() const;
    void setDelegate(QKCarEditorWindowControllerDelegate *delegate);

    QLineEdit *nameField() const { return m_nameField; }
    QLineEdit *licenseNumberField() const { return m_licenseNumberField; }
    QLineEdit *initialMileageField() const { return m_initialMileageField; }
    QPushButton *doneButton() const { return m_doneButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    // Tells the delegate once both texts are there; otherwise says what is missing.
    void done(QObject *sender = nullptr);
    void cancel(QObject *sender = nullptr);

protected:
    QWidget *loadWindow() override;
    void windowDidLoad() override;

private:
    void bindFields();
    // What is still being typed reaches the object; false when a field holds a bad value.
    bool commitFields();

    QPointer<QObject> m_carLikeObject;
    QKCarEditorWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QPointer<QLineEdit> m_nameField;
    QPointer<QLineEdit> m_licenseNumberField;
    QPointer<QLineEdit> m_initialMileageField;
    QPointer<QPushButton> m_doneButton;
    QPushButton *m_cancelButton = nullptr;
};
