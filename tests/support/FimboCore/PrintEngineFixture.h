/*
 * Prepares an invoice with known contents and a print template, and offers helpers to turn a PDF
 * back into text. The constructor calls makeInvoice(), which fills the account inherited from
 * AccountTest; a test then calls makeTemplate() and passes the result of setup() to the code that
 * prints. The order matters, because add() and field() place elements into the current
 * printTemplate and setup() combines it with the current invoice. Pointers to the elements that
 * tests are likely to adjust are kept as members. run() and pdfText() depend on external programs
 * and report a failure through their result.
 */
#pragma once

#include "AccountTestSupport.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/model/QKAddressElement.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKContextItemsElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKFooterElement.h"
#include "FimboCore/printing/model/QKHeaderElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintFieldToken.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/model/QKTextElement.h"

#include "FimboTest.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>

// A Czech VAT payer's invoice of `lineCount` lines at 21 % and 12 % with a paid advance bill,
// and a test template built from elements: a header, the title, both addresses, the dates and
// symbols, the items table, the totals and the QR code below it, and a footer with page numbers.
class PrintEngineTest : public AccountTest
{
protected:
    // Only the invoice is built here; printTemplate and the element pointers stay null until
    // makeTemplate() runs.
    explicit PrintEngineTest(int lineCount = 30) { makeInvoice(lineCount); }

    // A further call adds a second bank account, contact and invoice to the same account, and the
    // members then point to the newer ones.
    void makeInvoice(int lineCount)
    {
        FimboCore::QKPreferences *preferences = account->preferences();
        preferences->setPaysVAT(true);
        preferences->setCompanyName(QStringLiteral("Fimbo s.r.o."));
        preferences->setIco(QStringLiteral("27074358"));
        // The DIC is "CZ" followed by the IČO above, so the two change together; the same goes for
        // the contact below.
        preferences->setDic(QStringLiteral("CZ27074358"));
        preferences->setAddress(QStringLiteral("Vodičkova 1\n110 00 Praha 1"));

        auto *bankAccount = new QKBankAccount(account);
        bankAccount->setAccountNumber(QStringLiteral("19-2000145399"));
        bankAccount->setBankID(QStringLiteral("0800"));
        // Spells the same account as the two values above: CZ, check digits 65, bank 0800, prefix
        // 19 padded to 000019, then 2000145399. Changing one means changing all three.
        bankAccount->setIban(QStringLiteral("CZ6508000000192000145399"));
        account->bank()->addBankAccount(bankAccount);
        account->bank()->setDefaultBankAccount(bankAccount);

        contact = new QKContact(account);
        contact->setName(QStringLiteral("Alfa Stavby s.r.o."));
        contact->setIco(QStringLiteral("12345679"));
        contact->setDic(QStringLiteral("CZ12345679"));
        contact->setAddress(QStringLiteral("Dlouhá 5\n602 00 Brno"));
        account->addressBook()->addContact(contact);

        invoice = new QKSentInvoice(account);
        invoice->setItemID(QStringLiteral("2024017"));
        // The three dates differ, with the taxable supply on a leap day before the issue, so a
        // field that prints the wrong date can be noticed. The variable symbol likewise differs
        // from the invoice number.
        invoice->setSentDate(QDate(2024, 3, 1));
        invoice->setDateOfTaxableSupply(QDate(2024, 2, 29));
        invoice->setPayDueDate(QDate(2024, 3, 15));
        invoice->setVariableSymbol(QStringLiteral("202400017"));
        invoice->setConstantSymbol(QStringLiteral("0308"));
        invoice->setContact(contact);
        for (int index = 0; index < lineCount; ++index) {
            // Every third line gets the lower rate: indexes 0 and 1 have 21, index 2 has 12. The
            // default 30 lines give 20 at 21 % and 10 at 12 %.
            const bool basic = index % 3 != 2;
            // Counts cycle through 1 to 4. Index 5, for example, is item number 6 with a count of
            // 1 + 5 % 4 = 2, a price built from 10000 + 625 = 10625, and the rate 12.
            invoice->addInvoiceItem(line(QStringLiteral("Položka č. %1 – montáž a materiál").arg(index + 1),
                1 + index % 4, QKDecimal(10000 + 125 * index, 2), basic ? 21 : 12));
        }
        account->invoices()->addSentInvoice(invoice);

        // Paid before the invoice was issued, so the fields for deducted advances and the amount
        // to pay have something to show.
        auto *bill = new QKAdvanceBill(account);
        bill->setValue(QKDecimal(500));
        bill->setPaidDate(QDate(2024, 2, 20));
        invoice->addAdvanceBill(bill);
    }

    // Only creates the item; the caller adds it to an invoice.
    QKInvoiceItem *line(const QString &text, int count, const QKDecimal &price, int rate)
    {
        auto *item = new QKInvoiceItem(account);
        item->setText(text);
        item->setUnitCount(QKDecimal(count));
        item->setUnitPrice(price);
        item->setVATPercentage(QKDecimal(rate));
        return item;
    }

    // Needs printTemplate to be set already. Elements join the template in the order of the calls,
    // which is therefore the order makeTemplate() relies on. T has to be constructible from an
    // account.
    template <typename T> T *add(const QRectF &frame)
    {
        auto *element = new T(account);
        element->setFrame(frame);
        printTemplate->addElement(element);
        return element;
    }

