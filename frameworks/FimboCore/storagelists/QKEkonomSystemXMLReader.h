#pragma once

#include "FimboCore/storagelists/QKStorageListEntry.h"
#include "QKCore/QKResult.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The stock export of the Ekonom System program: a root VFPData with one c_export element per
// item, whose children "název", "kód", "dph", "cena_s_dph" and "cena1" (names exact) give the
// text, the number, the purchase VAT rate and the purchase and selling prices.
class QKEkonomSystemXMLReader
{
public:
    struct Result
    {
        QList<QKStorageListEntry> entries;
        // Elements that lack a child or hold a price that is no number.
        int incompleteCount = 0;
    };

    // The storage import's errors: domain "QKStorageModuleImportErrorDomain", code 0, the
    // reason as failure reason.
    static QString importErrorDomain() { return QStringLiteral("QKStorageModuleImportErrorDomain"); }
    static QKError noEntriesError();
    static QKError incompleteEntriesError(int count);

    // A file without any c_export under VFPData is noEntriesError(); one that cannot be read
    // or is not well-formed XML is the XML reader's error. The purchase VAT rate is the integer
    // at the start of "dph" ("21.5" gives 21); prices are read with "." whatever the locale.
    static QKResult<Result> read(const QByteArray &data, const QString &fileName);
    static QKResult<Result> readFile(const QString &path);
};
