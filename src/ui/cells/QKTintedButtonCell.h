#pragma once

#include <QColor>
#include <QPushButton>

// A flat button on a background colour of its own, optionally rounded at one end (the left end
// wins when both are asked for). The default clear tint leaves the plain button look.
class QKTintedButtonCell : public QPushButton
{
    Q_OBJECT

public:
    explicit QKTintedButtonCell(QWidget *parent = nullptr)
        : QPushButton(parent)
    { }

    QColor tintColor() const { return m_tintColor; }
    void setTintColor(const QColor &color);
    bool roundLeftCorners() const { return m_roundLeftCorners; }
    void setRoundLeftCorners(bool round);
    bool roundRightCorners() const { return m_roundRightCorners; }
    void setRoundRightCorners(bool round);

    // The filled outline in a frame: rounded (radius 5) at the left or the right end, else square.
    QPainterPath tintPath(const QRectF &frame) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tintColor = Qt::transparent;
    bool m_roundLeftCorners = false;
    bool m_roundRightCorners = false;
};
