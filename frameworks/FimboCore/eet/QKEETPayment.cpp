/*
 * Turns an invoice or cash document into the command the communicator sends. Item amounts are
 * first copied into a common list, so one loop can sort both kinds into the command's rate pairs;
 * date and total then come from the document itself. The first obstacle ends the work with an
 * error, so a partly filled command is not handed out.
 */
#include "FimboCore/eet/QKEETPayment.h"

#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/invoicing/QKEntityWithLocaleData.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/money/QKVATRate.h"
#include "QKCore/QKToday.h"

#include <QUuid>

namespace {

using Command = QKEETCommunicator::PaymentCommand;

// The protocol's three rates are those in force until the end of 2023, when the reporting
// ended; later rates (12 %) have no field of their own.
const QDate ProtocolRatesDay(2023, 12, 31);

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

// The service refuses a sale dated in the future.
QDateTime saleDate(const QDate &date)
{
    // Read once, so that the day compared and the time returned belong to the same instant.
    const QDateTime now = QKToday::now();
    return date == now.date() ? now : date.startOfDay();
}

// The command's pair for the level of `rate`; null for 0 %.
QKResult<Command::VATPayment *> pairOf(Command &command, const QKDecimal &rate)
{
    // The level is looked up for the protocol's last day, not the document's date, so 15 % finds a
    // pair while 12 % ends in the error below.
    const std::optional<QKVATRate::Level> level = QKVATRate::level(rate, ProtocolRatesDay);
    if (!level)
        return paymentError(
            QStringLiteral("Dokument obsahuje nepodporovanou sazbu DPH ") + rate.toString() + QStringLiteral("%."));
    switch (*level) {
    case QKVATRate::Level::Basic:
        return &command.vat21;
    case QKVATRate::Level::FirstReduced:
        return &command.vat15;
    case QKVATRate::Level::SecondReduced:
        return &command.vat10;
    case QKVATRate::Level::Zero:
        break;
    }
    // A null pair is a success that adds nothing; an unsupported rate is an error instead.
    return static_cast<Command::VATPayment *>(nullptr);
}

} // namespace

QKResult<QKEETCommunicator::PaymentCommand> QKEETPayment::create(const QKObject *document)
{
    QList<Line> lines;
    // qobject_cast gives null for a null document too, so that case ends in the unsupported
    // document error.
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
        QKResult<Command::VATPayment *> pair = pairOf(command, line.rate);
        if (!pair)
            return pair.error();
        if (Command::VATPayment *sums = pair.value()) {
            // Items of 100 + 21 and 200 + 42 at 21 % leave a base of 300 and VAT of 63 in vat21.
            sums->vat += line.vat;
            sums->base += line.base;
        }
    }
    if (invoice) {
        if (!invoice->paidDate().isValid())
            return paymentError(QStringLiteral("Faktura musí být zaplacena před odesláním do EET."));
        command.date = saleDate(invoice->paidDate());
        // Taken from the document, not added up from the pairs, which leave out 0 % lines.
        command.total = invoice->roundedSum();
    } else {
        command.date = saleDate(cashDocument->date());
        command.total = cashDocument->total();
    }
    command.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    command.documentNumber = document->itemID();
    return command;
}
