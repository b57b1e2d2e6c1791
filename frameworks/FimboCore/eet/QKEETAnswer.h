#pragma once

#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The service's answer (Odpoved) as read from the response envelope. Read without DTDs,
// entities or network access, and bounded in size; anything else is refused.
class QKEETAnswer
{
public:
    static constexpr qsizetype MaximumSize = 256 * 1024;

    struct Code
    {
        int code = 0;
        QString text; // as the service wrote it
    };

    // The answer of `envelope`, or why it is not one.
    static QKResult<QKEETAnswer> fromEnvelope(const QByteArray &envelope);

    const QString &messageUUID() const { return m_messageUUID; }
    const QString &bkp() const { return m_bkp; }
    // dat_prij of a confirmation, dat_odmit of a refusal.
    const QDateTime &date() const { return m_date; }
    // Set for a confirmation (Potvrzeni).
    const std::optional<QString> &fik() const { return m_fik; }
    // The test attribute of the confirmation or refusal.
    bool isPlayground() const { return m_playground; }
    // Set for a refusal (Chyba), or a SOAP fault (code -999).
    const std::optional<Code> &error() const { return m_error; }
    const QList<Code> &warnings() const { return m_warnings; }

    static constexpr int SOAPFaultCode = -999;

    // Czech wording of the service's error and warning codes, with the code.
    static QString errorMessage(const Code &error);
    static QString warningMessage(const Code &warning);

private:
    QString m_messageUUID;
    QString m_bkp;
    QDateTime m_date;
    std::optional<QString> m_fik;
    bool m_playground = false;
    std::optional<Code> m_error;
    QList<Code> m_warnings;
};
