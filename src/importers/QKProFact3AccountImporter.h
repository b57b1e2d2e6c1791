#pragma once

#include "QKCore/QKResult.h"
#include "importers/QKAccountImporter.h"

#include <QString>

// Imports a ProFact 3 installation (an older Czech invoicing program) from its backup: the
// company and its first bank account, the address book, and the issued invoices with their
// lines. The ".cab" backup is extracted by another program (the account document asks the user
// to, and for the extracted folder); the folder's four dBase tables are read in code page 852:
//   subjekt.DBF the company, sf.DBF the address book, faktury.DBF the invoices, polozky.DBF
//   their lines.
// The import is all or nothing: every table is read and checked first, and a fault met while
// the data go in (or an exception) puts the account back as it was. The error names the table,
// the record and the column.
class QKProFact3AccountImporter : public QKAccountImporter
{
public:
    QStringList requiredFileNameExtensions() const override;

    // The open panel offers the backup (".cab"); what is imported is the folder it was
    // extracted to, at `url`.
    [[nodiscard]] QKError importDataFromURL(const QUrl &url, QKAccount *account) override;

    // Imports the tables of an extracted backup in `folder`.
    [[nodiscard]] QKError importDataFromFolder(const QString &folder, QKAccount *account);

    // The path of the table `fileName` in `folder`, whose name may differ in case from it.
    static QKResult<QString> pathOfTable(const QString &folder, const QString &fileName);
};
