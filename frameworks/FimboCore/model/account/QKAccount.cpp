/*
 * Holds the root object of an account's store together with its import and export. A fresh account
 * creates its containers in awakeFromInsert, while one already in a store is found by
 * accountInManagedObjectContext, which also makes it the context's root. The settings getters read
 * the preferences and fall back to fixed defaults while there are none. An import runs from
 * loadFromDictionary through buildItems and itemsAt to objectWithDictionary, which builds one
 * object and ties it to contacts and custom fields by name; the documents join their containers
 * after the last list has been built.
 */
#include "FimboCore/model/account/QKAccount.h"

#include "FimboCore/documents/QKPasswordHash.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/invoicing/QKEntityWithCustomFieldValues.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/money/QKVariableSymbol.h"
#include "FimboCore/printing/model/QKOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/store/QKChangeGuard.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"

#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"

const QString QKAccount::ErrorDomain = QStringLiteral("QKAccountDocumentError");

// Creates no containers. awakeFromInsert does that, so code that constructs an account directly,
// as insertNewAccount does, has to call it too.
QKAccount::QKAccount(QKManagedObjectContext *context)
    : QKObject(context)
    , m_passwordHash(QStringLiteral(""))
{ }

// The strings are keys, not labels: setToOne, setAttribute and valueDidChange refer to the members
// by them, so a renamed key has to change in all those places. Cascade on the relations ties the
// life of the containers to the account: deleting it deletes them.
void QKAccount::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("passwordHash", &QKAccount::m_passwordHash).setDefaultValue(QStringLiteral(""));
    entity.toOne("invoices", &QKAccount::m_invoices).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("cashier", &QKAccount::m_cashier).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("addressBook", &QKAccount::m_addressBook).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("jobOffers", &QKAccount::m_jobOffers).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("bank", &QKAccount::m_bank).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("storage", &QKAccount::m_storage).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("investments", &QKAccount::m_investments).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("driveBook", &QKAccount::m_driveBook).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("preferences", &QKAccount::m_preferences).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("localPreferences", &QKAccount::m_localPreferences).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("printPreferences", &QKAccount::m_printPreferences).setDeleteRule(QKDeleteRule::Cascade);
}

void QKAccount::awakeFromInsert()
{
    QKManagedObjectContext *context = managedObjectContext();
    // Without a context there is nowhere to insert the containers, so they stay null;
    // loadFromDictionary checks for that before it uses them.
    if (!context)
        return;
    // An account that is already the root is kept. insertNewAccount sets the root before it calls
    // this method, so the test finds it and changes nothing.
    if (!context->account())
        context->setRootObject(this);
    setToOne("invoices", context->insertNewObject<QKInvoices>());
    setToOne("cashier", context->insertNewObject<QKCashier>());
    setToOne("addressBook", context->insertNewObject<QKAddressBook>());
    setToOne("jobOffers", context->insertNewObject<QKJobOffers>());
    setToOne("bank", context->insertNewObject<QKBank>());
    setToOne("storage", context->insertNewObject<QKStorage>());
    setToOne("investments", context->insertNewObject<QKInvestments>());
    setToOne("driveBook", context->insertNewObject<QKDriveBook>());
    setToOne("preferences", context->insertNewObject<FimboCore::QKPreferences>());
    setToOne("localPreferences", context->insertNewObject<QKLocalPreferences>());
    setToOne("printPreferences", context->insertNewObject<QKPrintPreferences>());
}

// A getter that may write: it inserts the missing object through setToOne, which fills
// m_printPreferences under its key, and then returns that member. The answer is still null when
// there is no context or the account is deleted, so that reading a deleted account adds no new
// object to the store.
QKPrintPreferences *QKAccount::printPreferences() const
{
    QKManagedObjectContext *context = managedObjectContext();
    if (!m_printPreferences && context && !isDeleted()) {
        auto *self = const_cast<QKAccount *>(this);
        self->setToOne("printPreferences", context->insertNewObject<QKPrintPreferences>());
    }
    return m_printPreferences;
}

