/*
 * Holds what a sent invoice adds to a general one: its dates, payment symbol, registration data,
 * import from an e-shop order and the mobile receipt. The import reads an order element in steps,
 * checks each value and returns a QKError at the first one it cannot use. It works under a change
 * guard that is committed only when the invoice is complete. Due dates, year and variable symbol
 * are derived from the sent date and the number, so those two must be set before
 * updateDatesAndVariableSymbolFromSentDate runs.
 */
#include "FimboCore/model/invoicing/QKSentInvoice.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKCurrencyConversion.h"
#include "FimboCore/money/QKVariableSymbol.h"
#include "FimboCore/receipts/QKMobileReceipt.h"
#include "FimboCore/store/QKChangeGuard.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"
#include "QKCore/QKToday.h"

#include "FimboCore/store/QKEntityDescription.h"
#include <QDateTime>
#include <QStringList>

#include <algorithm>

#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/preferences/QKShipping.h"

QKSentInvoice::QKSentInvoice(QKManagedObjectContext *context)
    : QKInvoice(context)
{ }

QKSentInvoice::QKSentInvoice(QKAccount *account)
    : QKSentInvoice(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKSentInvoice::awakeFromInsert()
{
    QKInvoice::awakeFromInsert();
    // Set after the base has prepared the invoice; the import later replaces it with the order's
    // own date.
    setSentDate(QKToday::date());
}

void QKSentInvoice::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("deliveryNoteNumber", &QKSentInvoice::m_deliveryNoteNumber).setOptional();
    entity.attribute("sentDate", &QKSentInvoice::m_sentDate);
    entity.attribute("obligatoryInvoicingDate", &QKSentInvoice::m_obligatoryInvoicingDate).setOptional();
    entity.toOne("bankAccount", &QKSentInvoice::m_bankAccount);
    entity.toOne("shippingType", &QKSentInvoice::m_shippingType);
    entity.attribute("localeSpecificDataRepresentation", &QKSentInvoice::m_localeSpecificData).setOptional();
    entity.toOne("sentInvoicesContainer", &QKSentInvoice::m_container).setInverse("sentInvoices");
}

void QKSentInvoice::setBankAccount(QKBankAccount *bankAccount)
{
    setToOne("bankAccount", bankAccount);
}

void QKSentInvoice::setShippingType(QKShipping *shipping)
{
    setToOne("shippingType", shipping);
}

QKObject *QKSentInvoice::copy(bool forDuplication) const
{
    // The cast relies on the base copy returning an object of this class; a null result is passed
    // on.
    auto *duplicate = static_cast<QKSentInvoice *>(QKInvoice::copy(forDuplication));
    // A duplicate is a new sale: it has not been registered.
    if (duplicate && forDuplication)
        duplicate->setLocaleSpecificData(QKCzechLocaleSpecificData());
    return duplicate;
}

QKError QKSentInvoice::validateForEET() const
{
    // Checks stop at the first failure, and payment comes first: an unnumbered invoice not paid in
    // cash reports the payment. An empty QKError means the invoice passed.
    if (!isPaidInCash())
        return QKError(eetErrorDomain(), 0, Localized("The invoice cannot be sent to EET."),
            Localized("Only invoices paid in cash are registered in EET."));
    if (itemID().trimmed().isEmpty())
        return QKError(eetErrorDomain(), 0, Localized("The invoice cannot be sent to EET."),
            Localized("The invoice has no number."));
    return {};
}

std::optional<QKCzechLocaleSpecificData> QKSentInvoice::czechLocaleSpecificData() const
{
    return QKCzechLocaleSpecificData::fromRepresentation(m_localeSpecificData);
}

void QKSentInvoice::setLocaleSpecificData(const QKCzechLocaleSpecificData &data)
{
    // Data without anything in it is kept as none.
    const QByteArray representation = data == QKCzechLocaleSpecificData() ? QByteArray() : data.representation();
    // Comparing with a default-constructed value above makes clearing the data and never having
    // set it store the same empty bytes.
    setAttribute(m_localeSpecificData, representation, "localeSpecificDataRepresentation");
}

