/*
 * Shows a controller's view in a frameless window beside an anchor rectangle and decides when that
 * window closes. show records the anchor, then makes the window, puts the content in and computes
 * the geometry, in that order because each step needs the one before. While the popover is up, an
 * event filter on the application repositions it when the anchor's window moves and closes it on
 * outside clicks, Escape or deactivation, as its behavior allows. Those user-driven closes ask the
 * delegate first, while close itself does not. At each stage the delegate is told before the
 * matching signal goes out.
 */
#include "QKCoreUI/QKPopover.h"

#include "QKCoreUI/QKView.h"
#include "QKCoreUI/QKViewController.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

// A delegate that overrides nothing lets the popover close and reports its edits as committed.
bool QKPopoverDelegate::popoverShouldClose(QKPopover *)
{
    return true;
}
void QKPopoverDelegate::popoverWillShow(QKPopover *) { }
void QKPopoverDelegate::popoverDidShow(QKPopover *) { }
void QKPopoverDelegate::popoverWillClose(QKPopover *) { }
void QKPopoverDelegate::popoverDidClose(QKPopover *) { }
bool QKPopoverDelegate::popoverCommitEditing(QKPopover *)
{
    return true;
}

namespace {

// The size, the margins and the painting all take the arrow's length from here; they fit together
// only while they share it.
constexpr int ArrowLength = 10;
constexpr int ArrowHalfWidth = 10;
constexpr int Padding = 8;
constexpr int Radius = 6;
constexpr int ScreenMargin = 4;

// Where the popover sits, seen on the screen.
enum class Side { Below, Above, Left, Right };

Side opposite(Side side)
{
    switch (side) {
    case Side::Below:
        return Side::Above;
    case Side::Above:
        return Side::Below;
    case Side::Left:
        return Side::Right;
    case Side::Right:
        return Side::Left;
    }
    return side;
}

// Min-Y is the top of a flipped view and the bottom of any other, while the result is a side as
// seen on the screen: MinY gives Above when flipped and Below when not.
Side sideForEdge(QKRectEdge edge, bool flipped)
{
    switch (edge) {
    case QKRectEdge::MinX:
        return Side::Left;
    case QKRectEdge::MaxX:
        return Side::Right;
    case QKRectEdge::MinY:
        return flipped ? Side::Above : Side::Below;
    case QKRectEdge::MaxY:
        return flipped ? Side::Below : Side::Above;
    }
    return Side::Below;
}

// The inverse of sideForEdge for the same `flipped`, used to record the edge in the view's own
// terms after the side may have changed.
QKRectEdge edgeForSide(Side side, bool flipped)
{
    switch (side) {
    case Side::Left:
        return QKRectEdge::MinX;
    case Side::Right:
        return QKRectEdge::MaxX;
    case Side::Below:
        return flipped ? QKRectEdge::MaxY : QKRectEdge::MinY;
    case Side::Above:
        return flipped ? QKRectEdge::MinY : QKRectEdge::MaxY;
    }
    return QKRectEdge::MinY;
}

// Centres the frame on the anchor along one axis and puts it against the anchor on the other. An
// anchor at (100, 50) of 40 by 20 with a frame of 200 by 100 below it has its centre at x 120, so
// the frame starts at (20, 70).
QRect frameOnSide(Side side, const QRect &anchor, const QSize &size)
{
    const QPoint centre(anchor.x() + anchor.width() / 2, anchor.y() + anchor.height() / 2);
    switch (side) {
    case Side::Below:
        return {QPoint(centre.x() - size.width() / 2, anchor.y() + anchor.height()), size};
    case Side::Above:
        return {QPoint(centre.x() - size.width() / 2, anchor.y() - size.height()), size};
    case Side::Left:
        return {QPoint(anchor.x() - size.width(), centre.y() - size.height() / 2), size};
    case Side::Right:
        return {QPoint(anchor.x() + anchor.width(), centre.y() - size.height() / 2), size};
    }
    return {};
}

// How far the frame reaches past the screen on the side it grows towards (0 when it fits).
int overflow(Side side, const QRect &frame, const QRect &screen)
{
    switch (side) {
    case Side::Below:
        // The far edges are summed by hand because QRect's bottom() and right() lie one pixel
        // short of them.
        return qMax(0, frame.y() + frame.height() - (screen.y() + screen.height()));
    case Side::Above:
        return qMax(0, screen.y() - frame.y());
    case Side::Left:
        return qMax(0, screen.x() - frame.x());
    case Side::Right:
        return qMax(0, frame.x() + frame.width() - (screen.x() + screen.width()));
    }
    return 0;
}

// Draws the rounded body and the arrow as one outline. The side and the arrow's offset are set
// from reposition, and the layout's margins keep the content clear of both.
class PopoverWindow : public QWidget
{
public:
    explicit PopoverWindow(QWidget *parent)
        : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
    {
        // The strip beside the arrow and the corners outside the rounding are not painted, so they
        // have to be transparent.
        setAttribute(Qt::WA_TranslucentBackground);
        setObjectName(QStringLiteral("QKPopoverWindow"));
        auto *layout = new QVBoxLayout(this);
        layout->setSpacing(0);
        // The layout must exist by now, since setSide changes its margins.
        setSide(Side::Below);
    }