// The context's root serves as the cache: the first successful fetch stores the account there, and
// later calls return it without a fetch. Null means either no context or a store without an
// account, which QKAccountStore turns into NoAccountError.
QKAccount *QKAccount::accountInManagedObjectContext(QKManagedObjectContext *context)
{
    if (!context)
        return nullptr;
    if (context->account())
        return context->account();
    const QList<QKAccount *> accounts = context->fetchObjects<QKAccount>();
    if (accounts.isEmpty())
        return nullptr;
    context->setRootObject(accounts.first());
    return accounts.first();
}

bool QKAccount::paysVAT() const
{
    if (m_preferences)
        return m_preferences->paysVAT();
    return true;
}

QKDecimal QKAccount::vatPercentage() const
{
    if (m_preferences)
        return m_preferences->vatPercentage();
    return QKDecimal(21);
}

QKRoundedSumRounding QKAccount::roundedSumRounding() const
{
    // The preferences keep the rounding as an integer, which is converted to the enum here, so
    // callers see just the enum.
    if (m_preferences)
        return QKMoneyRounding::roundedSumRoundingFromInt(m_preferences->roundedSumRounding());
    return QKRoundedSumRounding::Automatic;
}

QString QKAccount::variableSymbolFormat() const
{
    // An empty format counts as not set, so clearing the field in the preferences brings back the
    // default format instead of yielding empty variable symbols.
    if (m_preferences && !m_preferences->variableSymbolFormat().isEmpty())
        return m_preferences->variableSymbolFormat();
    return QKVariableSymbol::defaultFormat();
}

int QKAccount::automaticPayDueDays() const
{
    if (m_preferences)
        return m_preferences->automaticPayDueDays();
    return 14;
}

int QKAccount::automaticTaxDueDays() const
{
    if (m_preferences)
        return m_preferences->automaticTaxDueDays();
    return 0;
}

bool QKAccount::checkPassword(const QString &password) const
{
    return QKPasswordHash::verifyPassword(password, m_passwordHash);
}

QKError QKAccount::setPassword(const QString &password)
{
    // Handled before the hashing, because the hash of an empty password would itself be non-empty
    // text, and requiresPassword() would then report a protected account.
    if (password.isEmpty()) {
        setAttribute(m_passwordHash, QStringLiteral(""), "passwordHash");
        return {};
    }
    // The hash is computed before the attribute is touched, so a failure leaves the previous
    // password in force. The hashing error travels along as the underlying error.
    QKResult<QString> hash = QKPasswordHash::hashPassword(password);
    if (!hash)
        return QKError(
            ErrorDomain, PasswordHashError, Localized("The password cannot be set."), QString(), hash.error());
    setAttribute(m_passwordHash, hash.value(), "passwordHash");
    return {};
}

QVariantMap QKAccount::exportDictionary() const
{
    QVariantMap dictionary = dictionaryRepresentation();
    // The hash is part of the generic dictionary, as it is a described attribute, and has to be
    // taken out by its key; after a rename in describeEntity this line would no longer match and
    // the hash would be exported.
    dictionary.remove(QStringLiteral("passwordHash"));
    dictionary.insert(QStringLiteral("version"), 1);
    return dictionary;
}

