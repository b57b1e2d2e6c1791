#pragma once

#include "QKCore/QKError.h"

#include <QString>

class QKManagedObjectContext;
class QKManagedObjectModel;

// Makes account stores for the store benchmarks: contacts, invoices naming them, and lines,
// with values spread like real books (dates over three years, decimals with cents).
class StoreBenchGenerator
{
public:
    struct Size
    {
        int contacts = 5000;
        int invoices = 20000;
        int linesPerInvoice = 5;
        int objectCount() const { return contacts + invoices * (1 + linesPerInvoice); }
    };

    static const QKManagedObjectModel &model();

    // Adds the objects to the context (without saving).
    static void fill(QKManagedObjectContext &context, const Size &size, int seed = 1);
    // Writes a new store at `path` (replacing one there).
    static QKError writeStore(const QString &path, const Size &size);
};
