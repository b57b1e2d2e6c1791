#pragma once

#include "MobilePrintingSupport/MPDeviceManagerDelegate.h"
#include "QKCoreUI/QKViewController.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controllers/QKMobilePrinterCellView.h"
#include "ui/controllers/_QKPrinterWrapper.h"
#include <QDialog>
#include <QVBoxLayout>

#include <QHash>
#include <QPointer>

#include <memory>

class MPDeviceManager;
class QKDocumentWithMobileReceipt;
class QLabel;

// The receipt-printer sheet: lists the printers that discovery finds while it is shown, each
// with a print button and its options, and prints the document's receipt on the one chosen.
class QKMobilePrinterController : public QKViewController, public MPDeviceManagerDelegate
{
    Q_OBJECT

public:
    using PrinterWrapper = _QKPrinterWrapper;

    explicit QKMobilePrinterController(QKDocumentWithMobileReceipt *document, QObject *parent = nullptr);
    ~QKMobilePrinterController() override;

    QKDocumentWithMobileReceipt *document() const { return m_document; }
    MPDeviceManager *manager() const { return _manager.get(); }
    // The rows (PrinterWrapper objects), in the order found; none before the view loads.
    QKArrayController *arrayController() const { return _arrayController; }
    QList<QKMobilePrinterCellView *> cells() const;

    // Shows the view as a window-modal sheet on `window`; the sheet owns this controller, and
    // both go once it is closed.
    void presentAsSheet(QWidget *window);
    QDialog *sheet() const { return m_sheet; }
    // The close button.
    void done(QObject *sender = nullptr);

    void deviceManagerDidDiscoverPotentialPrinter(MPDeviceManager *manager, MPPeripheral *peripheral) override;
    // Says in the sheet why no printer will appear, in place of the hint to turn one on.
    void deviceManagerDidFailDiscovery(MPDeviceManager *manager, const QKError &error) override;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear() override;

private:
    void reloadCells();

    QPointer<QKArrayController> _arrayController;
    std::unique_ptr<MPDeviceManager> _manager;
    QKDocumentWithMobileReceipt *m_document;
    QPointer<QVBoxLayout> m_rowsLayout;
    QPointer<QLabel> m_hintLabel;
    QPointer<QLabel> m_discoveryErrorLabel;
    QHash<const QObject *, QPointer<QKMobilePrinterCellView>> m_cells;
    QPointer<QDialog> m_sheet;
};
