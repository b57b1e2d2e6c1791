#pragma once

#include "QKCore/QKCSVDocument.h"
#include "QKCore/QKError.h"
#include "QKCoreUI/QKWindowController.h"

#include <QDomDocument>
#include <QList>
#include <QPointer>

#include <QComboBox>
#include <QFileDialog>
#include <QTableView>

class QKAccount;
class QKExportableObject;
class QKObject;

// The sheet that exports ticked sent invoices of an account to one CSV or XML file. Rows start
// unticked, in the account's order; the file is written through QSaveFile, so a failure leaves
// an earlier file at the chosen path as it was.
class QKExportWindowController : public QKWindowController
{
    Q_OBJECT

public:
    enum ExportType { CSV = 0, XML = 1 };

    explicit QKExportWindowController(
        const QString &windowNibName = QStringLiteral("QKExportWindowController"), QObject *parent = nullptr);
    ~QKExportWindowController() override;

    // Set before the window loads.
    QKAccount *account() const;
    void setAccount(QKAccount *account);

    const QList<QKExportableObject *> &rows() const { return m_rows; }
    QTableView *tableView() const { return m_tableView; }
    QComboBox *exportTypePopUpButton() const { return m_exportTypePopUpButton; }
    // The save panel while it is up.
    QFileDialog *savePanel() const { return m_savePanel; }

    void checkSelected(QObject *sender = nullptr);
    void uncheckSelected(QObject *sender = nullptr);
    void export_(QObject *sender = nullptr);
    void done(QObject *sender = nullptr);

    // The CSV document of `objects`' dictionary representations, one line each in order.
    // Nested values become columns of their own ("contact.name", "items[0].text"); a text cell
    // that a spreadsheet would take for a formula (a leading "=", "+", "-" or "@") gets a
    // leading apostrophe. Numbers are written as they are.
    static QKCSVDocument _csvDocument(const QList<QKObject *> &objects);
    // The UTF-8 text of _csvDocument(objects), the bytes the file gets.
    static QByteArray _csvData(const QList<QKObject *> &objects);
    // A document whose root `name` + "s" holds one element `name` per object, in order.
    static QDomDocument _xmlDocument(const QList<QKObject *> &objects, const QString &name);

    // Writes the ticked rows as `type` to `path`; the error when that fails.
    [[nodiscard]] QKError writeRows(ExportType type, const QString &path) const;

protected:
    QWidget *loadWindow() override;
    void windowDidLoad() override;

private:
    QList<QKExportableObject *> selectedRows() const;
    QList<QKObject *> tickedObjects() const;
    void savePanelDidEnd(const QString &path);

    QPointer<QKAccount> m_account;
    QList<QKExportableObject *> m_rows;
    QPointer<QTableView> m_tableView;
    QPointer<QComboBox> m_exportTypePopUpButton;
    QPointer<QFileDialog> m_savePanel;
};