    void setSide(Side side)
    {
        m_side = side;
        QMargins margins(Padding, Padding, Padding, Padding);
        switch (side) {
        // Below its anchor the popover has the arrow on top; the wider margin is on the side
        // facing the anchor in each case.
        case Side::Below:
            margins.setTop(Padding + ArrowLength);
            break;
        case Side::Above:
            margins.setBottom(Padding + ArrowLength);
            break;
        case Side::Left:
            margins.setRight(Padding + ArrowLength);
            break;
        case Side::Right:
            margins.setLeft(Padding + ArrowLength);
            break;
        }
        layout()->setContentsMargins(margins);
        update();
    }

    // The arrow's tip, in this window's coordinates, along the edge facing the anchor.
    void setArrowOffset(int offset)
    {
        m_arrowOffset = offset;
        update();
    }

    static QSize frameSize(const QSize &content, Side side)
    {
        // The arrow adds to the height above or below the anchor and to the width beside it:
        // content of 200 by 100 needs 216 by 126 below and 226 by 116 at the left.
        const bool vertical = side == Side::Below || side == Side::Above;
        return {content.width() + 2 * Padding + (vertical ? 0 : ArrowLength),
            content.height() + 2 * Padding + (vertical ? ArrowLength : 0)};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel pen on whole pixels, which keeps the outline
        // sharp and inside the window.
        QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        switch (m_side) {
        case Side::Below:
            body.setTop(body.top() + ArrowLength);
            break;
        case Side::Above:
            body.setBottom(body.bottom() - ArrowLength);
            break;
        case Side::Left:
            body.setRight(body.right() - ArrowLength);
            break;
        case Side::Right:
            body.setLeft(body.left() + ArrowLength);
            break;
        }
        QPainterPath path;
        path.addRoundedRect(body, Radius, Radius);
        QPolygonF arrow;
        const bool vertical = m_side == Side::Below || m_side == Side::Above;
        // The arrow's foot must stay on the straight part of the edge. A body 215 wide holds the
        // tip between 16 and 199; on an edge too short for that, qMax keeps the upper bound from
        // falling below the lower one.
        const qreal limit = (vertical ? body.width() : body.height()) - Radius - ArrowHalfWidth;
        const qreal tip
            = qBound<qreal>(Radius + ArrowHalfWidth, m_arrowOffset, qMax<qreal>(Radius + ArrowHalfWidth, limit));
        switch (m_side) {
        case Side::Below:
            // The foot lies one pixel inside the body, so the shapes overlap and unite without a
            // line across the arrow.
            arrow << QPointF(tip - ArrowHalfWidth, body.top() + 1) << QPointF(tip, 0.5)
                  << QPointF(tip + ArrowHalfWidth, body.top() + 1);
            break;
        case Side::Above:
            arrow << QPointF(tip - ArrowHalfWidth, body.bottom() - 1) << QPointF(tip, height() - 0.5)
                  << QPointF(tip + ArrowHalfWidth, body.bottom() - 1);
            break;
        case Side::Left:
            arrow << QPointF(body.right() - 1, tip - ArrowHalfWidth) << QPointF(width() - 0.5, tip)
                  << QPointF(body.right() - 1, tip + ArrowHalfWidth);
            break;
        case Side::Right:
            arrow << QPointF(body.left() + 1, tip - ArrowHalfWidth) << QPointF(0.5, tip)
                  << QPointF(body.left() + 1, tip + ArrowHalfWidth);
            break;
        }
        QPainterPath arrowPath;
        arrowPath.addPolygon(arrow);
        arrowPath.closeSubpath();
        path = path.united(arrowPath);
        painter.setPen(QPen(palette().color(QPalette::Mid), 1));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawPath(path);
    }

private:
    Side m_side = Side::Below;
    int m_arrowOffset = 0;
};

} // namespace

