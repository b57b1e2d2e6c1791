/*
 * Draws a label's text cut to the current width and offers the full text as a tooltip when
 * something was cut. Painting and tooltip both ask shownText(), so they agree on what fits.
 */
#include "ui/views/QKElidingLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

QKElidingLabel::QKElidingLabel(QWidget *parent)
    : QLabel(parent)
{
    // Ignored makes layouts disregard the width hint, so a long text does not widen the form.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Eliding works on plain characters and would cut through markup.
    setTextFormat(Qt::PlainText);
}

QString QKElidingLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize QKElidingLabel::minimumSizeHint() const
{
    // Lets the label shrink until just the ellipsis fits.
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("\u2026")), QLabel::minimumSizeHint().height());
}

bool QKElidingLabel::event(QEvent *event)
{
    // A tooltip set explicitly takes precedence and is left to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (shownText() != text())
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void QKElidingLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    style()->drawItemText(
        &painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(), foregroundRole());
}
