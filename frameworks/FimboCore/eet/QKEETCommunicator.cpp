/*
 * Sends one sale to the EET service and reports the result as a confirmation, a refusal or a
 * sending error. A communicator is made by create(), which checks and normalises the settings and
 * opens the certificate, so the sending code can rely on them. Sending then builds and signs the
 * message, hands its codes to the caller, posts it while a local event loop waits, and checks that
 * the parsed answer belongs to what was sent. A repeated sale reuses the codes of its earlier
 * attempt instead of signing new ones.
 */
#include "FimboCore/eet/QKEETCommunicator.h"

#include "FimboCore/eet/QKEETAnswer.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/secrets/QKSecretStore.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTimer>

#include <utility>

using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;
using EETAttempt = QKCzechLocaleSpecificData::EETAttempt;

const QString QKEETCommunicator::PlaygroundURL = QStringLiteral("https://pg.eet.cz/eet/services/EETServiceSOAP/v3");
const QString QKEETCommunicator::ProductionURL = QStringLiteral("https://prod.eet.cz/eet/services/EETServiceSOAP/v3");

namespace {

const QString reloadCertificate = QStringLiteral("Nahrajte prosím certifikát znovu v Nastavení (Hodnoty pro ČR).");
// The answer of the service to a message sent in verification mode; the sheets look for it.
const QString verificationPassed
    = QStringLiteral("Datovou zpravu evidovane trzby v overovacim modu se podarilo zpracovat");

// "$" would let a final line break through here; the value tested with it in create() is trimmed
// beforehand.
const QRegularExpression &dicPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^CZ[0-9]{8,10}$"));
    return pattern;
}

// The whole text, as the schema's patterns mean it ("$" alone would let a final line break in).
bool matches(const char *pattern, const QString &text)
{
    // For "12\n" a pattern ending in "$" matches with a captured length of 2, but the text has 3
    // characters, so it is refused.
    const QRegularExpressionMatch match = QRegularExpression(QString::fromLatin1(pattern)).match(text);
    return match.hasMatch() && match.capturedStart() == 0 && match.capturedLength() == text.size();
}

// The reason matters more than the general description here: sendPayment() shows the reason alone
// when there is one.
QKError commandError(const QString &reason)
{
    return QKError(
        QStringLiteral("QKEETCommunicatorErrorDomain"), 1, QStringLiteral("Tržbu nelze do EET odeslat."), reason);
}

// A service outside this machine is reached only over verified TLS.
bool isAcceptableEndpoint(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QStringLiteral("https"))
        return true;
    return url.scheme() == QStringLiteral("http") && QHostAddress(url.host()).isLoopback();
}

} // namespace

// InitializationError

QKEETCommunicator::InitializationError QKEETCommunicator::InitializationError::keychainStatus(qint32 status)
{
    InitializationError error;
    error.m_status = status;
    return error;
}

QKEETCommunicator::InitializationError QKEETCommunicator::InitializationError::message(QString text)
{
    InitializationError error;
    error.m_message = std::move(text);
    return error;
}

QString QKEETCommunicator::InitializationError::localizedDescription() const
{
    // Without a status the error was built from a ready message. With one, the text is looked up
    // only now, and a status that has no text gets the general sentence.
    if (!m_status)
        return m_message;
    const QString text = QKSecretStore::statusMessage(*m_status);
    return text.isEmpty() ? QStringLiteral("Neznámá chyba. Není možné načíst certifikáty z klíčenky.") : text;
}

// SendingError

QKEETCommunicator::SendingError QKEETCommunicator::SendingError::message(QString text)
{
    SendingError error;
    error.m_message = std::move(text);
    return error;
}

QKEETCommunicator::SendingError QKEETCommunicator::SendingError::system(QKError error)
{
    SendingError sending;
    sending.m_system = std::move(error);
    return sending;
}

QString QKEETCommunicator::SendingError::localizedDescription() const
{
    // A null system error means the message form is in use. Otherwise the description and, when
    // present, the reason are joined into one line.
    if (m_system.isNull())
        return m_message;
    return m_system.localizedFailureReason().isEmpty()
        ? m_system.localizedDescription()
        : m_system.localizedDescription() + QLatin1Char(' ') + m_system.localizedFailureReason();
}

