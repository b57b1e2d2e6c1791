/*
 * Turns a print setup and a template into laid-out pages and paints them. The constructor makes
 * all the checks and the layout; a failed check stores an error and leaves before the layout is
 * made, and the painting methods test for that first. paint() serves paged devices and is what
 * saveAsPDF uses, while pageImage goes through paintPage. The layout is in points, so both scale
 * the painter to the resolution of their target.
 */
#include "FimboCore/printing/output/QKPrintDocument.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/model/QKPaperSizeType.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/printing/render/QKPrintRenderer.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"

#include <QFileInfo>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

const QString QKPrintDocument::ErrorDomain = QStringLiteral("QKPrintDocumentErrorDomain");

namespace {

// A static inside a function is built on first use, so a validator can be installed at any time
// during start-up. One validator serves all documents, and installing another replaces it.
QKPrintDocument::Validator &installedValidator()
{
    static QKPrintDocument::Validator validator;
    return validator;
}

QKPrintTemplateType typeOf(const QKPrintTemplate *printTemplate)
{
    // The context is built before the constructor can check the template, so it needs a type even
    // for a null one. Invoice only fills that place, as the constructor then ends with an error.
    return printTemplate ? printTemplate->templateType() : QKPrintTemplateType::Invoice;
}

QKError writeError(const QString &path, const QString &reason)
{
    // The log gets the whole path, the message for the user only the file name.
    QK_LOG(QStringLiteral("The PDF file %1 cannot be written: %2").arg(path, reason));
    return QKError(QKPrintDocument::ErrorDomain, QKPrintDocument::WriteError,
        Localized("The PDF file “%@” could not be saved.", QFileInfo(path).fileName()), reason);
}

} // namespace

void QKPrintDocument::setValidator(Validator validator)
{
    installedValidator() = std::move(validator);
}

QKPrintDocument::QKPrintDocument(const QKPrintSetup &setup, QKPrintTemplate *printTemplate)
    : m_context(setup, typeOf(printTemplate))
    , m_template(printTemplate)
{
    if (!setup.printedObject()) {
        m_error = QKError(ErrorDomain, NothingToPrintError, Localized("There is nothing to print."));
        return;
    }
    if (!printTemplate) {
        m_error = QKError(ErrorDomain, NoTemplateError, Localized("You need to select a print template."));
        return;
    }
    // An empty function counts as false, so with no validator installed this check is passed over.
    if (const Validator &validator = installedValidator()) {
        if (QKError refusal = validator(setup)) {
            // The refusal keeps its own wording but gets this class's domain and code, so callers
            // can tell it from the other errors; the original goes along as the underlying error.
            m_error = QKError(ErrorDomain, ValidationError, refusal.localizedDescription(),
                refusal.localizedFailureReason(), refusal);
            return;
        }
    }
    const QKAccount *account = setup.account();
    const QKPaperSizeType paper
        = account && account->printPreferences() ? account->printPreferences()->paperSizeType() : QKPaperSizeType::A4;
    m_paperSizeType = int(paper);
    QSizeF size = QKPaperSizeTypePaperSize(paper);
    if (setup.requiresLandscapePaperOrientation()) {
        m_orientation = QPageLayout::Landscape;
        // The layout needs the sides as drawn: 595 by 842 becomes 842 by 595.
        size.transpose();
    }
    m_layout = QKPrintLayout::make(*printTemplate, m_context, size);
}

