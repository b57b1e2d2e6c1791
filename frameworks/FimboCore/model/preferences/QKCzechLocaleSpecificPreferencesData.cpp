/*
 * Holds the account's Czech settings in two value groups, one for EET with its optional
 * certificate and one for KH, and stores both as JSON. Single-field setters copy the group, change
 * one field and hand it to the group's setter, which compares, assigns and emits the signals.
 * Loading ends in the same two setters, so it notifies in the same way. A certificate keeps its
 * PKCS #12 bytes beside the decoded chain, so its details can be read later without the password.
 */
#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"

#include "FimboCore/eet/QKEETIdentity.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QRegularExpression>

using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;

const QString Certificate::ErrorDomain = QStringLiteral("QKEETCertificateErrorDomain");

QKResult<Certificate> Certificate::fromRawData(const QByteArray &rawData, const QString &password)
{
    // Opening the container is the check of both the data and the password; on failure the
    // identity's error is passed on and no certificate is made. The password is used for this call
    // and isn't kept in the certificate.
    QKResult<QKEETIdentity> identity = QKEETIdentity::fromPKCS12(rawData, password);
    if (!identity)
        return identity.error();
    Certificate certificate;
    certificate.m_rawData = rawData;
    certificate.m_chain = identity->certificateChain();
    return certificate;
}

QString Certificate::dic() const
{
    // CZ and eight to ten digits, with nothing around them: CZ12345678 matches, CZ1234567 doesn't.
    static const QRegularExpression dicPattern(QStringLiteral("^CZ[0-9]{8,10}$"));
    if (m_chain.isEmpty())
        return {};
    // The first entry of the chain is taken as the taxpayer's own certificate, so the order of the
    // chain matters here and in validityWarning().
    const QSslCertificate own(m_chain.first(), QSsl::Der);
    // A subject can carry several common names; the first that matches after trimming is used.
    for (const QString &name : own.subjectInfo(QSslCertificate::CommonName))
        if (dicPattern.match(name.trimmed()).hasMatch())
            return name.trimmed();
    return {};
}

QString Certificate::fingerprint() const
{
    // Hashes the whole container rather than the certificate in it, so the same certificate
    // exported into a container with different bytes gets another fingerprint. The result is 64
    // hexadecimal digits.
    return QString::fromLatin1(QCryptographicHash::hash(m_rawData, QCryptographicHash::Sha256).toHex());
}

QString Certificate::validityWarning(const QDateTime &now) const
{
    if (m_chain.isEmpty())
        return {};
    const QSslCertificate own(m_chain.first(), QSsl::Der);
    const QString format = QStringLiteral("d. M. yyyy");
    // A date that couldn't be read is invalid and skips its check. The limits themselves still
    // count as valid: at the exact moment of expiry there is no warning, a moment later there is.
    // Local time is used for the displayed day only.
    if (own.expiryDate().isValid() && now > own.expiryDate())
        return QStringLiteral("Platnost certifikátu skončila %1. Služba EET jím podepsané tržby nepřijme; "
                              "nahrajte nový certifikát.")
            .arg(own.expiryDate().toLocalTime().date().toString(format));
    if (own.effectiveDate().isValid() && now < own.effectiveDate())
        return QStringLiteral("Certifikát bude platný až od %1.")
            .arg(own.effectiveDate().toLocalTime().date().toString(format));
    return {};
}

QList<QSslCertificate> Certificate::certificateChain() const
{
    QList<QSslCertificate> chain;
    // Bytes that don't decode give a null certificate instead of being left out, so positions
    // match the stored chain.
    for (const QByteArray &der : m_chain)
        chain.append(QSslCertificate(der, QSsl::Der));
    return chain;
}

QJsonObject Certificate::jsonObject() const
{
    // JSON has no binary type, so the DER entries and the container are written as Base64.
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
    // The container is required, the chain isn't: with an empty chain dic() and validityWarning()
    // return empty texts.
    if (rawData.isEmpty())
        return std::nullopt;
    Certificate certificate;
    certificate.m_rawData = rawData;
    // Appending keeps the stored order, and with it the own certificate in first place.
    for (const QJsonValue &der : object.value(QStringLiteral("chain")).toArray())
        certificate.m_chain.append(QByteArray::fromBase64(der.toString().toLatin1()));
    return certificate;
}