void QKSentInvoice::updateDatesAndVariableSymbolFromSentDate(bool updateDates)
{
    QKAccount *owner = account();
    // Without updateDates, or with an invalid sent date, the dates and year stay untouched and
    // just the variable symbol is rebuilt.
    if (updateDates && m_sentDate.isValid()) {
        // Without an account, 14 and 0 days apply: an invoice sent on 1 March is due on 15 March,
        // with taxable supply on 1 March.
        const int payDays = owner ? owner->automaticPayDueDays() : 14;
        const int taxDays = owner ? owner->automaticTaxDueDays() : 0;
        setPayDueDate(m_sentDate.addDays(payDays));
        setDateOfTaxableSupply(m_sentDate.addDays(taxDays));
        setObligatoryInvoicingDate(m_sentDate);
        // Must come before the symbol is built, since year() is one of its inputs.
        setYear(m_sentDate.year());
    }
    const QString format = owner ? owner->variableSymbolFormat() : QKVariableSymbol::defaultFormat();
    // An invalid sent date is replaced by today for the symbol alone; the stored date does not
    // change.
    setVariableSymbol(
        variableSymbolWithFormat(format, itemID(), m_sentDate.isValid() ? m_sentDate : QKToday::date(), year()));
}

QString QKSentInvoice::variableSymbolWithFormat(
    const QString &format, const QString &invoiceID, const QDate &date, int year)
{
    return QKVariableSymbol::variableSymbolWithFormat(format, invoiceID, date, year);
}

const QString QKSentInvoice::EshopImportErrorDomain = QStringLiteral("QKEshopOrderImportErrorDomain");

namespace {

QString childText(const QDomElement &parent, const char *name)
{
    // An absent element and an empty one both give an empty string. A null parent does too, so
    // callers need not check that a section exists.
    return parent.firstChildElement(QString::fromLatin1(name)).text().trimmed();
}

QKError orderError(const QString &number, const QString &reason)
{
    // The title names the order when its number is known; the reason is carried separately.
    return QKError(QKSentInvoice::EshopImportErrorDomain, 0,
        number.isEmpty() ? Localized("An order cannot be imported.")
                         : Localized("Order %@ cannot be imported.", number),
        reason);
}

// A decimal of the export, or the reason it is none; `fallback` when the element is absent.
QKResult<QKDecimal> decimalChild(
    const QDomElement &parent, const char *name, const QKDecimal &fallback, bool required, const QString &number)
{
    const QDomElement element = parent.firstChildElement(QString::fromLatin1(name));
    // Tests the element and not its text, so the fallback serves an absent element, while one that
    // is present must hold a readable number.
    if (element.isNull()) {
        if (required)
            return orderError(number, Localized("The element \"%@\" is missing.", QString::fromLatin1(name)));
        return fallback;
    }
    const QKDecimal value = QKDecimal::fromString(element.text().trimmed());
    if (value.isNaN())
        return orderError(
            number, Localized("\"%@\" is not a number: %@", QString::fromLatin1(name), element.text().trimmed()));
    return value;
}

// Beyond this no order line is real, and sums of such lines would no longer be exact.
const QKDecimal maximumOrderAmount = QKDecimal(1000000000000LL);

// Builds an invoice line from an item or from the shipping element, which share the same child
// names. The line object is created after the last check, so a rejected element leaves none
// behind.
QKResult<QKInvoiceItem *> orderLine(QKAccount *account, const QDomElement &element, const QString &number)
{
    // An absent quantity counts as one piece, whereas the price below is required.
    QKResult<QKDecimal> count = decimalChild(element, "quantity", QKDecimal(1), false, number);
    if (!count)
        return count.error();
    QKResult<QKDecimal> price = decimalChild(element, "price", QKDecimal(), true, number);
    if (!price)
        return price.error();
    // Without a rate in the order, the account's own rate is used, or zero when the account does
    // not pay VAT.
    QKResult<QKDecimal> vat
        = decimalChild(element, "vat", account->paysVAT() ? account->vatPercentage() : QKDecimal(), false, number);
    if (!vat)
        return vat.error();
    // A quantity written with digits that reads as zero ("1e-200") is too small to hold.
    const QString countText = childText(element, "quantity");
    // A written "0" or "0.00" has no digit from 1 to 9 and passes as a real zero.
    if (count->isZero()
        && std::any_of(countText.cbegin(), countText.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; }))
        return orderError(number, Localized("The quantity %@ is too small to be kept.", countText));
    // The line's amount must have an exact value: no overflow, no digits lost.
    const QKDecimal amount = count->multiplying(price.value(), {QKDecimal::RoundingMode::Plain, QKDecimal::NoScale});
    // The factors and the product are limited separately: 2 times 600000000000 has factors in
    // range, but its product 1200000000000 is over the limit. A zero product of two non-zero
    // factors means the digits were lost.
    if (amount.isNaN() || count->abs() > maximumOrderAmount || price->abs() > maximumOrderAmount
        || amount.abs() > maximumOrderAmount || (amount.isZero() && !count->isZero() && !price->isZero()))
        return orderError(number,
            Localized(
                "The quantity %@ times the price %@ has no exact amount.", countText, childText(element, "price")));
    // Both ends are allowed, so 0 and 100 are valid rates.
    if (vat.value() < QKDecimal::zero() || vat.value() > QKDecimal(100))
        return orderError(number, Localized("The VAT rate %@ is not between 0 and 100.", vat->toString()));
    auto *line = new QKInvoiceItem(account);
    line->setText(childText(element, "name"));
    line->setUnitCount(count.value());
    line->setUnitPrice(price.value());
    line->setVATPercentage(vat.value());
    // Just the exact text "without_vat" gives type 0; a missing or different price_type gives 1.
    line->setUnitPriceType(childText(element, "price_type") == QLatin1String("without_vat") ? 0 : 1);
    return line;
}

