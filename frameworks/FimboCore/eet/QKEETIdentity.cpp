/*
 * Opens a taxpayer's PKCS #12 file into a checked RSA key, its certificate chain and its DIČ, and
 * signs bytes with that key. Loading runs in stages: decode the container, check the password
 * against its MAC, unpack it (a second time with the legacy provider if needed), then test the key
 * and the subject. The first stage that fails returns its own error code, so an identity that
 * exists has passed them all. OpenSSL keeps its errors in a per-thread queue, which the failing
 * paths empty so that old entries cannot mislead a later check.
 */
#include "FimboCore/eet/QKEETIdentity.h"

#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"

#include <QRegularExpression>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/x509.h>

using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;

namespace {

// Makes an OpenSSL free function part of the pointer's type, so the unique_ptr stores no function
// pointer and needs none passed in.
template <typename T, void (*Free)(T *)> struct Deleter
{
    void operator()(T *p) const { Free(p); }
};
using PKCS12Pointer = std::unique_ptr<PKCS12, Deleter<PKCS12, PKCS12_free>>;
using X509Pointer = std::unique_ptr<X509, Deleter<X509, X509_free>>;

// Frees the certificates along with the stack; sk_X509_free would release only the container and
// leak its elements.
void freeCertificateStack(STACK_OF(X509) * stack)
{
    sk_X509_pop_free(stack, X509_free);
}
using StackPointer = std::unique_ptr<STACK_OF(X509), Deleter<STACK_OF(X509), freeCertificateStack>>;

// Older taxpayer files encrypt their certificates with RC2, which OpenSSL 3 leaves to its
// legacy provider. Loading it keeps the default provider (loading any provider explicitly
// would otherwise replace the implicit default). Only a success is kept: a provider installed
// meanwhile is found at the next file.
bool loadLegacyProvider()
{
    static bool loaded = false;
    if (!loaded) {
        // The default provider is tried once per process, the legacy one at each call until both
        // are there. Neither is unloaded, so their ciphers stay available.
        static OSSL_PROVIDER *defaultProvider = OSSL_PROVIDER_load(nullptr, "default");
        OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        loaded = defaultProvider && legacy;
    }
    return loaded;
}

// Whether the errors of the last call say that an algorithm could not be fetched.
bool unsupportedAlgorithmReported()
{
    // Peeking leaves a matching entry in the queue, and only entries that do not match are popped.
    // The caller clears what remains.
    for (unsigned long error = ERR_peek_error(); error; error = ERR_peek_error()) {
        const int reason = ERR_GET_REASON(error);
        if (reason == ERR_R_UNSUPPORTED || reason == EVP_R_UNSUPPORTED_ALGORITHM || reason == EVP_R_UNSUPPORTED_CIPHER)
            return true;
        ERR_get_error();
    }
    return false;
}

QByteArray derOf(X509 *certificate)
{
    // With a null buffer i2d_X509 allocates the output itself, so it has to go back through
    // OPENSSL_free once QByteArray has copied it.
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

// The DIČ the EET certificates carry as their subject's common name ("CZ00000019"); any other
// subject entry of that shape serves as well.
QString dicOf(X509 *certificate)
{
    static const QRegularExpression dicPattern(QStringLiteral("^CZ[0-9]{8,10}$"));
    const X509_NAME *subject = X509_get_subject_name(certificate);
    QString found;
    for (int i = 0; subject && i < X509_NAME_entry_count(subject); ++i) {
        const ASN1_STRING *data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, i));
        unsigned char *text = nullptr;
        const int length = ASN1_STRING_to_UTF8(&text, data);
        // A failed conversion allocates no text, so there is nothing to free before going on.
        if (length < 0)
            continue;
        const QString value = QString::fromUtf8(reinterpret_cast<const char *>(text), length).trimmed();
        OPENSSL_free(text);
        if (!dicPattern.match(value).hasMatch())
            continue;
        // A common name wins wherever it stands in the subject; otherwise the first matching entry
        // is kept. With a match in entry 0 and a matching common name in entry 2, entry 2 is
        // returned.
        const int nid = OBJ_obj2nid(X509_NAME_ENTRY_get_object(X509_NAME_get_entry(subject, i)));
        if (nid == NID_commonName)
            return value;
        if (found.isEmpty())
            found = value;
    }
    return found;
}

} // namespace