// PaymentResponse

QKEETCommunicator::PaymentResponse QKEETCommunicator::PaymentResponse::success(Payload payload)
{
    PaymentResponse response;
    // Must be read before the payload is moved from on the next line.
    response.m_warnings = payload.warnings();
    response.m_payload = std::move(payload);
    return response;
}

QKEETCommunicator::PaymentResponse QKEETCommunicator::PaymentResponse::error(
    QStringList messages, QByteArray sentXML, QByteArray receivedXML, QStringList warnings)
{
    PaymentResponse response;
    response.m_messages = std::move(messages);
    response.m_sentXML = std::move(sentXML);
    response.m_receivedXML = std::move(receivedXML);
    response.m_warnings = std::move(warnings);
    return response;
}

// A payload describes itself. Otherwise the messages come one per line, followed by the warnings
// as a bulleted list.
QString QKEETCommunicator::PaymentResponse::description() const
{
    if (m_payload)
        return m_payload->description();
    QString text = m_messages.join(QLatin1Char('\n'));
    if (!m_warnings.isEmpty())
        text += QStringLiteral("\n\nVarování:\n• ") + m_warnings.join(QStringLiteral("\n• "));
    return text;
}

// QKEETCommunicator

QKEETCommunicator::QKEETCommunicator(QKCzechLocaleSpecificPreferencesData::EET settings, bool paysVAT,
    QKEETIdentity identity, QUrl endpoint, QString warning)
    : m_settings(std::move(settings))
    , m_paysVAT(paysVAT)
    , m_identity(std::move(identity))
    , m_endpoint(std::move(endpoint))
    , m_certificateWarning(std::move(warning))
{ }

QKEETCommunicator::~QKEETCommunicator() = default;

// The key contains the fingerprint, so each certificate has its own password entry and loading
// another certificate does not pick up the password of the previous one.
QString QKEETCommunicator::secretKey(const Certificate &certificate)
{
    return QStringLiteral("EET certificate ") + certificate.fingerprint();
}

QKEETCommunicator::Creation QKEETCommunicator::create(const QKAccount *account, QKSecretStore &secrets)
{
    // A missing account, missing preferences and data of another locale all end as null, and so in
    // the same message.
    const auto *czech = account && account->preferences()
        ? qobject_cast<const QKCzechLocaleSpecificPreferencesData *>(account->preferences()->localeSpecificData())
        : nullptr;
    if (!czech)
        return InitializationError::message(
            QStringLiteral("Účet nemá nastavení pro ČR. Vyplňte je v Nastavení (Hodnoty pro ČR)."));
    return create(czech->eetData(), account->paysVAT(), secrets);
}

