/*
 * Draws a print template's elements on a white sheet and turns mouse, keyboard and drop input into
 * changes to their frames, order and number. Mouse positions arrive in view pixels and are divided
 * by the magnification into points. While the mouse is held, the new frame lives in the view
 * alone, and painting and hit testing read it through frameShown; release writes it to the
 * element. Changes to the template come back as signals that drop the cached layout and renderer,
 * which the next paint builds again.
 */
#include "FimboPrintUI/QKPrintTemplateView.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/layout/QKPrintLayout.h"
#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "FimboCore/printing/render/QKPrintRenderer.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboPrintUI/QKPrintTemplateViewDelegate.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr QSizeF A4Size(595.28, 841.89);

} // namespace

// The given context is kept as a plain pointer and read again by every paint, so it must stay
// alive as long as the view is shown.
QKPrintTemplateView::QKPrintTemplateView(QKPrintTemplate *printTemplate, const QKPrintContext *context, QWidget *parent)
    : QWidget(parent)
    , m_printTemplate(printTemplate)
    , m_givenContext(context)
{
    setObjectName(QStringLiteral("QKPrintTemplateView"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
    // exposed rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Exactly one of the two contexts exists from here on, and renderer() relies on that when it
    // dereferences one without a check.
    if (!m_givenContext)
        m_ownContext = std::make_unique<QKPrintContext>(
            QKPrintSetup(nullptr), printTemplate ? printTemplate->templateType() : QKPrintTemplateType::Invoice);
    if (printTemplate) {
        connect(printTemplate, &QKPrintTemplate::elementsChanged, this, &QKPrintTemplateView::templateDidChange);
        if (QKManagedObjectContext *objects = printTemplate->managedObjectContext())
            connect(objects, &QKManagedObjectContext::objectsDidChange, this, &QKPrintTemplateView::invalidateLayout);
        if (QKAccount *account = printTemplate->account()) {
            if (QKPrintPreferences *preferences = account->printPreferences())
                connect(preferences, &QKPrintPreferences::paperSizeTypeChanged, this, [this] {
                    setFixedSize(sizeHint());
                    invalidateLayout();
                });
        }
    }
    watchElements();
    setFixedSize(sizeHint());
}

// Defined here because the unique_ptr members point to classes the header only declares, and
// deleting them needs the full types.
QKPrintTemplateView::~QKPrintTemplateView() = default;

QSizeF QKPrintTemplateView::paperSize() const
{
    if (m_printTemplate) {
        if (QKAccount *account = m_printTemplate->account()) {
            if (QKPrintPreferences *preferences = account->printPreferences())
                return preferences->paperSize();
        }
    }
    return A4Size;
}

void QKPrintTemplateView::setMagnification(qreal magnification)
{
    // A request for 0 becomes 0.1, so the division in pointsFromPixels never meets zero.
    magnification = std::clamp(magnification, 0.1, 8.0);
    if (qFuzzyCompare(magnification, m_magnification))
        return;
    m_magnification = magnification;
    // The layout is kept: it is in points, and paintEvent applies the magnification through the
    // painter's scale.
    setFixedSize(sizeHint());
    update();
}

QSize QKPrintTemplateView::sizeHint() const
{
    // Rounded up so that the last fraction of a pixel is not cut off: A4 at magnification 1 gives
    // 596 by 842.
    const QSizeF size = paperSize() * m_magnification;
    return QSize(qCeil(size.width()), qCeil(size.height()));
}

void QKPrintTemplateView::selectElement(QKPrintElement *element)
{
    // An element that is not in the template's list counts as no selection, so a new element must
    // be added before it is selected.
    if (element && (!m_printTemplate || !m_printTemplate->elements().contains(element)))
        element = nullptr;
    if (element == m_selected)
        return;
    // The state is complete before anyone is told, so a listener that asks for selectedElement()
    // gets the new one.
    m_selected = element;
    m_dragFrame.reset();
    update();
    emit selectionChanged(element);
    if (m_delegate)
        m_delegate->printTemplateViewDidSelectElement(this, element);
}

QKPrintElement *QKPrintTemplateView::elementAt(const QPointF &point) const
{
    if (!m_printTemplate)
        return nullptr;
    const QList<QKPrintElement *> &elements = m_printTemplate->elements();
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        // Lines are thin: give them a few points to be caught by.
        if (frameShown(*it).adjusted(-2, -2, 2, 2).contains(point))
            return *it;
    }
    return nullptr;
}

// Chooses between the frame of a drag under way and the stored one. Painting, hit testing and
// handles all ask here, so they agree during a gesture.
QRectF QKPrintTemplateView::frameShown(const QKPrintElement *element) const
{
    if (element == m_selected && m_dragFrame)
        return *m_dragFrame;
    return element->frame();
}

QRectF QKPrintTemplateView::handleRect(Handle handle) const
{
    if (!m_selected || handle == NoHandle)
        return QRectF();
    // Converted to pixels first, so the handles keep their size at any magnification. A corner at
    // pixel (100, 50) gets the square from (96.5, 46.5) to (103.5, 53.5).
    const QRectF f(
        pixelsFromPoints(frameShown(m_selected).topLeft()), pixelsFromPoints(frameShown(m_selected).bottomRight()));
    QPointF center;
    switch (handle) {
    case TopLeft:
        center = f.topLeft();
        break;
    case Top:
        center = QPointF(f.center().x(), f.top());
        break;
    case TopRight:
        center = f.topRight();
        break;
    case Right:
        center = QPointF(f.right(), f.center().y());
        break;
    case BottomRight:
        center = f.bottomRight();
        break;
    case Bottom:
        center = QPointF(f.center().x(), f.bottom());
        break;
    case BottomLeft:
        center = f.bottomLeft();
        break;
    case Left:
    case NoHandle:
        center = QPointF(f.left(), f.center().y());
        break;
    }
    return QRectF(center - QPointF(HandleSize / 2, HandleSize / 2), QSizeF(HandleSize, HandleSize));
}

QKPrintTemplateView::Handle QKPrintTemplateView::handleAt(const QPointF &pixels) const
{
    // Relies on the enum running without gaps from TopLeft to Left. On a small element the widened
    // squares overlap, and the first in enum order wins.
    for (int handle = TopLeft; handle <= Left; ++handle) {
        if (handleRect(Handle(handle)).adjusted(-2, -2, 2, 2).contains(pixels))
            return Handle(handle);
    }
    return NoHandle;
}

QRectF QKPrintTemplateView::keptInsidePaper(const QRectF &frame) const
{
    const QSizeF paper = paperSize();
    // The size is limited before the position, so that the upper bounds below cannot be negative,
    // which std::clamp requires. On A4 a frame 100 wide at x = 580 moves to x = 495.28.
    const qreal width = std::clamp(frame.width(), 0.0, paper.width());
    const qreal height = std::clamp(frame.height(), 0.0, paper.height());
    return QRectF(std::clamp(frame.x(), 0.0, paper.width() - width),
        std::clamp(frame.y(), 0.0, paper.height() - height), width, height);
}

// Only the edges the handle touches move; a corner passes one horizontal and one vertical test.
// The moving edge stops MinimumElementSize short of the opposite one instead of crossing it: with
// left 100 and right 150, pulling Left by 80 gives min(180, 146) = 146.
QRectF QKPrintTemplateView::resizedFrame(const QRectF &start, Handle handle, const QPointF &delta) const
{
    qreal left = start.left(), top = start.top(), right = start.right(), bottom = start.bottom();
    if (handle == TopLeft || handle == Left || handle == BottomLeft)
        left = std::min(left + delta.x(), right - MinimumElementSize);
    if (handle == TopRight || handle == Right || handle == BottomRight)
        right = std::max(right + delta.x(), left + MinimumElementSize);
    if (handle == TopLeft || handle == Top || handle == TopRight)
        top = std::min(top + delta.y(), bottom - MinimumElementSize);
    if (handle == BottomLeft || handle == Bottom || handle == BottomRight)
        bottom = std::max(bottom + delta.y(), top + MinimumElementSize);
    const QSizeF paper = paperSize();
    // The edges are cut at the paper one by one rather than passed to keptInsidePaper, which would
    // shift the whole frame and move the edge opposite the handle.
    left = std::max(left, 0.0);
    top = std::max(top, 0.0);
    right = std::min(right, paper.width());
    bottom = std::min(bottom, paper.height());
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

void QKPrintTemplateView::templateDidChange()
{
    // A z-order move takes the element out of the list and puts it back, announcing both: the
    // selection is checked once the change is over.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_selected && (!m_printTemplate || !m_printTemplate->elements().contains(m_selected)))
                selectElement(nullptr);
        },
        Qt::QueuedConnection);
    watchElements();
    invalidateLayout();
}

