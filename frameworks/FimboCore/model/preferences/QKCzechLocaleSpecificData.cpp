#include "FimboCore/model/preferences/QKCzechLocaleSpecificData.h"

#include <QJsonDocument>
#include <QLocale>

#include <utility>

namespace {

const QString localeKey = QStringLiteral("locale");
const QString eetKey = QStringLiteral("eet");

} // namespace

QKCzechLocaleSpecificData::EET::EET(
    QString fik, QString bkp, QDateTime receivedDate, QString messageUUID, bool playground)
    : m_fik(std::move(fik))
    , m_bkp(std::move(bkp))
    , m_receivedDate(std::move(receivedDate))
    , m_messageUUID(std::move(messageUUID))
    , m_playground(playground)
{ }

QString QKCzechLocaleSpecificData::EET::description() const
{
    const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    QString text = QStringLiteral("FIK: %1\nBKP: %2\nZaevidováno: %3")
                       .arg(m_fik, m_bkp, czech.toString(m_receivedDate.toLocalTime(), QLocale::ShortFormat));
    if (m_playground)
        text += QStringLiteral("\n(ověřovací prostředí)");
    return text;
}

QJsonObject QKCzechLocaleSpecificData::EET::jsonObject() const
{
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
    if (fik.isEmpty())
        return std::nullopt;
    return EET(fik, object.value(QStringLiteral("bkp")).toString(),
        QDateTime::fromString(object.value(QStringLiteral("receivedDate")).toString(), Qt::ISODateWithMs),
        object.value(QStringLiteral("messageUUID")).toString(), object.value(QStringLiteral("playground")).toBool());
}

QString QKCzechLocaleSpecificData::description() const
{
    return m_eet ? m_eet->description() : QStringLiteral("Nezaevidováno v EET.");
}

QByteArray QKCzechLocaleSpecificData::representation() const
{
    QJsonObject object {{localeKey, QStringLiteral("cs")}};
    if (m_eet)
        object.insert(eetKey, m_eet->jsonObject());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<QKCzechLocaleSpecificData> QKCzechLocaleSpecificData::fromRepresentation(const QByteArray &representation)
{
    const QJsonDocument document = QJsonDocument::fromJson(representation);
    if (!document.isObject() || document.object().value(localeKey).toString() != QStringLiteral("cs"))
        return std::nullopt;
    QKCzechLocaleSpecificData data;
    if (document.object().contains(eetKey))
        data.m_eet = EET::fromJsonObject(document.object().value(eetKey).toObject());
    return data;
}
