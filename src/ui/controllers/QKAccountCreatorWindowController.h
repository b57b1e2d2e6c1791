/*
 * Declares the controller of the new-account form, which works on behalf of an account chooser:
 * the chooser supplies the document manager and the list of known accounts, and shows errors from
 * opening. The form is loaded on demand, and its slots serve both the form's own controls and
 * direct callers.
 */
#pragma once

#include "FimboCore/documents/QKAccountPromise.h"
#include "QKCoreUI/QKWindowController.h"

#include <QList>
#include <QPointer>
#include <QString>

#include "QKCoreUI/QKPopUpButton.h"

#include <QLineEdit>
#include <QPushButton>

class QKAccountChooserWindowController;

// The new-account sheet on the account chooser's window: name, optional password twice and the
// synchronisation type. It has the document manager create the account and opens it.
class QKAccountCreatorWindowController : public QKWindowController
{
    Q_OBJECT

public:
    explicit QKAccountCreatorWindowController(
        QKAccountChooserWindowController *accountChooserController, QObject *parent = nullptr);
    ~QKAccountCreatorWindowController() override;

    // Empties the fields and selects no synchronisation.
    void prepareForPresentation();

    // This and the other control accessors return null until the window has been loaded, for
    // example by prepareForPresentation.
    QLineEdit *accountNameField() const { return m_accountNameField; }
    QLineEdit *passwordField() const { return m_passwordField; }
    QLineEdit *repeatPasswordField() const { return m_repeatPasswordField; }
    QKPopUpButton *syncTypePopUpButton() const { return m_syncTypePopUpButton; }
    QPushButton *createButton() const { return m_createButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

public slots:
    // The sender is ignored in these slots, so they can be called without one.
    void doCreateAccount(QObject *sender = nullptr);
    void cancelCreatingAccount(QObject *sender = nullptr);
    void changeSynchronizationType(QObject *sender = nullptr);

protected:
    QWidget *loadWindow() override;

private:
    bool dropboxIsAuthorized() const;
    void shakeFields(const QList<QWidget *> &fields);
    void endCreatorSheet();

    // Becomes null if the chooser is deleted first; doCreateAccount then does nothing.
    QPointer<QKAccountChooserWindowController> m_accountChooserController;
    QPointer<QLineEdit> m_accountNameField;
    QPointer<QLineEdit> m_passwordField;
    QPointer<QLineEdit> m_repeatPasswordField;
    QPointer<QKPopUpButton> m_syncTypePopUpButton;
    QPointer<QPushButton> m_createButton;
    QPointer<QPushButton> m_cancelButton;
};