// Checks run from the certificate to its password, the identity, the settings and the address, and
// the first failure is returned. The settings are corrected in a copy, which the new communicator
// keeps; the caller's object is not changed. The time is passed in because the validity of the
// certificate depends on it.
QKEETCommunicator::Creation QKEETCommunicator::create(const QKCzechLocaleSpecificPreferencesData::EET &settings,
    bool paysVAT, QKSecretStore &secrets, const QDateTime &now)
{
    using Error = InitializationError;
    if (!settings.certificate)
        return Error::message(
            QStringLiteral("Certifikát pro EET není nahraný. Nahrajte jej v Nastavení (Hodnoty pro ČR)."));
    const QKSecretStore::ReadResult password = secrets.readSecret(secretKey(*settings.certificate));
    // A missing entry is told apart from other failures because the user can cure it by loading
    // the certificate again. The other statuses are kept as numbers for localizedDescription().
    if (password.status == QKSecretStore::EntryNotFound)
        return Error::message(
            QStringLiteral("Heslo k certifikátu EET není v úložišti hesel tohoto počítače. ") + reloadCertificate);
    if (password.status != QKSecretStore::Success)
        return Error::keychainStatus(password.status);
    QKResult<QKEETIdentity> identity = QKEETIdentity::fromPKCS12(settings.certificate->rawData(), password.secret);
    if (!identity)
        return Error::message(identity.error().localizedFailureReason() + QLatin1Char(' ') + reloadCertificate);

    QKCzechLocaleSpecificPreferencesData::EET effective = settings;
    // An empty DIC is taken from the certificate. One that was filled in is trimmed and
    // upper-cased, so " cz12345678 " becomes "CZ12345678", and must then equal the certificate's.
    if (effective.taxpayerDIC.trimmed().isEmpty())
        effective.taxpayerDIC = identity->dic();
    effective.taxpayerDIC = effective.taxpayerDIC.trimmed().toUpper();
    if (effective.taxpayerDIC != identity->dic())
        return Error::message(QStringLiteral("DIČ poplatníka %1 se neshoduje s DIČ %2, pro které je vydán certifikát.")
                                  .arg(effective.taxpayerDIC, identity->dic()));
    effective.delegatingTaxpayerDIC = effective.delegatingTaxpayerDIC.trimmed().toUpper();
    // The delegating DIC is optional: empty passes, and anything else must have the full form.
    if (!effective.delegatingTaxpayerDIC.isEmpty() && !dicPattern().match(effective.delegatingTaxpayerDIC).hasMatch())
        return Error::message(QStringLiteral("DIČ pověřujícího poplatníka musí mít tvar CZ a 8 až 10 číslic."));
    effective.shopID = effective.shopID.trimmed();
    bool numeric = false;
    const int shop = effective.shopID.toInt(&numeric);
    if (!numeric || shop < 1 || shop > 999999)
        return Error::message(QStringLiteral("Označení provozovny pro EET musí být číslo od 1 do 999999."));
    // Written back from the number, so "007" is sent as "7".
    effective.shopID = QString::number(shop);
    effective.cashRegisterID = effective.cashRegisterID.trimmed();
    if (!matches("^[0-9a-zA-Z.,:;/#_ -]{1,20}$", effective.cashRegisterID))
        return Error::message(QStringLiteral("Označení pokladního zařízení pro EET smí mít 1 až 20 znaků: písmena "
                                             "bez diakritiky, číslice, mezeru a znaky . , : ; / # - _"));
    // A timeout outside 1 to 300 seconds is replaced by the default rather than refused: 300
    // stays, 0 and 301 do not. post() relies on this range when it converts to milliseconds.
    if (effective.timeoutSeconds <= 0 || effective.timeoutSeconds > 300)
        effective.timeoutSeconds = QKCzechLocaleSpecificPreferencesData::EET::DefaultTimeoutSeconds;

    // An address in the settings overrides both built-in ones, whatever the mode; productionMode
    // chooses only when it is blank.
    const QString address = effective.endpointURL.trimmed().isEmpty()
        ? (effective.productionMode ? ProductionURL : PlaygroundURL)
        : effective.endpointURL.trimmed();
    const QUrl endpoint(address);
    if (!isAcceptableEndpoint(endpoint))
        return Error::message(
            QStringLiteral("Adresa služby EET „%1“ není platná adresa https.").arg(endpoint.toDisplayString()));

    const QString warning = settings.certificate->validityWarning(now);
    // In production a validity warning stops the creation. Otherwise it is only handed to the
    // communicator, so testing with such a certificate remains possible.
    if (!warning.isEmpty() && effective.productionMode)
        return Error::message(warning);
    return std::unique_ptr<QKEETCommunicator>(
        new QKEETCommunicator(effective, paysVAT, std::move(identity).value(), endpoint, warning));
}

// Compares scheme, host and port but not the path. With 443 as the default, an address that spells
// out ":443" equals one without a port.
bool QKEETCommunicator::sendsToUnofficialProductionEndpoint() const
{
    if (!m_settings.productionMode)
        return false;
    const QUrl official(ProductionURL);
    return m_endpoint.scheme() != official.scheme() || m_endpoint.host() != official.host()
        || m_endpoint.port(443) != official.port(443);
}

