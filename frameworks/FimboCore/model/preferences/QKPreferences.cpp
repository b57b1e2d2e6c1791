/*
 * Holds an account's settings and the lists of types it owns, and fills them for a new account.
 * prepopulate() turns the constant tables at the top into stored objects in the account's
 * language. Changes arrive in valueDidChange(), which emits signals, posts notifications and tells
 * the invoices when the rule for totals changes. The country-specific data exists twice, as stored
 * JSON bytes and as a live object built on demand; storeLocaleSpecificData() and valueDidChange()
 * copy between the two, and one shared flag keeps them from calling each other in a circle.
 */
#include "FimboCore/model/preferences/QKPreferences.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKExpenseSubtype.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKIncomeSubtype.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "FimboCore/model/preferences/QKTaxDefinition.h"
#include "FimboCore/money/QKVATRate.h"
#include "FimboCore/money/QKVariableSymbol.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/QKSoftAssert.h"
#include "QKCore/QKToday.h"

// Names of the notifications sent through post(), with the preferences as the sender.
const QString QKCustomFieldsDidChange = QStringLiteral("QKCustomFieldsDidChange");
const QString QKDocumentTypesDidChange = QStringLiteral("QKDocumentTypesDidChange");
const QString QKShippingTypesDidChange = QStringLiteral("QKShippingTypesDidChange");

namespace {

// The built-in names of a new account, in Czech and English. They are data of the account
// (the user may rename them), so they are written in the account's language once, here.
struct Text
{
    const char *cs;
    const char *en;
    // The literals hold Czech letters in UTF-8, so a Latin-1 conversion would garble them.
    QString in(bool czech) const { return QString::fromUtf8(czech ? cs : en); }
};

struct SubtypeData
{
    Text name;
    // True unless a row says otherwise; in the tables below just the owner's deposit and the
    // owner's withdrawal set it to false.
    bool isTaxDeductible = true;
};

struct TypeData
{
    qint16 value;
    Text name;
    QList<SubtypeData> subtypes; // the first is the default
};

const QList<TypeData> &incomeTypeData()
{
    // Built once, on the first call. The order of the rows, and of the subtypes in each, is the
    // order in which prepopulateTypes() creates the objects.
    static const QList<TypeData> data = {
        {QKIncomeTypeEnum::SalesOfGoods, {"Prodej zboží", "Sales of goods"}, {{{"Prodej zboží", "Sales of goods"}}}},
        {QKIncomeTypeEnum::Services, {"Služby", "Services"},
            {{{"Tržby za služby", "Revenue from services"}}, {{"Tržby za výrobky", "Revenue from products"}}}},
        {QKIncomeTypeEnum::Other, {"Ostatní příjmy", "Other income"},
            {{{"Ostatní příjmy", "Other income"}}, {{"Úroky", "Interest"}},
                {{"Vklad do podnikání", "Owner's deposit"}, false}}},
    };
    return data;
}

const QList<TypeData> &expenseTypeData()
{
    static const QList<TypeData> data = {
        {QKExpenseTypeEnum::Material, {"Materiál", "Material"},
            {{{"Nákup materiálu", "Material purchases"}}, {{"Nákup zboží", "Goods purchases"}}}},
        {QKExpenseTypeEnum::Services, {"Služby", "Services"},
            {{{"Nákup služeb", "Purchased services"}}, {{"Nájemné", "Rent"}},
                {{"Telefon a internet", "Phone and internet"}}}},
        {QKExpenseTypeEnum::Wages, {"Mzdy", "Wages"},
            {{{"Mzdy", "Wages"}}, {{"Sociální a zdravotní pojištění", "Social and health insurance"}}}},
        {QKExpenseTypeEnum::Other, {"Ostatní výdaje", "Other expenses"},
            {{{"Ostatní výdaje", "Other expenses"}}, {{"Bankovní poplatky", "Bank fees"}},
                {{"Výběr z podnikání", "Owner's withdrawal"}, false}}},
    };
    return data;
}

struct DocumentTypeData
{
    const char *abbreviation;
    Text name;
};

// The abbreviations are the same in every language: documents look them up ("PP", "PV", "BV").
const QList<DocumentTypeData> &documentTypeData()
{
    static const QList<DocumentTypeData> data = {
        {"FV", {"Faktura vydaná", "Issued invoice"}},
        {"FP", {"Faktura přijatá", "Received invoice"}},
        {"PP", {"Příjmový pokladní doklad", "Cash receipt"}},
        {"PV", {"Výdajový pokladní doklad", "Cash disbursement"}},
        {"BV", {"Bankovní výpis", "Bank statement"}},
        {"ID", {"Interní doklad", "Internal document"}},
    };
    return data;
}

// Zero leaves the switch for the return after it, so each path yields a name. Without a default
// label, a compiler can warn when a new level is not handled here.
Text levelName(QKVATRate::Level level)
{
    switch (level) {
    case QKVATRate::Level::Basic:
        return {"Základní sazba", "Basic rate"};
    case QKVATRate::Level::FirstReduced:
        return {"První snížená sazba", "First reduced rate"};
    case QKVATRate::Level::SecondReduced:
        return {"Druhá snížená sazba", "Second reduced rate"};
    case QKVATRate::Level::Zero:
        break;
    }
    return {"Nulová sazba", "Zero rate"};
}

struct ShippingData
{
    QKShipping::BuiltInType type;
    Text name;
};

const QList<ShippingData> &shippingData()
{
    static const QList<ShippingData> data = {
        {QKShipping::PersonalCollection, {"Osobní odběr", "Personal collection"}},
        {QKShipping::Post, {"Poštou", "Post"}},
        {QKShipping::Courier, {"Kurýrem", "Courier"}},
    };
    return data;
}

} // namespace

