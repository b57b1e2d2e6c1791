#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"

#include <QJsonArray>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

#include <memory>

using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;

const QString Certificate::ErrorDomain = QStringLiteral("QKEETCertificateErrorDomain");

namespace {

template <typename T, void (*Free)(T *)> struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using PKCS12Pointer = std::unique_ptr<PKCS12, Deleter<PKCS12, PKCS12_free>>;
using X509Pointer = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using KeyPointer = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;

void freeCertificateStack(STACK_OF(X509) * stack)
{
    sk_X509_pop_free(stack, X509_free);
}
using StackPointer = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeCertificateStack>>;

// Older taxpayer files encrypt their certificates with RC2, which OpenSSL 3 leaves to its
// legacy provider. Loading it keeps the default provider (loading any provider explicitly
// would otherwise replace the implicit default).
bool loadLegacyProvider()
{
    static const bool loaded = [] {
        OSSL_PROVIDER *defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        return defaultProvider && legacy;
    }();
    return loaded;
}

QByteArray derOf(X509 *certificate)
{
    unsigned char *buffer = nullptr;
    const int length = i2d_X509(certificate, &buffer);
    if (length <= 0)
        return {};
    QByteArray der(reinterpret_cast<const char *>(buffer), length);
    OPENSSL_free(buffer);
    return der;
}

QKError certificateError(int code, const QString &reason)
{
    return QKError(Certificate::ErrorDomain, code, QStringLiteral("Certifikát se nepodařilo načíst."), reason);
}

} // namespace

QKResult<Certificate> Certificate::fromRawData(const QByteArray &rawData, const QString &password)
{
    std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> bio(BIO_new_mem_buf(rawData.constData(), int(rawData.size())));
    PKCS12Pointer p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
    if (!p12) {
        ERR_clear_error();
        return certificateError(NotPKCS12Error, QStringLiteral("Soubor není certifikát ve formátu PKCS #12."));
    }
    const QByteArray passwordBytes = password.toUtf8();
    if (PKCS12_mac_present(p12.get()) && !PKCS12_verify_mac(p12.get(), passwordBytes.constData(), -1)) {
        ERR_clear_error();
        return certificateError(WrongPasswordError, QStringLiteral("Heslo k certifikátu není správné."));
    }

    EVP_PKEY *key = nullptr;
    X509 *own = nullptr;
    STACK_OF(X509) *authorities = nullptr;
    bool parsed = PKCS12_parse(p12.get(), passwordBytes.constData(), &key, &own, &authorities) == 1;
    if (!parsed && loadLegacyProvider()) {
        ERR_clear_error();
        parsed = PKCS12_parse(p12.get(), passwordBytes.constData(), &key, &own, &authorities) == 1;
    }
    KeyPointer keyOwner(key);
    X509Pointer ownOwner(own);
    StackPointer authoritiesOwner(authorities);
    ERR_clear_error();
    if (!parsed)
        return certificateError(WrongPasswordError, QStringLiteral("Heslo k certifikátu není správné."));
    if (!key || !own)
        return certificateError(
            NoPrivateKeyError, QStringLiteral("Soubor neobsahuje soukromý klíč s certifikátem poplatníka."));

    Certificate certificate;
    certificate.m_rawData = rawData;
    certificate.m_chain.append(derOf(own));
    for (int i = 0; authorities && i < sk_X509_num(authorities); ++i)
        certificate.m_chain.append(derOf(sk_X509_value(authorities, i)));
    return certificate;
}

QList<QSslCertificate> Certificate::certificateChain() const
{
    QList<QSslCertificate> chain;
    for (const QByteArray &der : m_chain)
        chain.append(QSslCertificate(der, QSsl::Der));
    return chain;
}

QJsonObject Certificate::jsonObject() const
{
    QJsonArray chain;
    for (const QByteArray &der : m_chain)
        chain.append(QString::fromLatin1(der.toBase64()));
    return {
        {QStringLiteral("rawData"), QString::fromLatin1(m_rawData.toBase64())},
        {QStringLiteral("chain"), chain},
    };
}

