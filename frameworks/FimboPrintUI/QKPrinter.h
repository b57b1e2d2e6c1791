#pragma once

#include "QKCore/QKError.h"

#include <QString>

class QKPrintDocument;
class QKPrintSetup;
class QKPrintTemplate;
class QPrinter;
class QPrintPreviewDialog;
class QWidget;

// Prints, previews or saves a print setup with a template. Printing and saving are synchronous;
// the preview is a window of its own that stays open beside the program.
class QKPrinter
{
public:
    static const QString ErrorDomain; // "QKPrinterErrorDomain"
    enum ErrorCode {
        NoPrinterError = 1, // no printer is set up
        CancelledError = 2, // the user cancelled the print panel
    };

    QKPrinter() = delete;

    // With `showPrintUI` the print panel comes first (and its Cancel prints nothing); without
    // it the pages go straight to the default printer. An error when nothing was printed.
    static QKError print(
        const QKPrintSetup &setup, QKPrintTemplate *printTemplate, bool showPrintUI, QWidget *parent = nullptr);
    // Prints onto a printer already chosen (a file printer in the tests).
    static QKError print(QPrinter &printer, const QKPrintSetup &setup, QKPrintTemplate *printTemplate);
    // A non-modal preview that deletes itself when closed; null when the setup cannot print (the
    // error is logged: the callers have checked it before).
    static QPrintPreviewDialog *openInPreview(
        const QKPrintSetup &setup, QKPrintTemplate *printTemplate, QWidget *parent = nullptr);
    // The PDF file at `path`; a failure keeps what was there and says why.
    static QKError saveAsPDF(const QString &path, const QKPrintSetup &setup, QKPrintTemplate *printTemplate);

    // Paper, orientation, full-page painting and the job title of `document` on `printer`.
    static void preparePrinter(QPrinter &printer, const QKPrintDocument &document);
};
