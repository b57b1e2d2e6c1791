/*
 * Turns the raw bytes of a SOAP response into an answer object, or into an error that says why
 * they are not one. The bytes pass size and content checks before libxml2 parses them, then the
 * tree is walked from the envelope through the body to either a fault or the service's own answer
 * element. That answer must hold exactly one confirmation or refusal, so a successful result
 * carries either a FIK or an error. The message functions turn the numeric codes of such an answer
 * into Czech text for the user.
 */
#include "FimboCore/eet/QKEETAnswer.h"

#include "FimboCore/eet/QKEETMessage.h"

#include <QRegularExpression>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>

namespace {

const char *const soapNamespace = "http://schemas.xmlsoap.org/soap/envelope/";

// Lets a unique_ptr free the libxml2 tree on each early return of fromEnvelope().
struct DocumentDeleter
{
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};

QKError answerError(const QString &reason)
{
    return QKError(
        QStringLiteral("QKEETAnswerErrorDomain"), 1, QStringLiteral("Odpověď služby EET nelze přečíst."), reason);
}

// Compares the namespace by its URI, not its prefix, so the sender may choose any prefix. An
// element of the right name without a namespace does not match.
bool isElement(const xmlNode *node, const char *name, const char *ns)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>(name))
        && node->ns && xmlStrEqual(node->ns->href, reinterpret_cast<const xmlChar *>(ns));
}

// Looks at direct children only and returns the first match. A null parent gives null, so lookups
// can be chained and checked once at the end.
const xmlNode *child(const xmlNode *parent, const char *name, const char *ns)
{
    for (const xmlNode *node = parent ? parent->children : nullptr; node; node = node->next)
        if (isElement(node, name, ns))
            return node;
    return nullptr;
}

// libxml2 returns an allocated copy that must be released with xmlFree(), hence the conversion to
// QString first. A missing attribute and an empty one both give an empty string.
QString attribute(const xmlNode *node, const char *name)
{
    xmlChar *value = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar *>(name));
    if (!value)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return text;
}

// Collapses line breaks and indentation inside the element to single spaces, so the text can go
// straight into a message.
QString content(const xmlNode *node)
{
    xmlChar *value = xmlNodeGetContent(node);
    if (!value)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value)).simplified();
    xmlFree(value);
    return text;
}

