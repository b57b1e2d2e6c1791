/*
 * Declares managed objects whose fields are plain members, read directly by the getters but
 * written through setAttribute(), setToOne() or the to-many helpers with a string key. That key
 * has to be the same in the setter, the property and describeEntity(), since the compiler cannot
 * check it. Two functions at the end hand out the models built from these classes, one with the
 * full set and one with a reduced contact for version 1. Tests therefore change objects through
 * the setters and never touch the fields.
 */
#pragma once

// A small entity set that exercises every attribute type, to-one and ordered to-many
// relationships, a relationship without inverse, inheritance and each delete rule.
//
//   TestGroup.members      ->> TestContact.group        nullify / nullify
//   TestContact.invoices   ->> TestInvoice.contact      deny    / nullify
//   TestInvoice.lines      ->> TestLine.invoice         cascade / nullify
//   TestInvoice.sale        -> TestSale.invoice         cascade / nullify
//   TestInvoice.currency    -> TestCurrency             nullify, no inverse
//   TestInvoice (abstract) <- TestSentInvoice, TestReceivedInvoice

#include "FimboCore/model/QKYearBasedObject.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectModel.h"
#include "QKCore/QKDecimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>

// The classes point at each other in both directions, so whichever comes first needs the others
// declared. Pointers and lists of pointers are enough for that.
class TestContact;
class TestInvoice;
class TestLine;
class TestSale;

// The simplest pair of inverse relationships: a group lists its contacts, and a contact points
// back to one group. The two ends can be changed from either side, with addMember() here or
// TestContact::setGroup().
class TestGroup : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QList<TestContact *> members READ members NOTIFY membersChanged)

public:
    using QKObject::QKObject;
    // Static because the model describes a class without having an object of it; being a member,
    // it can still bind the private fields.
    static void describeEntity(QKEntityDescription &entity);

    QString name() const { return m_name; }
    // The field goes along by reference with the key, so setAttribute() can do the assignment
    // itself. Writing m_name directly would bypass it.
    void setName(const QString &name) { setAttribute(m_name, name, "name"); }
    // Returns the list by value, so changing the result does not change the relationship; use
    // addMember() for that.
    QList<TestContact *> members() const { return m_members; }
    void addMember(TestContact *contact);

signals:
    // No setter emits this itself; it only passes the key "name" on to setAttribute().
    void nameChanged();
    void membersChanged();

private:
    QString m_name;
    QList<TestContact *> m_members;
};