QPageLayout QKPrintDocument::pageLayout() const
{
    // The size is given upright here, because QPageLayout turns it by the orientation itself.
    const QPageSize size(m_paperSizeType == int(QKPaperSizeType::USLetter) ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(size, m_orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

QString QKPrintDocument::title() const
{
    const QString custom = m_context.setup().customPrintJobTitle();
    // Tests for null, not empty: a custom title set to an empty string is still used.
    if (!custom.isNull())
        return custom;
    const QString heading = m_context.documentText(QKPrintableDocumentField::Title);
    if (!heading.isEmpty())
        return heading;
    const QKPrintableObject *object = m_context.printedObject();
    if (object && !object->itemID().isEmpty())
        return object->itemID();
    return Localized("Untitled Document");
}

void QKPrintDocument::paintPage(QPainter &painter, int index) const
{
    // The template pointer turns null when the template is deleted. The layout points into its
    // elements, so it must not be painted after that.
    if (!canPrint() || !m_template)
        return;
    QKPrintRenderer(m_layout, m_context).paintPage(painter, index);
}

QKError QKPrintDocument::paint(QPagedPaintDevice *device, bool setsPageLayout, int firstPage, int lastPage) const
{
    if (!canPrint())
        return m_error;
    if (!m_template)
        return QKError(ErrorDomain, NoTemplateError, Localized("You need to select a print template."));
    // Must come before the painter begins, since that already starts the first page with the
    // layout then in force.
    if (setsPageLayout)
        device->setPageLayout(pageLayout());
    QPainter painter;
    if (!painter.begin(device))
        return QKError(ErrorDomain, PaintError, Localized("The document could not be printed."));
    // There are 72 points to an inch, so at 1200 dots per inch one point becomes about 16.7 device
    // units.
    const qreal scaleX = device->logicalDpiX() / 72.0;
    const qreal scaleY = device->logicalDpiY() / 72.0;
    // One renderer for all pages: the decoded images and the QR code are made once.
    const QKPrintRenderer renderer(m_layout, m_context);
    const int first = qBound(0, firstPage, m_layout.pageCount() - 1);
    // The range is clamped to the pages there are. With five pages, 2 to 9 paints indexes 2 to 4,
    // and 2 to 1 paints index 2 alone.
    const int last = lastPage < 0 ? m_layout.pageCount() - 1 : qBound(first, lastPage, m_layout.pageCount() - 1);
    for (int index = first; index <= last; ++index) {
        // The painter has opened the first page, so a new one is asked for only from the second
        // on.
        if (index > first && !device->newPage()) {
            painter.end();
            return QKError(ErrorDomain, PaintError, Localized("The document could not be printed."));
        }
        // Saved and restored around each page so that the scale does not multiply from page to
        // page.
        painter.save();
        painter.scale(scaleX, scaleY);
        renderer.paintPage(painter, index);
        painter.restore();
    }
    if (!painter.end())
        return QKError(ErrorDomain, PaintError, Localized("The document could not be printed."));
    return {};
}

QImage QKPrintDocument::pageImage(int index, qreal dotsPerInch) const
{
    const QSizeF size = pageSize() * dotsPerInch / 72.0;
    // At least one pixel each way, as an image without a side is null and cannot be painted on.
    QImage image(qMax(1, qRound(size.width())), qMax(1, qRound(size.height())), QImage::Format_ARGB32_Premultiplied);
    // An inch is 0.0254 m, so 144 dots per inch are 5669 dots per metre.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(dotsPerInch / 72.0, dotsPerInch / 72.0);
    paintPage(painter, index);
    painter.end();
    return image;
}

QKError QKPrintDocument::saveAsPDF(const QString &path) const
{
    if (!canPrint())
        return m_error;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeError(path, file.errorString());
    QKError painted;
    {
        // The block destroys the writer before the file is checked and committed, so nothing
        // writes to it afterwards.
        QPdfWriter writer(&file);
        writer.setTitle(title());
        writer.setCreator(QStringLiteral("Fimbo"));
        // Set before paint(), which reads the device's resolution for its scale.
        writer.setResolution(1200);
        painted = paint(&writer);
    }
    if (painted) {
        file.cancelWriting();
        return painted;
    }
    // A write can fail while the painter reports success, so the file's own error is checked as
    // well.
    if (file.error() != QFileDevice::NoError) {
        // A refused write leaves no reason of its own behind.
        QString reason = file.errorString();
        if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
            reason = Localized("Not all of the file could be written; the disk may be full.");
        file.cancelWriting();
        return writeError(path, reason);
    }
    if (!file.commit())
        return writeError(path, file.errorString());
    return {};
}
