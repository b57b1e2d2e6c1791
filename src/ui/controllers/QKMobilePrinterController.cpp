/*
 * Runs the sheet that searches for receipt printers and lists them as they turn up. Loading the
 * view sets up an array controller and then starts discovery with this object as the manager's
 * delegate; a reported peripheral becomes a wrapper in the array, whose change signal makes
 * reloadCells put a cell for it into the layout. Cells are cached by wrapper address, so a reload
 * keeps those already shown along with any print under way. The wrappers are deleted in the
 * destructor, while the manager still lives.
 */
#include "ui/controllers/QKMobilePrinterController.h"

#include "MobilePrintingSupport/MPDeviceManager.h"
#include "QKCore/Localized.h"
#include "QKCore/QKError.h"
#include "QKCoreUI/QKWindowController.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controllers/QKMobilePrinterCellView.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

// Creates the manager but leaves discovery to viewDidLoad. The document is kept as a plain pointer
// and not owned, so it must outlive this controller.
QKMobilePrinterController::QKMobilePrinterController(QKDocumentWithMobileReceipt *document, QObject *parent)
    : QKViewController(QStringLiteral("QKMobilePrinterController"), parent)
    , _manager(MPDeviceManager::create())
    , m_document(document)
{ }

QKMobilePrinterController::~QKMobilePrinterController()
{
    // Discovery belongs to the sheet; nothing found later reaches a controller that is gone.
    if (_manager) {
        // Cleared before the stop, so that nothing reported during stopDiscovery can call into an
        // object being destroyed.
        _manager->setDelegate(nullptr);
        _manager->stopDiscovery();
    }
    // The rows hold printers made by the manager: they go first.
    if (_arrayController)
        qDeleteAll(_arrayController->content());
}

// Follows the arranged order, not that of the hash, and skips rows whose cell was never made or
// has been deleted.
QList<QKMobilePrinterCellView *> QKMobilePrinterController::cells() const
{
    QList<QKMobilePrinterCellView *> cells;
    if (!_arrayController)
        return cells;
    for (QObject *row : _arrayController->arrangedObjects()) {
        if (QKMobilePrinterCellView *cell = m_cells.value(row))
            cells.append(cell);
    }
    return cells;
}

QWidget *QKMobilePrinterController::loadView()
{
    auto *view = new QWidget();
    view->setMinimumSize(460, 300);
    auto *layout = new QVBoxLayout(view);
    auto *title = new QLabel(Localized("Receipt Printers"), view);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    auto *hint = new QLabel(Localized("Turn the printer on. Printers nearby appear in the list."), view);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    m_hintLabel = hint;
    auto *failure = new QLabel(view);
    failure->setObjectName(QStringLiteral("discoveryErrorLabel"));
    failure->setWordWrap(true);
    // Stays hidden until deviceManagerDidFailDiscovery gives it a text.
    failure->hide();
    layout->addWidget(failure);
    m_discoveryErrorLabel = failure;

    auto *scroll = new QScrollArea(view);
    scroll->setObjectName(QStringLiteral("printersTable"));
    scroll->setWidgetResizable(true);
    auto *rows = new QWidget(scroll);
    rows->setBackgroundRole(QPalette::Base);
    rows->setAutoFillBackground(true);
    m_rowsLayout = new QVBoxLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // Keeps a short list at the top instead of spread over the height. It stays last because
    // reloadCells inserts the cells before it.
    m_rowsLayout->addStretch(1);
    scroll->setWidget(rows);
    layout->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *doneButton = new QPushButton(Localized("Done"), view);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->setDefault(true);
    connect(doneButton, &QPushButton::clicked, this, [this] { done(); });
    buttons->addWidget(doneButton);
    layout->addLayout(buttons);
    return view;
}

void QKMobilePrinterController::viewDidLoad()
{
    // The order counts. The empty content is set before the signal is connected and so causes no
    // reload, and both the list and the delegate are in place before discovery starts, as a report
    // without a list is dropped.
    _arrayController = new QKArrayController(this);
    _arrayController->setContent(QList<QObject *>());
    connect(
        _arrayController, &QKArrayController::arrangedObjectsChanged, this, &QKMobilePrinterController::reloadCells);
    _manager->setDelegate(this);
    _manager->startDiscovery();
}

void QKMobilePrinterController::viewDidDisappear()
{
    _manager->stopDiscovery();
}

void QKMobilePrinterController::deviceManagerDidDiscoverPotentialPrinter(MPDeviceManager *, MPPeripheral *peripheral)
{
    // A report before the list exists has nowhere to go.
    if (!_arrayController || !peripheral)
        return;
    _arrayController->addObject(new PrinterWrapper(peripheral, m_document, _manager.get()));
}

void QKMobilePrinterController::deviceManagerDidFailDiscovery(MPDeviceManager *, const QKError &error)
{
    if (!m_discoveryErrorLabel)
        return;
    // The label shows this as rich text, so a < or & in the message has to be escaped or it would
    // be read as markup.
    QString text = QStringLiteral("<b>%1</b>").arg(error.localizedDescription().toHtmlEscaped());
    if (!error.localizedFailureReason().isEmpty())
        text += QStringLiteral("<br>") + error.localizedFailureReason().toHtmlEscaped();
    m_discoveryErrorLabel->setText(text);
    m_discoveryErrorLabel->show();
    if (m_hintLabel)
        m_hintLabel->hide();
}

void QKMobilePrinterController::reloadCells()
{
    if (!m_rowsLayout)
        return;
    const QList<QObject *> rows = _arrayController->arrangedObjects();
    for (int index = 0; index < rows.size(); ++index) {
        QObject *row = rows.at(index);
        // The lookup adds a null entry for a new row, and a cell deleted elsewhere reads as null
        // too; both get a new cell below.
        QPointer<QKMobilePrinterCellView> &cell = m_cells[row];
        if (!cell) {
            cell = new QKMobilePrinterCellView(m_rowsLayout->parentWidget());
            cell->setObjectValue(row);
        }
        // Inserting a cell that is already in the layout moves it. With cells A and B and the new
        // order C, A, B, C goes in at 0, then A settles at 1 and B at 2.
        m_rowsLayout->insertWidget(index, cell);
        // Shown now, not a turn later as the layout would.
        cell->show();
    }
}

void QKMobilePrinterController::presentAsSheet(QWidget *window)
{
    auto *sheet = new QDialog(window);
    sheet->setObjectName(QStringLiteral("QKMobilePrinterControllerSheet"));
    sheet->setWindowTitle(Localized("Print Receipt"));
    auto *layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view());
    // Takes the controller from any earlier parent, so that deleting the dialog deletes it too.
    setParent(sheet);
    m_sheet = sheet;
    // The sheet can end from a click on a button inside it, whose signal is still being handled,
    // so the handler schedules the deletion and does not delete at once.
    QPointer<QDialog> guarded(sheet);
    QKWindowController::beginSheet(sheet, window, [guarded](int) {
        if (guarded)
            guarded->deleteLater();
    });
}

// Does nothing without a sheet. The handler given to beginSheet ignores the result code, so
// Rejected makes no difference to it.
void QKMobilePrinterController::done(QObject *)
{
    if (m_sheet)
        QKWindowController::endSheet(m_sheet, QDialog::Rejected);
}