QKCzechLocaleSpecificPreferencesData::QKCzechLocaleSpecificPreferencesData(QObject *parent)
    : QKLocaleSpecificPreferencesData(parent)
{ }

QKLocaleSpecificPreferencesData *QKCzechLocaleSpecificPreferencesData::copy(QObject *parent) const
{
    // The groups are assigned directly, so copying emits no signals. The certificate comes along
    // as part of the EET group.
    auto *data = new QKCzechLocaleSpecificPreferencesData(parent);
    data->m_eet = m_eet;
    data->m_kh = m_kh;
    return data;
}

void QKCzechLocaleSpecificPreferencesData::setEetData(const EET &eet)
{
    // Equal data stops here, so setting the same value again emits nothing.
    if (m_eet == eet)
        return;
    // Assigned before the signals, so that a slot reading the data gets the new values. The
    // group's own signal comes before the general one.
    m_eet = eet;
    emit eetDataChanged();
    emit changed();
}

void QKCzechLocaleSpecificPreferencesData::setEetCertificate(const std::optional<EET::Certificate> &certificate)
{
    // Works on a copy: changing m_eet in place would make the comparison in setEetData() find no
    // difference and the signals would be lost. Passing no value removes the certificate.
    EET eet = m_eet;
    eet.certificate = certificate;
    setEetData(eet);
}

// Defines a setter for one EET field. setEetShopID("11"), for example, copies the group, sets
// shopID and passes the copy on, leaving the other fields as they were. Values are stored as
// given, with no range or format check.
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
QK_EET_SETTER(setEetEndpointURL, endpointURL, const QString &)
QK_EET_SETTER(setEetTimeoutSeconds, timeoutSeconds, int)

#undef QK_EET_SETTER

void QKCzechLocaleSpecificPreferencesData::setKhData(const KHDPH &kh)
{
    // The same order as in setEetData(): compare, assign, then notify.
    if (m_kh == kh)
        return;
    m_kh = kh;
    emit khDataChanged();
    emit changed();
}

// The KH counterpart of the EET macro. Each call compares the whole group, so filling in several
// fields one by one notifies once for each field that changes; setKhData() with a finished group
// notifies once.
#define QK_KH_SETTER(setter, field, type)                                                                              \
    void QKCzechLocaleSpecificPreferencesData::setter(type v)                                                          \
    {                                                                                                                  \
        KHDPH kh = m_kh;                                                                                               \
        kh.field = v;                                                                                                  \
        setKhData(kh);                                                                                                 \
    }

QK_KH_SETTER(setKhTaxOfficeCode, taxOfficeCode, const QString &)
QK_KH_SETTER(setKhWorkplaceCode, workplaceCode, const QString &)
QK_KH_SETTER(setKhTaxpayerDIC, taxpayerDIC, const QString &)
QK_KH_SETTER(setKhIsLegalPerson, isLegalPerson, bool)
QK_KH_SETTER(setKhFirstName, firstName, const QString &)
QK_KH_SETTER(setKhLastName, lastName, const QString &)
QK_KH_SETTER(setKhCompanyName, companyName, const QString &)
QK_KH_SETTER(setKhStreet, street, const QString &)
QK_KH_SETTER(setKhHouseNumber, houseNumber, const QString &)
QK_KH_SETTER(setKhOrientationNumber, orientationNumber, const QString &)
QK_KH_SETTER(setKhCity, city, const QString &)
QK_KH_SETTER(setKhPostalCode, postalCode, const QString &)
QK_KH_SETTER(setKhCountry, country, const QString &)
QK_KH_SETTER(setKhPhone, phone, const QString &)

#undef QK_KH_SETTER