namespace FimboCore {

// These starting values repeat the defaults given in describeEntity(), so change both places
// together.
QKPreferences::QKPreferences(QKManagedObjectContext *context)
    : QKObject(context)
    , m_vatPercentage(21)
    , m_variableSymbolFormat(QKVariableSymbol::defaultFormat())
    , m_homeCurrencyAbbreviation(QStringLiteral("CZK"))
{ }

QKPreferences::QKPreferences(QKAccount *account)
    : QKPreferences(account->managedObjectContext())
{
    awakeFromInsert();
}

QKPreferences::~QKPreferences() = default;

void QKPreferences::describeEntity(QKEntityDescription &entity)
{
    // Spelled out without the FimboCore namespace in which the class lives.
    entity.setName(QStringLiteral("QKPreferences"));
    entity.attribute("paysVAT", &QKPreferences::m_paysVAT).setDefaultValue(true);
    // QKDecimal is no built-in QVariant type, so it has to be wrapped with fromValue().
    entity.attribute("vatPercentage", &QKPreferences::m_vatPercentage)
        .setDefaultValue(QVariant::fromValue(QKDecimal(21)));
    entity.attribute("variableSymbolFormat", &QKPreferences::m_variableSymbolFormat)
        .setDefaultValue(QKVariableSymbol::defaultFormat());
    entity.attribute("automaticPayDueDays", &QKPreferences::m_automaticPayDueDays).setDefaultValue(14);
    entity.attribute("automaticTaxDueDays", &QKPreferences::m_automaticTaxDueDays).setDefaultValue(0);
    entity.attribute("roundedSumRounding", &QKPreferences::m_roundedSumRounding).setDefaultValue(0);
    entity.attribute("homeCurrencyAbbreviation", &QKPreferences::m_homeCurrencyAbbreviation)
        .setDefaultValue(QStringLiteral("CZK"));
    entity.attribute("name", &QKPreferences::m_name).setOptional();
    entity.attribute("companyName", &QKPreferences::m_companyName).setOptional();
    entity.attribute("ico", &QKPreferences::m_ico).setOptional();
    entity.attribute("dic", &QKPreferences::m_dic).setOptional();
    entity.attribute("address", &QKPreferences::m_address).setOptional();
    entity.attribute("companyLogoImageData", &QKPreferences::m_companyLogoImageData).setOptional();
    entity.attribute("signatureImageData", &QKPreferences::m_signatureImageData).setOptional();
    entity.attribute("localeSpecificDataRepresentation", &QKPreferences::m_localeSpecificDataRepresentation)
        .setOptional();
    // The five lists below are owned: the cascade rule deletes their objects along with the
    // preferences. Each inverse has to match the name of the to-one relationship on the other
    // side, as "preferences" does in QKDocumentType.
    entity.toMany("cashflowTypes", &QKPreferences::m_cashflowTypes)
        .setInverse("preferences")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.toMany("documentTypes", &QKPreferences::m_documentTypes)
        .setInverse("preferences")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.toMany("taxDefinitions", &QKPreferences::m_taxDefinitions)
        .setInverse("preferences")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.toMany("customFields", &QKPreferences::m_customFields)
        .setInverse("preferences")
        .setDeleteRule(QKDeleteRule::Cascade);
    entity.toMany("shippingTypes", &QKPreferences::m_shippingTypes)
        .setInverse("preferences")
        .setDeleteRule(QKDeleteRule::Cascade);
    // Points at a shipping that the list above already owns, so it has no cascade rule. It has no
    // inverse either, and removeCustomShipping() therefore moves it to another shipping by hand.
    entity.toOne("defaultShipping", &QKPreferences::m_defaultShipping);
    entity.setSearchableKeys({QStringLiteral("name"), QStringLiteral("companyName")});
}

QKPreferences *QKPreferences::preferencesInContext(const QKManagedObjectContext *context)
{
    if (!context)
        return nullptr;
    // The preferences set on the account win. The fetch below serves a context without an account,
    // or an account whose preferences are not set yet, and takes the first object found.
    if (const QKAccount *account = context->account(); account && account->preferences())
        return account->preferences();
    const QList<QKPreferences *> all = context->fetchObjects<QKPreferences>();
    return all.isEmpty() ? nullptr : all.first();
}

QString QKPreferences::title() const
{
    return m_companyName.isEmpty() ? m_name : m_companyName;
}

// --- Prepopulation ---

void QKPreferences::prepopulate(const QString &language)
{
    // A prefix test, so "cs" and "cs_CZ" both give Czech names; other languages get the English
    // ones.
    const bool czech = language.startsWith(QStringLiteral("cs"));
    setPaysVAT(true);
    // The basic rate valid today, or 21 when the rate table has none for this date.
    const std::optional<QKDecimal> basic = QKVATRate::percentage(QKVATRate::Level::Basic, QKToday::date());
    setVatPercentage(basic.value_or(QKDecimal(21)));
    // Done for each language, not just Czech, but existing data is kept. The local object merely
    // carries the default values: its representation is stored, and the live object is built from
    // that later.
    if (!localeSpecificData()) {
        QKCzechLocaleSpecificPreferencesData czechData;
        setLocaleSpecificData(&czechData);
    }
    // Each of these four steps returns early when its list already has entries, so a second call
    // adds no duplicates. The VAT values above are set again on each call.
    prepopulateTypes(czech);
    prepopulateDocumentTypes(czech);
    prepopulateTaxTable(czech);
    prepopulateShipping(czech);
}

void QKPreferences::prepopulateTypes(bool czech)
{
    // A single existing type of either kind is enough to skip both the income and the expense
    // rows.
    QKManagedObjectContext *context = managedObjectContext();
    if (!context || !m_cashflowTypes.isEmpty())
        return;
    auto fill = [&](QKCashflowType *type, const TypeData &data) {
        type->setName(data.name.in(czech));
        type->setTypeValue(data.value);
        addCashflowType(type);
        for (const SubtypeData &subtypeData : data.subtypes) {
            type->addSubtypeWithName(subtypeData.name.in(czech));
            // Relies on addSubtypeWithName() appending, so that last() is the subtype just named.
            type->subtypes().last()->setIsTaxDeductible(subtypeData.isTaxDeductible);
        }
    };
    for (const TypeData &data : incomeTypeData())
        fill(context->insertNewObject<QKIncomeType>(), data);
    for (const TypeData &data : expenseTypeData())
        fill(context->insertNewObject<QKExpenseType>(), data);
}

void QKPreferences::prepopulateDocumentTypes(bool czech)
{
    QKManagedObjectContext *context = managedObjectContext();
    if (!context || !m_documentTypes.isEmpty())
        return;
    for (const DocumentTypeData &data : documentTypeData()) {
        auto *type = context->insertNewObject<QKDocumentType>();
        // The abbreviations are plain ASCII, unlike the names, which go through UTF-8 in
        // Text::in().
        type->setAbbreviation(QString::fromLatin1(data.abbreviation));
        type->setName(data.name.in(czech));
        addDocumentType(type);
    }
}

void QKPreferences::prepopulateTaxTable(bool czech)
{
    QKManagedObjectContext *context = managedObjectContext();
    if (!context || !m_taxDefinitions.isEmpty())
        return;
    // One definition for each period, not for each level: a level with two periods gets two
    // definitions of the same name that differ in their validity dates.
    for (const QKVATRate::Period &period : QKVATRate::table()) {
        auto *definition = context->insertNewObject<QKTaxDefinition>();
        definition->setName(levelName(period.level).in(czech));
        definition->setPercentage(period.percentage);
        definition->setValidFrom(period.validFrom);
        definition->setValidUntil(period.validUntil);
        addTaxDefinition(definition);
    }
}

void QKPreferences::prepopulateShipping(bool czech)
{
    QKManagedObjectContext *context = managedObjectContext();
    if (!context || !m_shippingTypes.isEmpty())
        return;
    for (const ShippingData &data : shippingData()) {
        auto *shipping = context->insertNewObject<QKShipping>();
        shipping->setName(data.name.in(czech));
        shipping->setBuiltInType(data.type);
        // Inserted directly, because addCustomShipping() would turn a built-in shipping into a
        // custom one.
        insertIntoToMany("shippingTypes", shipping);
    }
    // Has to follow the loop, since the lookup searches the list that the loop fills.
    setDefaultShipping(builtInShippingOfType(QKShipping::PersonalCollection));
}

// --- Locale-specific data ---

QKLocaleSpecificPreferencesData *QKPreferences::localeSpecificData() const
{
    // The live object is built on the first call that finds stored bytes. When these cannot be
    // read, the result stays null and the next call tries again.
    if (!m_localeSpecificData && !m_localeSpecificDataRepresentation.isEmpty()) {
        // The getter is const, but the new object needs a non-const parent and receiver for its
        // signal.
        auto *self = const_cast<QKPreferences *>(this);
        m_localeSpecificData
            = QKLocaleSpecificPreferencesData::fromRepresentation(m_localeSpecificDataRepresentation, self);
        if (m_localeSpecificData) {
            // Connected after the object has taken its values, so reading them does not write them
            // back.
            connect(m_localeSpecificData, &QKLocaleSpecificPreferencesData::changed, self,
                &QKPreferences::storeLocaleSpecificData);
        }
    }
    return m_localeSpecificData;
}

void QKPreferences::setLocaleSpecificData(QKLocaleSpecificPreferencesData *data)
{
    // Just the values are taken: the passed object is neither kept nor owned here, and later
    // changes to it have no effect. Null stores empty bytes, which means no data.
    setLocaleSpecificDataRepresentation(data ? data->representation() : QByteArray());
}

void QKPreferences::setLocaleSpecificDataRepresentation(const QByteArray &v)
{
    setAttribute(m_localeSpecificDataRepresentation, v, "localeSpecificDataRepresentation");
}

void QKPreferences::storeLocaleSpecificData()
{
    // The flag is also set while valueDidChange() loads stored values into the live object.
    // Signals that the object sends during this loading end here instead of writing a half-loaded
    // state back.
    if (m_storingLocaleSpecificData || !m_localeSpecificData)
        return;
    m_storingLocaleSpecificData = true;
    // The change this causes reaches valueDidChange() with the flag set, so the live object is not
    // reloaded from its own values.
    setLocaleSpecificDataRepresentation(m_localeSpecificData->representation());
    m_storingLocaleSpecificData = false;
}

// --- Income and expense types ---

QList<QKIncomeType *> QKPreferences::incomeTypes() const
{
    QList<QKIncomeType *> types;
    for (QKCashflowType *type : m_cashflowTypes) {
        // The one list holds both kinds; the cast gives null for the other kind, and the order of
        // the list is kept.
        if (auto *income = qobject_cast<QKIncomeType *>(type))
            types.append(income);
    }
    return types;
}

QList<QKExpenseType *> QKPreferences::expenseTypes() const
{
    QList<QKExpenseType *> types;
    for (QKCashflowType *type : m_cashflowTypes) {
        if (auto *expense = qobject_cast<QKExpenseType *>(type))
            types.append(expense);
    }
    return types;
}

QKIncomeType *QKPreferences::incomeTypeForEnum(QKIncomeTypeEnum::Value value) const
{
    // The first type with this value wins; null when the account has none.
    for (QKIncomeType *type : incomeTypes()) {
        if (type->typeEnum() == value)
            return type;
    }
    return nullptr;
}

QKExpenseType *QKPreferences::expenseTypeForEnum(QKExpenseTypeEnum::Value value) const
{
    for (QKExpenseType *type : expenseTypes()) {
        if (type->typeEnum() == value)
            return type;
    }
    return nullptr;
}

void QKPreferences::addCashflowType(QKCashflowType *type)
{
    // Null and a type already in the list are ignored, so adding twice is harmless. The other add
    // methods below keep the same rule.
    if (type && !m_cashflowTypes.contains(type))
        insertIntoToMany("cashflowTypes", type);
}

// --- Document types, tax table, custom fields ---

void QKPreferences::addDocumentType(QKDocumentType *documentType)
{
    if (documentType && !m_documentTypes.contains(documentType))
        insertIntoToMany("documentTypes", documentType);
}

void QKPreferences::removeDocumentType(QKDocumentType *documentType)
{
    // The membership test keeps a type that belongs to other preferences from being deleted
    // through these.
    if (!documentType || !m_documentTypes.contains(documentType))
        return;
    // Taken out of the list before it is deleted, so the listeners told about the new list no
    // longer find the type in it. The tax definitions and custom fields are removed in the same
    // order.
    removeFromToMany("documentTypes", documentType);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(documentType));
}