// Fills and checks the fields, obtains the PKP and BKP codes, and lastly signs the whole envelope.
// The fields are returned with the bytes because sendPayment() needs the codes and the UUID to
// compare with the answer. Nothing is sent from here, so a refusal at this stage leaves no trace
// at the service.
QKResult<QPair<QByteArray, QKEETMessage::Fields>> QKEETCommunicator::signedMessage(
    const PaymentCommand &command, bool validatingOnly, const QDateTime &sentDate) const
{
    QKEETMessage::Fields fields;
    fields.messageUUID = command.uuid;
    // The schema's UUIDType: what it refuses would be signed and sent only to be refused.
    if (!matches("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[1-5][0-9a-fA-F]{3}-[89abAB][0-9a-fA-F]{3}-[0-9a-fA-F]{12}$",
            fields.messageUUID))
        return commandError(QStringLiteral("Zpráva nemá platný identifikátor (UUID)."));
    fields.sentDate = QKEETMessage::formatDate(sentDate);
    // Follows from the presence of an earlier attempt alone, so a caller that leaves
    // previousAttempt out declares a first sending and gets new codes.
    fields.firstSending = !command.previousAttempt.has_value();
    fields.verification = validatingOnly;
    fields.dic = m_settings.taxpayerDIC;
    fields.delegatingDic = m_settings.delegatingTaxpayerDIC;
    fields.shopID = m_settings.shopID;
    fields.cashRegisterID = m_settings.cashRegisterID;
    fields.simplifiedMode = m_settings.simplifiedMode;
    fields.documentNumber = command.documentNumber.trimmed();
    if (!matches("^[0-9a-zA-Z.,:;/#_ -]{1,25}$", fields.documentNumber))
        return commandError(QStringLiteral("Číslo dokladu „%1“ nelze do EET odeslat: smí mít 1 až 25 znaků – "
                                           "písmena bez diakritiky, číslice, mezeru a znaky . , : ; / # - _")
                                .arg(command.documentNumber));
    if (!command.date.isValid())
        return commandError(QStringLiteral("Doklad nemá datum tržby."));

    // Amounts must stay below 100 million in either direction.
    static const QKDecimal limit(100000000);
    QString outOfRange;
    // Rounds before comparing: 99999999.99 passes, while 99999999.999 becomes 100000000.00 and is
    // refused. A bad value is only noted, with its unrounded text, since the lambda has to return
    // a string; the check after the VAT rates then refuses the message.
    const auto amount = [&](const QKDecimal &value) {
        const QKDecimal rounded = value.rounded(2, QKDecimal::RoundingMode::Plain);
        if (rounded.isNaN() || rounded.abs() >= limit)
            outOfRange = value.toString();
        return QKEETMessage::formatAmount(rounded);
    };
    fields.saleDate = QKEETMessage::formatDate(command.date);
    fields.total = amount(command.total);
    // A non-payer reports only the total.
    if (m_paysVAT) {
        const QList<std::tuple<const char *, const char *, PaymentCommand::VATPayment>> rates {
            {"zakl_dan1", "dan1", command.vat21},
            {"zakl_dan2", "dan2", command.vat15},
            {"zakl_dan3", "dan3", command.vat10},
        };
        for (const auto &[baseName, vatName, payment] : rates) {
            // A rate without any amount is left out altogether; otherwise base and tax are added
            // together as a pair.
            if (payment.isZero())
                continue;
            fields.amounts.append({QString::fromLatin1(baseName), amount(payment.base)});
            fields.amounts.append({QString::fromLatin1(vatName), amount(payment.vat)});
        }
    }
    // Must come after the total and all rates have gone through amount(). If several were out of
    // range, the last one is named.
    if (!outOfRange.isEmpty())
        return commandError(QStringLiteral("Částka %1 je mimo rozsah, který EET přijímá.").arg(outOfRange));

    if (command.previousAttempt) {
        // The codes sign the sale's date and total: a sale sent again must carry the same.
        const EETAttempt &attempt = *command.previousAttempt;
        // Both sides are compared as the formatted text, so a change that disappears in
        // formatting, such as a third decimal place, does not block the repeat.
        if (attempt.saleDate() != fields.saleDate || attempt.total() != fields.total)
            return commandError(QStringLiteral("Datum nebo celková částka dokladu se od prvního odeslání změnily. "
                                               "Odeslaná tržba se musí poslat znovu se stejnými údaji."));
        fields.pkp = attempt.pkp();
        fields.bkp = attempt.bkp();
    } else {
        // Signed only after the fields above are filled in, since they are the input of the
        // plaintext. Both codes come from this one signature: PKP is its Base64 form, and BKP is
        // computed from the raw bytes, not from that text.
        const QByteArray signature = m_identity.sign(QKEETMessage::pkpPlaintext(fields));
        if (signature.isEmpty())
            return commandError(QStringLiteral("Podpisový kód poplatníka (PKP) se nepodařilo vytvořit."));
        fields.pkp = QString::fromLatin1(signature.toBase64());
        fields.bkp = QKEETMessage::bkpOf(signature);
    }

    // The envelope is signed anew for a repeated sale too; only PKP and BKP are carried over.
    QKResult<QByteArray> envelope = QKEETMessage::signedEnvelope(fields, m_identity);
    if (!envelope)
        return envelope.error();
    return QPair<QByteArray, QKEETMessage::Fields>(std::move(envelope).value(), fields);
}