QJsonObject QKCzechLocaleSpecificPreferencesData::jsonObject() const
{
    // These keys are the stored format and are spelled again in readJsonObject(). A key changed on
    // one side only would make the value load as its default.
    QJsonObject eet {
        {QStringLiteral("shopID"), m_eet.shopID},
        {QStringLiteral("cashRegisterID"), m_eet.cashRegisterID},
        {QStringLiteral("taxpayerDIC"), m_eet.taxpayerDIC},
        {QStringLiteral("delegatingTaxpayerDIC"), m_eet.delegatingTaxpayerDIC},
        {QStringLiteral("productionMode"), m_eet.productionMode},
        {QStringLiteral("simplifiedMode"), m_eet.simplifiedMode},
        {QStringLiteral("endpointURL"), m_eet.endpointURL},
        {QStringLiteral("timeoutSeconds"), m_eet.timeoutSeconds},
    };
    // The key is left out when there is no certificate; readJsonObject() tells the two cases apart
    // by its presence.
    if (m_eet.certificate)
        eet.insert(QStringLiteral("certificate"), m_eet.certificate->jsonObject());
    QJsonObject kh {
        {QStringLiteral("taxOfficeCode"), m_kh.taxOfficeCode},
        {QStringLiteral("workplaceCode"), m_kh.workplaceCode},
        {QStringLiteral("taxpayerDIC"), m_kh.taxpayerDIC},
        {QStringLiteral("isLegalPerson"), m_kh.isLegalPerson},
        {QStringLiteral("firstName"), m_kh.firstName},
        {QStringLiteral("lastName"), m_kh.lastName},
        {QStringLiteral("companyName"), m_kh.companyName},
        {QStringLiteral("street"), m_kh.street},
        {QStringLiteral("houseNumber"), m_kh.houseNumber},
        {QStringLiteral("orientationNumber"), m_kh.orientationNumber},
        {QStringLiteral("city"), m_kh.city},
        {QStringLiteral("postalCode"), m_kh.postalCode},
        {QStringLiteral("country"), m_kh.country},
        {QStringLiteral("phone"), m_kh.phone},
    };
    return {{QStringLiteral("eet"), eet}, {QStringLiteral("kh"), kh}};
}

void QKCzechLocaleSpecificPreferencesData::readJsonObject(const QJsonObject &object)
{
    const QJsonObject json = object.value(QStringLiteral("eet")).toObject();
    // Starts from a fresh group, not from m_eet, so a missing key resets its field instead of
    // keeping the current value. Without an "eet" object the texts are empty and the modes false.
    EET eet;
    eet.shopID = json.value(QStringLiteral("shopID")).toString();
    eet.cashRegisterID = json.value(QStringLiteral("cashRegisterID")).toString();
    eet.taxpayerDIC = json.value(QStringLiteral("taxpayerDIC")).toString();
    eet.delegatingTaxpayerDIC = json.value(QStringLiteral("delegatingTaxpayerDIC")).toString();
    eet.productionMode = json.value(QStringLiteral("productionMode")).toBool();
    eet.simplifiedMode = json.value(QStringLiteral("simplifiedMode")).toBool();
    eet.endpointURL = json.value(QStringLiteral("endpointURL")).toString();
    // The default applies when the key is missing and also when its value isn't a whole number,
    // such as a text or 2.5.
    eet.timeoutSeconds = json.value(QStringLiteral("timeoutSeconds")).toInt(EET::DefaultTimeoutSeconds);
    // A certificate entry without usable container data gives no certificate; the rest of the
    // group still loads.
    if (json.contains(QStringLiteral("certificate")))
        eet.certificate = Certificate::fromJsonObject(json.value(QStringLiteral("certificate")).toObject());
    // The groups are set one after the other, so a slot called from here sees the new EET data
    // beside the old KH data. A load that changes both emits changed() twice, one that changes
    // neither emits nothing.
    setEetData(eet);

    const QJsonObject khJson = object.value(QStringLiteral("kh")).toObject();
    KHDPH kh;
    kh.taxOfficeCode = khJson.value(QStringLiteral("taxOfficeCode")).toString();
    kh.workplaceCode = khJson.value(QStringLiteral("workplaceCode")).toString();
    kh.taxpayerDIC = khJson.value(QStringLiteral("taxpayerDIC")).toString();
    kh.isLegalPerson = khJson.value(QStringLiteral("isLegalPerson")).toBool();
    kh.firstName = khJson.value(QStringLiteral("firstName")).toString();
    kh.lastName = khJson.value(QStringLiteral("lastName")).toString();
    kh.companyName = khJson.value(QStringLiteral("companyName")).toString();
    kh.street = khJson.value(QStringLiteral("street")).toString();
    kh.houseNumber = khJson.value(QStringLiteral("houseNumber")).toString();
    kh.orientationNumber = khJson.value(QStringLiteral("orientationNumber")).toString();
    kh.city = khJson.value(QStringLiteral("city")).toString();
    kh.postalCode = khJson.value(QStringLiteral("postalCode")).toString();
    kh.country = khJson.value(QStringLiteral("country")).toString();
    kh.phone = khJson.value(QStringLiteral("phone")).toString();
    setKhData(kh);
}