// The whole text must be a number: " 4 " gives 4, while "4x" and an empty string give no value.
std::optional<int> integer(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QKResult<QKEETAnswer> QKEETAnswer::fromEnvelope(const QByteArray &envelope)
{
    // Checked first, which also keeps the size well within the int that xmlReadMemory() takes
    // below.
    if (envelope.size() > MaximumSize)
        return answerError(QStringLiteral("Odpověď je nepřiměřeně velká."));
    if (envelope.contains('\0'))
        return answerError(QStringLiteral("Odpověď obsahuje znak NUL."));
    // A DTD can declare entities; an answer of the service never carries one.
    if (envelope.contains("<!DOCTYPE") || envelope.contains("<!ENTITY"))
        return answerError(QStringLiteral("Odpověď obsahuje deklaraci typu dokumentu nebo entity."));

    // No entity substitution, no DTD loading, no network; libxml2 bounds the depth itself.
    std::unique_ptr<xmlDoc, DocumentDeleter> document(xmlReadMemory(envelope.constData(), int(envelope.size()),
        "answer.xml", nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!document)
        return answerError(QStringLiteral("Odpověď není platný dokument XML."));
    // The search above works on raw bytes; this asks the parsed tree, so a declaration in an
    // encoding that the search does not match is refused too.
    if (document->intSubset || document->extSubset)
        return answerError(QStringLiteral("Odpověď obsahuje deklaraci typu dokumentu nebo entity."));

    const xmlNode *root = xmlDocGetRootElement(document.get());
    if (!isElement(root, "Envelope", soapNamespace))
        return answerError(QStringLiteral("Odpověď není zpráva SOAP."));
    const xmlNode *body = child(root, "Body", soapNamespace);
    if (!body)
        return answerError(QStringLiteral("Odpověď nemá tělo zprávy SOAP."));

    QKEETAnswer answer;
    // A fault ends the reading here, so its answer has no message UUID, BKP, date or warnings.
    // Callers must accept those as empty. The faultstring is matched by local name alone, since
    // SOAP 1.1 leaves it without a namespace.
    if (const xmlNode *fault = child(body, "Fault", soapNamespace)) {
        QString text;
        for (const xmlNode *node = fault->children; node; node = node->next)
            if (node->type == XML_ELEMENT_NODE
                && xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>("faultstring")))
                text = content(node);
        answer.m_error = Code {SOAPFaultCode, text};
        return answer;
    }

    const xmlNode *odpoved = child(body, "Odpoved", QKEETMessage::Namespace);
    // May run with a null odpoved, which child() accepts; the test below covers both lookups.
    const xmlNode *hlavicka = child(odpoved, "Hlavicka", QKEETMessage::Namespace);
    if (!odpoved || !hlavicka)
        return answerError(QStringLiteral("Odpověď neobsahuje výsledek evidence tržby."));
    answer.m_messageUUID = attribute(hlavicka, "uuid_zpravy");
    answer.m_bkp = attribute(hlavicka, "bkp");

    const xmlNode *confirmation = child(odpoved, "Potvrzeni", QKEETMessage::Namespace);
    const xmlNode *refusal = child(odpoved, "Chyba", QKEETMessage::Namespace);
    // Both present or both absent falls through to the last branch and is refused, so a
    // contradictory answer is never taken as a confirmation.
    if (confirmation && !refusal) {
        const QString fik = attribute(confirmation, "fik");
        answer.m_date = QDateTime::fromString(attribute(hlavicka, "dat_prij"), Qt::ISODate);
        if (fik.isEmpty() || !answer.m_date.isValid())
            return answerError(QStringLiteral("Potvrzení neobsahuje FIK nebo datum přijetí."));
        // The code printed on the receipt: the schema's form (a version-4 UUID and two hex digits,
        // 39 characters), nothing else.
        static const QRegularExpression fikForm(QStringLiteral(
            "^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-4[0-9a-fA-F]{3}-[89abAB][0-9a-fA-F]{3}-[0-9a-fA-F]{12}-[0-9a-fA-F]{2}$"));
        // The length test is needed besides the pattern, because "$" also matches before a final
        // line break: a valid code plus "\n" would have 40 characters and still match.
        if (fik.size() != 39 || !fikForm.match(fik).hasMatch())
            return answerError(QStringLiteral("FIK v potvrzení nemá předepsaný tvar."));
        answer.m_fik = fik;
        answer.m_playground = attribute(confirmation, "test") == QStringLiteral("true");
    } else if (refusal && !confirmation) {
        const std::optional<int> code = integer(attribute(refusal, "kod"));
        if (!code)
            return answerError(QStringLiteral("Chybová odpověď nemá kód."));
        answer.m_error = Code {*code, content(refusal)};
        // Not checked for validity, unlike the date of a confirmation, so date() may be invalid on
        // a refusal.
        answer.m_date = QDateTime::fromString(attribute(hlavicka, "dat_odmit"), Qt::ISODate);
        answer.m_playground = attribute(refusal, "test") == QStringLiteral("true");
    } else {
        return answerError(QStringLiteral("Odpověď neobsahuje právě jedno potvrzení nebo chybu."));
    }

    for (const xmlNode *node = odpoved->children; node; node = node->next) {
        if (!isElement(node, "Varovani", QKEETMessage::Namespace))
            continue;
        // Tested before appending, so ten warnings are accepted and an eleventh refuses the whole
        // answer.
        if (answer.m_warnings.size() == 10)
            return answerError(QStringLiteral("Odpověď obsahuje příliš mnoho varování."));
        // A warning without a readable code is kept as code 0, for which warningMessage() shows
        // the service's own text.
        answer.m_warnings.append(Code {integer(attribute(node, "kod_varov")).value_or(0), content(node)});
    }
    return answer;
}

// Known codes get fixed wording and others the service's text, or a general sentence when that is
// empty. The number is appended, so code 4 ends in "(kód 4)". A SOAP fault returns early because
// its -999 is internal to this class and would mean nothing to the user.
QString QKEETAnswer::errorMessage(const Code &error)
{
    QString text;
    switch (error.code) {
    case SOAPFaultCode:
        return QStringLiteral("Služba EET zprávu odmítla: %1").arg(error.text);
    case -1:
        text = QStringLiteral("Dočasná technická chyba zpracování – odešlete prosím datovou zprávu později.");
        break;
    case 2:
        text = QStringLiteral("Kódování XML není platné.");
        break;
    case 3:
        text = QStringLiteral("Zpráva nevyhověla kontrole XML schématu.");
        break;
    case 4:
        text = QStringLiteral("Neplatný podpis zprávy SOAP.");
        break;
    case 5:
        text = QStringLiteral("Neplatný bezpečnostní kód poplatníka (BKP).");
        break;
    case 6:
        text = QStringLiteral("DIČ poplatníka má chybnou strukturu.");
        break;
    case 7:
        text = QStringLiteral("Datová zpráva je příliš velká.");
        break;
    case 8:
        text = QStringLiteral("Datová zpráva nebyla zpracována kvůli technické chybě nebo chybě dat.");
        break;
    default:
        text = error.text.isEmpty() ? QStringLiteral("Služba EET zprávu odmítla.") : error.text;
        break;
    }
    return QStringLiteral("%1 (kód %2)").arg(text).arg(error.code);
}

// Works as errorMessage() does, but the numbers are a separate series: 4 is a signature problem
// there and a date problem here.
QString QKEETAnswer::warningMessage(const Code &warning)
{
    QString text;
    switch (warning.code) {
    case 1:
        text = QStringLiteral("DIČ poplatníka ve zprávě se neshoduje s DIČ v certifikátu.");
        break;
    case 2:
        text = QStringLiteral("Chybný formát DIČ pověřujícího poplatníka.");
        break;
    case 3:
        text = QStringLiteral("Chybná hodnota PKP.");
        break;
    case 4:
        text = QStringLiteral("Datum a čas přijetí tržby je novější než datum a čas přijetí zprávy.");
        break;
    case 5:
        text = QStringLiteral("Datum a čas přijetí tržby je výrazně v minulosti.");
        break;
    default:
        text = warning.text.isEmpty() ? QStringLiteral("Služba EET vrátila varování.") : warning.text;
        break;
    }
    return QStringLiteral("%1 (varování %2)").arg(text).arg(warning.code);
}
