/*
 * Plays the receiving side of a signed SOAP sale request and builds the answers and certificates
 * that tests need. check() parses the envelope, copies its fields into a Request and then runs the
 * schema, signature, PKP and BKP checks in that order, returning at the first failure. The later
 * checks lean on the earlier ones: the key from the envelope's token serves both signature checks,
 * and the BKP is compared only with a PKP that has verified. confirmation() and refusal() fill
 * fixed templates through envelope(), while the certificate makers share selfSigned().
 */
#include "EETTestPeer.h"

#include "FimboCore/eet/QKEETMessage.h"
#include "FimboTest.h"

#include <QCryptographicHash>
#include <QStringList>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>
#include <libxml/xmlschemas.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace EETTestPeer {

namespace {

// Elements are matched by namespace URI and local name, so the prefixes a request chooses do not
// matter.
const char *const soapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
const char *const wsseNamespace = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const char *const wsuNamespace = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";

const xmlChar *x(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// Depth-first search in document order through `node`, its descendants and its following siblings.
// A null `node` gives null, so check() can chain lookups: an unparsable request simply ends as a
// missing Trzba.
xmlNode *findElement(xmlNode *node, const char *name, const char *ns)
{
    for (; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, x(name)) && node->ns
            && xmlStrEqual(node->ns->href, x(ns)))
            return node;
        if (xmlNode *found = findElement(node->children, name, ns))
            return found;
    }
    return nullptr;
}

// Keys are local names without a prefix. A null node gives an empty hash, so check() can pass on a
// lookup that found nothing.
QHash<QString, QString> attributesOf(xmlNode *node)
{
    QHash<QString, QString> attributes;
    for (xmlAttr *attribute = node ? node->properties : nullptr; attribute; attribute = attribute->next) {
        // The 1 asks for entities to be substituted. libxml2 allocates the string, so xmlFree has
        // to release it.
        xmlChar *value = xmlNodeListGetString(node->doc, attribute->children, 1);
        attributes.insert(QString::fromUtf8(reinterpret_cast<const char *>(attribute->name)),
            QString::fromUtf8(reinterpret_cast<const char *>(value)));
        xmlFree(value);
    }
    return attributes;
}

// Joins the text of all descendants and trims the ends; a null node gives an empty string.
QString textOf(xmlNode *node)
{
    xmlChar *value = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value)).trimmed();
    xmlFree(value);
    return text;
}

QString schemaFailure(xmlNode *trzba)
{
    const QByteArray schemaPath = (FimboTest::realDataDirectory() + QStringLiteral("/eet/EETXMLSchema.xsd")).toUtf8();
    // xmlSchemaValidateDoc starts at a document's root, which in the request is the SOAP Envelope.
    // Trzba is therefore copied with its subtree into a document of its own, and the original
    // stays untouched for the signature check.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> extracted(xmlNewDoc(x("1.0")), xmlFreeDoc);
    xmlDocSetRootElement(extracted.get(), xmlDocCopyNode(trzba, extracted.get(), 1));
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewParserCtxt(schemaPath.constData()), xmlSchemaFreeParserCtxt);
    std::unique_ptr<xmlSchema, decltype(&xmlSchemaFree)> schema(xmlSchemaParse(parser.get()), xmlSchemaFree);
    if (!schema)
        return QStringLiteral("the schema does not load");
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validator(
        xmlSchemaNewValidCtxt(schema.get()), xmlSchemaFreeValidCtxt);
    // Zero means valid; validation errors are positive and an internal error is -1, and both count
    // as a failure.
    return xmlSchemaValidateDoc(validator.get(), extracted.get()) == 0 ? QString()
                                                                       : QStringLiteral("Trzba fails the schema");
}

std::shared_ptr<EVP_PKEY> publicKeyOf(const QByteArray &der)
{
    // d2i_X509 advances the pointer it is given, hence the separate variable.
    const auto *bytes = reinterpret_cast<const unsigned char *>(der.constData());
    std::unique_ptr<X509, decltype(&X509_free)> certificate(d2i_X509(nullptr, &bytes, long(der.size())), X509_free);
    if (!certificate)
        return {};
    // X509_get_pubkey hands out a reference of its own, so the key outlives the certificate freed
    // on return.
    return std::shared_ptr<EVP_PKEY>(X509_get_pubkey(certificate.get()), EVP_PKEY_free);
}

