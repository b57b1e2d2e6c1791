/*
 * Custom fields are defined once in the account's preferences, and a document gets its own value
 * objects for them only when updateCustomFieldValues() is called. The test walks one invoice
 * through added and removed fields, a copy and a dictionary import, comparing its values after
 * each step; an offer and a cashier document join in for the first step.
 */
#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKPreferences.h"

namespace {

class QKCustomFieldValueTest : public AccountTest
{
protected:
    // The default text is what a document's new value starts with. The field has to be added to
    // the preferences, since that is where documents look for it.
    QKCustomField *addField(const char *name, const char *defaultValue)
    {
        auto *field = new QKCustomField(account);
        field->setFieldName(QString::fromUtf8(name));
        field->setDefaultValue(QString::fromUtf8(defaultValue));
        account->preferences()->addCustomField(field);
        return field;
    }

    // Joins each value to "name=value", so one list comparison checks the count, the order, the
    // names and the texts.
    static QStringList texts(const QKEntityWithCustomFieldValues *owner)
    {
        QStringList result;
        for (const QKCustomFieldValue *value : owner->customFieldValues())
            result.append(value->fieldName() + u'=' + value->value());
        return result;
    }
};

TEST_F(QKCustomFieldValueTest, DocumentsFollowTheAccountsFields)
{
    QKCustomField *order = addField("Objednávka", "");
    auto *invoice = new QKSentInvoice(account);
    auto *offer = new QKJobOffer(account);
    auto *document = new QKCashierDocument(account);
    // The list type is spelled out because three different pointer types give the loop no common
    // type to deduce.
    for (QKEntityWithCustomFieldValues *owner :
        std::initializer_list<QKEntityWithCustomFieldValues *> {invoice, offer, document})
        owner->updateCustomFieldValues();
    EXPECT_EQ(texts(invoice), QStringList {QStringLiteral("Objednávka=")});
    EXPECT_EQ(texts(offer), QStringList {QStringLiteral("Objednávka=")});
    EXPECT_EQ(texts(document), QStringList {QStringLiteral("Objednávka=")});

    invoice->customFieldValues().first()->setValue(QStringLiteral("OBJ-17"));
    addField("Středisko", "Brno");
    // The update adds the missing field with its default and must leave the text typed by hand,
    // OBJ-17, alone.
    invoice->updateCustomFieldValues();
    EXPECT_EQ(texts(invoice), (QStringList {QStringLiteral("Objednávka=OBJ-17"), QStringLiteral("Středisko=Brno")}));
    invoice->updateCustomFieldValues();
    EXPECT_EQ(invoice->customFieldValues().size(), 2) << "updating twice adds nothing";

    auto *copy = invoice->copyAs<QKSentInvoice>(true);
    EXPECT_EQ(texts(copy), texts(invoice));
    // Equal texts but separate objects: editing the copy must not change the original.
    EXPECT_NE(copy->customFieldValues().first(), invoice->customFieldValues().first());

    QKResult<QKSentInvoice *> imported
        = account->objectWithDictionary<QKSentInvoice>(invoice->dictionaryRepresentation());
    ASSERT_TRUE(imported);
    // The imported value points at the account's existing field object, not at a second field of
    // the same name.
    EXPECT_EQ(imported.value()->customFieldValues().first()->field(), order) << "matched by the field's name";
    EXPECT_EQ(texts(imported.value()), texts(invoice));

    // Kept before the update, because the invoice's list no longer leads to this value afterwards.
    QKCustomFieldValue *orderValue = invoice->customFieldValues().first();
    account->preferences()->removeCustomField(order);
    invoice->updateCustomFieldValues();
    EXPECT_EQ(texts(invoice), QStringList {QStringLiteral("Středisko=Brno")});
    EXPECT_TRUE(orderValue->isDeleted());
}

} // namespace
