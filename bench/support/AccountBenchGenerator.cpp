/*
 * Builds a repeatable account book in a managed object context: one account, then its contacts,
 * then the sent invoices that pick from those contacts. A single random generator feeds addresses,
 * dates, texts, payments and lines in turn, so adding, removing or moving one draw changes the
 * data that follows it. Contacts have to come first, because the invoices choose from the vector
 * they fill. Nothing is saved here; the caller gets the account and two neighbouring invoices from
 * the middle of the book.
 */
#include "support/AccountBenchGenerator.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKDecimal.h"

#include <QDate>
#include <QString>

#include <random>
#include <vector>

AccountBenchGenerator::Book AccountBenchGenerator::fill(
    QKManagedObjectContext &context, const StoreBenchGenerator::Size &size, int longInvoiceLines)
{
    Book book;
    book.account = QKAccountStore::insertNewAccount(&context, QStringLiteral("cs"));
    QKAccount *account = book.account;
    // The fixed seed gives equal sizes equal data on each run, which keeps timings comparable.
    std::mt19937 random(1);
    static const char *const cities[] = {"Praha", "Brno", "Ostrava", "Plzeň", "Liberec", "Olomouc", "České Budějovice"};
    static const char *const words[]
        = {"Konzultace", "Programování", "Licence", "Školení", "Podpora", "Hosting", "Návrh", "Doprava"};
    std::vector<QKContact *> contacts;
    contacts.reserve(size_t(size.contacts));
    for (int i = 0; i < size.contacts; ++i) {
        auto *contact = new QKContact(account);
        contact->setName(QStringLiteral("Firma %1 s.r.o.").arg(i));
        contact->setIco(QString::number(10000000 + i * 7));
        contact->setDic(QStringLiteral("CZ%1").arg(10000000 + i * 7));
        contact->setAddress(
            QStringLiteral("Dlouhá %1, %2").arg(random() % 200 + 1).arg(QString::fromUtf8(cities[random() % 7])));
        contact->setEmail(QStringLiteral("info%1@example.cz").arg(i));
        account->addressBook()->addContact(contact);
        contacts.push_back(contact);
    }
    const QDate firstDay(2022, 1, 1);
    for (int i = 0; i < size.invoices; ++i) {
        auto *invoice = new QKSentInvoice(account);
        // Offsets run from 0 to 1094, so dates fall between 2022-01-01 and 2024-12-30, 2024 being
        // a leap year.
        const QDate sent = firstDay.addDays(int(random() % 1095));
        invoice->setSentDate(sent);
        invoice->setYear(sent.year());
        // Padded to five digits, so i = 41 gives 00042; numbering runs through the whole book and
        // does not restart with the year.
        invoice->setItemID(QStringLiteral("%1").arg(i + 1, 5, 10, QChar(u'0')));
        invoice->setText(QStringLiteral("%1 %2").arg(QString::fromUtf8(words[random() % 8])).arg(i));
        invoice->setVariableSymbol(QStringLiteral("%1%2").arg(sent.year()).arg(i + 1, 5, 10, QChar(u'0')));
        invoice->setConstantSymbol(QStringLiteral("0308"));
        invoice->setPayDueDate(sent.addDays(14));
        invoice->setDateOfTaxableSupply(sent);
        // About two thirds are paid, 0 to 29 days after sending, so some fall after the 14-day due
        // date.
        if (random() % 3 != 0)
            invoice->setPaidDate(sent.addDays(int(random() % 30)));
        // With no contacts the modulo would divide by zero, so the invoice stays without one.
        if (!contacts.empty())
            invoice->setContact(contacts[random() % contacts.size()]);
        // For 1000 invoices, index 500 is the long one and 501 the short one; with fewer than
        // three, shortInvoice stays null.
        const bool isLong = i == size.invoices / 2;
        const int lines = isLong && longInvoiceLines > 0 ? longInvoiceLines : size.linesPerInvoice;
        for (int l = 0; l < lines; ++l) {
            auto *line = new QKInvoiceItem(account);
            line->setText(QString::fromUtf8(words[random() % 8]));
            line->setUnitCount(QKDecimal(qint64(random() % 20 + 1)));
            line->setUnitPrice(QKDecimal(qint64(random() % 1000000), 2));
            line->setVATPercentage(QKDecimal(21));
            invoice->addInvoiceItem(line);
        }
        account->invoices()->addSentInvoice(invoice);
        if (isLong)
            book.longInvoice = invoice;
        else if (i == size.invoices / 2 + 1)
            book.shortInvoice = invoice;
    }
    return book;
}
