/*
 * Sends the selected document to EET once the user has confirmed it. A press goes through
 * performAction to handleAction, which checks the document and asks; the answer leads to
 * sendToEET, which checks again, builds the communicator and the payment command and hands both to
 * QKEETCommunicatorUI::sendPayment. Two callbacks write the attempt and the service's confirmation
 * into the document's Czech data and save it. m_sending is set around that call and turns away
 * further presses.
 */
#include "ui/views/toolbar/QKEETSendingToolbarItem.h"

#include "FimboCore/eet/QKEETPayment.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKEntityWithLocaleData.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "ui/modules/abstract/QKListBasedModule.h"
#include "ui/util/QKAppSecretStore.h"
#include "ui/util/QKEETCommunicatorUI.h"

#include <QApplication>
#include <QToolButton>
#include <QtGlobal>

#include <variant>

namespace {

using Command = QKEETCommunicator::PaymentCommand;

void showMessage(QWidget *window, const QString &message, const QString &informative = QString())
{
    QKAlert alert;
    alert.setMessageText(message);
    alert.setInformativeText(informative);
    alert.addOKButton();
    alert.beginSheetModal(window);
}

void saveQuietly(QKObject *document)
{
    // A document without a context is skipped: there is nothing to save it through.
    if (QKManagedObjectContext *context = document->managedObjectContext()) {
        // A failed save leaves the change in the context, saved with the document later.
        const QKError error = context->save();
        if (!error.isNull())
            qWarning("EET: the document's data could not be saved now: %s", qPrintable(error.debugDescription()));
    }
}

} // namespace

// The handler stays empty because performAction is overridden and never reaches it.
QKEETSendingToolbarItem::QKEETSendingToolbarItem(QKListBasedModule *module)
    : QKToolbarItem(QStringLiteral("EET"), QKImage::named(QStringLiteral("EET")), ActionHandler())
    , m_module(module)
{ }

QKEETSendingToolbarItem::~QKEETSendingToolbarItem() = default;

void QKEETSendingToolbarItem::performAction(QToolButton *button)
{
    handleAction(button);
}

void QKEETSendingToolbarItem::handleAction(QWidget *sender)
{
    // The flag is up only during sendPayment, so a press that gets here was delivered while that
    // call was still running.
    if (m_sending) {
        QApplication::beep();
        return;
    }
    QWidget *window = sender ? sender->window() : (m_module ? m_module->view()->window() : nullptr);
    QKObject *document = selectedDocument();
    auto *entity = dynamic_cast<QKEntityWithLocaleData *>(document);
    // A selection that carries no locale data gets the same message as no selection at all.
    if (!m_module || !entity) {
        showMessage(window, QStringLiteral("Není vybrána žádná položka."),
            QStringLiteral("Musíte nejdříve vybrat nějakou položku."));
        return;
    }
    const QKError invalid = entity->validateForEET();
    if (!invalid.isNull()) {
        QKAlert(invalid).beginSheetModal(window);
        return;
    }
    const std::optional<QKCzechLocaleSpecificData> data = entity->czechLocaleSpecificData();
    // Only a stored confirmation ends the action. A stored attempt without one passes, so an
    // unanswered sale can be sent again.
    if (data && data->eet()) {
        showMessage(window, QStringLiteral("Tato položka již byla zaslána do ETT."), data->eet()->description());
        return;
    }
    QKAlert confirmation;
    confirmation.setMessageText(QStringLiteral("Opravdu chcete tuto položku zaslat do EET?"));
    confirmation.setInformativeText(QStringLiteral("Tuto akci nelze odvolat."));
    confirmation.addButton(QStringLiteral("Odeslat"));
    confirmation.addCancelButton();
    // The confirmation acts on the document it was opened for.
    const QPointer<QKObject> confirmed(document);
    // The answer comes through a callback, by which time the button, the window or this item may
    // be gone; each is held by a QPointer and tested then.
    const QPointer<QWidget> senderView(sender);
    const QPointer<QWidget> shownOn(window);
    const QPointer<QKEETSendingToolbarItem> self(this);
    confirmation.beginSheetModal(window, [self, confirmed, senderView, shownOn](int response) {
        // FirstButtonReturn is "Odeslat", the first button added; any other answer sends nothing.
        if (response != QKAlert::FirstButtonReturn || !self || !confirmed)
            return;
        self->sendToEET(confirmed, senderView ? senderView.data() : shownOn.data());
    });
}

