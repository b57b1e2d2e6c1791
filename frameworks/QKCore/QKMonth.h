#pragma once

#include <QList>
#include <QMetaType>

#include <cstdint>

// A set of months of a year: bit i holds month i + 1 (January is bit 0).
class QKMonth
{
public:
    constexpr QKMonth() = default;
    // Bits above December are dropped.
    constexpr explicit QKMonth(std::uint16_t rawValue)
        : m_raw(rawValue & AllBits)
    { }

    static constexpr QKMonth allMonths() { return QKMonth(AllBits); }
    // The set of the given month numbers (1-12); other numbers are ignored.
    static QKMonth fromMonths(const QList<int> &months);

    constexpr std::uint16_t rawValue() const { return m_raw; }
    constexpr bool isEmpty() const { return m_raw == 0; }
    int count() const;

    // `month` is 1-12; any other number is never contained and changes nothing.
    constexpr bool contains(int month) const { return isMonth(month) && (m_raw & bit(month)); }
    void insert(int month);
    void remove(int month);

    // The month numbers in the set, in calendar order.
    QList<int> months() const;

    constexpr QKMonth operator|(QKMonth other) const { return QKMonth(std::uint16_t(m_raw | other.m_raw)); }
    constexpr QKMonth operator&(QKMonth other) const { return QKMonth(std::uint16_t(m_raw & other.m_raw)); }
    friend constexpr bool operator==(QKMonth a, QKMonth b) { return a.m_raw == b.m_raw; }

private:
    static constexpr std::uint16_t AllBits = 0x0FFF;
    static constexpr bool isMonth(int month) { return month >= 1 && month <= 12; }
    static constexpr std::uint16_t bit(int month) { return std::uint16_t(1u << (month - 1)); }

    std::uint16_t m_raw = 0;
};

Q_DECLARE_METATYPE(QKMonth)
