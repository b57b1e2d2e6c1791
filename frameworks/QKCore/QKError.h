#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

// An error as operations of every layer report it: a domain and code for the program, a
// description (and optional failure reason) for the user, and the error that caused it.
// A default-constructed QKError means "no error".
class [[nodiscard]] QKError
{
public:
    QKError() { }
    QKError(QString domain, int code, QString localizedDescription, QString localizedFailureReason = {},
        const QKError &underlyingError = QKError(), QVariantMap userInfo = {});

    bool isNull() const { return m_domain.isEmpty(); }
    explicit operator bool() const { return !isNull(); }

    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    const QString &localizedDescription() const { return m_description; }
    const QString &localizedFailureReason() const { return m_failureReason; }
    const QVariantMap &userInfo() const { return m_userInfo; }

    // The error that caused this one, or a null error.
    QKError underlyingError() const;

    // Description, failure reason and the chain of underlying errors, for logs.
    QString debugDescription() const;

    bool operator==(const QKError &other) const;

private:
    QString m_domain;
    int m_code = 0;
    QString m_description;
    QString m_failureReason;
    QVariantMap m_userInfo;
    std::shared_ptr<const QKError> m_underlying;
};
