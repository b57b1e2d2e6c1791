#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

class QKEETPayload;

// The Czech data of one document (a sent invoice or a cash document): its registration with
// the EET service once the service has confirmed the sale. A value; documents keep its
// representation.
class QKCzechLocaleSpecificData
{
public:
    // The service's confirmation of one sale.
    class EET
    {
    public:
        EET() = default;
        EET(QString fik, QString bkp, QDateTime receivedDate, QString messageUUID, bool playground);
        // The registration the service's success answer confirms.
        explicit EET(const QKEETPayload &successPayload);

        // The fiscal identification code the service assigned ("e8f8a3aa-…-ff").
        const QString &fik() const { return m_fik; }
        // The taxpayer's security code sent with the sale.
        const QString &bkp() const { return m_bkp; }
        const QDateTime &receivedDate() const { return m_receivedDate; }
        const QString &messageUUID() const { return m_messageUUID; }
        // Registered with the playground service, not for real.
        bool isPlayground() const { return m_playground; }

        // What the document shows once it has been sent (fixed Czech texts, as the EET
        // dialogues).
        QString description() const;

        QJsonObject jsonObject() const;
        static std::optional<EET> fromJsonObject(const QJsonObject &object);

        friend bool operator==(const EET &a, const EET &b) = default;

    private:
        QString m_fik;
        QString m_bkp;
        QDateTime m_receivedDate;
        QString m_messageUUID;
        bool m_playground = false;
    };

    // The security codes of a sale once a message with them has left (whatever came back): the
    // sale is sent again with the same codes, marked as not the first sending.
    class EETAttempt
    {
    public:
        EETAttempt() = default;
        EETAttempt(QString pkp, QString bkp, QString saleDate, QString total);

        // Base64 of the taxpayer's signature code, as sent.
        const QString &pkp() const { return m_pkp; }
        const QString &bkp() const { return m_bkp; }
        // dat_trzby and celk_trzba exactly as sent: the PKP signs them.
        const QString &saleDate() const { return m_saleDate; }
        const QString &total() const { return m_total; }

        QJsonObject jsonObject() const;
        static std::optional<EETAttempt> fromJsonObject(const QJsonObject &object);

        friend bool operator==(const EETAttempt &a, const EETAttempt &b) = default;

    private:
        QString m_pkp;
        QString m_bkp;
        QString m_saleDate;
        QString m_total;
    };

    QKCzechLocaleSpecificData() = default;

    const std::optional<EET> &eet() const { return m_eet; }
    void setEet(const std::optional<EET> &eet) { m_eet = eet; }
    bool isRegistered() const { return m_eet.has_value(); }

    // Set before the first message leaves; kept after the registration.
    const std::optional<EETAttempt> &eetAttempt() const { return m_eetAttempt; }
    void setEetAttempt(const std::optional<EETAttempt> &attempt) { m_eetAttempt = attempt; }

    QString description() const;

    // The stored form (JSON); an empty array for no data.
    QByteArray representation() const;
    // None for an empty or unreadable representation.
    static std::optional<QKCzechLocaleSpecificData> fromRepresentation(const QByteArray &representation);

    friend bool operator==(const QKCzechLocaleSpecificData &a, const QKCzechLocaleSpecificData &b) = default;

private:
    std::optional<EET> m_eet;
    std::optional<EETAttempt> m_eetAttempt;
};

Q_DECLARE_METATYPE(QKCzechLocaleSpecificData)
