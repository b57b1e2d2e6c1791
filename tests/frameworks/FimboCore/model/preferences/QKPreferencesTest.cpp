/*
 * Exercises a preferences object inside a context backed by a temporary store file. The fixture
 * inserts it unfilled; most tests call prepopulate, change lists or settings, and then check the
 * live objects, the posted notifications and signals, or a second context loaded from the saved
 * file. Saves set the reference point: reopened() saves before it loads, and a rollback returns to
 * the last save. The last two tests feed in outside data, a certificate file and dictionaries, and
 * check that bad input is refused with nothing left behind in the context.
 */
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "FimboCore/model/preferences/QKTaxDefinition.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include "FimboTest.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using FimboCore::QKPreferences;

namespace {

// Counts the notifications of one name posted by `object`.
class NotificationCounter : public QObject
{
public:
    // The lambda captures this, so posts write straight into the counter's own count; the counter
    // is also the registered observer.
    NotificationCounter(const QString &name, QObject *object)
    {
        QKNotificationCenter::defaultCenter().addObserver(
            this, name, [this](const QKNotification &) { ++count; }, object);
    }
    // Reading resets the count, so a check sees only the posts since the previous take(). Adding a
    // field gives 1, and renaming it afterwards gives 1 again, not 2.
    int take()
    {
        const int n = count;
        count = 0;
        return n;
    }
    int count = 0;
};

// Keeps the order of the list, so comparing two results checks the order of the subtypes as well
// as their names.
QStringList namesOf(const QList<QKCashflowSubtype *> &subtypes)
{
    QStringList names;
    for (const QKCashflowSubtype *subtype : subtypes)
        names.append(subtype->name());
    return names;
}

class QKPreferencesTest : public ::testing::Test
{
protected:
    // openStore returns a value that is true on failure. A fatal failure here makes GoogleTest
    // skip the test body, so tests can rely on an open store.
    void SetUp() override
    {
        context = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        ASSERT_FALSE(context->openStore(m_folder.filePath(QStringLiteral("Document.sqlite"))));
        preferences = context->insertNewObject<QKPreferences>();
    }

    // Saves the fixture's context and opens a second one on the same file while the first stays
    // open. Objects from the two are separate instances, so they are compared by name or value,
    // not by pointer. The caller must keep the returned context while it uses objects loaded from
    // it. EXPECT is used because ASSERT needs a function that returns void.
    std::unique_ptr<QKManagedObjectContext> reopened()
    {
        EXPECT_FALSE(context->save());
        auto other = std::make_unique<QKManagedObjectContext>(&QKAccountStore::model());
        EXPECT_FALSE(other->openStore(context->storePath()));
        return other;
    }

    // Declared before the context so that it is destroyed after it: the context goes first, then
    // the folder with its store file is removed.
    QTemporaryDir m_folder;
    std::unique_ptr<QKManagedObjectContext> context;
    // Inserted into the context by SetUp and not deleted by the fixture.
    QKPreferences *preferences = nullptr;
};

} // namespace

