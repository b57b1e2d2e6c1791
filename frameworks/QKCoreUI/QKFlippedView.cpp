/*
 * Passes the parent on to QKView and adds no state.
 */
#include "QKCoreUI/QKFlippedView.h"

QKFlippedView::QKFlippedView(QWidget *parent)
    : QKView(parent)
{ }

QKFlippedView::~QKFlippedView() = default;
