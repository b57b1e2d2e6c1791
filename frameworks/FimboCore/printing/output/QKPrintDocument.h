#pragma once

#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/layout/QKPrintLayout.h"
#include "QKCore/QKError.h"

#include <QImage>
#include <QPageLayout>
#include <QPointer>
#include <QString>

#include <functional>

class QKPrintSetup;
class QKPrintTemplate;
class QPagedPaintDevice;
class QPainter;

// One print of a template for a print setup, ready to paint: the page layout (paper size from
// the account's print preferences, landscape when the setup asks), the laid-out pages and the
// title. Paints into any paged device (a PDF writer, a printer, a preview), saves a PDF file or
// gives a page as an image. A setup that cannot print (its object gone, no template, refused by
// the validator) makes a document with an error and no pages, which paints nothing. Made for
// one print and painted right away: it points into the template's elements as they were.
class QKPrintDocument
{
public:
    static const QString ErrorDomain; // "QKPrintDocumentErrorDomain"
    enum ErrorCode {
        NothingToPrintError = 1, // the printed object has gone
        NoTemplateError = 2,
        ValidationError = 3, // the validator refused the document; its error is underlying
        WriteError = 4, // the PDF file cannot be written
        PaintError = 5, // the device refused the painter
    };

    // Refuses a print with an error (a document missing what it must show); a null error lets
    // it print. The list modules install theirs.
    using Validator = std::function<QKError(const QKPrintSetup &setup)>;
    static void setValidator(Validator validator);

    QKPrintDocument(const QKPrintSetup &setup, QKPrintTemplate *printTemplate);

    // Why nothing prints, or a null error.
    const QKError &error() const { return m_error; }
    bool canPrint() const { return m_error.isNull(); }

    // Page size (points) and orientation, without margins: templates place elements from the
    // paper's corner.
    QPageLayout pageLayout() const;
    // In points, as the page is drawn (landscape swaps the sides).
    QSizeF pageSize() const { return m_layout.pageSize(); }
    int pageCount() const { return canPrint() ? m_layout.pageCount() : 0; }
    const QKPrintLayout &layout() const { return m_layout; }
    const QKPrintContext &context() const { return m_context; }
    // The job and PDF title: the setup's custom title when set, else the document's heading,
    // else its item ID.
    QString title() const;

    // Paints page `index` with `painter` in points from the paper's top left.
    void paintPage(QPainter &painter, int index) const;
    // Paints every page onto `device` (a new page between them), first giving it the page
    // layout unless the caller has set the device up itself; an error when the document cannot
    // print or the device cannot be painted on.
    // `firstPage` to `lastPage` (from 0; -1 is the last page) when only some are asked for.
    QKError paint(QPagedPaintDevice *device, bool setsPageLayout = true, int firstPage = 0, int lastPage = -1) const;
    // Page `index` at `dotsPerInch` on white.
    QImage pageImage(int index, qreal dotsPerInch = 144) const;
    // Writes the PDF through a temporary file that replaces `path` only once complete: a
    // failure leaves no half file and keeps what was at `path`.
    QKError saveAsPDF(const QString &path) const;

private:
    QKPrintContext m_context;
    QPointer<QKPrintTemplate> m_template;
    QKPrintLayout m_layout;
    QKError m_error;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    int m_paperSizeType = 0;
};