// Holds one attribute of each kind the tests need: text, flag, integers of three widths, decimal,
// date, date with time and raw bytes. It also sits between a group and its invoices, which makes
// it the place to test a denied deletion.
class TestContact : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(bool isCompany READ isCompany WRITE setIsCompany NOTIFY isCompanyChanged)
    Q_PROPERTY(qint16 kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(qint32 rating READ rating WRITE setRating NOTIFY ratingChanged)
    Q_PROPERTY(qint64 bigNumber READ bigNumber WRITE setBigNumber NOTIFY bigNumberChanged)
    Q_PROPERTY(QKDecimal creditLimit READ creditLimit WRITE setCreditLimit NOTIFY creditLimitChanged)
    Q_PROPERTY(QDate birthday READ birthday WRITE setBirthday NOTIFY birthdayChanged)
    Q_PROPERTY(QDateTime lastContacted READ lastContacted WRITE setLastContacted NOTIFY lastContactedChanged)
    Q_PROPERTY(QByteArray photo READ photo WRITE setPhoto NOTIFY photoChanged)
    Q_PROPERTY(TestGroup *group READ group WRITE setGroup NOTIFY groupChanged)
    Q_PROPERTY(QList<TestInvoice *> invoices READ invoices NOTIFY invoicesChanged)

public:
    using QKObject::QKObject;
    static void describeEntity(QKEntityDescription &entity);

    // The title is the name unchanged, so a contact without a name has an empty title.
    QString title() const override { return m_name; }

    QString name() const { return m_name; }
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    QString note() const { return m_note; }
    void setNote(const QString &v) { setAttribute(m_note, v, "note"); }
    bool isCompany() const { return m_isCompany; }
    void setIsCompany(bool v) { setAttribute(m_isCompany, v, "isCompany"); }
    // The 16, 32 and 64 bit integers are separate attributes so that the width of the type is
    // exercised as well as the value.
    qint16 kind() const { return m_kind; }
    void setKind(qint16 v) { setAttribute(m_kind, v, "kind"); }
    qint32 rating() const { return m_rating; }
    void setRating(qint32 v) { setAttribute(m_rating, v, "rating"); }
    qint64 bigNumber() const { return m_bigNumber; }
    void setBigNumber(qint64 v) { setAttribute(m_bigNumber, v, "bigNumber"); }
    QKDecimal creditLimit() const { return m_creditLimit; }
    void setCreditLimit(const QKDecimal &v) { setAttribute(m_creditLimit, v, "creditLimit"); }
    // An invalid QDate is the empty value here; the attribute is optional, so it may stay unset.
    QDate birthday() const { return m_birthday; }
    void setBirthday(const QDate &v) { setAttribute(m_birthday, v, "birthday"); }
    QDateTime lastContacted() const { return m_lastContacted; }
    void setLastContacted(const QDateTime &v) { setAttribute(m_lastContacted, v, "lastContacted"); }
    QByteArray photo() const { return m_photo; }
    void setPhoto(const QByteArray &v) { setAttribute(m_photo, v, "photo"); }

    TestGroup *group() const { return m_group; }
    // Unlike the attribute setters this passes no field, only the key. A null pointer takes the
    // contact out of its group.
    void setGroup(TestGroup *group) { setToOne("group", group); }
    // There is no setter or add method on this side; the relationship is changed with
    // TestInvoice::setContact().
    QList<TestInvoice *> invoices() const { return m_invoices; }

signals:
    void nameChanged();
    void noteChanged();
    void isCompanyChanged();
    void kindChanged();
    void ratingChanged();
    void bigNumberChanged();
    void creditLimitChanged();
    void birthdayChanged();
    void lastContactedChanged();
    void photoChanged();
    void groupChanged();
    void invoicesChanged();

private:
    QString m_name;
    QString m_note;
    // Flags and numbers get initial values because C++ leaves such members undefined otherwise;
    // the Qt types start out empty by themselves.
    bool m_isCompany = false;
    qint16 m_kind = 0;
    // Equal to the default in describeEntity().
    qint32 m_rating = 3;
    qint64 m_bigNumber = 0;
    QKDecimal m_creditLimit;
    QDate m_birthday;
    QDateTime m_lastContacted;
    QByteArray m_photo;
    // Null means the contact is in no group.
    TestGroup *m_group = nullptr;
    QList<TestInvoice *> m_invoices;
};

// Target of the one relationship without an inverse: invoices point here, but a currency has no
// way to list them.
class TestCurrency : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)

public:
    using QKObject::QKObject;
    static void describeEntity(QKEntityDescription &entity);

    QString code() const { return m_code; }
    void setCode(const QString &v) { setAttribute(m_code, v, "code"); }

signals:
    void codeChanged();

private:
    QString m_code;
};

// A row of an invoice. Its position is not stored in a field of its own; the order is that of
// TestInvoice::lines(), so it is changed on the invoice and not here.
class TestLine : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QKDecimal unitCount READ unitCount WRITE setUnitCount NOTIFY unitCountChanged)
    Q_PROPERTY(QKDecimal unitPrice READ unitPrice WRITE setUnitPrice NOTIFY unitPriceChanged)
    Q_PROPERTY(TestInvoice *invoice READ invoice WRITE setInvoice NOTIFY invoiceChanged)

