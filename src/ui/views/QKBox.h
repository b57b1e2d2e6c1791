#pragma once

#include <QWidget>

// A translucent dark panel behind a group of controls; 5 points high or less, a separator line
// fading out at both ends.
class QKBox : public QWidget
{
    Q_OBJECT

public:
    explicit QKBox(QWidget *parent = nullptr)
        : QWidget(parent)
    { }

    bool drawsSeparator() const { return height() <= 5; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