// Drops the old connections before making new ones; otherwise an element that stays in the list
// would gain another set at each change and invalidate several times.
void QKPrintTemplateView::watchElements()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_elementConnections))
        disconnect(connection);
    m_elementConnections.clear();
    if (!m_printTemplate)
        return;
    for (QKPrintElement *element : m_printTemplate->elements()) {
        for (auto signal : {&QKPrintElement::xChanged, &QKPrintElement::yChanged, &QKPrintElement::widthChanged,
                 &QKPrintElement::heightChanged})
            m_elementConnections << connect(element, signal, this, &QKPrintTemplateView::invalidateLayout);
    }
}

// Rebuilds nothing itself: the next renderer() call does, so several signals from one frame change
// need not cost several layouts.
void QKPrintTemplateView::invalidateLayout()
{
    // The renderer is built on *m_layout, so it goes first and never outlives it.
    m_renderer.reset();
    m_layout.reset();
    update();
}

const QKPrintRenderer &QKPrintTemplateView::renderer() const
{
    if (!m_renderer) {
        const QKPrintContext &context = m_givenContext ? *m_givenContext : *m_ownContext;
        m_layout = std::make_unique<QKPrintLayout>(
            m_printTemplate ? QKPrintLayout::make(*m_printTemplate, context, paperSize()) : QKPrintLayout());
        m_renderer = std::make_unique<QKPrintRenderer>(*m_layout, context);
    }
    return *m_renderer;
}

