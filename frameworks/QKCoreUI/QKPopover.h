#pragma once

#include "QKCoreUI/QKViewController.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>

class QKPopover;
#include <QWidget>

// The edges of a rect, with AppKit's raw values. In an unflipped view (the usual case; see
// QKView::isFlipped) min-Y is the lower edge and max-Y the upper one.
enum class QKRectEdge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

// What a popover tells and asks its delegate. A delegate that is a QObject is forgotten
// when it is destroyed.
class QKPopoverDelegate
{
public:
    virtual ~QKPopoverDelegate() = default;
    // Asked before the popover closes by its behaviour or performClose(); close() does not ask.
    virtual bool popoverShouldClose(QKPopover *popover);
    virtual void popoverWillShow(QKPopover *popover);
    virtual void popoverDidShow(QKPopover *popover);
    virtual void popoverWillClose(QKPopover *popover);
    virtual void popoverDidClose(QKPopover *popover);
    // Asked to take over what the shown content holds, as closing would, while it stays open:
    // a save or a quit must not miss what is being typed there. False when it cannot be kept.
    virtual bool popoverCommitEditing(QKPopover *popover);
};

// A frameless window with an arrow, showing a view controller's view next to a rect of a
// view. It does not grab the mouse or keyboard: its closing behaviour watches clicks instead,
// so an alert opened from inside it works normally. Delete a popover with deleteLater() from
// its own delegate calls.
class QKPopover : public QObject
{
    Q_OBJECT

public:
    enum class Behavior {
        // Closes only when the program closes it.
        ApplicationDefined = 0,
        // Closes on a click anywhere outside it, on Escape and when the program is deactivated.
        Transient = 1,
        // Closes on a click elsewhere in the window it points into, and on Escape.
        Semitransient = 2,
    };

    explicit QKPopover(QObject *parent = nullptr);
    ~QKPopover() override;

    Behavior behavior() const { return m_behavior; }
    void setBehavior(Behavior behavior) { m_behavior = behavior; }

    // A controller without a parent becomes the popover's and goes when it is replaced.
    QKViewController *contentViewController() const { return m_content; }
    void setContentViewController(QKViewController *controller);

    // The size of the content; by default the content view's size hint.
    QSize contentSize() const;
    void setContentSize(const QSize &size);

    QKPopoverDelegate *delegate() const;
    void setDelegate(QKPopoverDelegate *delegate);

    // Shows the popover next to `positioningRect` of `positioningView` (the view's bounds when
    // the rect is empty) on `preferredEdge`, or on the opposite edge when the screen has no
    // room there. A shown popover moves to the new place.
    void show(const QRect &positioningRect, QWidget *positioningView, QKRectEdge preferredEdge);
    void close();
    // Has the delegate take over what the content holds; true when nothing is shown.
    bool commitEditing();
    // Closes when the delegate agrees.
    void performClose(QObject *sender = nullptr);

    bool isShown() const;
    // The edge it was shown on after the screen check.
    QKRectEdge shownEdge() const { return m_shownEdge; }
    QWidget *positioningView() const { return m_positioningView; }
    QRect positioningRect() const { return m_positioningRect; }
    // The popover's window (null before the first show).
    QWidget *window() const;

signals:
    void willShow(QKPopover *popover);
    void didShow(QKPopover *popover);
    void willClose(QKPopover *popover);
    void didClose(QKPopover *popover);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void positioningViewDestroyed();
    void ensureWindow();
    void placeContent();
    void reposition();
    bool isInsidePopover(const QWidget *widget) const;
    void closeByBehavior();

    Behavior m_behavior = Behavior::ApplicationDefined;
    QPointer<QKViewController> m_content;
    QSize m_contentSize;
    QKPopoverDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_positioningView;
    QPointer<QWidget> m_anchorWindow;
    QPointer<QWidget> m_modalAtShow;
    QRect m_positioningRect;
    QKRectEdge m_preferredEdge = QKRectEdge::MaxY;
    QKRectEdge m_shownEdge = QKRectEdge::MaxY;
    bool m_shown = false;
};
