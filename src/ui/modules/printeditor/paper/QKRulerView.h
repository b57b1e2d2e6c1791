#pragma once

#include <QWidget>

// A ruler beside the paper in points, its zero at the paper's corner: `origin` is where that
// corner lies along the ruler in pixels, `scale` the pixels per point.
class QKRulerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Thickness = 20;

    explicit QKRulerView(Qt::Orientation orientation, QWidget *parent = nullptr);

    Qt::Orientation orientation() const { return m_orientation; }
    qreal originOffset() const { return m_origin; }
    qreal scale() const { return m_scale; }
    void setOriginOffset(qreal origin);
    void setScale(qreal scale);
    // The points of the long marks, every 50 points (every 100 when zoomed out).
    qreal labelStep() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Orientation m_orientation;
    qreal m_origin = 0;
    qreal m_scale = 1;
};
