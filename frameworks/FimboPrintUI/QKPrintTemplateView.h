#pragma once

#include "FimboCore/printing/model/QKPrintElement.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"

#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <memory>
#include <optional>

class QKPrintContext;
class QKPrintLayout;
class QKPrintRenderer;
class QKPrintTemplateViewDelegate;

// Shows one template on its paper and edits it: each element drawn by the printing renderer
// (what is seen is what prints), a selection with eight handles to size it, dragging to move,
// the arrow keys to nudge (Shift for 10 points), Delete, z-order, duplication and drops of
// palette elements. Geometry is in points; the view is the paper's size times its
// magnification. Every edit is one change of the template's context, made when the gesture
// ends, so an undo takes back a whole move or resize.
class QKPrintTemplateView : public QWidget
{
    Q_OBJECT

public:
    // The handles, clockwise from the top left corner.
    enum Handle { NoHandle = -1, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
    static constexpr qreal HandleSize = 7; // pixels
    static constexpr qreal MinimumElementSize = 4; // points

    // Without a context the fields print empty, as a template without a document does.
    explicit QKPrintTemplateView(
        QKPrintTemplate *printTemplate, const QKPrintContext *context = nullptr, QWidget *parent = nullptr);
    ~QKPrintTemplateView() override;

    QKPrintTemplate *printTemplate() const { return m_printTemplate; }
    QKPrintTemplateViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(QKPrintTemplateViewDelegate *delegate) { m_delegate = delegate; }

    // The account's paper, in points (A4 without an account).
    QSizeF paperSize() const;
    qreal magnification() const { return m_magnification; }
    void setMagnification(qreal magnification);

    QKPrintElement *selectedElement() const { return m_selected; }
    // Selects `element` (null: nothing) and tells the delegate.
    void selectElement(QKPrintElement *element);
    // The topmost element under a point in points, or null.
    QKPrintElement *elementAt(const QPointF &point) const;
    // Where the selection's handle lies, in view pixels.
    QRectF handleRect(Handle handle) const;
    // A frame moved inside the paper, and sized down to it where it is larger.
    QRectF keptInsidePaper(const QRectF &frame) const;

    QPointF pointsFromPixels(const QPointF &pixels) const { return pixels / m_magnification; }
    QPointF pixelsFromPoints(const QPointF &points) const { return points * m_magnification; }

    // A new element of the named class at `point` (points), its palette size; null (nothing
    // made) when the name is no element class.
    QKPrintElement *insertElementOfClass(const QString &className, const QPointF &point);
    void moveSelectionBy(qreal dx, qreal dy);

    QSize sizeHint() const override;

public slots:
    void duplicate();
    void deleteSelection();
    void sendBack();
    void sendBackward();
    void sendForward();
    void sendFront();

signals:
    void selectionChanged(QKPrintElement *element);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void templateDidChange();
    void watchElements();
    void invalidateLayout();
    const QKPrintRenderer &renderer() const;
    QRectF frameShown(const QKPrintElement *element) const;
    Handle handleAt(const QPointF &pixels) const;
    QRectF resizedFrame(const QRectF &start, Handle handle, const QPointF &delta) const;
    void moveElementInList(int index);

    QPointer<QKPrintTemplate> m_printTemplate;
    const QKPrintContext *m_givenContext = nullptr;
    std::unique_ptr<QKPrintContext> m_ownContext;
    mutable std::unique_ptr<QKPrintLayout> m_layout;
    mutable std::unique_ptr<QKPrintRenderer> m_renderer;
    QKPrintTemplateViewDelegate *m_delegate = nullptr;
    qreal m_magnification = 1;
    QPointer<QKPrintElement> m_selected;

    // The gesture under way: the frame shown while the mouse is held, written at release.
    Handle m_dragHandle = NoHandle;
    bool m_dragging = false;
    QPointF m_dragStart; // points
    QRectF m_dragStartFrame;
    std::optional<QRectF> m_dragFrame;
    QList<QMetaObject::Connection> m_elementConnections;
};
