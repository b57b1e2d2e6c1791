#pragma once

#include "FimboCore/printing/model/QKPrintElementClass.h"

#include <QPoint>
#include <QWidget>

class QLabel;

// One palette tile: the kind's icon and name. Dragging it offers the kind's class name under
// the private element type, as a copy inside the program only; a press alone does nothing.
class QKDraggableElementListView : public QWidget
{
    Q_OBJECT

public:
    explicit QKDraggableElementListView(QWidget *parent = nullptr);

    const QKPrintElementClass *representedElementClass() const { return m_class; }
    void setRepresentedElementClass(const QKPrintElementClass *elementClass);
    QLabel *imageView() const { return m_imageView; }
    QLabel *nameField() const { return m_nameField; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    const QKPrintElementClass *m_class = nullptr;
    QLabel *m_imageView;
    QLabel *m_nameField;
    QPoint m_pressPosition;
};
