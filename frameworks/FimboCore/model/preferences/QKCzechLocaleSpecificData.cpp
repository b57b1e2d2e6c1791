/*
 * Converts the EET state of a document to and from compact JSON and words it for display. The
 * confirmation and the attempt are separate optional parts, each with its own JSON object, so
 * either can be present without the other. Reading is tolerant: a part that lacks its required
 * values is dropped, while a wrong locale rejects the whole representation.
 */
#include "FimboCore/model/preferences/QKCzechLocaleSpecificData.h"

#include "FimboCore/eet/QKEETPayload.h"
#include "QKCore/QKDateFormat.h"

#include <QJsonDocument>
#include <QLocale>

#include <utility>

namespace {

const QString localeKey = QStringLiteral("locale");
const QString eetKey = QStringLiteral("eet");
const QString attemptKey = QStringLiteral("eetAttempt");

} // namespace

QKCzechLocaleSpecificData::EET::EET(
    QString fik, QString bkp, QDateTime receivedDate, QString messageUUID, bool playground)
    : m_fik(std::move(fik))
    , m_bkp(std::move(bkp))
    , m_receivedDate(std::move(receivedDate))
    , m_messageUUID(std::move(messageUUID))
    , m_playground(playground)
{ }

QKCzechLocaleSpecificData::EET::EET(const QKEETPayload &successPayload)
    : EET(successPayload.fik(), successPayload.bkp(), successPayload.receivedDate(), successPayload.messageUUID(),
        successPayload.isPlayground())
{ }

QString QKCzechLocaleSpecificData::EET::description() const
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    // One arg() call with all three values fills the placeholders in a single pass, so a percent
    // sign inside a value isn't taken for a placeholder.
    QString text = QStringLiteral("FIK: %1\nBKP: %2\nZaevidováno: %3")
                       .arg(m_fik, m_bkp, QKDateFormat::shortText(m_receivedDate.toLocalTime(), czech));
    if (m_playground)
        text += QStringLiteral("\n(ověřovací prostředí)");
    return text;
}

QJsonObject QKCzechLocaleSpecificData::EET::jsonObject() const
{
    // The time is written in UTC with milliseconds, which makes the text independent of the
    // computer's time zone: 14:30 at +02:00 becomes 12:30:00.000Z. fromJsonObject() parses the
    // same format, so the two must change together.
    return {
        {QStringLiteral("fik"), m_fik},
        {QStringLiteral("bkp"), m_bkp},
        {QStringLiteral("receivedDate"), m_receivedDate.toUTC().toString(Qt::ISODateWithMs)},
        {QStringLiteral("messageUUID"), m_messageUUID},
        {QStringLiteral("playground"), m_playground},
    };
}

std::optional<QKCzechLocaleSpecificData::EET> QKCzechLocaleSpecificData::EET::fromJsonObject(const QJsonObject &object)
{
    const QString fik = object.value(QStringLiteral("fik")).toString();
    // The FIK is what makes a registration; without it the document counts as not registered. The
    // other values may be missing: texts become empty, the date invalid and the playground mark
    // false.
    if (fik.isEmpty())
        return std::nullopt;
    return EET(fik, object.value(QStringLiteral("bkp")).toString(),
        QDateTime::fromString(object.value(QStringLiteral("receivedDate")).toString(), Qt::ISODateWithMs),
        object.value(QStringLiteral("messageUUID")).toString(), object.value(QStringLiteral("playground")).toBool());
}

QKCzechLocaleSpecificData::EETAttempt::EETAttempt(QString pkp, QString bkp, QString saleDate, QString total)
    : m_pkp(std::move(pkp))
    , m_bkp(std::move(bkp))
    , m_saleDate(std::move(saleDate))
    , m_total(std::move(total))
{ }

QJsonObject QKCzechLocaleSpecificData::EETAttempt::jsonObject() const
{
    return {
        {QStringLiteral("pkp"), m_pkp},
        {QStringLiteral("bkp"), m_bkp},
        {QStringLiteral("saleDate"), m_saleDate},
        {QStringLiteral("total"), m_total},
    };
}

std::optional<QKCzechLocaleSpecificData::EETAttempt> QKCzechLocaleSpecificData::EETAttempt::fromJsonObject(
    const QJsonObject &object)
{
    EETAttempt attempt(object.value(QStringLiteral("pkp")).toString(), object.value(QStringLiteral("bkp")).toString(),
        object.value(QStringLiteral("saleDate")).toString(), object.value(QStringLiteral("total")).toString());
    // All four values or none: the codes belong to exactly this date and total, so a partial
    // attempt couldn't be sent again.
    if (attempt.m_pkp.isEmpty() || attempt.m_bkp.isEmpty() || attempt.m_saleDate.isEmpty() || attempt.m_total.isEmpty())
        return std::nullopt;
    return attempt;
}

QString QKCzechLocaleSpecificData::description() const
{
    // The confirmation is checked first because the attempt stays stored after the registration;
    // in the other order a registered sale would still ask to be sent again.
    if (m_eet)
        return m_eet->description();
    // A receipt without its FIK carries the codes instead, until the sale is sent again.
    if (m_eetAttempt)
        return QStringLiteral("Odesláno do EET bez potvrzení, tržbu je třeba odeslat znovu.\nBKP: %1")
            .arg(m_eetAttempt->bkp());
    return QStringLiteral("Nezaevidováno v EET.");
}

QByteArray QKCzechLocaleSpecificData::representation() const
{
    QJsonObject object {{localeKey, QStringLiteral("cs")}};
    if (m_eet)
        object.insert(eetKey, m_eet->jsonObject());
    if (m_eetAttempt)
        object.insert(attemptKey, m_eetAttempt->jsonObject());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QKCzechLocaleSpecificData> QKCzechLocaleSpecificData::fromRepresentation(const QByteArray &representation)
{
    const QJsonDocument document = QJsonDocument::fromJson(representation);
    // Unparsable input gives a null document, which isn't an object, so it ends here too.
    if (!document.isObject() || document.object().value(localeKey).toString() != QStringLiteral("cs"))
        return std::nullopt;
    QKCzechLocaleSpecificData data;
    // A value that isn't an object reads as an empty one, which fromJsonObject() turns into no
    // registration; the attempt is still read.
    if (document.object().contains(eetKey))
        data.m_eet = EET::fromJsonObject(document.object().value(eetKey).toObject());
    if (document.object().contains(attemptKey))
        data.m_eetAttempt = EETAttempt::fromJsonObject(document.object().value(attemptKey).toObject());
    return data;
}