void QKPrintTemplateView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (!m_printTemplate)
        return;
    const QRectF dirty = QRectF(event->rect()).adjusted(-HandleSize, -HandleSize, HandleSize, HandleSize);
    const QRectF dirtyPoints(pointsFromPixels(dirty.topLeft()), pointsFromPixels(dirty.bottomRight()));
    painter.save();
    painter.scale(m_magnification, m_magnification);
    const QKPrintRenderer &printRenderer = renderer();
    for (const QKPrintElement *element : m_printTemplate->elements()) {
        const QRectF frame = frameShown(element);
        // Elements outside the exposed area are skipped. The 4 points of margin also give a line
        // without height or width an area, since QRectF::intersects is false for an empty
        // rectangle.
        if (!frame.adjusted(-4, -4, 4, 4).intersects(dirtyPoints))
            continue;
        printRenderer.paintElement(painter, element, frame);
    }
    // From here on the painter works in pixels, so outlines and handles do not thicken with the
    // magnification.
    painter.restore();

    // The editor's marks, which never print: a faint outline of every element, so that an
    // element whose fields are empty can still be found, and the selection with its handles.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen outline(QColor(0, 0, 0, 40));
    outline.setStyle(Qt::DotLine);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    for (const QKPrintElement *element : m_printTemplate->elements()) {
        const QRectF frame = frameShown(element);
        painter.drawRect(QRectF(pixelsFromPoints(frame.topLeft()), pixelsFromPoints(frame.bottomRight())));
    }
    if (m_selected) {
        const QRectF frame = frameShown(m_selected);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
        painter.drawRect(QRectF(pixelsFromPoints(frame.topLeft()), pixelsFromPoints(frame.bottomRight())));
        painter.setBrush(Qt::white);
        for (int handle = TopLeft; handle <= Left; ++handle)
            painter.drawRect(handleRect(Handle(handle)));
    }
}

void QKPrintTemplateView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPointF pixels = event->position();
    // Handles are tried first: they reach past the element's edge, where elementAt might pick a
    // neighbour and lose the selection.
    m_dragHandle = handleAt(pixels);
    if (m_dragHandle == NoHandle)
        selectElement(elementAt(pointsFromPixels(pixels)));
    m_dragging = m_selected != nullptr;
    m_dragStart = pointsFromPixels(pixels);
    // Every later move is measured from this press, not from the previous move, so a drag pushed
    // past the paper's edge comes back in step with the mouse.
    if (m_selected)
        m_dragStartFrame = m_selected->frame();
    m_dragFrame.reset();
}

void QKPrintTemplateView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !m_selected || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = pointsFromPixels(event->position()) - m_dragStart;
    const QRectF before = frameShown(m_selected);
    m_dragFrame = m_dragHandle == NoHandle ? keptInsidePaper(m_dragStartFrame.translated(delta))
                                           : resizedFrame(m_dragStartFrame, m_dragHandle, delta);
    // Old and new place are repainted together, or the element would leave a trace behind. The
    // margin covers the handles, which stick out 3.5 pixels.
    const QRectF changed = before.united(*m_dragFrame);
    update(QRectF(pixelsFromPoints(changed.topLeft()), pixelsFromPoints(changed.bottomRight()))
               .adjusted(-HandleSize - 2, -HandleSize - 2, HandleSize + 2, HandleSize + 2)
               .toAlignedRect());
}

