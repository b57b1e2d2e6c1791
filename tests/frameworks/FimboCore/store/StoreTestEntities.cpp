/*
 * Describes a small set of test classes to the store by binding string keys to member fields, then
 * assembles the descriptions into two models. A model function calls addEntity() for its classes
 * and closes with finish(), and callers get a reference to the finished model. Relationships name
 * their inverse by key, so a key changed in one class has to change in the class at the other end
 * and in the setters that use it. The few methods outside the descriptions change relationships or
 * react to changed values.
 */
#include "StoreTestEntities.h"

void TestGroup::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &TestGroup::m_name);
    entity.toMany("members", &TestGroup::m_members).setInverse("group");
}

void TestGroup::addMember(TestContact *contact)
{
    // Only the key is passed, not m_members, so the field is reached through the binding made in
    // describeEntity().
    insertIntoToMany("members", contact);
}

void TestContact::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &TestContact::m_name);
    entity.attribute("note", &TestContact::m_note).setOptional();
    entity.attribute("isCompany", &TestContact::m_isCompany);
    entity.attribute("kind", &TestContact::m_kind);
    // The default 3 is also the initial value of m_rating in the header; change both together.
    entity.attribute("rating", &TestContact::m_rating).setDefaultValue(3);
    entity.attribute("bigNumber", &TestContact::m_bigNumber).setDefaultValue(0);
    entity.attribute("creditLimit", &TestContact::m_creditLimit).setDefaultValue(QVariant::fromValue(QKDecimal(5000)));
    entity.attribute("birthday", &TestContact::m_birthday).setOptional();
    entity.attribute("lastContacted", &TestContact::m_lastContacted).setOptional();
    entity.attribute("photo", &TestContact::m_photo).setOptional();
    entity.toOne("group", &TestContact::m_group).setInverse("members");
    // Deny blocks deleting a contact while it still has invoices, whereas the invoice's own sale
    // and lines go with it by Cascade.
    entity.toMany("invoices", &TestContact::m_invoices).setInverse("contact").setDeleteRule(QKDeleteRule::Deny);
    entity.setSearchableKeys({QStringLiteral("name"), QStringLiteral("note")});
}

void TestCurrency::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("code", &TestCurrency::m_code);
}

void TestLine::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("text", &TestLine::m_text).setDefaultValue(QString());
    entity.attribute("unitCount", &TestLine::m_unitCount).setDefaultValue(QVariant::fromValue(QKDecimal(1)));
    entity.attribute("unitPrice", &TestLine::m_unitPrice);
    entity.toOne("invoice", &TestLine::m_invoice).setInverse("lines");
}

void TestLine::setInvoice(TestInvoice *invoice)
{
    setToOne("invoice", invoice);
}

void TestSale::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("percentage", &TestSale::m_percentage);
    // A sale must have an invoice. TestInvoice.sale cascades, so deleting the invoice does not
    // leave a sale behind that breaks this rule.
    entity.toOne("invoice", &TestSale::m_invoice).setInverse("sale").setOptional(false);
}

void TestInvoice::describeEntity(QKEntityDescription &entity)
{
    // The year comes from the base class, which describes it itself; setSentDate() relies on it.
    QKYearBasedObject::describeYear(entity);
    entity.attribute("itemID", &TestInvoice::m_itemID);
    entity.attribute("text", &TestInvoice::m_text).setDefaultValue(QString());
    entity.attribute("total", &TestInvoice::m_total).setDefaultValue(QVariant::fromValue(QKDecimal()));
    entity.attribute("sentDate", &TestInvoice::m_sentDate).setOptional();
    entity.toOne("contact", &TestInvoice::m_contact).setInverse("invoices");
    // No inverse is named because TestCurrency has no relationship back to its invoices.
    entity.toOne("currency", &TestInvoice::m_currency);
    entity.toOne("sale", &TestInvoice::m_sale).setInverse("invoice").setDeleteRule(QKDeleteRule::Cascade);
    entity.toMany("lines", &TestInvoice::m_lines).setInverse("invoice").setDeleteRule(QKDeleteRule::Cascade);
    // The last two keys are paths through relationships, one over the to-one contact and one over
    // the to-many lines, so an invoice can be found by text stored in other objects.
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("text"), QStringLiteral("contact.name"),
        QStringLiteral("lines.text")});
}

void TestInvoice::setSentDate(const QDate &v)
{
    setAttribute(m_sentDate, v, "sentDate");
    // An invalid date clears sentDate but keeps the year the invoice already has. Setting 5 March
    // 2024 gives year 2024, and clearing the date afterwards leaves 2024.
    if (v.isValid())
        setYear(v.year());
}

void TestInvoice::valueDidChange(const QByteArray &key)
{
    // The title depends on itemID alone here, so other keys neither count nor emit.
    if (key == "itemID") {
        ++titleChanges;
        emit titleChanged();
    }
}

void TestSentInvoice::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("paidDate", &TestSentInvoice::m_paidDate).setOptional();
}

void TestReceivedInvoice::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("supplierNumber", &TestReceivedInvoice::m_supplierNumber).setDefaultValue(QString());
}

void TestContactV1::describeEntity(QKEntityDescription &entity)
{
    // Takes the entity name of the current class, so both models describe the same entity although
    // the C++ classes differ.
    entity.setName(QStringLiteral("TestContact"));
    entity.attribute("name", &TestContactV1::m_name);
    entity.attribute("isCompany", &TestContactV1::m_isCompany);
    entity.attribute("note", &TestContactV1::m_note).setOptional();
}

const QKManagedObjectModel &storeTestModel()
{
    // Built on the first call and never deleted, so the returned reference stays valid until the
    // process ends.
    static const QKManagedObjectModel *model = [] {
        auto *m = new QKManagedObjectModel(2);
        m->addEntity<TestGroup>();
        m->addEntity<TestContact>();
        m->addEntity<TestCurrency>();
        m->addEntity<TestLine>();
        m->addEntity<TestSale>();
        m->addEntity<TestInvoice>();
        m->addEntity<TestSentInvoice>();
        m->addEntity<TestReceivedInvoice>();
        // Comes after the last addEntity() because inverses point both ways, as between TestGroup
        // and TestContact, and no order of registration could have both ends present earlier.
        m->finish();
        return m;
    }();
    return *model;
}

const QKManagedObjectModel &storeTestModelV1()
{
    static const QKManagedObjectModel *model = [] {
        auto *m = new QKManagedObjectModel(1);
        m->addEntity<TestContactV1>();
        m->finish();
        return m;
    }();
    return *model;
}
