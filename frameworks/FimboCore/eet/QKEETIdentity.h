#pragma once

#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct evp_pkey_st;
struct x509_st;

// The taxpayer's private key with its certificate, opened from a PKCS #12 file. It signs the
// sale's PKP and the message; it lives only in memory, for as long as a communicator does.
class QKEETIdentity
{
public:
    // Opens `rawData` with `password`. Refused (with the certificate error domain and codes of
    // QKCzechLocaleSpecificPreferencesData::EET::Certificate): bytes that are not PKCS #12, a
    // wrong password, no private key with its certificate, a key other than RSA-2048, a
    // certificate whose subject names no Czech DIČ. An expired certificate is not refused here.
    static QKResult<QKEETIdentity> fromPKCS12(const QByteArray &rawData, const QString &password);

    // RSASSA-PKCS1-v1_5 with SHA-256 over `data`; empty when signing fails.
    QByteArray sign(const QByteArray &data) const;

    // DER of the taxpayer's certificate, then of the authorities the file holds.
    const QList<QByteArray> &certificateChain() const { return m_chain; }
    const QByteArray &certificate() const { return m_chain.first(); }
    // "CZ" and 8 to 10 digits, from the certificate's subject.
    const QString &dic() const { return m_dic; }

    evp_pkey_st *key() const { return m_key.get(); }

private:
    QKEETIdentity() = default;

    std::shared_ptr<evp_pkey_st> m_key;
    QList<QByteArray> m_chain;
    QString m_dic;
};