// Two things have to hold: the signature's first Reference points at this Body, and the signature
// verifies with `publicKey`. Without the first, a valid signature over another element would pass.
QString signatureFailure(xmlDoc *doc, xmlNode *body, EVP_PKEY *publicKey)
{
    xmlAttr *id = xmlHasNsProp(body, x("Id"), x(wsuNamespace));
    if (!id)
        return QStringLiteral("the Body has no wsu:Id");
    xmlChar *idValue = xmlNodeListGetString(doc, id->children, 1);
    const QString bodyID = QString::fromUtf8(reinterpret_cast<const char *>(idValue));
    // libxml2 does not know wsu:Id as an ID attribute. Registering it lets xmlsec resolve the
    // Reference's URI to the Body. xmlAddID keeps its own copy, so the value can be freed next.
    xmlAddID(nullptr, doc, idValue, id);
    xmlFree(idValue);

    xmlNode *signature = xmlSecFindNode(xmlDocGetRootElement(doc), xmlSecNodeSignature, xmlSecDSigNs);
    if (!signature)
        return QStringLiteral("no signature");
    xmlNode *reference = xmlSecFindNode(signature, xmlSecNodeReference, xmlSecDSigNs);
    xmlChar *uri = reference ? xmlGetProp(reference, x("URI")) : nullptr;
    const QString referenced = QString::fromUtf8(reinterpret_cast<const char *>(uri));
    xmlFree(uri);
    // With the Body ID "b1" the URI has to be exactly "#b1". A missing Reference leaves it empty
    // and fails here too.
    if (referenced != QStringLiteral("#") + bodyID)
        return QStringLiteral("the signature does not reference the Body");

    std::unique_ptr<xmlSecDSigCtx, decltype(&xmlSecDSigCtxDestroy)> context(
        xmlSecDSigCtxCreate(nullptr), xmlSecDSigCtxDestroy);
    // The adopted key takes over one reference, which goes when the context destroys its signKey.
    // The extra reference keeps the caller's key alive for the PKP check.
    EVP_PKEY_up_ref(publicKey);
    xmlSecKeyPtr key = xmlSecKeyCreate();
    xmlSecKeySetValue(key, xmlSecOpenSSLEvpKeyAdopt(publicKey));
    context->signKey = key;
    // The return value only tells whether processing worked; a signature that does not match shows
    // in status, so both are tested.
    if (xmlSecDSigCtxVerify(context.get(), signature) != 0 || context->status != xmlSecDSigStatusSucceeded)
        return QStringLiteral("the WS-Security signature does not verify");
    return {};
}

// EVP_DigestVerify gives 0 for a mismatch and possibly a negative value for an error, so only 1
// counts as success.
bool verifies(EVP_PKEY *key, const QByteArray &data, const QByteArray &signature)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    return EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key) == 1
        && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
               size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()), size_t(data.size()))
        == 1;
}

// Declares the eet prefix, so the fragments in `content` need no declaration of their own.
QByteArray envelope(const QByteArray &content)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soapenv:Envelope "
           "xmlns:eet=\"http://fs.mfcr.cz/eet/schema/v3\" "
           "xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
           "<soapenv:Body><eet:Odpoved>"
        + content + "</eet:Odpoved></soapenv:Body></soapenv:Envelope>";
}

} // namespace

