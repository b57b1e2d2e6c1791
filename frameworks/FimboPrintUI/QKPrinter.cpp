#include "FimboPrintUI/QKPrinter.h"

#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/output/QKPrintDocument.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"

#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

const QString QKPrinter::ErrorDomain = QStringLiteral("QKPrinterErrorDomain");

void QKPrinter::preparePrinter(QPrinter &printer, const QKPrintDocument &document)
{
    // Templates place their elements from the paper's corner; the printer's own margins are
    // the template's business.
    printer.setPageLayout(document.pageLayout());
    printer.setFullPage(true);
    printer.setDocName(document.title());
    printer.setCreator(QStringLiteral("Fimbo"));
}

QKError QKPrinter::print(QPrinter &printer, const QKPrintSetup &setup, QKPrintTemplate *printTemplate)
{
    const QKPrintDocument document(setup, printTemplate);
    if (!document.canPrint())
        return document.error();
    preparePrinter(printer, document);
    return document.paint(&printer, false);
}

QKError QKPrinter::print(const QKPrintSetup &setup, QKPrintTemplate *printTemplate, bool showPrintUI, QWidget *parent)
{
    const QKPrintDocument document(setup, printTemplate);
    if (!document.canPrint())
        return document.error();
    if (!showPrintUI && QPrinterInfo::defaultPrinter().isNull())
        return QKError(ErrorDomain, NoPrinterError, Localized("No printer is set up."),
            Localized("Add a printer in the system settings, or save the document as a PDF file."));
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, document);
    if (showPrintUI) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, document.pageCount());
        if (dialog.exec() != QDialog::Accepted)
            return QKError(ErrorDomain, CancelledError, Localized("Printing was cancelled."));
    }
    // The pages the user asked for in the panel (numbered from 1 there), else all of them.
    const bool range = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    const QKError error = document.paint(&printer, false, range ? printer.fromPage() - 1 : 0,
        range ? qMax(printer.fromPage(), printer.toPage()) - 1 : -1);
    if (error)
        QK_LOG(QStringLiteral("Printing failed: %1").arg(error.debugDescription()));
    return error;
}

QPrintPreviewDialog *QKPrinter::openInPreview(
    const QKPrintSetup &setup, QKPrintTemplate *printTemplate, QWidget *parent)
{
    const QKPrintDocument document(setup, printTemplate);
    if (!document.canPrint()) {
        QK_LOG(QStringLiteral("Nothing to preview: %1").arg(document.error().debugDescription()));
        return nullptr;
    }
    auto *dialog = new QPrintPreviewDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setWindowTitle(document.title());
    preparePrinter(*dialog->printer(), document);
    // The preview repaints whenever it is asked to (zoom, page setup): each time from the setup,
    // whose object and template may have gone or changed since it opened.
    const QKPrintSetup kept = setup;
    const QPointer<QKPrintTemplate> keptTemplate = printTemplate;
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, dialog, [kept, keptTemplate](QPrinter *printer) {
        const QKPrintDocument current(kept, keptTemplate.data());
        if (!current.canPrint()) {
            // One blank page in place of the pages of a document that has gone.
            QPainter blank(printer);
            return;
        }
        // The page setup the user made in the preview stays.
        printer->setFullPage(true);
        if (const QKError error = current.paint(printer, false))
            QK_LOG(QStringLiteral("The preview could not be drawn: %1").arg(error.debugDescription()));
    });
    dialog->show();
    return dialog;
}

QKError QKPrinter::saveAsPDF(const QString &path, const QKPrintSetup &setup, QKPrintTemplate *printTemplate)
{
    return QKPrintDocument(setup, printTemplate).saveAsPDF(path);
}
