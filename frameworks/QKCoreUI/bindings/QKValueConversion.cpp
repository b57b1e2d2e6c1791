#include "QKCoreUI/bindings/QKValueConversion.h"

#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "QKCoreUI/bindings/QKValueTransformer.h"

#include <QLocale>
#include <QMetaObject>
#include <QMetaProperty>

#include <algorithm>

namespace {

bool isIntegral(const QMetaType &type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

} // namespace

QString QKValueConversion::displayText(const QVariant &value, int decimals)
{
    if (QKKeyValueCoding::isNull(value))
        return {};
    if (value.metaType() == QMetaType::fromType<QKDecimal>()) {
        const QKDecimal decimal = value.value<QKDecimal>();
        if (decimal.isNaN())
            return {};
        return decimal.toLocaleString(decimals >= 0 ? decimals : std::max(decimal.scale(), 0));
    }
    if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
        return decimals >= 0 ? QLocale().toString(value.toDouble(), 'f', decimals)
                             : QLocale().toString(value.toDouble(), 'g', 15);
    return value.toString();
}

QVariant QKValueConversion::valueForProperty(
    const QVariant &value, const QMetaType &target, QKError *error, int doubleDecimals)
{
    const QMetaType decimalType = QMetaType::fromType<QKDecimal>();
    if (target == decimalType && value.isValid() && value.metaType() != decimalType) {
        const int type = value.metaType().id();
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt)
            return QVariant::fromValue(QKDecimal(value.toLongLong()));
        if (type == QMetaType::Double)
            return QVariant::fromValue(QKDecimal::fromString(QString::number(value.toDouble(), 'f', doubleDecimals)));
    }
    if (value.metaType().id() != QMetaType::QString || !target.isValid() || target.id() == QMetaType::QString
        || target.id() == QMetaType::QVariant)
        return value;

    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    const QLocale locale;
    const auto fail = [&] {
        if (error)
            *error
                = QKError(QKValueTransformer::errorDomain(), 1, Localized("“%@” is not a number.", value.toString()));
        return QVariant();
    };
    if (target == decimalType) {
        QKDecimal decimal = QKDecimal::fromLocaleString(text, locale);
        if (decimal.isNaN())
            decimal = QKDecimal::fromString(text);
        return decimal.isNaN() ? fail() : QVariant::fromValue(decimal);
    }
    if (isIntegral(target)) {
        bool ok = false;
        const qlonglong number = locale.toLongLong(text, &ok);
        return ok ? QVariant(number) : fail();
    }
    if (target.id() == QMetaType::Double || target.id() == QMetaType::Float) {
        bool ok = false;
        double number = locale.toDouble(text, &ok);
        if (!ok)
            number = QLocale::c().toDouble(text, &ok);
        return ok ? QVariant(number) : fail();
    }
    return value;
}

QMetaType QKValueConversion::propertyType(const QObject *object, const QString &keyPath)
{
    const qsizetype dot = keyPath.lastIndexOf(QLatin1Char('.'));
    const QObject *holder = dot < 0
        ? object
        : QKKeyValueCoding::objectFromValue(QKKeyValueCoding::valueForKeyPath(object, keyPath.left(dot)));
    if (!holder)
        return {};
    const QMetaObject *meta = holder->metaObject();
    const int index = meta->indexOfProperty(keyPath.mid(dot + 1).toUtf8().constData());
    return index < 0 ? QMetaType() : meta->property(index).metaType();
}
