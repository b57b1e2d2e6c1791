/*
 * Holds a value or an error, depending on which constructor ran; both are implicit, so a function
 * can return either directly. Success is judged by the value alone, and callers test ok() before
 * value(), * or ->, which check it only by assertion.
 */
#pragma once

#include "QKCore/QKError.h"

#include <optional>
#include <utility>

// The value of an operation that can fail, or the error that says why it did not.
template <typename T> class [[nodiscard]] QKResult
{
public:
    QKResult(T value)
        : m_value(std::move(value))
    { }
    QKResult(QKError error)
        : m_error(std::move(error))
    {
        Q_ASSERT(!m_error.isNull());
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }

    const T &value() const &
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    T &value() &
    {
        Q_ASSERT(ok());
        return *m_value;
    }
    // Chosen for std::move(result).value(), which moves the value out instead of copying it.
    T &&value() &&
    {
        Q_ASSERT(ok());
        return std::move(*m_value);
    }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }

    T valueOr(T fallback) const { return ok() ? *m_value : std::move(fallback); }

    const QKError &error() const { return m_error; }

private:
    std::optional<T> m_value;
    QKError m_error;
};
