/*
 * Ties a discovered device to the document to print and, later, to the printer that serves it. The
 * device's name changes are passed on as the row's own signal. Device and manager are held through
 * guarded pointers since they are owned elsewhere, while the printer belongs to the row.
 */
#include "ui/controllers/_QKPrinterWrapper.h"

#include "FimboCore/receipts/QKDocumentWithMobileReceipt.h"
#include "MobilePrintingSupport/MPDeviceManager.h"
#include "MobilePrintingSupport/MPPeripheral.h"
#include "MobilePrintingSupport/MPPrinter.h"
#include "QKCore/Localized.h"

#include <QUuid>

// The row's destructor comes this way too, so the printer lives on until the event loop deletes
// it.
void _QKPrinterWrapper::LaterDeleter::operator()(MPPrinter *printer) const
{
    if (printer)
        printer->deleteLater();
}

_QKPrinterWrapper::_QKPrinterWrapper(
    MPPeripheral *printer, QKDocumentWithMobileReceipt *document, MPDeviceManager *manager, QObject *parent)
    : QObject(parent)
    , m_document(document)
    , m_documentObject(dynamic_cast<QObject *>(document))
    , m_documentIsObject(!m_documentObject.isNull())
    , m_manager(manager)
    , m_peripheral(printer)
{
    // The name often arrives after the device: the row shows it in place.
    if (m_peripheral)
        connect(m_peripheral, &MPPeripheral::nameChanged, this, &_QKPrinterWrapper::nameChanged);
}

_QKPrinterWrapper::~_QKPrinterWrapper() = default;

QKDocumentWithMobileReceipt *_QKPrinterWrapper::document() const
{
    if (m_documentIsObject && m_documentObject.isNull())
        return nullptr;
    return m_document;
}

void _QKPrinterWrapper::setPrinter(std::unique_ptr<MPPrinter> printer)
{
    // Passing null while no printer is held ends here, without a signal.
    if (printer.get() == m_printer.get())
        return;
    // The two unique_ptr types differ in their deleter, so ownership moves by release() and
    // reset().
    m_printer.reset(printer.release());
    emit printerChanged();
}

QString _QKPrinterWrapper::name() const
{
    const QString name = m_peripheral ? m_peripheral->name() : QString();
    return name.isEmpty() ? Localized("Untitled") : name;
}

QString _QKPrinterWrapper::uuid() const
{
    return m_peripheral ? m_peripheral->identifier().toString(QUuid::WithoutBraces).toUpper() : QString();
}
