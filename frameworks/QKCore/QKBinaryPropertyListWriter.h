#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

// Writes a binary property list ("bplist00"). It takes values already checked and brought to
// their plain types by QKPropertyList (QVariantMap, QVariantList, QString, bool, qint64,
// quint64, double, UTC QDateTime, QByteArray); equal strings are written once.
class QKBinaryPropertyListWriter
{
public:
    static QByteArray write(const QVariant &value);

private:
    struct Object
    {
        QVariant value; // a scalar, or invalid for a container
        QList<quint64> references; // an array's items; a dictionary's keys, then its values
        bool isDictionary = false;
    };

    quint64 add(const QVariant &value);
    quint64 addString(const QString &text);
    void encode(const Object &object, QByteArray *output) const;

    std::vector<Object> m_objects;
    QHash<QString, quint64> m_strings;
    int m_referenceSize = 1;
};
