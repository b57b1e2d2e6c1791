#pragma once

#include "QKCore/QKResult.h"
#include "importers/QKAccountImporter.h"

#include <QString>

class QWidget;

// Imports a ProFact 3 installation (an older Czech invoicing program) from its backup: the
// company and its first bank account, the address book, and the issued invoices with their
// lines. The ".cab" backup is extracted by another program; the user then picks the extracted
// folder, whose four dBase tables are read in code page 852:
//   subjekt.DBF the company, sf.DBF the address book, faktury.DBF the invoices, polozky.DBF
//   their lines.
// The import is all or nothing: every table is read and checked first, and a fault met while
// the data go in (or an exception) puts the account back as it was. The error names the table,
// the record and the column.
class QKProFact3AccountImporter : public QKAccountImporter
{
public:
    QStringList requiredFileNameExtensions() const override;

    // Asks the user to extract the backup at `url` and to pick the extracted folder (the alert
    // and the folder panel are modal on `dialogParent`), then imports that folder.
    [[nodiscard]] QKError importDataFromURL(const QUrl &url, QKAccount *account) override;

    // Imports the tables of an extracted backup in `folder`.
    [[nodiscard]] QKError importDataFromFolder(const QString &folder, QKAccount *account);

    // The path of the table `fileName` in `folder`, whose name may differ in case from it.
    static QKResult<QString> pathOfTable(const QString &folder, const QString &fileName);

    // The window the modal alert and folder panel belong to; none by default.
    void setDialogParent(QWidget *parent) { m_dialogParent = parent; }

private:
    // The folder the user extracted the backup to (`_folderURL`), or the cancellation.
    QKError _askUserToExtractCABArchive(const QUrl &url);

    QString m_folderURL;
    QWidget *m_dialogParent = nullptr;
};
