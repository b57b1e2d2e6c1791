/*
 * Shows an element kind as a tile and starts a drag that carries the kind's class name. The press
 * position recorded by the press handler is what the move handler measures from, and until a kind
 * has been set no drag starts.
 */
#include "ui/modules/printeditor/palette/QKDraggableElementListView.h"

#include "FimboCore/printing/model/QKPrintElement.h"
#include "QKCoreUI/QKImage.h"

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

QKDraggableElementListView::QKDraggableElementListView(QWidget *parent)
    : QWidget(parent)
    , m_imageView(new QLabel(this))
    , m_nameField(new QLabel(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    m_imageView->setFixedSize(24, 24);
    layout->addWidget(m_imageView);
    layout->addWidget(m_nameField, 1);
    setCursor(Qt::OpenHandCursor);
}

void QKDraggableElementListView::setRepresentedElementClass(const QKPrintElementClass *elementClass)
{
    // Null is ignored, so a tile keeps the kind it had.
    if (!elementClass)
        return;
    m_class = elementClass;
    setObjectName(elementClass->className());
    m_imageView->setPixmap(QKImage::named(elementClass->iconName).pixmap(24, 24));
    m_nameField->setText(elementClass->localizedName());
}

void QKDraggableElementListView::mousePressEvent(QMouseEvent *event)
{
    m_pressPosition = event->position().toPoint();
}

void QKDraggableElementListView::mouseMoveEvent(QMouseEvent *event)
{
    // The distance is horizontal plus vertical travel: with a start distance of 10, moving 6 right
    // and 4 down begins the drag.
    if (!m_class || !(event->buttons() & Qt::LeftButton)
        || (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    auto *data = new QMimeData();
    data->setData(QKPrintElementPasteboardType, m_class->className().toUtf8());
    // The preview is held between 8 and 400 pixels a side, so a kind of 500 by 5 gives 400 by 8
    // and the pixmap is never empty.
    const QSize size = m_class->previewSize.toSize().boundedTo(QSize(400, 400)).expandedTo(QSize(8, 8));
    QPixmap image(size);
    image.fill(QColor(255, 255, 255, 200));
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&image);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        // A one-pixel outline reaches one pixel past its rectangle's size, so the rectangle is a
        // pixel smaller to keep the right and bottom edges inside.
        painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, m_class->localizedName());
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(size.width() / 2, size.height() / 2));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
