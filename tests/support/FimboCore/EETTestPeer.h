#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

// The registration service's side of the tests: checks a request the way the service does
// and writes answers shaped like the service's.
namespace EETTestPeer {

struct Request
{
    // Empty when the request passed every check, else the first one it failed.
    QString failure;
    QHash<QString, QString> header; // Hlavicka's attributes
    QHash<QString, QString> data; // Data's attributes
    QString pkp;
    QString bkp;
};

// Validates Trzba against the published schema, verifies the WS-Security signature over the
// Body with the request's own certificate, and the PKP and BKP with that certificate's key.
Request check(const QByteArray &envelope);

QByteArray confirmation(const QString &uuid, const QString &bkp, const QString &fik,
    const QList<QPair<int, QString>> &warnings = {}, bool test = true);
QByteArray refusal(const QString &uuid, int code, const QString &text, bool test = true);

// A PKCS #12 file (password `password`) with a self-signed certificate for `commonName`.
QByteArray makePKCS12(const QString &commonName, int keyBits, const QDateTime &notBefore, const QDateTime &notAfter,
    const QString &password);

// The same with its certificates encrypted with 40-bit RC2, as older taxpayer files are: a cipher
// OpenSSL 3 offers only through its legacy provider (loaded here into a library context of its
// own, so the process's default context stays as it was).
QByteArray makeLegacyPKCS12(const QString &commonName, const QString &password);

// A self-signed certificate for 127.0.0.1 and its RSA key, both DER: a TLS peer that no
// authority vouches for.
QPair<QByteArray, QByteArray> makeSelfSignedTLSIdentity();

} // namespace EETTestPeer
