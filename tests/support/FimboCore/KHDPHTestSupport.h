/*
 * Fills an account with a taxpayer, contacts, invoices and cash documents, and runs an exported
 * file through xmllint. The builders create each object for the given account, attach it to the
 * account's address book, invoices or cashier, and return it for further changes. A contact is
 * made first because the invoice builders take it as an argument. Amounts and rates are passed as
 * decimal text.
 */
#pragma once

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCzechLocaleSpecificPreferencesData.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QProcess>
#include <QString>

// Building blocks of small books for the control statement's tests, and the tax office's own
// schema check of what was written.
namespace KHDPHTest {

// Parsing text keeps amounts such as "0.1" exact, with no double in between.
inline QKDecimal dec(const char *text)
{
    return QKDecimal::fromString(QString::fromLatin1(text));
}

// The directory macro and the file name are joined into one literal at compile time.
inline QString schemaPath()
{
    return QStringLiteral(FIMBO_REALDATA_DIR "/kh-dph/dphkh1_epo2.xsd");
}

// xmllint's verdict on `path` against the official schema: empty when it validates, else what
// xmllint said.
inline QString schemaErrors(const QString &path)
{
    QProcess xmllint;
    // xmllint writes its messages to standard error, so the channels are merged to catch them in
    // one read.
    xmllint.setProcessChannelMode(QProcess::MergedChannels);
    xmllint.start(
        QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"), schemaPath(), path});
    // Waits up to two minutes. It also returns false when xmllint could not be started, so a
    // missing program ends here too.
    if (!xmllint.waitForFinished(120000))
        return QStringLiteral("xmllint did not finish");
    const QString output = QString::fromUtf8(xmllint.readAll());
    // A crash can leave a meaningless exit code, so a normal exit is required as well as code 0.
    return xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0 ? QString() : output;
}

// The taxpayer of the tax office's sample: Jan Novák, Dlouhá 1/2, Praha.
inline void fillTaxpayer(QKAccount *account)
{
    // The cast gives null for any other locale's data, so the account has to be a Czech one.
    auto *czech = qobject_cast<QKCzechLocaleSpecificPreferencesData *>(account->preferences()->localeSpecificData());
    // Starts from a new structure, so fields not listed below keep their defaults.
    QKCzechLocaleSpecificPreferencesData::KHDPH kh;
    kh.taxOfficeCode = QStringLiteral("451");
    kh.workplaceCode = QStringLiteral("2001");
    kh.taxpayerDIC = QStringLiteral("CZ9001010007");
    kh.firstName = QStringLiteral("Jan");
    kh.lastName = QStringLiteral("Novák");
    kh.street = QStringLiteral("Dlouhá");
    kh.houseNumber = QStringLiteral("1");
    kh.orientationNumber = QStringLiteral("2");
    kh.city = QStringLiteral("Praha");
    kh.postalCode = QStringLiteral("110 00");
    kh.country = QStringLiteral("ČESKÁ REPUBLIKA");
    kh.phone = QStringLiteral("+420123456789");
    czech->setKhData(kh);
}

// Each call adds another contact, even for a name and DIC already used.
inline QKContact *contact(QKAccount *account, const QString &name, const QString &dic)
{
    auto *contact = new QKContact(account);
    contact->setName(name);
    contact->setDic(dic);
    account->addressBook()->addContact(contact);
    return contact;
}

// A line of `base` (VAT-exclusive) at `rate`.
inline void addLine(QKAccount *account, QKInvoice *invoice, const char *base, const char *rate)
{
    // With a count of 1 the unit price is the whole line: base "1000" at rate "21" carries 210 of
    // VAT on top.
    auto *item = new QKInvoiceItem(account);
    item->setUnitCount(QKDecimal(1));
    item->setUnitPrice(dec(base));
    item->setUnitPriceType(0);
    item->setVATPercentage(dec(rate));
    invoice->addInvoiceItem(item);
}

// `date` serves as both the issue date and the date of taxable supply; a test that needs them
// apart changes one on the result.
inline QKSentInvoice *sentInvoice(QKAccount *account, const QString &number, const QDate &date, QKContact *customer,
    const char *base, const char *rate = "21")
{
    auto *invoice = new QKSentInvoice(account);
    invoice->setItemID(number);
    invoice->setSentDate(date);
    invoice->setDateOfTaxableSupply(date);
    invoice->setContact(customer);
    account->invoices()->addSentInvoice(invoice);
    // A null `base` leaves the invoice without lines, so a test can add several at different rates
    // with addLine().
    if (base)
        addLine(account, invoice, base, rate);
    return invoice;
}

// The counterpart of sentInvoice(): `date` becomes the received date, and a null `base` again
// means no lines.
inline QKReceivedInvoice *receivedInvoice(QKAccount *account, const QString &number, const QDate &date,
    QKContact *supplier, const char *base, const char *rate = "21")
{
    auto *invoice = new QKReceivedInvoice(account);
    invoice->setItemID(number);
    invoice->setReceivedDate(date);
    invoice->setDateOfTaxableSupply(date);
    invoice->setContact(supplier);
    account->invoices()->addReceivedInvoice(invoice);
    if (base)
        addLine(account, invoice, base, rate);
    return invoice;
}

// A cash document of one VAT-inclusive line.
inline QKCashierDocument *cashDocument(QKAccount *account, const QString &number, const QDate &date, bool expense,
    const char *price, const char *rate = "21")
{
    auto *document = new QKCashierDocument(account);
    document->setItemID(number);
    document->setDate(date);
    // The type and the cashier's list chosen below both follow `expense`, so they have to agree: 1
    // goes with expenses, 0 with income.
    document->setCashierDocumentType(expense ? 1 : 0);
    if (expense)
        account->cashier()->addExpenseDocument(document);
    else
        account->cashier()->addIncomeDocument(document);
    auto *item = new QKCashierDocumentItem(account);
    // The price already contains the VAT: "121" at "21" is a base of 100 and 21 of VAT.
    item->setPrice(dec(price));
    item->setVATPercentage(dec(rate));
    document->addCashierDocumentItem(item);
    return document;
}

} // namespace KHDPHTest