void QKEETSendingToolbarItem::sendToEET(QKObject *document, QWidget *sender)
{
    auto *entity = dynamic_cast<QKEntityWithLocaleData *>(document);
    // The checks of handleAction are repeated because the selection's state may have changed while
    // the confirmation was open.
    if (m_sending || !entity || !m_module)
        return;
    QPointer<QWidget> window(sender ? sender->window() : m_module->view()->window());
    // A second confirmation that waited behind the first must not send the sale twice.
    const std::optional<QKCzechLocaleSpecificData> stored = entity->czechLocaleSpecificData();
    if (stored && stored->eet()) {
        showMessage(window, QStringLiteral("Tato položka již byla zaslána do ETT."), stored->eet()->description());
        return;
    }

    QKEETCommunicator::Creation creation = QKEETCommunicator::create(m_module->account(), QKAppSecretStore::shared());
    // The result holds either an error or a communicator, so std::get below is valid only after
    // this branch has returned.
    if (const auto *error = std::get_if<QKEETCommunicator::InitializationError>(&creation)) {
        if (window)
            QKEETCommunicatorUI::showInitializationError(*error, window);
        return;
    }
    std::unique_ptr<QKEETCommunicator> communicator = std::move(std::get<std::unique_ptr<QKEETCommunicator>>(creation));

    QKResult<Command> payment = QKEETPayment::create(document);
    if (!payment) {
        if (window)
            QKAlert(payment.error()).beginSheetModal(window);
        return;
    }
    Command command = std::move(payment).value();
    if (stored && stored->eetAttempt()) {
        command.previousAttempt = stored->eetAttempt();
        // The codes sign the sale's time: a sale of the same day goes again with the time it
        // was first sent with (a changed date is the communicator's to refuse).
        const QDateTime first = QDateTime::fromString(stored->eetAttempt()->saleDate(), Qt::ISODate);
        // The day is compared in local time, since 23:30 UTC is already the next day at UTC+1.
        // With a first time of 10:15 and a command date of 16:40 on the same day, 10:15 is sent;
        // on different days command.date stays as it is.
        if (first.isValid() && first.toLocalTime().date() == command.date.date())
            command.date = first;
    }

    const QPointer<QKObject> sent(document);
    // The item may go with its toolbar while the service answers.
    const QPointer<QKEETSendingToolbarItem> self(this);
    // Raised before the call, so that presses delivered during it find the flag set.
    m_sending = true;
    const QPointer<QToolButton> pressed(button());
    if (pressed)
        pressed->setEnabled(false);
    // The communicator lives only until this function returns and the sending state is lifted
    // right after the call, so sendPayment must have finished with both when it returns.
    QKEETCommunicatorUI::sendPayment(
        *communicator, command, false, window,
        [sent, window](const QKEETCommunicator::PaymentResponse::Payload &payload) {
            // If the document went during the wait, the cast of null gives null: nothing is
            // stored, but the confirmation is still shown.
            if (auto *entity = dynamic_cast<QKEntityWithLocaleData *>(sent.data())) {
                QKCzechLocaleSpecificData data = entity->czechLocaleSpecificDataCreatedIfNeeded();
                data.setEet(QKCzechLocaleSpecificData::EET(payload));
                entity->setLocaleSpecificData(data);
                saveQuietly(sent);
            }
            if (window)
                QKEETCommunicatorUI::showConfirmation(
                    QStringLiteral("Zaslání dat proběhlo vpořádku."), payload.description(), window);
        },
        [sent](const QKCzechLocaleSpecificData::EETAttempt &attempt) {
            // Saved apart from the confirmation, so that if none follows, the next sendToEET finds
            // this attempt and passes it on as previousAttempt.
            if (auto *entity = dynamic_cast<QKEntityWithLocaleData *>(sent.data())) {
                QKCzechLocaleSpecificData data = entity->czechLocaleSpecificDataCreatedIfNeeded();
                data.setEetAttempt(attempt);
                entity->setLocaleSpecificData(data);
                saveQuietly(sent);
            }
        });
    // The item and its button are tested separately, because either may have been destroyed during
    // the call.
    if (self)
        m_sending = false;
    if (pressed)
        pressed->setEnabled(true);
}
