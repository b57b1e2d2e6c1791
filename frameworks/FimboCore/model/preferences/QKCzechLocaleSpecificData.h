#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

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

    QKCzechLocaleSpecificData() = default;

    const std::optional<EET> &eet() const { return m_eet; }
    void setEet(const std::optional<EET> &eet) { m_eet = eet; }
    bool isRegistered() const { return m_eet.has_value(); }

    QString description() const;

    // The stored form (JSON); an empty array for no data.
    QByteArray representation() const;
    // None for an empty or unreadable representation.
    static std::optional<QKCzechLocaleSpecificData> fromRepresentation(const QByteArray &representation);

    friend bool operator==(const QKCzechLocaleSpecificData &a, const QKCzechLocaleSpecificData &b) = default;

private:
    std::optional<EET> m_eet;
};

Q_DECLARE_METATYPE(QKCzechLocaleSpecificData)
