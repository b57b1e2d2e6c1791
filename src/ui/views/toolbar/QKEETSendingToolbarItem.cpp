#include "ui/views/toolbar/QKEETSendingToolbarItem.h"

#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/invoicing/QKEntityWithLocaleData.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "ui/modules/abstract/QKListBasedModule.h"
#include "ui/util/QKAppSecretStore.h"
#include "ui/util/QKEETCommunicatorUI.h"

#include <QApplication>
#include <QToolButton>
#include <QUuid>
#include <QtGlobal>

#include <variant>

namespace {

using Command = QKEETCommunicator::PaymentCommand;

QKError paymentError(const QString &reason)
{
    return QKError(
        QKEntityWithLocaleData::eetErrorDomain(), 0, QStringLiteral("Dokument nelze zaslat do EET."), reason);
}

struct Line
{
    QKDecimal rate;
    QKDecimal vat;
    QKDecimal base;
};

// The sale's time: now for a sale of today, else the start of its day (the service refuses a
// sale dated in the future).
QDateTime saleDate(const QDate &date)
{
    const QDateTime now = QDateTime::currentDateTime();
    return date == now.date() ? now : date.startOfDay();
}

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
    if (QKManagedObjectContext *context = document->managedObjectContext()) {
        // A failed save leaves the change in the context, saved with the document later.
        const QKError error = context->save();
        if (!error.isNull())
            qWarning("EET: the document's data could not be saved now: %s", qPrintable(error.debugDescription()));
    }
}

} // namespace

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
    if (m_sending) {
        QApplication::beep();
        return;
    }
    QWidget *window = sender ? sender->window() : (m_module ? m_module->view()->window() : nullptr);
    QKObject *document = selectedDocument();
    auto *entity = dynamic_cast<QKEntityWithLocaleData *>(document);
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
    const QPointer<QWidget> senderView(sender);
    const QPointer<QWidget> shownOn(window);
    const QPointer<QKEETSendingToolbarItem> self(this);
    confirmation.beginSheetModal(window, [self, confirmed, senderView, shownOn](int response) {
        if (response != QKAlert::FirstButtonReturn || !self || !confirmed)
            return;
        self->sendToEET(confirmed, senderView ? senderView.data() : shownOn.data());
    });
}

void QKEETSendingToolbarItem::sendToEET(QKObject *document, QWidget *sender)
{
    auto *entity = dynamic_cast<QKEntityWithLocaleData *>(document);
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
    if (const auto *error = std::get_if<QKEETCommunicator::InitializationError>(&creation)) {
        if (window)
            QKEETCommunicatorUI::showInitializationError(*error, window);
        return;
    }
    std::unique_ptr<QKEETCommunicator> communicator = std::move(std::get<std::unique_ptr<QKEETCommunicator>>(creation));

    QKResult<Command> payment = createPayment(document);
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
        if (first.isValid() && first.toLocalTime().date() == command.date.date())
            command.date = first;
    }

    const QPointer<QKObject> sent(document);
    // The item may go with its toolbar while the service answers.
    const QPointer<QKEETSendingToolbarItem> self(this);
    m_sending = true;
    const QPointer<QToolButton> pressed(button());
    if (pressed)
        pressed->setEnabled(false);
    QKEETCommunicatorUI::sendPayment(
        *communicator, command, false, window,
        [sent, window](const QKEETCommunicator::PaymentResponse::Payload &payload) {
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
            if (auto *entity = dynamic_cast<QKEntityWithLocaleData *>(sent.data())) {
                QKCzechLocaleSpecificData data = entity->czechLocaleSpecificDataCreatedIfNeeded();
                data.setEetAttempt(attempt);
                entity->setLocaleSpecificData(data);
                saveQuietly(sent);
            }
        });
    if (self)
        m_sending = false;
    if (pressed)
        pressed->setEnabled(true);
}

QKResult<Command> QKEETSendingToolbarItem::createPayment(const QKObject *document)
{
    QList<Line> lines;
    const auto *invoice = qobject_cast<const QKInvoice *>(document);
    const auto *cashDocument = qobject_cast<const QKCashierDocument *>(document);
    if (invoice) {
        for (const QKInvoiceItem *item : invoice->items())
            lines.append({item->VATPercentage(), item->VAT(), item->VATExclusive()});
    } else if (cashDocument) {
        for (const QKCashierDocumentItem *item : cashDocument->items())
            lines.append({item->VATPercentage(), item->VAT(), item->VATExclusive()});
    } else {
        return paymentError(QStringLiteral("Tento dokument není podporován pro EET."));
    }

    Command command;
    for (const Line &line : std::as_const(lines)) {
        Command::VATPayment *pair = nullptr;
        if (line.rate == QKDecimal(21))
            pair = &command.vat21;
        else if (line.rate == QKDecimal(15))
            pair = &command.vat15;
        else if (line.rate == QKDecimal(10))
            pair = &command.vat10;
        else if (!line.rate.isZero())
            return paymentError(QStringLiteral("Dokument obsahuje nepodporovanou sazbu DPH ") + line.rate.toString()
                + QStringLiteral("%."));
        if (pair) {
            pair->vat += line.vat;
            pair->base += line.base;
        }
    }
    if (invoice) {
        if (!invoice->paidDate().isValid())
            return paymentError(QStringLiteral("Faktura musí být zaplacena před odesláním do EET."));
        command.date = saleDate(invoice->paidDate());
        command.total = invoice->roundedSum();
    } else {
        command.date = saleDate(cashDocument->date());
        command.total = cashDocument->total();
    }
    command.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    command.documentNumber = document->itemID();
    return command;
}
