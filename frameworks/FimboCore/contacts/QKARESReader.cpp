/*
 * Downloads one company's JSON record from the ARES register and maps it to a contact's name, tax
 * number and address. The constructor takes the base address and timeout from the preferences, so
 * a later change of the settings does not reach an existing reader. loadARESContact() refuses
 * numbers that cannot form a path segment, builds the address with url(), downloads, and passes
 * the parsed map to contactFromAnswer(). A failing step ends the lookup with its own error, except
 * that the register's refusal of a number becomes "No such companies.".
 */
#include "FimboCore/contacts/QKARESReader.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDownloadCenter.h"
#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const char *const servicePath = "/ekonomicke-subjekty-v-be/rest/ekonomicke-subjekty/";

QKError noSuchCompanies(const QKError &underlying = QKError())
{
    return QKError(QKAddressBook::ErrorDomain, QKARESReader::noSuchCompaniesErrorCode, Localized("No such companies."),
        QString(), underlying);
}

QKError badBaseURL(const QString &base)
{
    return QKError(QKDownloadCenter::errorDomain(), QKDownloadCenter::InvalidURL,
        Localized("The address of the ARES register is not valid."),
        QStringLiteral("\"%1\" is not an https address (plain http only on this computer).").arg(base));
}

// Accepts the name localhost or a literal loopback address such as 127.0.0.1. Any other host name
// does not parse as an address and leaves it null, so no name is resolved here.
bool isLoopback(const QString &host)
{
    if (host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

QString stringValue(const QVariantMap &map, const QString &key)
{
    // A value of another JSON type, such as a number or null, gives an empty text rather than
    // being converted.
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

// The register answers an unknown or malformed number with its own error body; a 404 without
// one means a wrong address, which is passed on as it is.
bool isRegistersNotFound(const QKError &error)
{
    if (error.domain() != QKDownloadCenter::errorDomain() || error.code() != QKDownloadCenter::HTTPError)
        return false;
    const int status = error.userInfo().value(QStringLiteral("statusCode")).toInt();
    if (status != 400 && status != 404)
        return false;
    // A body that is not a JSON object yields an empty code, which matches neither constant, so
    // such a 404 stays a download error.
    const QJsonDocument body = QJsonDocument::fromJson(error.userInfo().value(QStringLiteral("body")).toByteArray());
    const QString code = body.object().value(QStringLiteral("kod")).toString();
    return code == QLatin1String("NENALEZENO") || code == QLatin1String("CHYBA_VSTUPU");
}

} // namespace

QKARESReader::QKARESReader(QString ico)
    : m_ico(std::move(ico))
{
    const QKPreferences &defaults = QKPreferences::shared();
    m_baseURL = defaults.string(QKSettings::ARESBaseURL).trimmed();
    // A preference of blanks only is empty after trimming and falls back to the default as well.
    if (m_baseURL.isEmpty())
        m_baseURL = defaultBaseURL();
    // Clamped before narrowing to int: 0 becomes 1 and 5000 becomes 600, so the later
    // multiplication by 1000 cannot overflow.
    m_timeoutSeconds = int(qBound(qint64(1), defaults.integer(QKSettings::ARESTimeoutSeconds), qint64(600)));
}

QKResult<QUrl> QKARESReader::url() const
{
    QUrl base(m_baseURL, QUrl::StrictMode);
    const bool secure = base.scheme() == QLatin1String("https");
    const bool local = base.scheme() == QLatin1String("http") && isLoopback(base.host());
    // A query or fragment in the base is refused because the path appended below would end up
    // inside it.
    if (!base.isValid() || base.host().isEmpty() || (!secure && !local) || base.hasQuery() || base.hasFragment())
        return badBaseURL(m_baseURL);
    // Everything but letters, digits, ".", "-", "_" and "~" is encoded, so that no character of
    // the number can end the segment or the path.
    const QByteArray segment = QUrl::toPercentEncoding(m_ico);
    // The base is taken without its path, and the path is joined again as encoded bytes, so
    // escapes already present in either part are not encoded twice.
    QByteArray encoded = base.toEncoded(QUrl::RemovePath | QUrl::StripTrailingSlash);
    QByteArray path = base.path(QUrl::FullyEncoded).toUtf8();
    // servicePath begins with a slash, so closing slashes of the base path are dropped: "/a//"
    // becomes "/a", and "/" becomes empty.
    while (path.endsWith('/'))
        path.chop(1);
    encoded += path + servicePath + segment;
    const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
    if (!url.isValid())
        return badBaseURL(m_baseURL);
    return url;
}

QKResult<QKARESReader::ContactPrototype> QKARESReader::loadARESContact() const
{
    // A register of numbers has nothing under an empty one, nor under "." or "..", which as a
    // path segment would name another address (URLs cannot keep an encoded dot).
    if (m_ico.isEmpty() || m_ico == QLatin1String(".") || m_ico == QLatin1String(".."))
        return noSuchCompanies();
    const QKResult<QUrl> address = url();
    if (!address)
        return address.error();

    std::unique_ptr<QKDownloadCenter> center
        = m_factory ? m_factory() : std::make_unique<QKDownloadCenter>(QStringLiteral("ares.import"));
    center->setTimeoutMilliseconds(m_timeoutSeconds * 1000);
    center->setMaximumSize(maximumAnswerSize);
    // The number's answer comes from the register itself, never from wherever it points.
    center->setFollowsRedirects(false);
    const QKResult<QVariantMap> answer = center->downloadJSON(*address);
    center->invalidate();
    center.reset();

    if (!answer) {
        // The download error travels along as the underlying one, so the register's reply stays
        // available to the caller.
        if (isRegistersNotFound(answer.error()))
            return noSuchCompanies(answer.error());
        return answer.error();
    }
    return contactFromAnswer(m_ico, *answer);
}

QKResult<QKARESReader::ContactPrototype> QKARESReader::contactFromAnswer(const QString &ico, const QVariantMap &answer)
{
    const QVariant name = answer.value(QStringLiteral("obchodniJmeno"));
    // The name alone decides whether there is a company; a missing tax number or seat only leaves
    // its field empty.
    if (answer.isEmpty() || name.typeId() != QMetaType::QString)
        return noSuchCompanies();

    ContactPrototype contact;
    contact.ico = ico;
    contact.name = name.toString();
    contact.dic = stringValue(answer, QStringLiteral("dic"));
    const QVariant seat = answer.value(QStringLiteral("sidlo"));
    // The seat's address is one line of parts; "Dlouhá 1, 110 00 Praha" becomes two lines, split
    // at the comma and space.
    if (seat.typeId() == QMetaType::QVariantMap)
        contact.residence = stringValue(seat.toMap(), QStringLiteral("textovaAdresa"))
                                .replace(QStringLiteral(", "), QStringLiteral("\n"));
    return contact;
}