// Blocks until the service has answered or the exchange has failed. A SendingError means there is
// no readable answer to judge; a PaymentResponse means there was one, and its error form keeps the
// sent and received XML.
QKEETCommunicator::Outcome QKEETCommunicator::sendPayment(
    const PaymentCommand &command, bool validatingOnly, const AttemptHandler &willSend)
{
    auto message = signedMessage(command, validatingOnly, QDateTime::currentDateTime());
    if (!message) {
        const QKError &error = message.error();
        return SendingError::message(
            error.localizedFailureReason().isEmpty() ? error.localizedDescription() : error.localizedFailureReason());
    }
    const auto &[sent, fields] = message.value();
    // Called before the message leaves, so the caller holds the codes even if the answer gets
    // lost, and can pass them as previousAttempt next time. A verification message registers
    // nothing and is not reported.
    if (!validatingOnly && willSend)
        willSend(EETAttempt(fields.pkp, fields.bkp, fields.saleDate, fields.total));

    const Exchange exchange = post(sent);
    if (exchange.error)
        return *exchange.error;
    QKResult<QKEETAnswer> parsed = QKEETAnswer::fromEnvelope(exchange.body);
    // The body is parsed before the HTTP status is considered, because SOAP faults usually arrive
    // with status 500 and a readable envelope. The status is named only when the body cannot be
    // read.
    if (!parsed) {
        if (exchange.status != 200)
            return SendingError::message(QStringLiteral("Služba EET odpověděla chybou HTTP %1.").arg(exchange.status));
        return SendingError::message(
            QStringLiteral("Odpověď služby EET nelze přečíst: ") + parsed.error().localizedFailureReason());
    }
    const QKEETAnswer &answer = parsed.value();

    QStringList warnings;
    for (const QKEETAnswer::Code &warning : answer.warnings())
        warnings.append(QKEETAnswer::warningMessage(warning));
    const auto refused
        = [&](const QString &text) { return PaymentResponse::error({text}, sent, exchange.body, warnings); };
    // Compared without regard to case, since both values are written in hexadecimal digits that
    // the service may return in another case.
    const bool sameMessage = answer.messageUUID().compare(fields.messageUUID, Qt::CaseInsensitive) == 0;
    const bool sameCodes = answer.bkp().compare(fields.bkp, Qt::CaseInsensitive) == 0;

    // A confirmation must repeat both the UUID and the BKP. A missing one counts as different, so
    // a FIK is not stored for a sale it cannot be tied to.
    if (answer.fik()) {
        if (!sameMessage)
            return refused(QStringLiteral("Odpověď služby EET nepatří k odeslané zprávě (jiný identifikátor zprávy)."));
        if (!sameCodes)
            return refused(QStringLiteral("Odpověď služby EET nepatří k odeslané tržbě (jiný BKP)."));
        // Marked as a playground result if either side says so: a confirmation without the test
        // mark still counts as one when the settings are not in production mode.
        return PaymentResponse::success(QKEETPayload(*answer.fik(), fields.bkp, answer.date(), fields.messageUUID,
            answer.isPlayground() || !m_settings.productionMode, warnings));
    }

    // fromEnvelope() sets either a FIK or an error on success, so the error is present here.
    const QKEETAnswer::Code &error = *answer.error();
    // Looser than for a confirmation: an empty UUID or BKP is accepted, because a SOAP fault
    // carries neither. A value that is present must still match.
    if ((!answer.messageUUID().isEmpty() && !sameMessage) || (!answer.bkp().isEmpty() && !sameCodes))
        return refused(QStringLiteral("Odpověď služby EET nepatří k odeslané zprávě (jiný identifikátor zprávy "
                                      "nebo BKP)."));
    // Code 0 is the good result of verification mode. It still travels as an error response
    // because there is no FIK, so callers recognise it by its text.
    if (error.code == 0)
        return refused(error.text.isEmpty() ? verificationPassed : error.text);
    return refused(QKEETAnswer::errorMessage(error));
}

