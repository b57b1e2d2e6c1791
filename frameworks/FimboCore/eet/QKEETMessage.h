#pragma once

#include "QKCore/QKDecimal.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class QKEETIdentity;

// The registration service's data message (version 3, "OdeslaniTrzby"): the sale's Trzba in
// a SOAP 1.1 envelope whose Body is signed with WS-Security (BinarySecurityToken, exclusive
// C14N, RSA-SHA256, SHA-256 digest), and the texts and codes it is made of.
class QKEETMessage
{
public:
    static const char *const Namespace; // "http://fs.mfcr.cz/eet/schema/v3"
    static const char *const SOAPAction; // "http://fs.mfcr.cz/eet/OdeslaniTrzby"

    // Every value as the message carries it.
    struct Fields
    {
        // Hlavicka
        QString messageUUID;
        QString sentDate;
        bool firstSending = true;
        bool verification = false;
        // Data
        QString dic;
        QString delegatingDic; // empty: none
        QString shopID;
        QString cashRegisterID;
        QString documentNumber;
        QString saleDate;
        QString total;
        // Further amounts ("zakl_dan1", "-820.92"), in this order.
        QList<QPair<QString, QString>> amounts;
        bool simplifiedMode = false;
        // KontrolniKody
        QString pkp;
        QString bkp;
    };

    // ISO 8601 in Prague time with its offset and no fractions ("2016-08-05T00:30:12+02:00").
    static QString formatDate(const QDateTime &date);
    // Exactly two decimals, half away from zero ("34113.00", "-172.39").
    static QString formatAmount(const QKDecimal &amount);
    // What the PKP signs: the six fields joined by "|".
    static QByteArray pkpPlaintext(const Fields &fields);
    // SHA-1 of the PKP's bytes as 5 groups of 8 upper-case hex digits joined by "-".
    static QString bkpOf(const QByteArray &pkpSignature);

    // Prepares xmlsec with its OpenSSL back end, once per process; false when that fails.
    static bool prepareSigning();

    // The signed envelope (UTF-8 with its declaration), or why it could not be made.
    static QKResult<QByteArray> signedEnvelope(const Fields &fields, const QKEETIdentity &identity);
};
