/*
 * Builds errors that link to their cause, and prints and compares them. The cause is a shared
 * constant copy, so copies of an error share the chain below it.
 */
#include "QKCore/QKError.h"

QKError::QKError(QString domain, int code, QString localizedDescription, QString localizedFailureReason,
    const QKError &underlyingError, QVariantMap userInfo)
    : m_domain(std::move(domain))
    , m_code(code)
    , m_description(std::move(localizedDescription))
    , m_failureReason(std::move(localizedFailureReason))
    , m_userInfo(std::move(userInfo))
{
    // A null cause is not stored, which is what ends the recursion in debugDescription.
    if (!underlyingError.isNull())
        m_underlying = std::make_shared<const QKError>(underlyingError);
}

QKError QKError::underlyingError() const
{
    return m_underlying ? *m_underlying : QKError();
}

QString QKError::debugDescription() const
{
    if (isNull())
        return QStringLiteral("(no error)");
    QString text = QStringLiteral("%1 %2: %3").arg(m_domain).arg(m_code).arg(m_description);
    if (!m_failureReason.isEmpty())
        text += QStringLiteral(" (%1)").arg(m_failureReason);
    // Gives for example "A 1: x (y) <- B 2: z".
    if (m_underlying)
        text += QStringLiteral(" <- ") + m_underlying->debugDescription();
    return text;
}

bool QKError::operator==(const QKError &other) const
{
    // Failure reason, user info and cause do not count.
    return m_domain == other.m_domain && m_code == other.m_code && m_description == other.m_description;
}
