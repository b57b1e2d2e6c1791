/*
 * Lists an account's sent invoices with a tick box each and writes the ticked ones to one CSV or
 * XML file. The account must be set before the window loads, because windowDidLoad reads its
 * invoices into m_rows, which the table model, the tick buttons and the writers share. Export
 * opens a save panel, whose chosen path goes through savePanelDidEnd to writeRows; that turns the
 * ticked objects into bytes and hands them to writeFile. Ticks live in the row objects, so the
 * table shows and changes them there.
 */
#include "ui/controllers/QKExportWindowController.h"

#include "ui/controllers/QKExportableObject.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKFatalError.h"
#include "QKCore/QKXMLElement.h"
#include "QKCoreUI/QKAlert.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The rows as a table: the tick (checkable), the invoice's number, year and text.
class ExportRowsModel : public QAbstractTableModel
{
public:
    ExportRowsModel(const QList<QKExportableObject *> &rows, QObject *parent)
        : QAbstractTableModel(parent)
        , m_rows(rows)
    {
        // Forwards ticks changed outside the table, such as by the Check Selected button, to the
        // view. Each connection captures its row number, so it is right only as long as the list
        // keeps its order; the model does not change it after construction.
        for (int row = 0; row < m_rows.size(); ++row)
            connect(m_rows.at(row), &QKExportableObject::enabledChanged, this,
                [this, row] { emit dataChanged(index(row, 0), index(row, 0), {Qt::CheckStateRole}); });
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 4; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QKExportableObject *row = m_rows.at(index.row());
        // The tick column answers the check state alone; an empty value for the other roles keeps
        // text out of it.
        if (index.column() == 0)
            return role == Qt::CheckStateRole ? QVariant(row->enabled() ? Qt::Checked : Qt::Unchecked) : QVariant();
        if (role != Qt::DisplayRole)
            return {};
        // The entity may be deleted or not an invoice; qobject_cast gives null for both, and the
        // cells stay blank.
        const auto *invoice = qobject_cast<const QKInvoice *>(row->representedObject());
        if (!invoice)
            return {};
        switch (index.column()) {
        case 1:
            return invoice->documentNumber();
        case 2:
            return invoice->year();
        default:
            return invoice->text();
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
            return false;
        // setEnabled emits enabledChanged when the tick really changes, and the constructor's
        // connection turns that into dataChanged, so it is not emitted here.
        m_rows.at(index.row())->setEnabled(value.toInt() == Qt::Checked);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (index.column() == 0)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        switch (section) {
        case 0:
            return Localized("Export");
        case 1:
            return Localized("Number");
        case 2:
            return Localized("Year");
        default:
            return Localized("Text");
        }
    }

private:
    QList<QKExportableObject *> m_rows;
};

// Writes all of `bytes` or returns an error; an empty error means success. QSaveFile collects the
// data apart and replaces the target at commit(), so a failed open, a short write or a failed
// commit stops the chain and leaves the target unchanged.
QKError writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return {};
    return QKError(QStringLiteral("QKExportErrorDomain"), 1, Localized("The invoices could not be exported."),
        Localized("“%@” could not be written: %@", path, file.errorString()));
}

} // namespace

QKExportWindowController::QKExportWindowController(const QString &windowNibName, QObject *parent)
    : QKWindowController(windowNibName, parent)
{ }

QKExportWindowController::~QKExportWindowController() = default;

QKAccount *QKExportWindowController::account() const
{
    return m_account;
}

void QKExportWindowController::setAccount(QKAccount *account)
{
    m_account = account;
}

