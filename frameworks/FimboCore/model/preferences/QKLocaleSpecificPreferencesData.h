#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

// Settings of an account that only make sense in one country (the preferences'
// localeSpecificData). Plain objects, not entities: the preferences store them as a JSON
// representation and keep one live object in step with it.
class QKLocaleSpecificPreferencesData : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // "cs" for the Czech data.
    virtual QString localeIdentifier() const = 0;
    // An independent copy of the same kind.
    virtual QKLocaleSpecificPreferencesData *copy(QObject *parent = nullptr) const = 0;

    // The stored form: a JSON object with the locale identifier under "locale".
    QByteArray representation() const;
    // A new object from a stored form; none for an empty, unreadable or unknown one.
    static QKLocaleSpecificPreferencesData *fromRepresentation(
        const QByteArray &representation, QObject *parent = nullptr);
    // Takes the values of a stored form of the same locale; false when the form is of another
    // locale or unreadable.
    bool readRepresentation(const QByteArray &representation);

signals:
    // Any value changed; the owning preferences store the new values.
    void changed();

protected:
    virtual QJsonObject jsonObject() const = 0;
    virtual void readJsonObject(const QJsonObject &object) = 0;
};