// Runs the asynchronous request to its end inside a local event loop. Other events of the thread
// are handled meanwhile, so callers must expect their own code to be entered again during the
// wait.
QKEETCommunicator::Exchange QKEETCommunicator::post(const QByteArray &message)
{
    // Created at the first sending and kept, so later messages can reuse its connections.
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();

    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", QByteArray("\"") + QKEETMessage::SOAPAction + '"');
    // Redirects are not followed; a 3xx status comes back as the answer and becomes an error
    // below. Otherwise the signed message could go to an address that create() never checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    request.setSslConfiguration(tls);

    // Declared before the loop and the timer, so it is destroyed after them. The handlers below
    // use the loop as their context and are therefore disconnected before the reply goes away.
    std::unique_ptr<QNetworkReply> reply(m_network->post(request, message));
    Exchange exchange;
    bool timedOut = false;
    bool tooLarge = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        // Set before abort(), which ends the reply as a cancelled operation: only the flag tells a
        // timeout from an oversized body afterwards.
        timedOut = true;
        reply->abort();
    });
    // Collects the body as it arrives, so an oversized answer is cut off early instead of being
    // received whole.
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        exchange.body += reply->readAll();
        if (exchange.body.size() > QKEETAnswer::MaximumSize) {
            tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Limits the whole exchange and is not restarted when data arrives. At most 300 s give 300000
    // ms.
    timer.start(m_settings.timeoutSeconds * 1000);
    // If the reply had already finished, its signal would be gone and the loop would have nothing
    // to end it but the timer.
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    // Fetches what arrived after the last readyRead. An aborted reply is skipped, as its body is
    // not used.
    if (!tooLarge && !timedOut)
        exchange.body += reply->readAll();

    // Stays 0 when no HTTP response came at all, which the last case below relies on.
    exchange.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The order matters: an abort also leaves a network error on the reply, so the two flags are
    // asked first. Qt reports 4xx and 5xx as errors as well; those have a status and pass without
    // an error here, so that sendPayment() can read the body.
    if (timedOut)
        exchange.error = SendingError::message(QStringLiteral("Služba EET neodpověděla do %1 s. Tržba nemusí být "
                                                              "zaevidována; odešlete ji prosím znovu.")
                                                   .arg(m_settings.timeoutSeconds));
    else if (tooLarge || exchange.body.size() > QKEETAnswer::MaximumSize)
        exchange.error = SendingError::message(QStringLiteral("Odpověď služby EET je nepřiměřeně velká."));
    else if (exchange.status >= 300 && exchange.status < 400)
        exchange.error
            = SendingError::message(QStringLiteral("Služba EET přesměrovala požadavek jinam; přesměrování se "
                                                   "z bezpečnostních důvodů nesleduje."));
    else if (reply->error() != QNetworkReply::NoError && exchange.status == 0)
        exchange.error = SendingError::system(QKError(QStringLiteral("QNetworkReply"), int(reply->error()),
            QStringLiteral("Se službou EET se nepodařilo spojit."), reply->errorString()));
    return exchange;
}