void QKPrintTemplateView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The gesture is closed before the frame is written, so that whatever setFrame sets off sees
    // the stored frame. A click without movement leaves no frame here and writes nothing.
    const std::optional<QRectF> frame = m_dragFrame;
    m_dragging = false;
    m_dragHandle = NoHandle;
    m_dragFrame.reset();
    if (m_selected && frame && *frame != m_selected->frame())
        m_selected->setFrame(*frame);
    update();
}

void QKPrintTemplateView::moveSelectionBy(qreal dx, qreal dy)
{
    if (!m_selected)
        return;
    const QRectF frame = keptInsidePaper(m_selected->frame().translated(dx, dy));
    if (frame != m_selected->frame())
        m_selected->setFrame(frame);
}

void QKPrintTemplateView::keyPressEvent(QKeyEvent *event)
{
    const qreal step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        moveSelectionBy(-step, 0);
        break;
    case Qt::Key_Right:
        moveSelectionBy(step, 0);
        break;
    case Qt::Key_Up:
        moveSelectionBy(0, -step);
        break;
    case Qt::Key_Down:
        moveSelectionBy(0, step);
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        deleteSelection();
        break;
    case Qt::Key_Escape:
        selectElement(nullptr);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void QKPrintTemplateView::deleteSelection()
{
    if (!m_selected || !m_printTemplate)
        return;
    // Kept in a local because clearing the selection empties m_selected. Listeners thus let go of
    // the element while it is still in the template.
    QKPrintElement *element = m_selected;
    selectElement(nullptr);
    m_printTemplate->removeElement(element);
}

void QKPrintTemplateView::duplicate()
{
    if (!m_selected || !m_printTemplate)
        return;
    auto *copy = m_selected->copyAs<QKPrintElement>(true);
    if (!copy)
        return;
    copy->setFrame(keptInsidePaper(m_selected->frame().translated(10, 10)));
    m_printTemplate->addElement(copy);
    selectElement(copy);
}

void QKPrintTemplateView::moveElementInList(int index)
{
    if (!m_selected || !m_printTemplate)
        return;
    const int last = int(m_printTemplate->elements().size()) - 1;
    // The callers pass neighbours without checking them: with three elements, sendForward on the
    // last asks for 3, gets 2, and nothing moves. The inner max keeps the bounds in order for an
    // empty list.
    index = std::clamp(index, 0, std::max(last, 0));
    if (index != m_selected->zOrder())
        m_printTemplate->moveElement(m_selected, index);
    update();
}

void QKPrintTemplateView::sendBack()
{
    moveElementInList(0);
}

void QKPrintTemplateView::sendBackward()
{
    if (m_selected)
        moveElementInList(m_selected->zOrder() - 1);
}

void QKPrintTemplateView::sendForward()
{
    if (m_selected)
        moveElementInList(m_selected->zOrder() + 1);
}

void QKPrintTemplateView::sendFront()
{
    if (m_printTemplate)
        moveElementInList(int(m_printTemplate->elements().size()) - 1);
}

QKPrintElement *QKPrintTemplateView::insertElementOfClass(const QString &className, const QPointF &point)
{
    // Only the registered element classes are made; any other name is ignored.
    if (!m_printTemplate || !QKPrintElement::elementClassNamed(className))
        return nullptr;
    QKPrintElement *element = QKPrintElement::newElement(className, m_printTemplate->managedObjectContext());
    if (!element)
        return nullptr;
    const QSizeF size = element->elementClass().previewSize;
    // The point becomes the centre: a size of 100 by 20 dropped at (200, 60) gives a frame
    // starting at (150, 50). It is set before the element joins the list.
    element->setFrame(keptInsidePaper(QRectF(point - QPointF(size.width() / 2, size.height() / 2), size)));
    m_printTemplate->addElement(element);
    selectElement(element);
    return element;
}

void QKPrintTemplateView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QKPrintElementPasteboardType))
        event->acceptProposedAction();
}

void QKPrintTemplateView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData()->hasFormat(QKPrintElementPasteboardType))
        event->acceptProposedAction();
}

void QKPrintTemplateView::dropEvent(QDropEvent *event)
{
    // The payload is the class name in UTF-8. When it makes no element the event is ignored, so
    // the drag source learns that nothing was taken.
    const QString className = QString::fromUtf8(event->mimeData()->data(QKPrintElementPasteboardType));
    if (insertElementOfClass(className, pointsFromPixels(event->position())))
        event->acceptProposedAction();
    else
        event->ignore();
}
