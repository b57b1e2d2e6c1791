#pragma once

#include "FimboCore/eet/QKEETIdentity.h"
#include "FimboCore/eet/QKEETMessage.h"
#include "FimboCore/eet/QKEETPayload.h"
#include "FimboCore/model/preferences/QKCzechLocaleSpecificData.h"
#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKError.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <variant>

class QKAccount;
class QKSecretStore;
class QNetworkAccessManager;

// The client of the EET registration service: made for an account (its Czech settings, its
// certificate and the certificate's password from the secret store), it sends one sale at a
// time and waits for the answer in a local event loop, so windows keep painting meanwhile.
//
// Certificate checks: a file that is not PKCS #12, a wrong password, a key other than
// RSA-2048 and a certificate without a DIČ refuse to load; a certificate outside its validity
// only warns (certificateWarning()) against the playground, where the published test
// certificates have expired, and refuses against the production service, which would refuse
// its signatures anyway.
class QKEETCommunicator
{
public:
    static const QString PlaygroundURL;
    static const QString ProductionURL;

    class InitializationError
    {
    public:
        static InitializationError keychainStatus(qint32 status);
        static InitializationError message(QString text);

        bool hasKeychainStatus() const { return m_status.has_value(); }
        qint32 status() const { return m_status.value_or(0); }
        const QString &messageText() const { return m_message; }
        // The message, or the secret store's text for the status, or the generic text.
        QString localizedDescription() const;

    private:
        std::optional<qint32> m_status;
        QString m_message;
    };

    class SendingError
    {
    public:
        static SendingError message(QString text);
        static SendingError system(QKError error);

        bool isSystemError() const { return !m_system.isNull(); }
        const QKError &systemError() const { return m_system; }
        QString localizedDescription() const;

    private:
        QString m_message;
        QKError m_system;
    };

    class PaymentCommand
    {
    public:
        class PaymentAmount
        {
        public:
            struct VATPayment
            {
                QKDecimal base; // VAT-exclusive
                QKDecimal vat;
                static VATPayment zero() { return {}; }
                bool isZero() const { return base.isZero() && vat.isZero(); }
            };
        };
        using VATPayment = PaymentAmount::VATPayment;

        QString uuid;
        QString documentNumber;
        VATPayment vat21;
        VATPayment vat15;
        VATPayment vat10;
        QKDecimal total;
        QDateTime date;
        // The codes of an earlier sending of this sale: it goes again with them, marked as not
        // the first sending.
        std::optional<QKCzechLocaleSpecificData::EETAttempt> previousAttempt;
    };

    class PaymentResponse
    {
    public:
        using Payload = QKEETPayload;

        static PaymentResponse success(Payload payload);
        static PaymentResponse error(
            QStringList messages, QByteArray sentXML, QByteArray receivedXML, QStringList warnings);

        bool isSuccess() const { return m_payload.has_value(); }
        const Payload &payload() const { return *m_payload; }
        const QStringList &messages() const { return m_messages; }
        const QByteArray &sentXML() const { return m_sentXML; }
        const QByteArray &receivedXML() const { return m_receivedXML; }
        const QStringList &warnings() const { return m_warnings; }
        QString description() const;

    private:
        std::optional<Payload> m_payload;
        QStringList m_messages;
        QByteArray m_sentXML;
        QByteArray m_receivedXML;
        QStringList m_warnings;
    };

    using Creation = std::variant<std::unique_ptr<QKEETCommunicator>, InitializationError>;
    using Outcome = std::variant<PaymentResponse, SendingError>;
    // Called with the sale's codes just before its message leaves (not in verification mode):
    // the caller keeps them with the document as its "attempted" mark.
    using AttemptHandler = std::function<void(const QKCzechLocaleSpecificData::EETAttempt &)>;

    static Creation create(const QKAccount *account, QKSecretStore &secrets);
    static Creation create(const QKCzechLocaleSpecificPreferencesData::EET &settings, bool paysVAT,
        QKSecretStore &secrets, const QDateTime &now = QDateTime::currentDateTime());

    // The secret store's key for the password of `certificate`.
    static QString secretKey(const QKCzechLocaleSpecificPreferencesData::EET::Certificate &certificate);

    ~QKEETCommunicator();

    const QKCzechLocaleSpecificPreferencesData::EET::Certificate &certificate() const
    {
        return *m_settings.certificate;
    }
    // Empty, or why the certificate should be replaced (its validity).
    const QString &certificateWarning() const { return m_certificateWarning; }
    const QUrl &endpoint() const { return m_endpoint; }
    // Whether real sales go to an address other than the production service's own host (a
    // setting that was changed or tampered with): whoever runs it receives signed sales.
    bool sendsToUnofficialProductionEndpoint() const;

    // Sends `command` and waits for the answer; verification only when `validatingOnly`.
    Outcome sendPayment(
        const PaymentCommand &command, bool validatingOnly, const AttemptHandler &willSend = AttemptHandler());

    // The message `sendPayment` would send (its bytes and fields), or why there is none.
    QKResult<QPair<QByteArray, QKEETMessage::Fields>> signedMessage(
        const PaymentCommand &command, bool validatingOnly, const QDateTime &sentDate) const;

private:
    QKEETCommunicator(QKCzechLocaleSpecificPreferencesData::EET settings, bool paysVAT, QKEETIdentity identity,
        QUrl endpoint, QString warning);

    struct Exchange
    {
        QByteArray body;
        int status = 0;
        std::optional<SendingError> error;
    };
    Exchange post(const QByteArray &message);

    QKCzechLocaleSpecificPreferencesData::EET m_settings;
    bool m_paysVAT = true;
    QKEETIdentity m_identity;
    QUrl m_endpoint;
    QString m_certificateWarning;
    std::unique_ptr<QNetworkAccessManager> m_network;
};