QKPopover::QKPopover(QObject *parent)
    : QObject(parent)
{ }

QKPopover::~QKPopover()
{
    qApp->removeEventFilter(this);
    if (m_content) {
        // A controller someone else owns keeps its view, out of the window that goes now.
        if (m_content->parent() != this && m_content->isViewLoaded() && m_window)
            m_content->view()->setParent(nullptr);
    }
    // The window may already have gone with its parent, the anchor's window; the guarded pointer
    // is then null and nothing is deleted.
    delete m_window.data();
}

void QKPopover::setContentViewController(QKViewController *controller)
{
    if (controller == m_content)
        return;
    QPointer<QKViewController> old = m_content;
    m_content = controller;
    if (old) {
        // The parent decides ownership: the popover deletes its own controller, while another
        // owner's only has its view taken out of the window.
        if (old->parent() == this)
            delete old.data();
        else if (old->isViewLoaded() && m_window && m_window->isAncestorOf(old->view()))
            old->view()->setParent(nullptr);
    }
    // A controller without a parent is adopted and so is deleted with the popover or on
    // replacement.
    if (controller && !controller->parent())
        controller->setParent(this);
    if (m_window && controller)
        placeContent();
}

QSize QKPopover::contentSize() const
{
    // An explicit size wins; setting an invalid one such as QSize() goes back to measuring the
    // content.
    if (m_contentSize.isValid())
        return m_contentSize;
    if (m_content) {
        QWidget *view = m_content->view();
        const QSize hint = view->sizeHint().expandedTo(view->minimumSizeHint());
        // A hint of 50 by 20 with a minimum of 80 by 10 gives 80 by 20; the last step keeps both
        // sides at one pixel or more.
        return hint.expandedTo(view->minimumSize()).boundedTo(view->maximumSize()).expandedTo(QSize(1, 1));
    }
    return {1, 1};
}

void QKPopover::setContentSize(const QSize &size)
{
    m_contentSize = size;
    if (m_shown)
        reposition();
}

QKPopoverDelegate *QKPopover::delegate() const
{
    // A delegate that is also a QObject counts as none once it is destroyed. Any other kind can't
    // be watched, so it must be reset before it goes.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void QKPopover::setDelegate(QKPopoverDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = !m_delegateObject.isNull();
}

QWidget *QKPopover::window() const
{
    return m_window;
}

bool QKPopover::isShown() const
{
    // The flag alone is not enough, since the window can be hidden or destroyed along with its
    // parent.
    return m_shown && m_window && m_window->isVisible();
}

bool QKPopover::commitEditing()
{
    // With nothing on the screen the delegate is not asked and the answer is true.
    if (!isShown())
        return true;
    QKPopoverDelegate *d = delegate();
    return !d || d->popoverCommitEditing(this);
}

void QKPopover::ensureWindow()
{
    QWidget *anchorWindow = m_positioningView ? m_positioningView->window() : nullptr;
    if (!m_window) {
        m_window = new PopoverWindow(anchorWindow);
    } else if (m_window->parentWidget() != anchorWindow) {
        // The flags are passed again because plain setParent would drop the window type and embed
        // the popover in the anchor's window.
        m_window->setParent(anchorWindow, m_window->windowFlags());
    }
}

