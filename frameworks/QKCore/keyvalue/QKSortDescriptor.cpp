/*
 * Orders values and objects by the value at a key path. compareValues() asks the custom comparator
 * or compareValuesByDefault(), reduces the answer to a sign and flips it for descending order;
 * compareObjects() and sortedIndexes() both go through it. The default comparison is a ladder
 * whose order matters: absent values, decimals, integers, mixed numbers, text, dates and times,
 * and last QVariant's own ordering. sortedIndexes() sorts positions instead of objects, which lets
 * the template in the header rearrange a list of any object type.
 */
#include "QKCore/keyvalue/QKSortDescriptor.h"

#include "QKCore/QKDecimal.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include <QCollator>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <numeric>

namespace {

// Needs nothing but operator<, so it serves numbers, bools and Qt's date and time classes alike.
template <typename T> int threeWay(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Adds to isNull() the types that have a "no value" state of their own. An empty string is not
// absent; it is compared as text.
bool isAbsent(const QVariant &value)
{
    if (QKKeyValueCoding::isNull(value))
        return true;
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QDate>())
        return !value.toDate().isValid();
    if (type == QMetaType::fromType<QDateTime>())
        return !value.toDateTime().isValid();
    if (type == QMetaType::fromType<QTime>())
        return !value.toTime().isValid();
    if (type == QMetaType::fromType<QKDecimal>())
        return value.value<QKDecimal>().isNaN();
    return false;
}

// Bool counts as an integer, so true compares as 1. QChar is left to isText().
bool isIntegral(int type)
{
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isFloating(int type)
{
    return type == QMetaType::Double || type == QMetaType::Float;
}

bool isText(int type)
{
    return type == QMetaType::QString || type == QMetaType::QByteArray || type == QMetaType::QChar;
}

int compareText(const QString &a, const QString &b)
{
    // Building a collator is costly; keep one per thread for the current locale.
    thread_local QString localeName;
    thread_local QCollator collator;
    const QLocale locale;
    // The name starts empty, so the first call in a thread builds the collator; later calls
    // rebuild it only after the default locale has changed.
    if (locale.name() != localeName) {
        localeName = locale.name();
        collator = QCollator(locale);
    }
    const int result = collator.compare(a, b);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}

} // namespace

QKSortDescriptor::QKSortDescriptor(QString keyPath, bool ascending, Comparator comparator)
    : m_keyPath(std::move(keyPath))
    , m_ascending(ascending)
    , m_comparator(std::move(comparator))
{ }

// The comparator is kept as it is, since compareValues() does the flipping. Objects that tie keep
// their original order in both directions, so a reversed sort is not the mirror image of the first
// one.
QKSortDescriptor QKSortDescriptor::reversed() const
{
    return QKSortDescriptor(m_keyPath, !m_ascending, m_comparator);
}

// A null object gives an invalid value and so sorts as absent.
int QKSortDescriptor::compareObjects(const QObject *first, const QObject *second) const
{
    return compareValues(
        QKKeyValueCoding::valueForKeyPath(first, m_keyPath), QKKeyValueCoding::valueForKeyPath(second, m_keyPath));
}

int QKSortDescriptor::compareValues(const QVariant &first, const QVariant &second) const
{
    const int result = m_comparator ? m_comparator(first, second) : compareValuesByDefault(first, second);
    // Reduced to a sign before negating, so a comparator may return any int: 7 in descending order
    // becomes 1, then -1, and the lowest int cannot overflow.
    const int sign = result < 0 ? -1 : (result > 0 ? 1 : 0);
    return m_ascending ? sign : -sign;
}

int QKSortDescriptor::compareValuesByDefault(const QVariant &first, const QVariant &second)
{
    const bool firstAbsent = isAbsent(first);
    const bool secondAbsent = isAbsent(second);
    // Present counts as true, so absent against present is false against true, giving -1, and two
    // absent values give 0. In descending order the flip puts absent values last.
    if (firstAbsent || secondAbsent)
        return threeWay(!firstAbsent, !secondAbsent);

    const QMetaType decimalType = QMetaType::fromType<QKDecimal>();
    const int a = first.metaType().id();
    const int b = second.metaType().id();

    if (first.metaType() == decimalType || second.metaType() == decimalType) {
        // Floating values are refused here, so a decimal meets an integer exactly but meets a
        // double as a double, further down.
        const auto asDecimal = [&](const QVariant &value, int type, bool *ok) -> QKDecimal {
            *ok = true;
            if (value.metaType() == decimalType)
                return value.value<QKDecimal>();
            if (isIntegral(type))
                return QKDecimal(value.toLongLong());
            *ok = false;
            return {};
        };
        bool okA = false;
        bool okB = false;
        const QKDecimal x = asDecimal(first, a, &okA);
        const QKDecimal y = asDecimal(second, b, &okB);
        if (okA && okB)
            return x.compare(y);
        const bool numericA = okA || isFloating(a);
        const bool numericB = okB || isFloating(b);
        if (numericA && numericB)
            return threeWay(okA ? x.toDouble() : first.toDouble(), okB ? y.toDouble() : second.toDouble());
        // A decimal against text or another non-number has no order and counts as a tie.
        return 0;
    }
    if (isIntegral(a) && isIntegral(b)) {
        if (a == QMetaType::ULongLong || b == QMetaType::ULongLong) {
            if (first.toLongLong() < 0 || second.toLongLong() < 0)
                return threeWay(first.toLongLong(), second.toLongLong());
            return threeWay(first.toULongLong(), second.toULongLong());
        }
        return threeWay(first.toLongLong(), second.toLongLong());
    }
    // Reached with at least one floating operand, since pairs of integers have returned above. As
    // doubles, integers beyond 2^53 lose their lowest digits.
    if ((isIntegral(a) || isFloating(a)) && (isIntegral(b) || isFloating(b)))
        return threeWay(first.toDouble(), second.toDouble());
    if (isText(a) && isText(b))
        return compareText(first.toString(), second.toString());
    if (a == QMetaType::QDate && b == QMetaType::QDate)
        return threeWay(first.toDate(), second.toDate());
    if (a == QMetaType::QTime && b == QMetaType::QTime)
        return threeWay(first.toTime(), second.toTime());
    // A plain date is converted to the start of its day, so it goes before a date-time at noon on
    // the same day. Two plain dates have returned above.
    if ((a == QMetaType::QDateTime || a == QMetaType::QDate) && (b == QMetaType::QDateTime || b == QMetaType::QDate))
        return threeWay(first.toDateTime(), second.toDateTime());

    // Types without a common order come back as unordered and end as 0, like equal values.
    const QPartialOrdering order = QVariant::compare(first, second);
    if (order == QPartialOrdering::Less)
        return -1;
    if (order == QPartialOrdering::Greater)
        return 1;
    return 0;
}

// Entry k of the result is the position in `objects` of the object that belongs at place k:
// ascending names "b", "a", "b" give 1, 0, 2, with the first "b" still ahead of the last.
QList<qsizetype> QKSortDescriptor::sortedIndexes(
    const QList<const QObject *> &objects, const QList<QKSortDescriptor> &descriptors)
{
    QList<qsizetype> order(objects.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    if (descriptors.isEmpty())
        return order;
    // Each key path is read once per object, not once per comparison.
    QList<QVariantList> keys(objects.size());
    for (qsizetype i = 0; i < objects.size(); ++i) {
        keys[i].reserve(descriptors.size());
        for (const QKSortDescriptor &descriptor : descriptors)
            keys[i].append(QKKeyValueCoding::valueForKeyPath(objects.at(i), descriptor.keyPath()));
    }
    // A later descriptor is asked only when the earlier ones tie. A tie under all of them returns
    // false both ways, which is what makes stable_sort keep the given order. Custom comparators
    // must be consistent, as stable_sort requires a strict weak ordering.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype x, qsizetype y) {
        for (qsizetype d = 0; d < descriptors.size(); ++d) {
            const int result = descriptors.at(d).compareValues(keys.at(x).at(d), keys.at(y).at(d));
            if (result != 0)
                return result < 0;
        }
        return false;
    });
    return order;
}

bool QKSortDescriptor::operator==(const QKSortDescriptor &other) const
{
    // Comparators cannot be compared; two descriptors that carry one are never equal.
    return m_keyPath == other.m_keyPath && m_ascending == other.m_ascending && !m_comparator && !other.m_comparator;
}
