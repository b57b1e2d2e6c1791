/*
 * Builds the SOAP envelope of one sale as a libxml2 tree, signs its Body with xmlsec and returns
 * the bytes to send. It also formats dates and amounts and derives the plaintext of the PKP and
 * the text of the BKP. The envelope takes all values as finished text from Fields, the two codes
 * included, so they must be computed beforehand. Generated IDs tie the parts together: the
 * signature refers to the Body by one and to the certificate token by the other. The tree must be
 * complete before signing and stay unchanged afterwards, or the digest no longer fits.
 */
#include "FimboCore/eet/QKEETMessage.h"

#include "FimboCore/eet/QKEETIdentity.h"

#include <QCryptographicHash>
#include <QTimeZone>
#include <QUuid>

#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlsec.h>

#include <openssl/evp.h>

#include <memory>
#include <mutex>

const char *const QKEETMessage::Namespace = "http://fs.mfcr.cz/eet/schema/v3";
const char *const QKEETMessage::SOAPAction = "http://fs.mfcr.cz/eet/OdeslaniTrzby";

namespace {

// Namespaces are compared as plain strings, so a single changed character makes the elements
// unknown to the receiver.
const char *const soapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
const char *const wsseNamespace = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
const char *const wsuNamespace = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
const char *const base64Encoding
    = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";
const char *const x509ValueType
    = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-x509-token-profile-1.0#X509v3";

const xmlChar *x(const char *text)
{
    return reinterpret_cast<const xmlChar *>(text);
}

// Holds the bytes of a QString while libxml2 copies them.
struct Text
{
    explicit Text(const QString &text)
        : bytes(text.toUtf8())
    { }
    // The pointer is valid only while this Text lives. A temporary lasts until the end of the full
    // call it is passed to; a value needed by several statements must be a named Text, as in
    // addBody.
    operator const xmlChar *() const { return reinterpret_cast<const xmlChar *>(bytes.constData()); }
    QByteArray bytes;
};

// The document owns each node linked into its tree, so the raw node pointers in this code are
// borrowed and die with it.
struct DocumentDeleter
{
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};

struct SignatureContextDeleter
{
    void operator()(xmlSecDSigCtx *context) const { xmlSecDSigCtxDestroy(context); }
};

QKError messageError(const QString &reason)
{
    return QKError(
        QStringLiteral("QKEETMessageErrorDomain"), 1, QStringLiteral("Zprávu pro EET se nepodařilo sestavit."), reason);
}

// The prefix is needed because an XML ID may not begin with a digit, while a UUID can.
QString newIdentifier(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The WS-Security header and its namespace, which the signature goes into.
struct Security
{
    xmlNode *node;
    xmlNs *wsse;
};

// The header with the certificate as its binary security token, named `tokenID`.
Security addSecurityHeader(xmlNode *envelope, xmlNs *soap, const QKEETIdentity &identity, const QString &tokenID)
{
    xmlNode *header = xmlNewChild(envelope, soap, x("Header"), nullptr);
    // A null namespace makes the child inherit its parent's, here soap. The element must exist
    // before it can declare wsse, so its own namespace is set afterwards.
    xmlNode *security = xmlNewChild(header, nullptr, x("Security"), nullptr);
    xmlNs *wsse = xmlNewNs(security, x(wsseNamespace), x("wsse"));
    xmlNs *wsu = xmlNewNs(security, x(wsuNamespace), x("wsu"));
    xmlSetNs(security, wsse);
    xmlNewNsProp(security, soap, x("mustUnderstand"), x("1"));

    // xmlNewChild reads "&" in its content as the start of an entity; base64 text never contains
    // one, so it can be passed as it is.
    const Text certificate(QString::fromLatin1(identity.certificate().toBase64()));
    xmlNode *token = xmlNewChild(security, wsse, x("BinarySecurityToken"), certificate);
    xmlNewProp(token, x("EncodingType"), x(base64Encoding));
    xmlNewProp(token, x("ValueType"), x(x509ValueType));
    xmlNewNsProp(token, wsu, x("Id"), Text(tokenID));
    return {security, wsse};
}

xmlNode *addBody(xmlDoc *doc, xmlNode *envelope, xmlNs *soap, const QString &bodyID)
{
    xmlNode *body = xmlNewChild(envelope, soap, x("Body"), nullptr);
    // The wsu prefix declared on Security is out of scope here, since Body lies in another branch,
    // so it is declared again.
    xmlNs *bodyWsu = xmlNewNs(body, x(wsuNamespace), x("wsu"));
    const Text bodyIDText(bodyID);
    xmlAttr *bodyIDAttribute = xmlNewNsProp(body, bodyWsu, x("Id"), bodyIDText);
    // The signature's reference finds the Body by this ID.
    xmlAddID(nullptr, doc, bodyIDText, bodyIDAttribute);
    return body;
}

void addMessageHeader(xmlNode *trzba, xmlNs *eet, const QKEETMessage::Fields &fields)
{
    xmlNode *hlavicka = xmlNewChild(trzba, eet, x("Hlavicka"), nullptr);
    xmlNewProp(hlavicka, x("uuid_zpravy"), Text(fields.messageUUID));
    xmlNewProp(hlavicka, x("dat_odesl"), Text(fields.sentDate));
    xmlNewProp(hlavicka, x("prvni_zaslani"), x(fields.firstSending ? "true" : "false"));
    // The attribute is left out for a real sale rather than written as "false".
    if (fields.verification)
        xmlNewProp(hlavicka, x("overeni"), x("true"));
}

void addSaleData(xmlNode *trzba, xmlNs *eet, const QKEETMessage::Fields &fields)
{
    // The DIČ, shop, register, number, date and total written here also form pkpPlaintext(). Both
    // must come from the same Fields, or the PKP would cover other text than the message shows.
    // Free text goes in through xmlNewProp, which takes it literally and leaves the escaping to
    // the serializer.
    xmlNode *data = xmlNewChild(trzba, eet, x("Data"), nullptr);
    xmlNewProp(data, x("dic_popl"), Text(fields.dic));
    if (!fields.delegatingDic.isEmpty())
        xmlNewProp(data, x("dic_poverujiciho"), Text(fields.delegatingDic));
    xmlNewProp(data, x("id_provoz"), Text(fields.shopID));
    xmlNewProp(data, x("id_pokl"), Text(fields.cashRegisterID));
    xmlNewProp(data, x("porad_cis"), Text(fields.documentNumber));
    xmlNewProp(data, x("dat_trzby"), Text(fields.saleDate));
    xmlNewProp(data, x("celk_trzba"), Text(fields.total));
    for (const auto &[name, value] : fields.amounts)
        xmlNewProp(data, Text(name), Text(value));
    xmlNewProp(data, x("rezim"), x(fields.simplifiedMode ? "1" : "0"));
}

void addControlCodes(xmlNode *trzba, xmlNs *eet, const QKEETMessage::Fields &fields)
{
    // The codes are written as given, and the fixed attributes describe how they were made: SHA256
    // and RSA2048 match QKEETIdentity::sign() and its key check, SHA1 and base16 match bkpOf(). A
    // change in either place needs the other.
    xmlNode *codes = xmlNewChild(trzba, eet, x("KontrolniKody"), nullptr);
    xmlNode *pkp = xmlNewChild(codes, eet, x("pkp"), Text(fields.pkp));
    xmlNewProp(pkp, x("digest"), x("SHA256"));
    xmlNewProp(pkp, x("cipher"), x("RSA2048"));
    xmlNewProp(pkp, x("encoding"), x("base64"));
    xmlNode *bkp = xmlNewChild(codes, eet, x("bkp"), Text(fields.bkp));
    xmlNewProp(bkp, x("digest"), x("SHA1"));
    xmlNewProp(bkp, x("encoding"), x("base16"));
}

// The sale (Trzba) in the Body: the message's header, the sale's data and its control codes.
void addSale(xmlNode *body, const QKEETMessage::Fields &fields)
{
    xmlNode *trzba = xmlNewChild(body, nullptr, x("Trzba"), nullptr);
    // A null prefix makes this the default namespace, so Trzba and its children are written
    // without a prefix.
    xmlNs *eet = xmlNewNs(trzba, x(QKEETMessage::Namespace), nullptr);
    xmlSetNs(trzba, eet);
    addMessageHeader(trzba, eet, fields);
    addSaleData(trzba, eet, fields);
    addControlCodes(trzba, eet, fields);
}

// The signature template in the security header, or null when xmlsec cannot make it:
// xmlsec canonicalises and digests the Body, then signs SignedInfo.
xmlNode *addSignatureTemplate(xmlDoc *doc, const Security &security, const QString &bodyID, const QString &tokenID)
{
    // Exclusive canonicalisation leaves out namespace declarations that the signed part does not
    // use, so those of the surrounding envelope do not affect the digest.
    xmlNode *signature
        = xmlSecTmplSignatureCreateNsPref(doc, xmlSecTransformExclC14NId, xmlSecTransformRsaSha256Id, nullptr, x("ds"));
    if (!signature)
        return nullptr;
    // The template starts detached. Linking it now gives it to the document, so the null returns
    // below do not leak it.
    xmlAddChild(security.node, signature);
    const Text reference(QStringLiteral("#") + bodyID);
    xmlNode *referenceNode
        = xmlSecTmplSignatureAddReference(signature, xmlSecTransformSha256Id, nullptr, reference, nullptr);
    if (!referenceNode || !xmlSecTmplReferenceAddTransform(referenceNode, xmlSecTransformExclC14NId))
        return nullptr;
    // KeyInfo holds no certificate of its own; it points to the binary security token in the same
    // header by its ID.
    xmlNode *keyInfo = xmlSecTmplSignatureEnsureKeyInfo(signature, nullptr);
    xmlNode *tokenReference = xmlNewChild(keyInfo, security.wsse, x("SecurityTokenReference"), nullptr);
    xmlNode *tokenLink = xmlNewChild(tokenReference, security.wsse, x("Reference"), nullptr);
    xmlNewProp(tokenLink, x("URI"), Text(QStringLiteral("#") + tokenID));
    xmlNewProp(tokenLink, x("ValueType"), x(x509ValueType));
    return signature;
}

// Fills in the template's digest and signature with the identity's key.
QKError sign(xmlNode *signature, const QKEETIdentity &identity)
{
    std::unique_ptr<xmlSecDSigCtx, SignatureContextDeleter> context(xmlSecDSigCtxCreate(nullptr));
    xmlSecKeyPtr key = xmlSecKeyCreate();
    EVP_PKEY *evpKey = identity.key();
    xmlSecKeyDataPtr keyData = nullptr;
    // Adopting takes over one reference to the key, so an extra one is made first and the identity
    // keeps its own. If adopting fails, that extra reference is still ours to release.
    if (key && EVP_PKEY_up_ref(evpKey) == 1) {
        keyData = xmlSecOpenSSLEvpKeyAdopt(evpKey);
        if (!keyData)
            EVP_PKEY_free(evpKey);
    }
    // Until xmlSecKeySetValue succeeds, key and keyData are separate objects and each is destroyed
    // by itself; afterwards the key owns its data.
    if (!context || !key || !keyData || xmlSecKeySetValue(key, keyData) != 0) {
        if (keyData)
            xmlSecKeyDataDestroy(keyData);
        if (key)
            xmlSecKeyDestroy(key);
        return messageError(QStringLiteral("Klíč certifikátu nelze použít k podpisu zprávy."));
    }
    context->signKey = key; // the context frees it
    if (xmlSecDSigCtxSign(context.get(), signature) != 0)
        return messageError(QStringLiteral("Zprávu se nepodařilo podepsat."));
    return {};
}

QKResult<QByteArray> serialized(xmlDoc *doc)
{
    xmlChar *buffer = nullptr;
    int size = 0;
    // The dump adds no indentation. Whitespace put into the Body after signing would change its
    // digest.
    xmlDocDumpMemoryEnc(doc, &buffer, &size, "UTF-8");
    if (!buffer)
        return messageError(QStringLiteral("Zprávu se nepodařilo zapsat."));
    QByteArray bytes(reinterpret_cast<const char *>(buffer), size);
    xmlFree(buffer);
    return bytes;
}

} // namespace

bool QKEETMessage::prepareSigning()
{
    static bool prepared = false;
    static std::once_flag once;
    // The libraries are set up once per process, libxml2 before xmlsec and xmlsec before its
    // crypto part. Threads arriving meanwhile wait for the result. A failure is kept too, so later
    // calls return false without another try.
    std::call_once(once, [] {
        xmlInitParser();
        prepared = xmlSecInit() == 0 && xmlSecCryptoAppInit(nullptr) == 0 && xmlSecCryptoInit() == 0;
    });
    return prepared;
}

QString QKEETMessage::formatDate(const QDateTime &date)
{
    static const QTimeZone prague("Europe/Prague");
    const QDateTime local = date.toTimeZone(prague.isValid() ? prague : QTimeZone::systemTimeZone());
    const int offset = local.offsetFromUtc();
    // The offset is split from its absolute value so that the sign appears once. Noon UTC in
    // January has offset 3600, so 60 minutes, and gives "T13:00:00+01:00"; an offset of -5400
    // would give "-01:30".
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
        + QStringLiteral("%1%2:%3")
              .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString QKEETMessage::formatAmount(const QKDecimal &amount)
{
    return amount.toString(2);
}

QByteArray QKEETMessage::pkpPlaintext(const Fields &fields)
{
    // The order and the separator are part of what is signed, for example
    // "CZ00000019|273|1|A-7|2017-01-01T13:00:00+01:00|121.00". VAT amounts and the delegating DIČ
    // are not covered.
    return QStringList {
        fields.dic, fields.shopID, fields.cashRegisterID, fields.documentNumber, fields.saleDate, fields.total}
        .join(QLatin1Char('|'))
        .toUtf8();
}

QString QKEETMessage::bkpOf(const QByteArray &pkpSignature)
{
    // The hash runs over the bytes as given, so the signature's base64 text would yield a
    // different code. SHA-1 gives 20 bytes, hence 40 hex digits, cut at 0, 8, 16, 24 and 32 into
    // five groups of eight joined by dashes.
    const QByteArray hex = QCryptographicHash::hash(pkpSignature, QCryptographicHash::Sha1).toHex().toUpper();
    QStringList groups;
    for (int i = 0; i < hex.size(); i += 8)
        groups.append(QString::fromLatin1(hex.mid(i, 8)));
    return groups.join(QLatin1Char('-'));
}

QKResult<QByteArray> QKEETMessage::signedEnvelope(const Fields &fields, const QKEETIdentity &identity)
{
    // This has to come first, because the signature template uses transforms that xmlsec registers
    // during its setup.
    if (!prepareSigning())
        return messageError(QStringLiteral("Knihovnu pro podepisování XML se nepodařilo připravit."));

    std::unique_ptr<xmlDoc, DocumentDeleter> document(xmlNewDoc(x("1.0")));
    xmlDoc *doc = document.get();
    xmlNode *envelope = xmlNewDocNode(doc, nullptr, x("Envelope"), nullptr);
    xmlDocSetRootElement(doc, envelope);
    xmlNs *soap = xmlNewNs(envelope, x(soapNamespace), x("soap"));
    xmlSetNs(envelope, soap);

    // Both IDs are new at each call, so the same Fields give different bytes every time, while the
    // PKP and BKP in them stay the same.
    const QString tokenID = newIdentifier("X509-");
    const Security security = addSecurityHeader(envelope, soap, identity, tokenID);
    const QString bodyID = newIdentifier("id-");
    xmlNode *body = addBody(doc, envelope, soap, bodyID);
    addSale(body, fields);

    xmlNode *signature = addSignatureTemplate(doc, security, bodyID, tokenID);
    if (!signature)
        return messageError(QStringLiteral("Podpis zprávy se nepodařilo připravit."));
    // Signing fills the template in place inside the tree; an error converts to true here, and the
    // document is freed on return.
    if (QKError error = sign(signature, identity))
        return error;
    return serialized(doc);
}