QKDocumentType *QKPreferences::documentTypeWithAbbreviation(const QString &abbreviation) const
{
    for (QKDocumentType *type : m_documentTypes) {
        // An exact comparison in which case counts: "pp" does not find "PP". With duplicates, the
        // first in the list is returned.
        if (type->abbreviation() == abbreviation)
            return type;
    }
    return nullptr;
}

void QKPreferences::addTaxDefinition(QKTaxDefinition *definition)
{
    if (definition && !m_taxDefinitions.contains(definition))
        insertIntoToMany("taxDefinitions", definition);
}

void QKPreferences::removeTaxDefinition(QKTaxDefinition *definition)
{
    if (!definition || !m_taxDefinitions.contains(definition))
        return;
    removeFromToMany("taxDefinitions", definition);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(definition));
}

void QKPreferences::addCustomField(QKCustomField *field)
{
    if (field && !m_customFields.contains(field))
        insertIntoToMany("customFields", field);
}

void QKPreferences::removeCustomField(QKCustomField *field)
{
    if (!field || !m_customFields.contains(field))
        return;
    removeFromToMany("customFields", field);
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(field));
}

// --- Shipping ---

void QKPreferences::setDefaultShipping(QKShipping *shipping)
{
    setToOne("defaultShipping", shipping);
}

