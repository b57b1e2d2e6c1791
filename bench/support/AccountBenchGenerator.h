#pragma once

#include "support/StoreBenchGenerator.h"

class QKAccount;
class QKManagedObjectContext;
class QKSentInvoice;

// Fills a context of the real account model with a book shaped and spread as the store
// benchmark's stand-in one is: contacts in the address book, sent invoices naming them, each
// with its lines, dates over three years.
class AccountBenchGenerator
{
public:
    struct Book
    {
        QKAccount *account = nullptr;
        // The invoice at the middle of the book, with `longInvoiceLines` lines when asked for.
        QKSentInvoice *longInvoice = nullptr;
        // The one after it, of the ordinary size.
        QKSentInvoice *shortInvoice = nullptr;
    };

    // Inserts a new account with the book (without saving). `longInvoiceLines` 0 gives the
    // middle invoice the ordinary number of lines.
    static Book fill(QKManagedObjectContext &context, const StoreBenchGenerator::Size &size, int longInvoiceLines = 0);
};
