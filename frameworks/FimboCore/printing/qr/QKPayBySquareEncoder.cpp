/*
 * Builds the text of a PAY by square code in stages. Payment details become a document with one
 * payment, the document becomes checked fields joined by tabs, and these gain a checksum, are
 * compressed, framed and written in base32hex. A field is known only by its position, so an absent
 * optional value is written as an empty field and not left out. The first check that fails ends
 * the work with its error. No state is kept between calls.
 */
#include "FimboCore/printing/qr/QKPayBySquareEncoder.h"

#include "FimboCore/printing/qr/QKIBAN.h"
#include "FimboCore/printing/qr/QKPaymentFields.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"
#include "FimboCore/printing/qr/QKPaymentQRText.h"

#include "QKCore/Localized.h"

#include <QStringList>

#include <lzma.h>

namespace {

// 15 digits, two of them decimals.
const QKDecimal maximumAmount = QKDecimal(999999999999999LL, 2);
constexpr int maximumDataLength = 0xFFFF; // the length field has two bytes

// by square type 0, version 0 (1.0.0), document type 0 (Pay), reserved 0. The beneficiary
// fields of 1.1.0 follow the payments, where readers of 1.0.0 ignore them; several banking
// apps still refuse a code that says 1.1.0.
constexpr char header[2] = {0x00, 0x00};

// Folding comes first, so the limit counts the characters that are written, and a tab in the text
// has become a space before the fields are joined. Text that is too long is cut without an error.
QString plain(const QString &text, int maximumLength)
{
    return QKPaymentQRText::truncated(QKPaymentQRText::folded(text).trimmed(), maximumLength);
}

QKError encodingFailed(const QString &reason)
{
    return QKPaymentQRError::make(
        QKPaymentQRError::EncodingFailed, Localized("The PAY by square code could not be made."), reason);
}

} // namespace

// Only the account is checked here, because it may have to be turned into an IBAN. The other
// values are copied as they stand and checked in serialized(). The address lines stay empty.
QKResult<QKPayBySquareDocument> QKPayBySquareEncoder::document(const QKPaymentDetails &details)
{
    const QKResult<QString> iban = QKIBAN::fromAccountText(details.account);
    if (!iban)
        return iban.error();
    QKPayBySquarePayment payment;
    payment.amount = details.amount;
    payment.currencyCode = details.currencyCode;
    payment.dueDate = details.dueDate;
    payment.variableSymbol = details.variableSymbol;
    payment.constantSymbol = details.constantSymbol;
    payment.specificSymbol = details.specificSymbol;
    payment.originatorsReferenceInformation = details.reference;
    payment.paymentNote = details.message;
    payment.bankAccounts = {{*iban, details.bic}};
    payment.beneficiaryName = details.beneficiaryName;
    QKPayBySquareDocument document;
    document.payments = {payment};
    return document;
}

// The order of the fields is the format: moving or dropping one shifts the meaning of all that
// follow. One payment with one account gives 19 fields: 2 at the start, 10 for the order, 2 for
// the account, 2 zeros and 3 for the beneficiary.
QKResult<QString> QKPayBySquareEncoder::serialized(const QKPayBySquareDocument &document)
{
    if (document.payments.isEmpty())
        return encodingFailed(Localized("There is no payment."));
    QStringList fields;
    // The count tells a reader how many groups of payment fields follow; the number of accounts
    // below does the same.
    fields << plain(document.invoiceID, MaximumReferenceLength) << QString::number(document.payments.size());
    for (const QKPayBySquarePayment &payment : document.payments) {
        const QKResult<QString> amount
            = QKPaymentFields::amountText(payment.amount, maximumAmount, QKPaymentFields::AmountStyle::Shortest);
        if (!amount)
            return amount.error();
        const QKResult<QString> currency = QKPaymentFields::currencyCode(payment.currencyCode);
        if (!currency)
            return currency.error();
        const QKResult<QString> variable
            = QKPaymentFields::symbol(payment.variableSymbol, QKPaymentFields::Symbol::Variable, 10);
        if (!variable)
            return variable.error();
        const QKResult<QString> constant
            = QKPaymentFields::symbol(payment.constantSymbol, QKPaymentFields::Symbol::Constant, 4);
        if (!constant)
            return constant.error();
        const QKResult<QString> specific
            = QKPaymentFields::symbol(payment.specificSymbol, QKPaymentFields::Symbol::Specific, 10);
        if (!specific)
            return specific.error();
        // Unlike the note, a long reference is refused and not cut, since a shortened one would no
        // longer match the payee's. Its length is taken after folding.
        const QString reference = QKPaymentQRText::folded(payment.originatorsReferenceInformation).trimmed();
        if (reference.size() > MaximumReferenceLength)
            return QKPaymentQRError::make(QKPaymentQRError::InvalidSymbol,
                Localized("The payment reference \"%@\" is not valid.", reference),
                Localized("It has at most %i characters.", MaximumReferenceLength));
        if (payment.bankAccounts.isEmpty())
            return QKPaymentQRError::make(QKPaymentQRError::InvalidIBAN, Localized("The payment has no account."));

        fields << QStringLiteral("1") // payment order
               << *amount << *currency
               << (payment.dueDate.isValid() ? payment.dueDate.toString(QStringLiteral("yyyyMMdd")) : QString())
               << *variable << *constant << *specific << reference << plain(payment.paymentNote, MaximumNoteLength)
               << QString::number(payment.bankAccounts.size());
        for (const QKPayBySquarePayment::BankAccount &account : payment.bankAccounts) {
            // Checked again although document() did so, because a caller can pass a document of
            // its own. The compact result is what gets written.
            const QKResult<QString> iban = QKIBAN::validated(account.iban);
            if (!iban)
                return iban.error();
            const QKResult<QString> bic = QKIBAN::validatedBIC(account.bic);
            if (!bic)
                return bic.error();
            fields << *iban << *bic;
        }
        fields << QStringLiteral("0") // no standing order
               << QStringLiteral("0"); // no direct debit
    }
    // A second pass, since the beneficiaries stand together after the last payment, in the same
    // order as the payments. Each takes three fields even when they are blank.
    for (const QKPayBySquarePayment &payment : document.payments) {
        fields << plain(payment.beneficiaryName, MaximumNameLength)
               << plain(payment.beneficiaryAddressLine1, MaximumNameLength)
               << plain(payment.beneficiaryAddressLine2, MaximumNameLength);
    }
    return fields.join(QLatin1Char('\t'));
}