    // Right-aligned, with `bold` applied to title and value alike; otherwise both fonts keep their
    // default weight.
    QKContextFieldElement *field(QKPrintableDocumentField field, const QRectF &frame, bool bold = false)
    {
        auto *element = add<QKContextFieldElement>(frame);
        element->setDocumentField(int(field));
        element->setAlignment(int(QKPrintTextAlignment::Right));
        if (bold) {
            element->titleFont()->setWeight(700);
            element->valueFont()->setWeight(700);
        }
        return element;
    }

    // The A4 test template, in front-to-back order.
    QKPrintTemplate *makeTemplate()
    {
        using Field = QKPrintableDocumentField;
        // Assigned before the first add(), which writes into this member. A second call builds
        // another template and moves the element pointers to it.
        printTemplate = new QKPrintTemplate(account);
        printTemplate->setName(QStringLiteral("Test"));
        printTemplate->setTemplateType(QKPrintTemplateType::Invoice);
        account->printPreferences()->addTemplate(printTemplate);

        // Full-width elements run from x 40 to 555; the paired blocks below use two columns, 40 to
        // 290 and 305 to 555.
        header = add<QKHeaderElement>(QRectF(40, 20, 515, 14));
        header->setText(QKPrintFieldToken::tokenText(QKPrintableFieldKind::Preferences, 0));
        header->font()->setPointSize(8);
        auto *title = add<QKTextElement>(QRectF(40, 44, 515, 24));
        title->setText(QKPrintFieldToken::tokenText(QKPrintableFieldKind::Document, 0));
        title->font()->setValues(QStringLiteral("DejaVu Sans"), 16, 700, false);
        auto *supplier = add<QKAddressElement>(QRectF(40, 80, 250, 90));
        supplier->setAddressType(QKAddressElement::Supplier);
        auto *customer = add<QKAddressElement>(QRectF(305, 80, 250, 90));
        customer->setAddressType(QKAddressElement::Customer);
        field(Field::DateOfIssue, QRectF(40, 180, 250, 14));
        field(Field::DateOfTaxableSupply, QRectF(40, 196, 250, 14));
        field(Field::DueDate, QRectF(40, 212, 250, 14));
        field(Field::VariableSymbol, QRectF(305, 180, 250, 14));
        field(Field::BankAccountNumber, QRectF(305, 196, 250, 14));
        field(Field::IBAN, QRectF(305, 212, 250, 14));
        add<QKLineElement>(QRectF(40, 236, 515, 1));
        // The frame spans y 250 to 450, and the QR code at 465 and the totals from 470 start below
        // it. Moving or enlarging the table means moving them too.
        items = add<QKContextItemsElement>(QRectF(40, 250, 515, 200));
        items->itemFont()->setPointSize(9);
        items->headerFont()->setValues(QStringLiteral("DejaVu Sans"), 9, 700, false);
        qrCode = add<QKQRCodeElement>(QRectF(40, 465, 110, 110));
        field(Field::TotalVATInclusive, QRectF(305, 470, 250, 14));
        field(Field::AdvanceBillsDeducted, QRectF(305, 486, 250, 14));
        // The one field in bold, kept as a member so tests can reach it.
        total = field(Field::AmountToPay, QRectF(305, 506, 250, 16), true);
        footer = add<QKFooterElement>(QRectF(40, 806, 515, 14));
        footer->setText(QKPrintFieldToken::tokenText(QKPrintableFieldKind::General, 0));
        footer->setShowsPageNumbers(true);
        footer->font()->setPointSize(8);
        return printTemplate;
    }

    // Call makeTemplate() first, since the setup takes whatever printTemplate holds at that
    // moment. The language belongs to the setup, so one template can be printed in several.
    QKPrintSetup setup(const QString &language = QStringLiteral("cs")) const
    {
        QKPrintSetup setup(invoice);
        setup.setPrintTemplate(printTemplate);
        setup.setLanguage(language);
        return setup;
    }

    // Runs a helper program; its standard output, or a null array when it failed or is missing.
    static QByteArray run(const QString &program, const QStringList &arguments)
    {
        // Checked first, so a missing program returns at once and a test can tell from the null
        // array that there is nothing to compare.
        if (QStandardPaths::findExecutable(program).isEmpty())
            return {};
        QProcess process;
        process.start(program, arguments);
        // Also false when the time limit passes, so a program that hangs counts as failed.
        if (!process.waitForFinished(FimboTest::patience) || process.exitCode() != 0)
            return {};
        QByteArray output = process.readAllStandardOutput();
        // A program may succeed and print nothing. Turning a null array into an empty one keeps
        // null for failures alone.
        return output.isNull() ? QByteArray("") : output;
    }

    // pdftotext's text of a PDF, non-breaking spaces as spaces.
    static QString pdfText(const QString &path, const QStringList &options = {QStringLiteral("-layout")})
    {
        // The final "-" makes pdftotext write to standard output instead of a file. When the run
        // fails, the text comes out empty.
        const QByteArray output = run(QStringLiteral("pdftotext"), QStringList(options) << path << QStringLiteral("-"));
        // Czech number formatting groups digits with non-breaking spaces; replacing them lets
        // tests search with ordinary ones.
        return QString::fromUtf8(output).replace(QChar(0x00a0), QLatin1Char(' '));
    }

    // The fixture does not delete any of these. The first two are set by makeInvoice(), the rest
    // by makeTemplate().
    QKContact *contact = nullptr;
    QKSentInvoice *invoice = nullptr;
    QKPrintTemplate *printTemplate = nullptr;
    QKHeaderElement *header = nullptr;
    QKFooterElement *footer = nullptr;
    QKContextItemsElement *items = nullptr;
    QKQRCodeElement *qrCode = nullptr;
    QKContextFieldElement *total = nullptr;
};