namespace {

// Gives the import faults one domain, code and title, so that they differ just in the reason and
// the underlying error.
QKError loadError(const QString &reason, const QKError &underlying = {})
{
    return QKError(QKAccount::ErrorDomain, QKAccount::InvalidDictionaryError, Localized("The account cannot be read."),
        reason, underlying);
}

// The dictionaries listed under container → key, or the reason they are not a list of them.
QKResult<QVariantList> itemsAt(const QVariantMap &dictionary, const QString &container, const QString &key)
{
    const QVariant containerValue = dictionary.value(container);
    // A missing container or key is an empty list, not a fault, so a dictionary holding nothing
    // but contacts can be loaded. A value of the wrong type is a fault: a text under "cashier" is
    // reported as "cashier", and a text under its "incomeDocuments" as "cashier.incomeDocuments".
    if (!containerValue.isValid())
        return QVariantList();
    if (containerValue.metaType().id() != QMetaType::QVariantMap)
        return loadError(Localized("\"%@\" is not a dictionary.", container));
    const QVariant list = containerValue.toMap().value(key);
    if (!list.isValid())
        return QVariantList();
    if (list.metaType().id() != QMetaType::QVariantList)
        return loadError(Localized("\"%@\" is not a list.", container + u'.' + key));
    return list.toList();
}

// Builds every item under container → key as `T`, or the first fault with its place.
template <typename T>
QKResult<QList<T *>> buildItems(
    QKAccount *account, const QVariantMap &dictionary, const QString &container, const QString &key)
{
    QKResult<QVariantList> list = itemsAt(dictionary, container, key);
    if (!list)
        return list.error();
    // The objects are built but join no container here; the caller adds them. When an item fails,
    // the ones built before it are left to the caller's change guard.
    QList<T *> items;
    for (qsizetype i = 0; i < list.value().size(); ++i) {
        const QVariant value = list.value().at(i);
        // The index counts from zero: a fault in the third sent invoice is reported at
        // invoices.sentInvoices[2], followed by the reason that objectWithDictionary gave.
        const QString place = QStringLiteral("%1.%2[%3]").arg(container, key).arg(i);
        if (value.metaType().id() != QMetaType::QVariantMap)
            return loadError(Localized("%@ is not a dictionary.", place));
        QKResult<T *> item = account->objectWithDictionary<T>(value.toMap());
        if (!item)
            return loadError(place + QStringLiteral(": ") + item.error().localizedFailureReason(), item.error());
        items.append(item.value());
    }
    return items;
}

} // namespace

// Builds the object with the generic QKObject method, then sets the references that a dictionary
// can give by name alone: the contact, and the field of each custom-field value. A name without a
// match is no fault; the reference is then not set here.
QKResult<QKObject *> QKAccount::objectWithDictionary(const QString &entityName, const QVariantMap &dictionary)
{
    QKResult<QKObject *> object = QKObject::objectWithDictionary(managedObjectContext(), entityName, dictionary);
    if (!object)
        return object;
    const QVariant contact = dictionary.value(QStringLiteral("contact"));
    // The contact is found through the meta-object, so this works for any entity with a property
    // of that name without knowing its class. A negative index means that the entity has none.
    const int property = object.value()->metaObject()->indexOfProperty("contact");
    if (property >= 0 && contact.metaType().id() == QMetaType::QVariantMap && m_addressBook) {
        const QString name = contact.toMap().value(QStringLiteral("name")).toString();
        if (QKContact *match = m_addressBook->contactWithName(name))
            object.value()->metaObject()->property(property).write(object.value(), QVariant::fromValue(match));
    }
    // Custom-field values find their field by its name, in the order the dictionary lists them.
    if (auto *owner = dynamic_cast<QKEntityWithCustomFieldValues *>(object.value()); owner && m_preferences) {
        const QVariantList sources = dictionary.value(QStringLiteral("customFieldValues")).toList();
        const QList<QKCustomFieldValue *> values = owner->customFieldValues();
        // Values and dictionaries are paired by position, which relies on the object keeping its
        // values in the order of the list. The loop ends with the shorter of the two: with three
        // values and two dictionaries, the third value is not touched.
        for (qsizetype i = 0; i < values.size() && i < sources.size(); ++i) {
            const QString name = sources.at(i)
                                     .toMap()
                                     .value(QStringLiteral("field"))
                                     .toMap()
                                     .value(QStringLiteral("fieldName"))
                                     .toString();
            for (QKCustomField *field : m_preferences->customFields()) {
                if (field->fieldName() == name) {
                    values.at(i)->setField(field);
                    // The first field of that name wins, so when two custom fields share a name,
                    // the one listed later is never chosen.
                    break;
                }
            }
        }
    }
    return object;
}