Request check(const QByteArray &bytes)
{
    Request request;
    if (!QKEETMessage::prepareSigning()) {
        request.failure = QStringLiteral("xmlsec does not start");
        return request;
    }
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
        xmlReadMemory(bytes.constData(), int(bytes.size()), "request.xml", nullptr, XML_PARSE_NONET), xmlFreeDoc);
    xmlNode *root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    xmlNode *body = findElement(root, "Body", soapNamespace);
    xmlNode *trzba = findElement(body, "Trzba", QKEETMessage::Namespace);
    xmlNode *token = findElement(root, "BinarySecurityToken", wsseNamespace);
    if (!trzba || !token) {
        request.failure = QStringLiteral("not a signed Trzba envelope");
        return request;
    }
    // Filled before the checks below, so a request that fails one of them still shows its values
    // to the test.
    request.header = attributesOf(findElement(trzba, "Hlavicka", QKEETMessage::Namespace));
    request.data = attributesOf(findElement(trzba, "Data", QKEETMessage::Namespace));
    request.pkp = textOf(findElement(trzba, "pkp", QKEETMessage::Namespace));
    request.bkp = textOf(findElement(trzba, "bkp", QKEETMessage::Namespace));

    request.failure = schemaFailure(trzba);
    if (!request.failure.isEmpty())
        return request;
    // The token's text is a DER certificate in base64. Its issuer is not examined, so self-signed
    // test certificates pass.
    const std::shared_ptr<EVP_PKEY> key = publicKeyOf(QByteArray::fromBase64(textOf(token).toLatin1()));
    if (!key) {
        request.failure = QStringLiteral("the token is not a certificate");
        return request;
    }
    request.failure = signatureFailure(doc.get(), body, key.get());
    if (!request.failure.isEmpty())
        return request;

    // The PKP signs these six values in this order, joined by '|', for example
    // dic_popl|273|/5546/RO24|0/6460/ZQ42|2016-08-05T00:30:12+02:00|34113.00 with the tax number
    // in first place. They are taken as the request spells them, because reformatting a date or an
    // amount would change the signed bytes. A missing attribute leaves an empty place between its
    // separators.
    const QByteArray plaintext
        = QStringList {request.data.value(QStringLiteral("dic_popl")), request.data.value(QStringLiteral("id_provoz")),
            request.data.value(QStringLiteral("id_pokl")), request.data.value(QStringLiteral("porad_cis")),
            request.data.value(QStringLiteral("dat_trzby")), request.data.value(QStringLiteral("celk_trzba"))}
              .join(QLatin1Char('|'))
              .toUtf8();
    const QByteArray pkp = QByteArray::fromBase64(request.pkp.toLatin1());
    if (!verifies(key.get(), plaintext, pkp)) {
        request.failure = QStringLiteral("the PKP does not verify");
        return request;
    }
    // The hash covers the PKP's decoded bytes, not its base64 text: 20 bytes of SHA-1 become 40
    // hex digits.
    QByteArray hex = QCryptographicHash::hash(pkp, QCryptographicHash::Sha1).toHex().toUpper();
    // Inserting from the back, at 32, 24, 16 and 8, keeps the remaining offsets valid and gives
    // five groups of eight digits.
    for (int i = 32; i > 0; i -= 8)
        hex.insert(i, '-');
    if (request.bkp.toLatin1() != hex)
        request.failure = QStringLiteral("the BKP is not the PKP's");
    return request;
}

// The receipt time is fixed, so equal arguments give equal bytes. Strings go in unescaped and have
// to be valid XML text already. Without `test` the attribute is left out rather than written as
// false.
QByteArray confirmation(
    const QString &uuid, const QString &bkp, const QString &fik, const QList<QPair<int, QString>> &warnings, bool test)
{
    QByteArray content = "<eet:Hlavicka uuid_zpravy=\"" + uuid.toUtf8() + "\" bkp=\"" + bkp.toUtf8()
        + "\" dat_prij=\"2016-09-12T14:09:53+02:00\"/><eet:Potvrzeni fik=\"" + fik.toUtf8() + "\""
        + (test ? " test=\"true\"" : "") + "/>";
    for (const auto &[code, text] : warnings)
        content += "<eet:Varovani kod_varov=\"" + QByteArray::number(code) + "\">" + text.toUtf8() + "</eet:Varovani>";
    return envelope(content);
}

// Carries Chyba where a confirmation has Potvrzeni, and a rejection time but no BKP in its header.
QByteArray refusal(const QString &uuid, int code, const QString &text, bool test)
{
    return envelope("<eet:Hlavicka uuid_zpravy=\"" + uuid.toUtf8()
        + "\" dat_odmit=\"2016-12-19T08:46:41+01:00\"/><eet:Chyba kod=\"" + QByteArray::number(code) + "\""
        + (test ? " test=\"true\"" : "") + ">" + text.toUtf8() + "</eet:Chyba>");
}

