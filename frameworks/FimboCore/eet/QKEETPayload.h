#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// What the service's success answer confirms for one sale (the communicator's
// PaymentResponse::Payload).
class QKEETPayload
{
public:
    QKEETPayload() = default;
    QKEETPayload(QString fik, QString bkp, QDateTime receivedDate, QString messageUUID, bool playground,
        QStringList warnings = {});

    // The fiscal identification code the service assigned.
    const QString &fik() const { return m_fik; }
    const QString &bkp() const { return m_bkp; }
    // dat_prij of the answer.
    const QDateTime &receivedDate() const { return m_receivedDate; }
    const QString &messageUUID() const { return m_messageUUID; }
    // The playground service answered (test="true").
    bool isPlayground() const { return m_playground; }
    // The service's warnings, worded in Czech.
    const QStringList &warnings() const { return m_warnings; }

    // The confirmation as the sheets show it (fixed Czech texts).
    QString description() const;

    friend bool operator==(const QKEETPayload &a, const QKEETPayload &b) = default;

private:
    QString m_fik;
    QString m_bkp;
    QDateTime m_receivedDate;
    QString m_messageUUID;
    bool m_playground = false;
    QStringList m_warnings;
};
