#pragma once

#include <QColor>
#include <QWidget>

// A plain view that can fill itself with a colour (transparent by default) and knows whether
// its coordinates are flipped in AppKit's sense, which decides the meaning of the min-Y and
// max-Y edges for popovers shown against it.
class QKView : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit QKView(QWidget *parent = nullptr);
    ~QKView() override;

    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    virtual bool isFlipped() const { return false; }

    // Enables or disables the view and every view inside it, each explicitly, so that a
    // later deep enable also wakes controls that were disabled one by one.
    void setDeepEnabled(bool enabled) { setDeepEnabled(this, enabled); }
    static void setDeepEnabled(QWidget *view, bool enabled);

    // Keeps `view` covering `container` inside the given paddings as the container resizes
    // (a cover over a window's content, for instance). `view` becomes the container's child.
    static void addConstraints(QWidget *view, QWidget *container, int leftPadding = 0, int rightPadding = 0,
        int topPadding = 0, int bottomPadding = 0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color = Qt::transparent;
};
