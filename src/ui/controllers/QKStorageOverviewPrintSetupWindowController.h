#pragma once

#include "FimboCore/printing/model/QKStorageOverviewPrintSetup.h"
#include "ui/controllers/QKPrintSetupWindowController.h"

// The print-setup sheet of the storage overview: which items it lists and whether it shows
// purchase prices. The choices last while the sheet is open.
class QKStorageOverviewPrintSetupWindowController : public QKPrintSetupWindowController
{
    Q_OBJECT
    Q_PROPERTY(QKStorageOverviewPrintSetup *storageOverviewPrintSetup READ storageOverviewPrintSetup CONSTANT)
    friend class QKPrintSetupWindowController;

public:
    static QString nibName() { return QStringLiteral("QKStorageOverviewPrintSetupWindowController"); }

    // The sheet's controls are bound to it.
    QKStorageOverviewPrintSetup *storageOverviewPrintSetup() const { return m_storageOverviewPrintSetup; }

    void setupPrinterSetupFromWindowContent() override;

protected:
    QKStorageOverviewPrintSetupWindowController();

    void addContent(QBoxLayout *layout, QWidget *parent) override;

private:
    QKStorageOverviewPrintSetup *m_storageOverviewPrintSetup;
};
