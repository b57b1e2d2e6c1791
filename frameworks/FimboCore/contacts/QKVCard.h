#pragma once

#include "FimboCore/contacts/QKVCardAddress.h"

#include <QList>
#include <QString>
#include <QStringList>

// What Fimbo reads of one vCard: a person or organisation, or a group (KIND:group) naming its
// members. Lists keep the order of the card, so the first e-mail is the first one written.
struct QKVCard
{
    QString version;
    QString uid;
    QString kind; // lower case; empty when the card does not say (an individual)
    QString formattedName; // FN
    QString familyName; // N, first component
    QString givenName; // N, second component
    QString nickname; // the first NICKNAME
    QString organization; // ORG, first component
    QStringList emails;
    QStringList phones;
    QString note;
    QList<QKVCardAddress> addresses;
    QStringList categories;
    QStringList members; // MEMBER values of a group, as written ("urn:uuid:…")

    bool isGroup() const { return kind == QLatin1String("group"); }
};
