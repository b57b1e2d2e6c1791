#pragma once

#include "MobilePrintingSupport/MPDeviceManager.h"
#include "MobilePrintingSupport/MPPeripheral.h"
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class MPPrinter;
class QKDocumentWithMobileReceipt;

// One row of the receipt-printer list: a device found by discovery, and once the first print
// has connected to it, its printer, kept for the life of the list.
class _QKPrinterWrapper : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name NOTIFY nameChanged)
    Q_PROPERTY(QString uuid READ uuid CONSTANT)
    Q_PROPERTY(MPPrinter *printer READ printer NOTIFY printerChanged)
    Q_MOC_INCLUDE("MobilePrintingSupport/MPPrinter.h")

public:
    _QKPrinterWrapper(MPPeripheral *printer, QKDocumentWithMobileReceipt *document, MPDeviceManager *manager,
        QObject *parent = nullptr);
    ~_QKPrinterWrapper() override;

    // None once the document is gone (deleted while the list was open).
    QKDocumentWithMobileReceipt *document() const;
    MPDeviceManager *manager() const { return m_manager; }
    MPPeripheral *peripheral() const { return m_peripheral; }
    MPPrinter *printer() const { return m_printer.get(); }
    // Takes the printer; a replaced one goes once the current event has been handled, as it may
    // be the one calling back.
    void setPrinter(std::unique_ptr<MPPrinter> printer);

    // The device's name, or "Untitled" while it has none.
    QString name() const;
    // The device's identifier, upper case.
    QString uuid() const;

signals:
    void nameChanged();
    void printerChanged();

private:
    QKDocumentWithMobileReceipt *m_document;
    QPointer<QObject> m_documentObject;
    bool m_documentIsObject;
    QPointer<MPDeviceManager> m_manager;
    QPointer<MPPeripheral> m_peripheral;
    struct LaterDeleter
    {
        void operator()(MPPrinter *printer) const;
    };
    std::unique_ptr<MPPrinter, LaterDeleter> m_printer;
};