public:
    using QKObject::QKObject;
    static void describeEntity(QKEntityDescription &entity);

    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QKDecimal unitCount() const { return m_unitCount; }
    void setUnitCount(const QKDecimal &v) { setAttribute(m_unitCount, v, "unitCount"); }
    QKDecimal unitPrice() const { return m_unitPrice; }
    void setUnitPrice(const QKDecimal &v) { setAttribute(m_unitPrice, v, "unitPrice"); }
    TestInvoice *invoice() const { return m_invoice; }
    // Changes the same relationship as TestInvoice::addLine(), seen from the line. There is no
    // index here, so use the invoice's methods when the position matters.
    void setInvoice(TestInvoice *invoice);

signals:
    void textChanged();
    void unitCountChanged();
    void unitPriceChanged();
    void invoiceChanged();

private:
    QString m_text;
    // Starts at one unit, matching the default in describeEntity(), while the price has no
    // declared default.
    QKDecimal m_unitCount = QKDecimal(1);
    QKDecimal m_unitPrice;
    TestInvoice *m_invoice = nullptr;
};

// Exists at most once per invoice and is the to-one counterpart of the lines: owned by the invoice
// through a cascade, with a required link back.
class TestSale : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QKDecimal percentage READ percentage WRITE setPercentage NOTIFY percentageChanged)
    Q_PROPERTY(TestInvoice *invoice READ invoice NOTIFY invoiceChanged)

public:
    using QKObject::QKObject;
    static void describeEntity(QKEntityDescription &entity);

    QKDecimal percentage() const { return m_percentage; }
    void setPercentage(const QKDecimal &v) { setAttribute(m_percentage, v, "percentage"); }
    // Read only, also as a property; the link is made with TestInvoice::setSale().
    TestInvoice *invoice() const { return m_invoice; }

signals:
    void percentageChanged();
    void invoiceChanged();

private:
    QKDecimal m_percentage;
    TestInvoice *m_invoice = nullptr;
};

// Abstract base of the two invoice kinds and the centre of the object graph, with links to
// contact, currency, sale and lines. It builds on a year based class, so an invoice carries a year
// as well as its own attributes, and setSentDate() ties the two together.
class TestInvoice : public QKYearBasedObject
{
    Q_OBJECT
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QKDecimal total READ total WRITE setTotal NOTIFY totalChanged)
    Q_PROPERTY(QDate sentDate READ sentDate WRITE setSentDate NOTIFY sentDateChanged)
    Q_PROPERTY(TestContact *contact READ contact WRITE setContact NOTIFY contactChanged)
    Q_PROPERTY(TestCurrency *currency READ currency WRITE setCurrency NOTIFY currencyChanged)
    Q_PROPERTY(TestSale *sale READ sale WRITE setSale NOTIFY saleChanged)
    Q_PROPERTY(QList<TestLine *> lines READ lines NOTIFY linesChanged)

public:
    using QKYearBasedObject::QKYearBasedObject;
    static void describeEntity(QKEntityDescription &entity);
    // Being pure virtual, it keeps TestInvoice from being instantiated; an object is a sent or a
    // received invoice. Yet the class is registered as an entity, since it describes what both
    // kinds share.
    virtual QString kindName() const = 0;

    QString itemID() const override { return m_itemID; }
    // The base class declares this accessor pair as virtual, but the value is stored here.
    // Changing it leads to valueDidChange() with the key "itemID", which counts the title change.
    void setItemID(const QString &v) override { setAttribute(m_itemID, v, "itemID"); }
    QString text() const { return m_text; }
    void setText(const QString &v) { setAttribute(m_text, v, "text"); }
    QKDecimal total() const { return m_total; }
    void setTotal(const QKDecimal &v) { setAttribute(m_total, v, "total"); }
    // Setting the date moves the invoice into that date's year.
    QDate sentDate() const { return m_sentDate; }
    void setSentDate(const QDate &v);

    TestContact *contact() const { return m_contact; }
    void setContact(TestContact *v) { setToOne("contact", v); }
    TestCurrency *currency() const { return m_currency; }
    void setCurrency(TestCurrency *v) { setToOne("currency", v); }
    TestSale *sale() const { return m_sale; }
    void setSale(TestSale *v) { setToOne("sale", v); }
    QList<TestLine *> lines() const { return m_lines; }
    // The index goes to insertIntoToMany() as given, with -1 when the caller names no position.
    void addLine(TestLine *line, int index = -1) { insertIntoToMany("lines", line, index); }
    void removeLine(TestLine *line) { removeFromToMany("lines", line); }
    // The order of the lines is data in its own right, so this changes lines() without adding or
    // removing a line.
    void moveLine(int from, int to) { moveInToMany("lines", from, to); }

    // Counts the title changes that valueDidChange() announces, so a test can compare the number
    // with what it expects. It is not described to the store and therefore not an attribute, and
    // it is not reset here.
    int titleChanges = 0;