void QKPopover::placeContent()
{
    if (!m_window || !m_content)
        return;
    QWidget *view = m_content->view();
    // addWidget moves the view into this window, and a widget that changes its parent is hidden,
    // so it has to be shown again.
    if (view->parentWidget() != m_window) {
        m_window->layout()->addWidget(view);
        view->show();
    }
}

void QKPopover::show(const QRect &positioningRect, QWidget *positioningView, QKRectEdge preferredEdge)
{
    if (!positioningView)
        return;
    if (m_positioningView && m_positioningView != positioningView)
        m_positioningView->removeEventFilter(this);
    if (m_anchorWindow)
        m_anchorWindow->removeEventFilter(this);
    m_positioningView = positioningView;
    m_positioningRect = positioningRect;
    m_preferredEdge = preferredEdge;
    m_anchorWindow = positioningView->window();
    m_anchorWindow->installEventFilter(this);
    // A unique connection keeps repeated shows at the same view from adding further calls.
    connect(positioningView, &QObject::destroyed, this, &QKPopover::positioningViewDestroyed, Qt::UniqueConnection);

    // Read before anything moves: a popover already up is only placed anew, without a second round
    // of announcements or a change of focus.
    const bool wasShown = isShown();
    if (!wasShown) {
        if (QKPopoverDelegate *d = delegate())
            d->popoverWillShow(this);
        emit willShow(this);
    }
    ensureWindow();
    placeContent();
    reposition();
    if (wasShown)
        return;
    // Lets eventFilter tell a modal window opened later from one that was active already.
    m_modalAtShow = QApplication::activeModalWidget();
    m_shown = true;
    qApp->installEventFilter(this);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    if (m_content && m_content->isViewLoaded()) {
        QWidget *view = m_content->view();
        // A view that remembers a focus widget of its own keeps it; otherwise focus goes to the
        // next widget in the chain.
        if (!view->focusWidget() || !view->isAncestorOf(view->focusWidget()))
            view->nextInFocusChain()->setFocus(Qt::PopupFocusReason);
    }
    if (QKPopoverDelegate *d = delegate())
        d->popoverDidShow(this);
    emit didShow(this);
}

void QKPopover::reposition()
{
    if (!m_window || !m_positioningView)
        return;
    // An empty rectangle stands for the whole positioning view.
    QRect local = m_positioningRect.isEmpty() ? m_positioningView->rect() : m_positioningRect;
    const QRect anchor(m_positioningView->mapToGlobal(local.topLeft()), local.size());
    const auto *view = qobject_cast<const QKView *>(m_positioningView.data());
    const bool flipped = view && view->isFlipped();

    // The anchor's centre may lie on no screen; the view's own screen is used then, and with none
    // at all the bounds are very wide.
    QScreen *screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = m_positioningView->screen();
    const QRect available = screen
        ? screen->availableGeometry().adjusted(ScreenMargin, ScreenMargin, -ScreenMargin, -ScreenMargin)
        : QRect(-100000, -100000, 200000, 200000);

    const QSize content = contentSize();
    Side side = sideForEdge(m_preferredEdge, flipped);
    QRect frame = frameOnSide(side, anchor, PopoverWindow::frameSize(content, side));
    const int preferredOverflow = overflow(side, frame, available);
    if (preferredOverflow > 0) {
        const Side other = opposite(side);
        const QRect otherFrame = frameOnSide(other, anchor, PopoverWindow::frameSize(content, other));
        // The opposite side is taken only when it overflows less. If the preferred side lacks 40
        // pixels, a side lacking 60 or 40 is refused and one lacking 10 is used.
        if (overflow(other, otherFrame, available) < preferredOverflow) {
            side = other;
            frame = otherFrame;
        }
    }
    m_shownEdge = edgeForSide(side, flipped);

    // Along the edge, keep the whole popover on the screen; the arrow still points at the rect.
    const bool vertical = side == Side::Below || side == Side::Above;
    if (vertical) {
        // With 1000 pixels available from x 4, a frame 216 wide at x 842 moves back to 788. One
        // wider than the screen starts at the left margin, because the inner qMax raises the upper
        // bound to it.
        const int x
            = qBound(available.x(), frame.x(), qMax(available.x(), available.x() + available.width() - frame.width()));
        frame.moveLeft(x);
    } else {
        const int y = qBound(
            available.y(), frame.y(), qMax(available.y(), available.y() + available.height() - frame.height()));
        frame.moveTop(y);
    }
    auto *window = static_cast<PopoverWindow *>(m_window.data());
    window->setSide(side);
    // Measured from the frame after its shift: an anchor centre at 950 and a frame at 788 put the
    // tip at 162.
    window->setArrowOffset(vertical ? anchor.center().x() - frame.x() : anchor.center().y() - frame.y());
    window->setFixedSize(frame.size());
    window->move(frame.topLeft());
}