void QKPreferences::addCustomShipping(QKShipping *shipping)
{
    if (!shipping || m_shippingTypes.contains(shipping))
        return;
    // What the user adds counts as custom, even when it carries a built-in type such as Post.
    // Otherwise removeCustomShipping() would refuse to remove it, and builtInShippingOfType()
    // could return it in place of the real one.
    if (shipping->isBuiltIn())
        shipping->setBuiltInType(QKShipping::Custom);
    insertIntoToMany("shippingTypes", shipping);
}

bool QKPreferences::removeCustomShipping(QKShipping *shipping)
{
    // False means that nothing was changed: the shipping is null, built in or not in this list.
    if (!shipping || shipping->isBuiltIn() || !m_shippingTypes.contains(shipping))
        return false;
    removeFromToMany("shippingTypes", shipping);
    // Checked after the removal from the list and before the deletion, so the default does not go
    // on pointing at a deleted object. The first built-in shipping takes over, or none when the
    // list has no built-in one.
    if (m_defaultShipping == shipping) {
        QKShipping *fallback = nullptr;
        for (QKShipping *candidate : m_shippingTypes) {
            if (candidate->isBuiltIn()) {
                fallback = candidate;
                break;
            }
        }
        setDefaultShipping(fallback);
    }
    QK_SOFT_CHECK(managedObjectContext()->deleteObject(shipping));
    return true;
}

