#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>

// One sort criterion: the value at a key path, ascending or descending, compared by an
// optional comparator or else by compareValues(). Lists are sorted stably: objects that
// compare equal under every descriptor keep their order.
class QKSortDescriptor
{
public:
    // Negative, zero or positive as the first value goes before, with or after the second.
    using Comparator = std::function<int(const QVariant &, const QVariant &)>;

    QKSortDescriptor(QString keyPath, bool ascending = true, Comparator comparator = {});

    const QString &keyPath() const { return m_keyPath; }
    bool ascending() const { return m_ascending; }
    QKSortDescriptor reversed() const;

    // Compares the key path's values of two objects, in this descriptor's direction.
    int compareObjects(const QObject *first, const QObject *second) const;
    int compareValues(const QVariant &first, const QVariant &second) const;

    // The default order: absent values (invalid, null, invalid dates, NaN) first; text by the
    // current locale's collation; numbers, QKDecimal (also against integers), dates, times
    // and date-times by value. Values that cannot be ordered compare equal.
    static int compareValuesByDefault(const QVariant &first, const QVariant &second);

    // The positions of `objects` in sorted order (stable).
    static QList<qsizetype> sortedIndexes(
        const QList<const QObject *> &objects, const QList<QKSortDescriptor> &descriptors);

    template <typename T> static void sort(QList<T *> &objects, const QList<QKSortDescriptor> &descriptors)
    {
        objects = sorted(objects, descriptors);
    }

    template <typename T>
    static QList<T *> sorted(const QList<T *> &objects, const QList<QKSortDescriptor> &descriptors)
    {
        if (descriptors.isEmpty())
            return objects;
        const QList<const QObject *> plain(objects.cbegin(), objects.cend());
        QList<T *> result;
        result.reserve(objects.size());
        for (qsizetype index : sortedIndexes(plain, descriptors))
            result.append(objects.at(index));
        return result;
    }

    bool operator==(const QKSortDescriptor &other) const;

private:
    QString m_keyPath;
    bool m_ascending = true;
    Comparator m_comparator;
};
