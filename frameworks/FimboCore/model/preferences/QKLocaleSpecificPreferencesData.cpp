/*
 * Turns country-specific settings into compact JSON and back. Writing adds the locale identifier
 * to the subclass's values; reading uses that identifier to choose the class of a new object, or
 * to refuse data of another locale for an existing one.
 */
#include "FimboCore/model/preferences/QKLocaleSpecificPreferencesData.h"

#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"

#include <QJsonDocument>

namespace {

const QString localeKey = QStringLiteral("locale");

QJsonObject parsed(const QByteArray &representation)
{
    // Broken bytes give a null document, and a JSON array is no object either; both end as an
    // empty object, which carries no locale and so is refused by both readers.
    const QJsonDocument document = QJsonDocument::fromJson(representation);
    return document.isObject() ? document.object() : QJsonObject();
}

} // namespace

QByteArray QKLocaleSpecificPreferencesData::representation() const
{
    QJsonObject object = jsonObject();
    object.insert(localeKey, localeIdentifier());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QKLocaleSpecificPreferencesData *QKLocaleSpecificPreferencesData::fromRepresentation(
    const QByteArray &representation, QObject *parent)
{
    const QJsonObject object = parsed(representation);
    if (object.value(localeKey).toString() == QKCzechLocaleSpecificPreferencesData::identifier()) {
        QKLocaleSpecificPreferencesData *data = new QKCzechLocaleSpecificPreferencesData(parent);
        data->readJsonObject(object);
        return data;
    }
    return nullptr;
}

bool QKLocaleSpecificPreferencesData::readRepresentation(const QByteArray &representation)
{
    const QJsonObject object = parsed(representation);
    if (object.value(localeKey).toString() != localeIdentifier())
        return false;
    readJsonObject(object);
    return true;
}