signals:
    void textChanged();
    void totalChanged();
    void sentDateChanged();
    void contactChanged();
    void currencyChanged();
    void saleChanged();
    void linesChanged();

protected:
    // Hook for reacting to a changed key; it receives the same strings the setters pass.
    void valueDidChange(const QByteArray &key) override;

private:
    QString m_itemID;
    QString m_text;
    QKDecimal m_total;
    QDate m_sentDate;
    // The links start out null, so a new invoice has no contact, currency or sale until one is
    // set.
    TestContact *m_contact = nullptr;
    TestCurrency *m_currency = nullptr;
    TestSale *m_sale = nullptr;
    QList<TestLine *> m_lines;
};

// Adds one optional date to the inherited attributes. Its describeEntity() binds only that date;
// the shared ones are described once, in TestInvoice.
class TestSentInvoice : public TestInvoice
{
    Q_OBJECT
    Q_PROPERTY(QDate paidDate READ paidDate WRITE setPaidDate NOTIFY paidDateChanged)

public:
    using TestInvoice::TestInvoice;
    static void describeEntity(QKEntityDescription &entity);
    // The two kinds return different words, so a test can tell through a TestInvoice pointer which
    // class it got.
    QString kindName() const override { return QStringLiteral("sent"); }

    QDate paidDate() const { return m_paidDate; }
    void setPaidDate(const QDate &v) { setAttribute(m_paidDate, v, "paidDate"); }

signals:
    void paidDateChanged();

private:
    QDate m_paidDate;
};

// Counterpart of the sent invoice with a text attribute instead of a date, so that the two
// subclasses differ in what they add.
class TestReceivedInvoice : public TestInvoice
{
    Q_OBJECT
    Q_PROPERTY(QString supplierNumber READ supplierNumber WRITE setSupplierNumber NOTIFY supplierNumberChanged)

public:
    using TestInvoice::TestInvoice;
    static void describeEntity(QKEntityDescription &entity);
    QString kindName() const override { return QStringLiteral("received"); }

    QString supplierNumber() const { return m_supplierNumber; }
    void setSupplierNumber(const QString &v) { setAttribute(m_supplierNumber, v, "supplierNumber"); }

signals:
    void supplierNumberChanged();

private:
    QString m_supplierNumber;
};

// The current entity set, model version 2.
const QKManagedObjectModel &storeTestModel();

// The entity set as version 1 had it: contacts with fewer attributes and nothing else.
class TestContactV1 : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool isCompany READ isCompany WRITE setIsCompany NOTIFY isCompanyChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)

public:
    using QKObject::QKObject;
    // Registers under the entity name TestContact, not under the class name.
    static void describeEntity(QKEntityDescription &entity);

    QString name() const { return m_name; }
    void setName(const QString &v) { setAttribute(m_name, v, "name"); }
    bool isCompany() const { return m_isCompany; }
    void setIsCompany(bool v) { setAttribute(m_isCompany, v, "isCompany"); }
    QString note() const { return m_note; }
    void setNote(const QString &v) { setAttribute(m_note, v, "note"); }

signals:
    void nameChanged();
    void isCompanyChanged();
    void noteChanged();

private:
    QString m_name;
    bool m_isCompany = false;
    QString m_note;
};

// Separate from storeTestModel(), so both models can exist side by side in one test.
const QKManagedObjectModel &storeTestModelV1();