void QKPopover::positioningViewDestroyed()
{
    close();
}

void QKPopover::close()
{
    if (!m_shown)
        return;
    // A delegate or a slot may delete the popover, so this is checked after each call out before a
    // member is touched again.
    QPointer<QKPopover> self(this);
    if (QKPopoverDelegate *d = delegate())
        d->popoverWillClose(this);
    if (!self)
        return;
    emit willClose(this);
    if (!self)
        return;
    // Cleared before the window is hidden, so events caused by the hiding find the popover closed
    // already.
    m_shown = false;
    qApp->removeEventFilter(this);
    if (m_anchorWindow)
        m_anchorWindow->removeEventFilter(this);
    if (m_window)
        m_window->hide();
    if (QKPopoverDelegate *d = delegate())
        d->popoverDidClose(this);
    if (!self)
        return;
    emit didClose(this);
}

void QKPopover::performClose(QObject *sender)
{
    Q_UNUSED(sender)
    closeByBehavior();
}

void QKPopover::closeByBehavior()
{
    if (!m_shown)
        return;
    // Only this path can be refused by the delegate.
    if (QKPopoverDelegate *d = delegate(); d && !d->popoverShouldClose(this))
        return;
    close();
}

// Climbs from the widget's window through the parents of each window until it meets the popover or
// runs out.
bool QKPopover::isInsidePopover(const QWidget *widget) const
{
    if (!m_window || !widget)
        return false;
    // A window opened from inside the popover (an alert, a menu) counts as inside.
    for (const QWidget *w = widget->window(); w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w == m_window)
            return true;
    }
    return false;
}

// Sees the whole application's events while the popover is shown; only an Escape handled here is
// swallowed, and the rest go on to their receivers.
bool QKPopover::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_shown)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress: {
        // A press also reaches the native window object, which is no widget; it is passed over
        // here and judged when the widget gets its own event.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || isInsidePopover(widget))
            break;
        // The positioning view decides itself (a selector button toggles its popover).
        if (m_positioningView && (widget == m_positioningView || m_positioningView->isAncestorOf(widget)))
            break;
        // While a modal window opened after the popover is up, the popover stays.
        if (QApplication::activeModalWidget() != m_modalAtShow)
            break;
        // A transient popover closes on a click that gets this far, a semitransient one only when
        // the click is in the anchor's window.
        if (m_behavior == Behavior::Transient
            || (m_behavior == Behavior::Semitransient && widget->window() == m_anchorWindow))
            closeByBehavior();
        break;
    }
    case QEvent::KeyPress: {
        auto *widget = qobject_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // Escape counts only in the popover's own window, so a dialog opened from it keeps the key
        // for itself.
        if (widget && key->key() == Qt::Key_Escape && widget->window() == m_window
            && m_behavior != Behavior::ApplicationDefined) {
            closeByBehavior();
            return true;
        }
        break;
    }
    case QEvent::ApplicationStateChange:
        if (watched == qApp && m_behavior == Behavior::Transient
            && QGuiApplication::applicationState() != Qt::ApplicationActive)
            closeByBehavior();
        break;
    case QEvent::Hide:
        // A spontaneous hide comes from the window system, as when minimising, and leaves the
        // popover alone; a hide by the program closes it without asking the delegate.
        if (watched == m_anchorWindow && !event->spontaneous())
            close();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (watched == m_anchorWindow)
            reposition();
        break;
    default:
        break;
    }
    return false;
}