QKResult<QKEETIdentity> QKEETIdentity::fromPKCS12(const QByteArray &rawData, const QString &password)
{
    // The BIO reads rawData in place without copying it, so the bytes must outlive the decoding.
    std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>> bio(BIO_new_mem_buf(rawData.constData(), int(rawData.size())));
    PKCS12Pointer p12(bio ? d2i_PKCS12_bio(bio.get(), nullptr) : nullptr);
    if (!p12) {
        ERR_clear_error();
        return certificateError(
            Certificate::NotPKCS12Error, QStringLiteral("Soubor není certifikát ve formátu PKCS #12."));
    }
    const QByteArray passwordBytes = password.toUtf8();
    // Checking the MAC first tells a wrong password from a cipher problem before any bag is
    // decrypted. The -1 lets OpenSSL measure the zero-terminated password. A file without a MAC
    // skips this and has its password tested only by the parsing.
    const bool macPresent = PKCS12_mac_present(p12.get());
    if (macPresent && !PKCS12_verify_mac(p12.get(), passwordBytes.constData(), -1)) {
        ERR_clear_error();
        return certificateError(Certificate::WrongPasswordError, QStringLiteral("Heslo k certifikátu není správné."));
    }

    EVP_PKEY *key = nullptr;
    X509 *own = nullptr;
    STACK_OF(X509) *authorities = nullptr;
    bool parsed = PKCS12_parse(p12.get(), passwordBytes.constData(), &key, &own, &authorities) == 1;
    bool needsLegacy = false;
    if (!parsed) {
        // A verified MAC proves the password; then only a cipher this OpenSSL does not offer
        // without its legacy provider keeps the bags shut.
        needsLegacy = macPresent || unsupportedAlgorithmReported();
        ERR_clear_error();
        if (loadLegacyProvider()) {
            // A failed parse hands out no key or certificate, so the same pointers can be filled
            // again. Once the provider is loaded a missing cipher no longer explains a failure, so
            // a second one is reported as a wrong password.
            parsed = PKCS12_parse(p12.get(), passwordBytes.constData(), &key, &own, &authorities) == 1;
            needsLegacy = false;
        }
    }
    // Ownership is taken after the last parse and before the first return that follows, so each
    // exit below frees whatever was handed out.
    std::shared_ptr<EVP_PKEY> keyOwner(key, EVP_PKEY_free);
    X509Pointer ownOwner(own);
    StackPointer authoritiesOwner(authorities);
    ERR_clear_error();
    if (!parsed && needsLegacy)
        return certificateError(Certificate::LegacyEncryptionError,
            QStringLiteral("Soubor certifikátu je zašifrován starší šifrou (např. RC2), kterou OpenSSL nabízí jen "
                           "ve svém poskytovateli „legacy“, a ten se nepodařilo načíst. Doinstalujte jej (v Debianu "
                           "je v balíčku libssl3), nebo certifikát uložte znovu s novějším šifrováním."));
    if (!parsed)
        return certificateError(Certificate::WrongPasswordError, QStringLiteral("Heslo k certifikátu není správné."));
    // PKCS12_parse also succeeds on a file that holds just certificates, leaving the key null.
    if (!key || !own)
        return certificateError(Certificate::NoPrivateKeyError,
            QStringLiteral("Soubor neobsahuje soukromý klíč s certifikátem poplatníka."));
    // The size must be exactly 2048: the message declares its PKP cipher as RSA2048 whatever key
    // was used.
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA || EVP_PKEY_get_bits(key) != 2048)
        return certificateError(Certificate::UnsupportedKeyError,
            QStringLiteral("Klíč certifikátu není RSA o délce 2048 bitů, jaký EET vyžaduje."));
    if (X509_check_private_key(own, key) != 1) {
        ERR_clear_error();
        return certificateError(Certificate::NoPrivateKeyError,
            QStringLiteral("Soubor neobsahuje soukromý klíč s certifikátem poplatníka."));
    }

    QKEETIdentity identity;
    identity.m_dic = dicOf(own);
    if (identity.m_dic.isEmpty())
        return certificateError(Certificate::NoDICError,
            QStringLiteral("Certifikát neuvádí DIČ poplatníka. Pro EET je třeba certifikát vydaný pro evidenci "
                           "tržeb."));
    // Copies of the identity share this one key through the shared_ptr.
    identity.m_key = std::move(keyOwner);
    // The taxpayer's certificate has to be appended first, because certificate() returns the first
    // element of the chain.
    identity.m_chain.append(derOf(own));
    for (int i = 0; authorities && i < sk_X509_num(authorities); ++i)
        identity.m_chain.append(derOf(sk_X509_value(authorities, i)));
    return identity;
}

QByteArray QKEETIdentity::sign(const QByteArray &data) const
{
    // EVP_DigestSign runs twice: with a null buffer it only reports the room needed, 256 bytes for
    // a 2048-bit key, then it signs. Each call has its own context, so no signing state carries
    // over.
    std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>> context(EVP_MD_CTX_new());
    size_t length = 0;
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, m_key.get()) != 1
        || EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(data.constData()),
               size_t(data.size()))
            != 1) {
        ERR_clear_error();
        return {};
    }
    QByteArray signature(qsizetype(length), Qt::Uninitialized);
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char *>(signature.data()), &length,
            reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()))
        != 1) {
        ERR_clear_error();
        return {};
    }
    // The second call sets length to the bytes really written, which may be fewer than the room it
    // asked for.
    signature.truncate(qsizetype(length));
    return signature;
}
