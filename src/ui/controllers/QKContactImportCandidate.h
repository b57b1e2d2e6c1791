#pragma once

#include "FimboCore/contacts/QKVCard.h"

#include <QObject>
#include <QString>

// One row of the contacts import sheet: a person of the desktop's contacts and whether the user
// ticked it.
class QKContactImportCandidate : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QString name READ name CONSTANT)

public:
    explicit QKContactImportCandidate(QKVCard person, QObject *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    const QKVCard &person() const { return m_person; }
    // First and last name, else the organisation, the nickname, the card's formatted name, or
    // "(no name)".
    QString name() const { return m_name; }

    static QString displayName(const QKVCard &person);

signals:
    void isEnabledChanged();

private:
    QKVCard m_person;
    QString m_name;
    bool m_isEnabled = false;
};