QKError QKAccount::loadFromDictionary(const QVariantMap &dictionary)
{
    QKManagedObjectContext *context = managedObjectContext();
    // These four containers receive the items below, so they are checked once, before anything is
    // built.
    if (!context || !m_addressBook || !m_invoices || !m_cashier || !m_jobOffers)
        return loadError(Localized("The account is not complete."));
    QKChangeGuard guard(context);

    // Contacts come first, so that the documents find theirs by name; the guard takes
    // everything back when a later item fails.
    QKResult<QList<QKContact *>> contacts
        = buildItems<QKContact>(this, dictionary, QStringLiteral("addressBook"), QStringLiteral("contacts"));
    if (!contacts)
        return contacts.error();
    // The contacts have to be in the address book before the first document is built, because
    // objectWithDictionary looks there for a match. Contacts that were in it before the load can
    // be matched as well.
    for (QKContact *contact : contacts.value())
        m_addressBook->addContact(contact);
    QKResult<QList<QKSentInvoice *>> sent
        = buildItems<QKSentInvoice>(this, dictionary, QStringLiteral("invoices"), QStringLiteral("sentInvoices"));
    if (!sent)
        return sent.error();
    QKResult<QList<QKReceivedInvoice *>> received = buildItems<QKReceivedInvoice>(
        this, dictionary, QStringLiteral("invoices"), QStringLiteral("receivedInvoices"));
    if (!received)
        return received.error();
    QKResult<QList<QKJobOffer *>> offers
        = buildItems<QKJobOffer>(this, dictionary, QStringLiteral("jobOffers"), QStringLiteral("jobOffers"));
    if (!offers)
        return offers.error();
    QKResult<QList<QKCashierDocument *>> income
        = buildItems<QKCashierDocument>(this, dictionary, QStringLiteral("cashier"), QStringLiteral("incomeDocuments"));
    if (!income)
        return income.error();
    QKResult<QList<QKCashierDocument *>> expense = buildItems<QKCashierDocument>(
        this, dictionary, QStringLiteral("cashier"), QStringLiteral("expenseDocuments"));
    if (!expense)
        return expense.error();

    // From here on no step returns an error. All lists have been built, so the documents enter
    // their containers together, in the order of the dictionary.
    for (QKSentInvoice *invoice : sent.value())
        m_invoices->addSentInvoice(invoice);
    for (QKReceivedInvoice *invoice : received.value())
        m_invoices->addReceivedInvoice(invoice);
    for (QKJobOffer *offer : offers.value())
        m_jobOffers->addJobOffer(offer);
    for (QKCashierDocument *document : income.value())
        m_cashier->addIncomeDocument(document);
    for (QKCashierDocument *document : expense.value())
        m_cashier->addExpenseDocument(document);

    // Has to stay the last step: each early return above leaves the guard uncommitted, and that is
    // what undoes the contacts already added.
    guard.commit();
    return {};
}

// The container properties share one notify signal, so a change of any one of them makes bindings
// read them all again. The password hash is left out because its properties have their own signal,
// passwordHashChanged.
void QKAccount::valueDidChange(const QByteArray &key)
{
    if (key != "passwordHash")
        emit containersChanged();
}

QVariant QKAccount::valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const
{
    // An overview of the account is headed by what it shows.
    const QKOverviewPrintSetup *overview = context ? context->additionalContext() : nullptr;
    // Without a setup, or with one that carries no overview, the title is empty; the language is
    // asked for only when there is an overview to name.
    return QKPrintableFieldValues::ofOverview(
        this, overview ? overview->overviewTitle(QKPrintableFieldValues::language(context)) : QString(), field);
}

QList<QKPrintTemplateType> QKAccount::allowedPrintTemplateTypes() const
{
    return {QKPrintTemplateType::IncomeExpenseOverview, QKPrintTemplateType::CashflowOverview,
        QKPrintTemplateType::VATOverview, QKPrintTemplateType::YearlyOverview};
}