namespace {

// The validity window is used as given, so one that lies in the past yields an expired
// certificate.
std::pair<std::shared_ptr<EVP_PKEY>, std::shared_ptr<X509>> selfSigned(
    const QString &commonName, int keyBits, const QDateTime &notBefore, const QDateTime &notAfter)
{
    std::shared_ptr<EVP_PKEY> key(EVP_RSA_gen(unsigned(keyBits)), EVP_PKEY_free);
    std::shared_ptr<X509> certificate(X509_new(), X509_free);
    // X.509 versions count from zero, so 2 means version 3.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    ASN1_TIME_set(X509_getm_notBefore(certificate.get()), time_t(notBefore.toSecsSinceEpoch()));
    ASN1_TIME_set(X509_getm_notAfter(certificate.get()), time_t(notAfter.toSecsSinceEpoch()));
    // The name still belongs to the certificate, so the entry added below changes the subject in
    // place.
    X509_NAME *name = X509_get_subject_name(certificate.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), name);
    X509_set_pubkey(certificate.get(), key.get());
    // The signature covers the fields set above, so signing comes last.
    X509_sign(certificate.get(), key.get(), EVP_sha256());
    return {key, certificate};
}

} // namespace

QPair<QByteArray, QByteArray> makeSelfSignedTLSIdentity()
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto [key, certificate] = selfSigned(QStringLiteral("127.0.0.1"), 2048, now.addDays(-1), now.addDays(30));
    unsigned char *buffer = nullptr;
    int length = i2d_X509(certificate.get(), &buffer);
    const QByteArray certificateDer(reinterpret_cast<const char *>(buffer), length);
    OPENSSL_free(buffer);
    // i2d functions allocate only when the pointer is null; otherwise they write to where it
    // points, which here would be freed memory.
    buffer = nullptr;
    length = i2d_PrivateKey(key.get(), &buffer);
    const QByteArray keyDer(reinterpret_cast<const char *>(buffer), length);
    OPENSSL_free(buffer);
    return {certificateDer, keyDer};
}

QByteArray makePKCS12(const QString &commonName, int keyBits, const QDateTime &notBefore, const QDateTime &notAfter,
    const QString &password)
{
    const auto [key, certificate] = selfSigned(commonName, keyBits, notBefore, notAfter);
    const QByteArray pass = password.toUtf8();
    // The zeros leave the ciphers and iteration counts at OpenSSL's defaults; no further
    // certificates are included.
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
        PKCS12_create(pass.constData(), "test", key.get(), certificate.get(), nullptr, 0, 0, 0, 0, 0), PKCS12_free);
    unsigned char *buffer = nullptr;
    const int length = i2d_PKCS12(p12.get(), &buffer);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), length);
    OPENSSL_free(buffer);
    return bytes;
}

QByteArray makeLegacyPKCS12(const QString &commonName, const QString &password)
{
    const QDateTime now = QDateTime::currentDateTime();
    const auto [key, certificate] = selfSigned(commonName, 2048, now.addDays(-1), now.addYears(1));
    std::unique_ptr<OSSL_LIB_CTX, decltype(&OSSL_LIB_CTX_free)> context(OSSL_LIB_CTX_new(), OSSL_LIB_CTX_free);
    // Once a provider is loaded explicitly, a library context no longer falls back to the default
    // one, so both are loaded here.
    OSSL_PROVIDER *defaultProvider = OSSL_PROVIDER_load(context.get(), "default");
    OSSL_PROVIDER *legacy = OSSL_PROVIDER_load(context.get(), "legacy");
    // Stays empty when a provider is unavailable or the file cannot be created.
    QByteArray bytes;
    if (defaultProvider && legacy) {
        const QByteArray pass = password.toUtf8();
        std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
            PKCS12_create_ex(pass.constData(), "test", key.get(), certificate.get(), nullptr,
                NID_pbe_WithSHA1And3_Key_TripleDES_CBC, NID_pbe_WithSHA1And40BitRC2_CBC, 0, 0, 0, context.get(),
                nullptr),
            PKCS12_free);
        unsigned char *buffer = nullptr;
        const int length = p12 ? i2d_PKCS12(p12.get(), &buffer) : 0;
        if (length > 0)
            bytes = QByteArray(reinterpret_cast<const char *>(buffer), length);
        OPENSSL_free(buffer);
    }
    // The PKCS #12 object is already gone and the context is freed only on return, so the
    // providers are unloaded between the two.
    if (legacy)
        OSSL_PROVIDER_unload(legacy);
    if (defaultProvider)
        OSSL_PROVIDER_unload(defaultProvider);
    return bytes;
}

} // namespace EETTestPeer