// Builds the widgets and their connections; the table has no model until windowDidLoad, so the
// methods that use the selection must cope with that.
QWidget *QKExportWindowController::loadWindow()
{
    auto *dialog = new QDialog();
    dialog->setWindowTitle(Localized("Export Invoices"));
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(Localized("Tick the sent invoices to export:"), dialog));

    m_tableView = new QTableView(dialog);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tableView->verticalHeader()->hide();
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setMinimumSize(480, 280);
    layout->addWidget(m_tableView, 1);

    auto *tickButtons = new QHBoxLayout();
    auto *check = new QPushButton(Localized("Check Selected"), dialog);
    check->setObjectName(QStringLiteral("checkSelectedButton"));
    auto *uncheck = new QPushButton(Localized("Uncheck Selected"), dialog);
    uncheck->setObjectName(QStringLiteral("uncheckSelectedButton"));
    tickButtons->addWidget(check);
    tickButtons->addWidget(uncheck);
    tickButtons->addStretch();
    layout->addLayout(tickButtons);

    auto *bottom = new QHBoxLayout();
    bottom->addWidget(new QLabel(Localized("Format:"), dialog));
    m_exportTypePopUpButton = new QComboBox(dialog);
    m_exportTypePopUpButton->setObjectName(QStringLiteral("exportTypePopUpButton"));
    // The item order must match ExportType, as the current index is compared with CSV: index 0 is
    // CSV, index 1 is XML.
    m_exportTypePopUpButton->addItems({QStringLiteral("CSV"), QStringLiteral("XML")});
    bottom->addWidget(m_exportTypePopUpButton);
    bottom->addStretch();
    auto *doneButton = new QPushButton(Localized("Done"), dialog);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    auto *exportButton = new QPushButton(Localized("Export"), dialog);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setDefault(true);
    bottom->addWidget(doneButton);
    bottom->addWidget(exportButton);
    layout->addLayout(bottom);

    connect(check, &QPushButton::clicked, this, [this] { checkSelected(); });
    connect(uncheck, &QPushButton::clicked, this, [this] { uncheckSelected(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { done(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { export_(); });
    return dialog;
}

// Makes one unticked row per sent invoice. An account without an invoices object gives an empty
// table, while having no account at all is a programming error that ends in QKFatalError.
void QKExportWindowController::windowDidLoad()
{
    if (!m_account)
        QKFatalError(QStringLiteral("The export sheet needs its account before its window loads"), __FILE__, __LINE__,
            Q_FUNC_INFO);
    const QList<QKSentInvoice *> invoices
        = m_account->invoices() ? m_account->invoices()->sentInvoices() : QList<QKSentInvoice *>();
    for (QKSentInvoice *invoice : invoices)
        m_rows.append(new QKExportableObject(invoice, this));
    // The model copies the list, so m_rows must be complete before it is made. It is parented to
    // the view and goes with it, while the row objects belong to this controller.
    m_tableView->setModel(new ExportRowsModel(m_rows, m_tableView));
    m_tableView->resizeColumnsToContents();
}

// Maps the table's selection to row objects. The index's row serves directly as a position in
// m_rows, which a sorting or filtering proxy between view and model would break. Without a view or
// a model the result is empty.
QList<QKExportableObject *> QKExportWindowController::selectedRows() const
{
    QList<QKExportableObject *> selected;
    if (!m_tableView || !m_tableView->selectionModel())
        return selected;
    const QModelIndexList indexes = m_tableView->selectionModel()->selectedRows();
    for (const QModelIndex &index : indexes)
        selected.append(m_rows.at(index.row()));
    return selected;
}

void QKExportWindowController::checkSelected(QObject *)
{
    for (QKExportableObject *row : selectedRows())
        row->setEnabled(true);
}

void QKExportWindowController::uncheckSelected(QObject *)
{
    for (QKExportableObject *row : selectedRows())
        row->setEnabled(false);
}

// Walks m_rows, so the result follows table order, whatever order the ticks were set in. Deleted
// invoices drop out: with A and C ticked and C deleted since, only A is returned.
QList<QKObject *> QKExportWindowController::tickedObjects() const
{
    QList<QKObject *> objects;
    for (const QKExportableObject *row : m_rows) {
        if (row->enabled() && row->representedObject())
            objects.append(row->representedObject());
    }
    return objects;
}

void QKExportWindowController::export_(QObject *)
{
    if (tickedObjects().isEmpty() || m_savePanel)
        return;
    const bool csv = m_exportTypePopUpButton->currentIndex() == CSV;
    const QString suffix = csv ? QStringLiteral("csv") : QStringLiteral("xml");
    auto *panel = new QFileDialog(window(), Localized("Export Invoices"));
    panel->setObjectName(QStringLiteral("savePanel"));
    panel->setOption(QFileDialog::DontUseNativeDialog);
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setFileMode(QFileDialog::AnyFile);
    // Completes a name typed without a suffix: "June" becomes "June.csv" when CSV is chosen.
    panel->setDefaultSuffix(suffix);
    panel->setNameFilter(QStringLiteral("%1 (*.%2)").arg(csv ? QStringLiteral("CSV") : QStringLiteral("XML"), suffix));
    panel->selectFile(Localized("Invoices") + QLatin1Char('.') + suffix);
    // Deleting the panel on close also clears the guarded pointer m_savePanel, which lets the next
    // export open a new panel.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    panel->setWindowModality(Qt::WindowModal);
    m_savePanel = panel;
    // fileSelected comes when the user accepts the panel; cancelling leaves the sheet and its
    // ticks as they are.
    connect(panel, &QFileDialog::fileSelected, this, &QKExportWindowController::savePanelDidEnd);
    panel->open();
}

void QKExportWindowController::savePanelDidEnd(const QString &path)
{
    if (path.isEmpty())
        return;
    // The format is read again: the pop-up may have changed while the panel was up.
    const ExportType type = m_exportTypePopUpButton->currentIndex() == CSV ? CSV : XML;
    if (const QKError error = writeRows(type, path)) {
        QKAlert alert(error);
        alert.runModal();
    }
    done();
}

// Collects the ticked objects at the moment of writing, so an invoice deleted while the panel was
// up is left out. The whole output is built in memory before the file is opened.
QKError QKExportWindowController::writeRows(ExportType type, const QString &path) const
{
    const QList<QKObject *> objects = tickedObjects();
    if (type == CSV)
        return writeFile(path, _csvData(objects));
    return writeFile(path, _xmlDocument(objects, QStringLiteral("QKSentInvoice")).toByteArray());
}

void QKExportWindowController::done(QObject *)
{
    if (!isWindowLoaded())
        return;
    if (isSheet(window()))
        endSheet(QDialog::Accepted);
    close();
}

QKCSVDocument QKExportWindowController::_csvDocument(const QList<QKObject *> &objects)
{
    QKCSVDocument::Options options;
    options.flattensNestedValues = true;
    options.makesFormulasInert = true;
    QKCSVDocument document(options);
    for (const QKObject *object : objects)
        document.appendRecord(object->dictionaryRepresentation());
    return document;
}

QByteArray QKExportWindowController::_csvData(const QList<QKObject *> &objects)
{
    return _csvDocument(objects).dataRepresentation();
}

QDomDocument QKExportWindowController::_xmlDocument(const QList<QKObject *> &objects, const QString &name)
{
    QDomDocument document;
    // An XML declaration must come first in the document, so it is appended before the root.
    document.appendChild(document.createProcessingInstruction(
        QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    // The name "QKSentInvoice" gives the root "QKSentInvoices"; without objects the root is still
    // there, but empty.
    QDomElement root = document.createElement(name + QLatin1Char('s'));
    document.appendChild(root);
    for (const QKObject *object : objects)
        root.appendChild(QKXMLElement::xmlElement(object->dictionaryRepresentation(), name, document));
    return document;
}