QKContact *orderContact(QKAccount *account, const QDomElement &customer)
{
    // The company name comes first, and a person's name is used when there is no company.
    QString name = childText(customer, "company");
    if (name.isEmpty())
        name = childText(customer, "name");
    if (name.isEmpty())
        return nullptr;
    // A contact already known by this name is returned as it is; the address and other details in
    // the order are not copied to it.
    if (QKContact *existing = QKContact::contactWithName(name, account))
        return existing;
    auto *contact = new QKContact(account);
    contact->setName(name);
    // With both names given, the company became the contact's name, so the person is kept here.
    // With one of them, it is already the name.
    if (!childText(customer, "company").isEmpty() && !childText(customer, "name").isEmpty())
        contact->setContactPerson(childText(customer, "name"));
    QStringList address;
    // Zip and city share a line. Trimming removes the joining space when one is missing, and
    // leaves an empty line, skipped below, when both are.
    for (const QString &line : {childText(customer, "street"),
             QStringList {childText(customer, "zip"), childText(customer, "city")}.join(u' ').trimmed(),
             childText(customer, "country")}) {
        if (!line.isEmpty())
            address.append(line);
    }
    contact->setAddress(address.join(u'\n'));
    contact->setEmail(childText(customer, "email"));
    contact->setPhone(childText(customer, "phone"));
    contact->setIco(childText(customer, "ico"));
    contact->setDic(childText(customer, "dic"));
    // Only a contact made here is added; one found by name returned earlier.
    account->addressBook()->addContact(contact);
    return contact;
}

} // namespace