QKShipping *QKPreferences::shippingNamed(const QString &name) const
{
    for (QKShipping *shipping : m_shippingTypes) {
        if (shipping->name() == name)
            return shipping;
    }
    return nullptr;
}

QKShipping *QKPreferences::builtInShippingOfType(int builtInType) const
{
    for (QKShipping *shipping : m_shippingTypes) {
        // The isBuiltIn() test keeps custom shippings out of the result, whatever type number is
        // asked for.
        if (shipping->isBuiltIn() && shipping->builtInType() == builtInType)
            return shipping;
    }
    return nullptr;
}

// --- Changes ---

void QKPreferences::post(const QString &notificationName)
{
    QKNotificationCenter::defaultCenter().post(notificationName, this);
}

void QKPreferences::valueDidChange(const QByteArray &key)
{
    // Both settings go into the totals of invoices, so the invoices are told that the rule
    // changed. An account without invoices, or preferences without an account, skip this.
    if (key == "paysVAT" || key == "roundedSumRounding") {
        // The stored percentage has not moved here; the signal makes bindings read it again under
        // the new VAT setting.
        if (key == "paysVAT")
            emit vatPercentageChanged();
        if (QKAccount *owner = account(); owner && owner->invoices())
            owner->invoices()->accountTotalsRuleDidChange();
    } else if (key == "name" || key == "companyName") {
        emit titleChanged();
    } else if (key == "localeSpecificDataRepresentation") {
        if (m_localeSpecificData && !m_storingLocaleSpecificData) {
            // Undo, rollback or a new value: the live object takes the stored values.
            m_storingLocaleSpecificData = true;
            // The flag is up during the reading, because the setters of the live object may emit
            // changed(), which leads to storeLocaleSpecificData().
            const bool sameLocale = m_localeSpecificData->readRepresentation(m_localeSpecificDataRepresentation);
            m_storingLocaleSpecificData = false;
            // Empty bytes end here too: after setLocaleSpecificData(nullptr) no locale is found,
            // so the live object is dropped. deleteLater() keeps it alive until control returns to
            // the event loop, for callers that are still using it.
            if (!sameLocale) {
                // Another country, or none: the next question builds the right object.
                m_localeSpecificData->deleteLater();
                m_localeSpecificData = nullptr;
            }
        }
    } else if (key == "documentTypes") {
        // Adding or removing one type shifts those behind it, so each type reports its index: when
        // the second of six goes, the third moves from index 2 to 1.
        for (QKDocumentType *type : m_documentTypes)
            emit type->indexChanged();
        post(QKDocumentTypesDidChange);
    } else if (key == "taxDefinitions") {
        // The tax table has no notification of its own; its listeners get the index signals.
        for (QKTaxDefinition *definition : m_taxDefinitions)
            emit definition->indexChanged();
    } else if (key == "customFields") {
        for (QKCustomField *field : m_customFields)
            emit field->indexChanged();
        post(QKCustomFieldsDidChange);
    } else if (key == "shippingTypes" || key == "defaultShipping") {
        // A new default leaves the order alone but shares this branch, so listeners to the
        // shipping notification also learn about the default.
        for (QKShipping *shipping : m_shippingTypes)
            emit shipping->indexChanged();
        post(QKShippingTypesDidChange);
    }
}

} // namespace FimboCore