std::optional<Certificate> Certificate::fromJsonObject(const QJsonObject &object)
{
    const QByteArray rawData = QByteArray::fromBase64(object.value(QStringLiteral("rawData")).toString().toLatin1());
    if (rawData.isEmpty())
        return std::nullopt;
    Certificate certificate;
    certificate.m_rawData = rawData;
    for (const QJsonValue &der : object.value(QStringLiteral("chain")).toArray())
        certificate.m_chain.append(QByteArray::fromBase64(der.toString().toLatin1()));
    return certificate;
}

QKCzechLocaleSpecificPreferencesData::QKCzechLocaleSpecificPreferencesData(QObject *parent)
    : QKLocaleSpecificPreferencesData(parent)
{ }

QKLocaleSpecificPreferencesData *QKCzechLocaleSpecificPreferencesData::copy(QObject *parent) const
{
    auto *data = new QKCzechLocaleSpecificPreferencesData(parent);
    data->m_eet = m_eet;
    return data;
}

void QKCzechLocaleSpecificPreferencesData::setEetData(const EET &eet)
{
    if (m_eet == eet)
        return;
    m_eet = eet;
    emit eetDataChanged();
    emit changed();
}

void QKCzechLocaleSpecificPreferencesData::setEetCertificate(const std::optional<EET::Certificate> &certificate)
{
    EET eet = m_eet;
    eet.certificate = certificate;
    setEetData(eet);
}

#define QK_EET_SETTER(setter, field, type)                                                                             \
    void QKCzechLocaleSpecificPreferencesData::setter(type v)                                                          \
    {                                                                                                                  \
        EET eet = m_eet;                                                                                               \
        eet.field = v;                                                                                                 \
        setEetData(eet);                                                                                               \
    }

QK_EET_SETTER(setEetShopID, shopID, const QString &)
QK_EET_SETTER(setEetCashRegisterID, cashRegisterID, const QString &)
QK_EET_SETTER(setEetTaxpayerDIC, taxpayerDIC, const QString &)
QK_EET_SETTER(setEetDelegatingTaxpayerDIC, delegatingTaxpayerDIC, const QString &)
QK_EET_SETTER(setEetProductionMode, productionMode, bool)
QK_EET_SETTER(setEetSimplifiedMode, simplifiedMode, bool)

#undef QK_EET_SETTER

QJsonObject QKCzechLocaleSpecificPreferencesData::jsonObject() const
{
    QJsonObject eet {
        {QStringLiteral("shopID"), m_eet.shopID},
        {QStringLiteral("cashRegisterID"), m_eet.cashRegisterID},
        {QStringLiteral("taxpayerDIC"), m_eet.taxpayerDIC},
        {QStringLiteral("delegatingTaxpayerDIC"), m_eet.delegatingTaxpayerDIC},
        {QStringLiteral("productionMode"), m_eet.productionMode},
        {QStringLiteral("simplifiedMode"), m_eet.simplifiedMode},
    };
    if (m_eet.certificate)
        eet.insert(QStringLiteral("certificate"), m_eet.certificate->jsonObject());
    return {{QStringLiteral("eet"), eet}};
}

void QKCzechLocaleSpecificPreferencesData::readJsonObject(const QJsonObject &object)
{
    const QJsonObject json = object.value(QStringLiteral("eet")).toObject();
    EET eet;
    eet.shopID = json.value(QStringLiteral("shopID")).toString();
    eet.cashRegisterID = json.value(QStringLiteral("cashRegisterID")).toString();
    eet.taxpayerDIC = json.value(QStringLiteral("taxpayerDIC")).toString();
    eet.delegatingTaxpayerDIC = json.value(QStringLiteral("delegatingTaxpayerDIC")).toString();
    eet.productionMode = json.value(QStringLiteral("productionMode")).toBool();
    eet.simplifiedMode = json.value(QStringLiteral("simplifiedMode")).toBool();
    if (json.contains(QStringLiteral("certificate")))
        eet.certificate = Certificate::fromJsonObject(json.value(QStringLiteral("certificate")).toObject());
    setEetData(eet);
}