QKResult<QKSentInvoice *> QKSentInvoice::invoiceWithEshopRychleOrderXMLElement(
    QKAccount *account, const QDomElement &order)
{
    // The account is used without further checks below, so a null one has to be refused here.
    if (!account || order.isNull())
        return orderError(QString(), Localized("The order is empty."));
    const QString number = childText(order, "number");
    if (number.isEmpty())
        return orderError(number, Localized("The element \"%@\" is missing.", QStringLiteral("number")));
    // An order without a date counts as sent today.
    QDate sentDate = QKToday::date();
    const QString dateText = childText(order, "date");
    if (!dateText.isEmpty()) {
        // Ten characters hold the ISO day, so a time after it is dropped: "2024-03-05T10:20:00" is
        // read as 2024-03-05.
        sentDate = QDate::fromString(dateText.left(10), Qt::ISODate);
        if (!sentDate.isValid())
            return orderError(number, Localized("\"%@\" is not a date: %@", QStringLiteral("date"), dateText));
        // The years a document can have.
        if (sentDate.year() < 1000 || sentDate.year() > 9999)
            return orderError(number, Localized("The date %@ is outside the years an invoice can have.", dateText));
    }

    // Opened before the first object is created, so the error returns below leave without reaching
    // commit. The number and date are checked earlier and need no guard.
    QKChangeGuard guard(account->managedObjectContext());
    auto *invoice = new QKSentInvoice(account);
    invoice->setItemID(number);
    invoice->setDocumentNumber(number);
    invoice->setDeliveryNoteNumber(number);
    invoice->setSentDate(sentDate);
    invoice->setText(childText(order, "note"));
    const QString payment = childText(order, "payment").toLower();
    // The text is already in lower case, so "CASH" matches as well. A missing or other payment
    // gives type 0.
    invoice->setPaymentType(payment == QLatin1String("cash") || payment == QStringLiteral("hotově") ? 1 : 0);

    const QString currency = childText(order, "currency").toUpper();
    // No currency, or the home one, leaves the invoice without a currency object, and an
    // exchange_rate in the order is then not read.
    if (!currency.isEmpty() && currency != QKCurrencyConversion::homeCurrencyAbbreviation()) {
        // A foreign currency must state its rate; the zero fallback is not used because the
        // element is required.
        QKResult<QKDecimal> rate = decimalChild(order, "exchange_rate", QKDecimal(), true, number);
        if (!rate)
            return rate.error();
        if (rate.value() <= QKDecimal::zero())
            return orderError(number, Localized("The exchange rate %@ is not positive.", rate->toString()));
        auto *foreign = new QKCurrency(account);
        foreign->setAbbreviation(currency);
        foreign->setExchangeRate(rate.value());
        invoice->setCurrency(foreign);
    }

    const QDomElement items = order.firstChildElement(QStringLiteral("items"));
    // A missing items element is null and has no children, so the loop simply does not run.
    for (QDomElement item = items.firstChildElement(QStringLiteral("item")); !item.isNull();
         item = item.nextSiblingElement(QStringLiteral("item"))) {
        QKResult<QKInvoiceItem *> line = orderLine(account, item, number);
        if (!line)
            return line.error();
        invoice->addInvoiceItem(line.value());
    }
    // Shipping becomes an ordinary invoice line after the goods. It therefore needs a price, and
    // an order with shipping alone passes the check for items below.
    const QDomElement shipping = order.firstChildElement(QStringLiteral("shipping"));
    if (!shipping.isNull()) {
        QKResult<QKInvoiceItem *> line = orderLine(account, shipping, number);
        if (!line)
            return line.error();
        invoice->addInvoiceItem(line.value());
    }
    if (invoice->items().isEmpty())
        return orderError(number, Localized("The order has no items."));

    // Done after the last error return, because it may add a contact to the address book; a
    // refused order does not get this far. Without a customer name the contact is null.
    invoice->setContact(orderContact(account, order.firstChildElement(QStringLiteral("customer"))));
    // Needs the number and sent date set above. It also replaces the due dates and year with ones
    // counted from the order's date.
    invoice->updateDatesAndVariableSymbolFromSentDate(true);
    // Has to stay the last step before the return, when the invoice and its lines, contact and
    // dates are all in place.
    guard.commit();
    return invoice;
}

void QKSentInvoice::valueDidChange(const QByteArray &key)
{
    // The sent date is the base date of this type, so its change is handled here and other keys go
    // on to QKInvoice.
    if (key == "sentDate") {
        baseDateDidChange();
        return;
    }
    QKInvoice::valueDidChange(key);
}

QByteArray QKSentInvoice::mobileReceiptData(int lineWidth, QKReceiptEncoding encoding) const
{
    QKMobileReceipt receipt;
    // Without an account or preferences the seller part of the receipt stays unset.
    if (const QKAccount *owner = account(); owner && owner->preferences())
        receipt.setSeller(*owner->preferences());
    // An invoice without a currency, or with an unnamed one, keeps the receipt's default currency.
    if (const QKCurrency *own = currency(); own && !own->abbreviation().isEmpty())
        receipt.currency = own->abbreviation();
    receipt.documentTitle = QStringLiteral("Faktura");
    // The document number is preferred, and itemID fills in when it is empty.
    receipt.documentNumber = documentNumber().isEmpty() ? itemID() : documentNumber();
    // The invoice stores a day and no time, so the receipt shows the start of that day.
    receipt.saleTime = m_sentDate.startOfDay();
    for (const QKInvoiceItem *item : items())
        receipt.lines.append(QKMobileReceipt::lineFromPrintedItem(*item));
    // Summary, rounding and total are taken from the invoice's own results and not added up again
    // from the receipt lines.
    receipt.vatSummary = totals().vatSummary;
    receipt.roundingDifference = roundingDifference();
    receipt.total = VATInclusive();
    receipt.setEET(czechLocaleSpecificData());
    return receipt.bytes(lineWidth, encoding);
}
