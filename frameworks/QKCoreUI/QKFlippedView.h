#pragma once

#include "QKCoreUI/QKView.h"

// A view whose origin is at the top left, as every Qt widget's is; it exists so that code
// written against AppKit's flipped views keeps its meaning of min-Y (top) and max-Y (bottom).
class QKFlippedView : public QKView
{
    Q_OBJECT

public:
    explicit QKFlippedView(QWidget *parent = nullptr);
    ~QKFlippedView() override;

    bool isFlipped() const override { return true; }
};