QKResult<QByteArray> QKPayBySquareEncoder::compressed(const QByteArray &data)
{
    // The preset fills in every option, and the four that the format fixes are then set over it.
    // It returns true on failure.
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, LZMA_PRESET_DEFAULT))
        return encodingFailed(Localized("The compression could not be set up."));
    // A raw stream has no header to tell these values, so a reader must assume the same ones;
    // changing any of them makes the codes unreadable.
    options.lc = 3;
    options.lp = 0;
    options.pb = 2;
    options.dict_size = 128 * 1024;
    // The list has no count; the LZMA_VLI_UNKNOWN entry ends it.
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};

    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK)
        return encodingFailed(Localized("The compression could not be set up."));
    // Raw LZMA1 ends with its end marker, so readers that stop there and readers that stop at
    // the length of the header both read it.
    QByteArray output(data.size() + data.size() / 2 + 1024, '\0');
    stream.next_in = reinterpret_cast<const uint8_t *>(data.constData());
    stream.avail_in = size_t(data.size());
    lzma_ret result = LZMA_OK;
    do {
        // Doubles the buffer only when it is full: 100 bytes of input start with 1174, then 2348.
        // Resizing may move the data, so next_out is worked out anew on every turn from the bytes
        // already written.
        if (stream.total_out >= size_t(output.size()))
            output.resize(output.size() * 2);
        stream.next_out = reinterpret_cast<uint8_t *>(output.data()) + stream.total_out;
        stream.avail_out = size_t(output.size()) - stream.total_out;
        result = lzma_code(&stream, LZMA_FINISH);
    } while (result == LZMA_OK);
    const size_t length = stream.total_out;
    // Comes before the result is tested, so the encoder's memory is freed on failure too.
    lzma_end(&stream);
    if (result != LZMA_STREAM_END)
        return encodingFailed(Localized("The compression failed."));
    // Drops the unused rest of the buffer, which would otherwise be encoded as part of the code.
    output.truncate(qsizetype(length));
    return output;
}

QString QKPayBySquareEncoder::base32hex(const QByteArray &bytes)
{
    static constexpr char alphabet[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
    QString text;
    // Rounds up to whole characters: 7 bytes are 56 bits and need 12.
    text.reserve((bytes.size() * 8 + 4) / 5);
    unsigned buffer = 0;
    int bits = 0;
    for (const char byte : bytes) {
        // The cast matters where char is signed: a byte from 0x80 up would otherwise set all the
        // higher bits and spoil those still waiting. Bits already written are never cleared, as
        // the mask hides them; at most 12 are unread at a time.
        buffer = (buffer << 8) | static_cast<unsigned char>(byte);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            text.append(QLatin1Char(alphabet[(buffer >> bits) & 0x1F]));
        }
    }
    // The byte 0xFF first gives 31, "V"; its last three bits, moved up by two, give 28, "S".
    if (bits > 0)
        text.append(QLatin1Char(alphabet[(buffer << (5 - bits)) & 0x1F]));
    return text;
}

QKResult<QString> QKPayBySquareEncoder::encodeSerialized(const QString &serialized)
{
    const QByteArray text = serialized.toUtf8();
    const quint32 crc = lzma_crc32(reinterpret_cast<const uint8_t *>(text.constData()), size_t(text.size()), 0);
    QByteArray data;
    data.reserve(4 + text.size());
    // The checksum covers the text alone and goes low byte first: 0x12345678 is stored as 78 56 34
    // 12.
    for (int i = 0; i < 4; ++i)
        data.append(char((crc >> (8 * i)) & 0xFF));
    data.append(text);
    // Tested before compression, because the length field counts the uncompressed bytes. With the
    // four of the checksum, the text can have 65531.
    if (data.size() > maximumDataLength)
        return QKPaymentQRError::make(
            QKPaymentQRError::PayloadTooLarge, Localized("The payment holds too much text for a QR code."));

    const QKResult<QByteArray> body = compressed(data);
    if (!body)
        return body.error();
    QByteArray framed(header, sizeof header);
    // Low byte first: a length of 300 (0x012C) is written as 2C 01.
    framed.append(char(data.size() & 0xFF));
    framed.append(char((data.size() >> 8) & 0xFF));
    framed.append(*body);
    return base32hex(framed);
}

QKResult<QString> QKPayBySquareEncoder::encode(const QKPayBySquareDocument &document)
{
    const QKResult<QString> text = serialized(document);
    if (!text)
        return text.error();
    return encodeSerialized(*text);
}

// An account that cannot be read fails here, before any other value is looked at.
QKResult<QString> QKPayBySquareEncoder::encode(const QKPaymentDetails &details)
{
    const QKResult<QKPayBySquareDocument> payDocument = document(details);
    if (!payDocument)
        return payDocument.error();
    return encode(*payDocument);
}