TEST_F(QKPreferencesTest, PrepopulatesInTheInterfaceLanguage)
{
    struct Case
    {
        const char *language;
        const char *firstIncomeType;
        const char *defaultMaterialSubtype;
        const char *bankStatementName;
        const char *personalCollection;
    };
    const Case cases[] = {
        {"cs", "Prodej zboží", "Nákup materiálu", "Bankovní výpis", "Osobní odběr"},
        {"en", "Sales of goods", "Material purchases", "Bank statement", "Personal collection"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        // Each language gets a new preferences object in the same context, so lists filled for
        // "cs" cannot satisfy the checks for "en".
        auto *p = context->insertNewObject<QKPreferences>();
        p->prepopulate(QString::fromLatin1(c.language));

        EXPECT_TRUE(p->paysVAT());
        EXPECT_EQ(p->vatPercentage(), QKDecimal(21));
        // Equal sizes here, together with the lookup of every enum value below, show that each
        // value has one type: none is missing and none is there twice.
        ASSERT_EQ(p->incomeTypes().size(), QKIncomeTypeEnum::allValues().size());
        ASSERT_EQ(p->expenseTypes().size(), QKExpenseTypeEnum::allValues().size());
        for (QKIncomeTypeEnum::Value value : QKIncomeTypeEnum::allValues()) {
            QKIncomeType *type = p->incomeTypeForEnum(value);
            ASSERT_TRUE(type);
            EXPECT_EQ(type->typeEnum(), value);
            ASSERT_TRUE(type->defaultSubtype());
            EXPECT_TRUE(type->defaultSubtype()->isDefault());
            // The expense flag of a subtype follows the type that holds it: false here, true for
            // the default subtype of the material expenses below.
            EXPECT_FALSE(type->defaultSubtype()->isExpense());
        }
        EXPECT_EQ(p->incomeTypeForEnum(QKIncomeTypeEnum::SalesOfGoods)->title(), QString::fromUtf8(c.firstIncomeType));
        QKExpenseType *material = p->expenseTypeForEnum(QKExpenseTypeEnum::Material);
        ASSERT_TRUE(material);
        EXPECT_EQ(material->defaultSubtype()->name(), QString::fromUtf8(c.defaultMaterialSubtype));
        EXPECT_TRUE(material->defaultSubtype()->isExpense());

        QStringList abbreviations;
        for (const QKDocumentType *type : p->documentTypes())
            abbreviations.append(type->abbreviation());
        // Checks that these abbreviations are present, not their order or that there are no
        // others.
        for (const char *abbreviation : {"PP", "PV", "BV", "FV", "FP"})
            EXPECT_TRUE(abbreviations.contains(QLatin1String(abbreviation))) << abbreviation;
        EXPECT_EQ(
            p->documentTypeWithAbbreviation(QStringLiteral("BV"))->name(), QString::fromUtf8(c.bankStatementName));

        ASSERT_EQ(p->shippingTypes().size(), 3);
        for (const QKShipping *shipping : p->shippingTypes())
            EXPECT_TRUE(shipping->isBuiltIn());
        ASSERT_TRUE(p->defaultShipping());
        // Compares pointers: the default is the built-in object itself, not an equal copy.
        EXPECT_EQ(p->defaultShipping(), p->builtInShippingOfType(QKShipping::PersonalCollection));
        EXPECT_EQ(p->defaultShipping()->name(), QString::fromUtf8(c.personalCollection));

        // The tax table holds the basic rate in force today.
        bool basicToday = false;
        // The table may hold several rates with different periods, so one entry that is both 21
        // percent and valid on the day of the run is enough.
        for (const QKTaxDefinition *definition : p->taxDefinitions())
            basicToday |= definition->percentage() == QKDecimal(21) && definition->isInForce(QDate::currentDate());
        EXPECT_TRUE(basicToday);

        // The cast gives null for any other class, so this checks the type too. The Czech data is
        // expected for "en" as well as "cs"; the language changes the names only.
        EXPECT_TRUE(qobject_cast<QKCzechLocaleSpecificPreferencesData *>(p->localeSpecificData()));
    }
}

TEST_F(QKPreferencesTest, PrepopulatedListsSurviveTheStoreInOrder)
{
    preferences->prepopulate(QStringLiteral("cs"));
    // Names are taken before the reload, as the reference for the objects read from the file.
    const QStringList expenseNames = namesOf(preferences->expenseTypeForEnum(QKExpenseTypeEnum::Services)->subtypes());
    const QString defaultName = preferences->defaultShipping()->name();

    auto other = reopened();
    QKPreferences *loaded = QKPreferences::preferencesInContext(other.get());
    ASSERT_TRUE(loaded);
    QKExpenseType *services = loaded->expenseTypeForEnum(QKExpenseTypeEnum::Services);
    ASSERT_TRUE(services);
    EXPECT_EQ(namesOf(services->subtypes()), expenseNames);
    // The index of a loaded subtype equals its position in the list, which is how the order can be
    // checked beyond the names.
    EXPECT_EQ(services->subtypes().at(1)->index(), 1);
    EXPECT_EQ(services->defaultSubtype(), services->subtypes().first());
    ASSERT_TRUE(loaded->defaultShipping());
    EXPECT_EQ(loaded->defaultShipping()->name(), defaultName);
    EXPECT_EQ(loaded->documentTypes().size(), preferences->documentTypes().size());
    // Found through the context instead of the preferences' list, so the next check shows that the
    // link back to the preferences was loaded too.
    QKDocumentType *statement = QKDocumentType::documentTypeWithAbbreviation(QStringLiteral("BV"), other.get());
    ASSERT_TRUE(statement);
    EXPECT_EQ(statement->preferences(), loaded);
}

TEST_F(QKPreferencesTest, SubtypeNamesAreUniqueAndTheDefaultStays)
{
    preferences->prepopulate(QStringLiteral("en"));
    QKIncomeType *type = preferences->incomeTypeForEnum(QKIncomeTypeEnum::Other);
    ASSERT_TRUE(type);
    // The expected positions count from here. If the type starts with 3 subtypes, "My Subtype"
    // lands at index 3 and "My Subtype 1" at 4, which is before + 1; the refused duplicate takes
    // no place, so the size is 5.
    const qsizetype before = type->subtypes().size();

    EXPECT_TRUE(type->addSubtypeWithName(QStringLiteral("My Subtype")));
    EXPECT_FALSE(type->addSubtypeWithName(QStringLiteral("My Subtype")));
    EXPECT_TRUE(type->addSubtypeWithName(QStringLiteral("My Subtype 1")));
    ASSERT_EQ(type->subtypes().size(), before + 2);
    QKCashflowSubtype *added = type->subtypes().last();
    EXPECT_FALSE(added->isExpense());
    EXPECT_EQ(added->index(), before + 1);

    // Renamed, the plain name is free again.
    type->subtypes().at(before)->setName(QStringLiteral("Consulting"));
    EXPECT_TRUE(type->addSubtypeWithName(QStringLiteral("My Subtype")));

    QKCashflowSubtype *defaultSubtype = type->defaultSubtype();
    // The default subtype cannot be removed: the call returns false and leaves it undeleted.
    EXPECT_FALSE(type->removeSubtype(defaultSubtype));
    EXPECT_FALSE(defaultSubtype->isDeleted());
    EXPECT_TRUE(type->removeSubtype(added));
    // Removing a subtype takes it out of the list and marks it deleted in the context; the object
    // can still be read at this point.
    EXPECT_TRUE(added->isDeleted());
    EXPECT_FALSE(type->subtypes().contains(added));

    // Making another one the default takes the mark from the old default.
    QKCashflowSubtype *other = type->subtypes().last();
    other->setIsDefault(true);
    EXPECT_EQ(type->defaultSubtype(), other);
    EXPECT_FALSE(defaultSubtype->isDefault());
}

TEST_F(QKPreferencesTest, ListChangesPostTheirNotifications)
{
    preferences->prepopulate(QStringLiteral("en"));
    // Sets the state the rollback at the end returns to: the prepopulated lists without the custom
    // entries. The counters are created afterwards, so the posts of prepopulate are not counted.
    ASSERT_FALSE(context->save());
    NotificationCounter fields(QKCustomFieldsDidChange, preferences);
    NotificationCounter documentTypes(QKDocumentTypesDidChange, preferences);
    NotificationCounter shipping(QKShippingTypesDidChange, preferences);

    auto *field = context->insertNewObject<QKCustomField>();
    field->setFieldName(QStringLiteral("My Field"));
    EXPECT_EQ(fields.take(), 0); // not in the preferences yet
    preferences->addCustomField(field);
    EXPECT_EQ(fields.take(), 1);
    EXPECT_EQ(field->index(), 0);
    // Once the field is in the list, a change to the field itself is posted by the preferences as
    // a change of the list.
    field->setFieldName(QStringLiteral("Order number"));
    EXPECT_EQ(fields.take(), 1);
    preferences->removeCustomField(field);
    EXPECT_EQ(fields.take(), 1);
    EXPECT_TRUE(field->isDeleted());

    auto *type = context->insertNewObject<QKDocumentType>();
    type->setAbbreviation(QStringLiteral("ZF"));
    preferences->addDocumentType(type);
    EXPECT_EQ(documentTypes.take(), 1);
    EXPECT_EQ(preferences->documentTypeWithAbbreviation(QStringLiteral("ZF")), type);
    preferences->removeDocumentType(type);
    EXPECT_EQ(documentTypes.take(), 1);
    EXPECT_FALSE(preferences->documentTypeWithAbbreviation(QStringLiteral("ZF")));

    auto *custom = context->insertNewObject<QKShipping>();
    custom->setName(QStringLiteral("My Shipping Type"));
    preferences->addCustomShipping(custom);
    EXPECT_EQ(shipping.take(), 1);
    EXPECT_FALSE(custom->isBuiltIn());
    EXPECT_EQ(preferences->shippingNamed(QStringLiteral("My Shipping Type")), custom);
    // A new default is posted under the same name as a change of the shipping list, so an observer
    // of one hears both.
    preferences->setDefaultShipping(custom);
    EXPECT_EQ(shipping.take(), 1);

    QKShipping *builtIn = preferences->builtInShippingOfType(QKShipping::Post);
    // A built-in type is refused, and since nothing changed, nothing may be posted.
    EXPECT_FALSE(preferences->removeCustomShipping(builtIn));
    EXPECT_EQ(shipping.take(), 0);
    EXPECT_TRUE(preferences->shippingTypes().contains(builtIn));

    // The removed default falls back to the first built-in type.
    EXPECT_TRUE(preferences->removeCustomShipping(custom));
    // Removing the default changes both the list and the default, so more than one post is
    // allowed.
    EXPECT_GE(shipping.take(), 1);
    EXPECT_EQ(preferences->defaultShipping(), preferences->builtInShippingOfType(QKShipping::PersonalCollection));
    EXPECT_TRUE(custom->isDeleted());

    // Rollback brings the lists back and says so.
    context->rollback();
    EXPECT_GE(shipping.take(), 1);
}

TEST_F(QKPreferencesTest, VATRateSignalFollowsBothVATSettings)
{
    // Three calls, two signals: the new rate emits one and switching VAT off emits one, while the
    // repeated false changes nothing and stays silent. The effective rate depends on both
    // settings, so either can emit it.
    QSignalSpy rate(preferences, &QKPreferences::vatPercentageChanged);
    preferences->setVatPercentage(QKDecimal(15));
    preferences->setPaysVAT(false);
    preferences->setPaysVAT(false);
    EXPECT_EQ(rate.count(), 2);
}

TEST_F(QKPreferencesTest, CzechDataIsStoredWhenChangedInPlace)
{
    preferences->prepopulate(QStringLiteral("cs"));
    auto *czech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(preferences->localeSpecificData());
    ASSERT_TRUE(czech);
    // Saving first clears the pending changes, so isUpdated() below can only come from the two
    // setters. They are called on the nested object, and the preferences that hold it must still
    // count as changed or the next save would miss them.
    ASSERT_FALSE(context->save());

    czech->setEetShopID(QStringLiteral("273"));
    czech->setEetCashRegisterID(QStringLiteral("/5546/RO24"));
    EXPECT_TRUE(preferences->isUpdated());

    // A copy set through the key "localeSpecificData" is stored, and the live object follows it.
    std::unique_ptr<QKLocaleSpecificPreferencesData> copy(czech->copy());
    static_cast<QKCzechLocaleSpecificPreferencesData *>(copy.get())->setEetTaxpayerDIC(QStringLiteral("CZ00000019"));
    ASSERT_TRUE(QKKeyValueCoding::setValueForKey(
        preferences, QStringLiteral("localeSpecificData"), QVariant::fromValue(static_cast<QObject *>(copy.get()))));
    // The pointer stays the same and only the values are taken over, so code that holds the live
    // object keeps seeing current data, and the copy may be freed at the end of the test.
    EXPECT_EQ(preferences->localeSpecificData(), czech);
    EXPECT_EQ(czech->eetTaxpayerDIC(), QStringLiteral("CZ00000019"));

    auto other = reopened();
    auto *loaded = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(
        QKPreferences::preferencesInContext(other.get())->localeSpecificData());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->eetShopID(), QStringLiteral("273"));
    EXPECT_EQ(loaded->eetCashRegisterID(), QStringLiteral("/5546/RO24"));
    EXPECT_EQ(loaded->eetTaxpayerDIC(), QStringLiteral("CZ00000019"));

    // Rollback restores the live object's values.
    czech->setEetShopID(QStringLiteral("999"));
    context->rollback();
    EXPECT_EQ(czech->eetShopID(), QStringLiteral("273"));
}

TEST_F(QKPreferencesTest, EETCertificateFromARealPKCS12File)
{
    QFile file(FimboTest::realDataDirectory() + QStringLiteral("/eet/CZ00000019.p12"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;

    // A wrong password and data that is no PKCS12 file give different error codes, so a caller can
    // tell whether asking for the password again makes sense.
    const QKResult<Certificate> wrong = Certificate::fromRawData(bytes, QStringLiteral("wrong"));
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().code(), Certificate::WrongPasswordError);
    const QKResult<Certificate> garbage
        = Certificate::fromRawData(QByteArray("not a certificate"), QStringLiteral("eet"));
    ASSERT_FALSE(garbage.ok());
    EXPECT_EQ(garbage.error().code(), Certificate::NotPKCS12Error);

    const QKResult<Certificate> certificate = Certificate::fromRawData(bytes, QStringLiteral("eet"));
    ASSERT_TRUE(certificate.ok()) << certificate.error().debugDescription().toStdString();
    ASSERT_GE(certificate->certificateChain().size(), 1);
    // The chain starts with the certificate's own entry, and any further ones follow it.
    const QSslCertificate own = certificate->certificateChain().first();
    EXPECT_TRUE(own.subjectInfo(QSslCertificate::CommonName).contains(QStringLiteral("CZ00000019")));
    EXPECT_EQ(own.expiryDate().date(), QDate(2022, 8, 8));

    preferences->prepopulate(QStringLiteral("cs"));
    auto *czech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(preferences->localeSpecificData());
    czech->setEetCertificate(*certificate);
    auto other = reopened();
    auto *loaded = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(
        QKPreferences::preferencesInContext(other.get())->localeSpecificData());
    // The && stops at a null pointer, so hasEETCertificate() is called only on data that was
    // loaded. The certificate member is read only after this has passed.
    ASSERT_TRUE(loaded && loaded->hasEETCertificate());
    // The raw file bytes are kept unchanged, and the chain read from them after the reload equals
    // the one parsed at first.
    EXPECT_EQ(loaded->eetData().certificate->rawData(), bytes);
    EXPECT_EQ(loaded->eetData().certificate->certificateChain(), certificate->certificateChain());
}

TEST_F(QKPreferencesTest, DictionaryRoundTripAndBadDictionaries)
{
    preferences->prepopulate(QStringLiteral("en"));
    preferences->setCompanyName(QStringLiteral("Dvořák s.r.o."));
    preferences->setVatPercentage(QKDecimal(12));
    const QVariantMap dictionary = preferences->dictionaryRepresentation();
    // The rate is written as text, so the decimal does not pass through a floating-point number.
    EXPECT_EQ(dictionary.value(QStringLiteral("vatPercentage")).toString(), QStringLiteral("12"));

    // Creates a second preferences object in the same context, next to the fixture's own.
    QKResult<QKObject *> copy
        = QKObject::objectWithDictionary(context.get(), QStringLiteral("QKPreferences"), dictionary);
    ASSERT_TRUE(copy.ok()) << copy.error().debugDescription().toStdString();
    auto *restored = qobject_cast<QKPreferences *>(copy.value());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->companyName(), QStringLiteral("Dvořák s.r.o."));
    EXPECT_EQ(restored->vatPercentage(), QKDecimal(12));
    EXPECT_EQ(restored->incomeTypes().size(), preferences->incomeTypes().size());
    EXPECT_EQ(namesOf(restored->expenseTypeForEnum(QKExpenseTypeEnum::Other)->subtypes()),
        namesOf(preferences->expenseTypeForEnum(QKExpenseTypeEnum::Other)->subtypes()));
    // The default shipping is a reference: the importer matches it, the dictionary only names it.
    QVariantMap withoutReference = dictionary;
    // The restored object has no default shipping, so the key is taken out before the two
    // dictionaries are compared; everything else must match.
    withoutReference.remove(QStringLiteral("defaultShipping"));
    EXPECT_EQ(restored->dictionaryRepresentation(), withoutReference);
    EXPECT_EQ(dictionary.value(QStringLiteral("defaultShipping")).toMap().value(QStringLiteral("name")),
        QStringLiteral("Personal collection"));

    // Taken after the successful import, so it includes the restored object. Each failed import
    // below must leave this number as it is, with no half-built object in the context.
    const int count = context->countObjects(context->entityForClass(&QKPreferences::staticMetaObject));
    QVariantMap wrongType = dictionary;
    wrongType.insert(QStringLiteral("paysVAT"), QStringLiteral("perhaps"));
    QVariantMap badSubtype = dictionary;
    // toList() and toMap() return copies, so the changed subtype has to be written back level by
    // level: subtype into its list, list into the type, type into the types, types into the
    // dictionary. Without one of these steps the dictionary would still be valid.
    QVariantList types = badSubtype.value(QStringLiteral("cashflowTypes")).toList();
    QVariantMap firstType = types.first().toMap();
    QVariantList subtypes = firstType.value(QStringLiteral("subtypes")).toList();
    QVariantMap firstSubtype = subtypes.first().toMap();
    firstSubtype.remove(QStringLiteral("name"));
    subtypes[0] = firstSubtype;
    firstType.insert(QStringLiteral("subtypes"), subtypes);
    types[0] = firstType;
    badSubtype.insert(QStringLiteral("cashflowTypes"), types);
    QVariantMap badRate = dictionary;
    badRate.insert(QStringLiteral("vatPercentage"), QStringLiteral("twenty"));
    // One bad value each: "perhaps" is no boolean, a nested subtype lacks its name, and "twenty"
    // is no number. The nested case shows that an error deep inside fails the whole import.
    for (const QVariantMap &bad : {wrongType, badSubtype, badRate}) {
        EXPECT_FALSE(QKObject::objectWithDictionary(context.get(), QStringLiteral("QKPreferences"), bad).ok());
        EXPECT_EQ(context->countObjects(context->entityForClass(&QKPreferences::staticMetaObject)), count);
    }
}
