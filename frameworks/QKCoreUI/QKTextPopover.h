#pragma once

#include "QKCoreUI/QKPopover.h"

#include <QString>

// A transient popover that shows a short text (help beside a control).
class QKTextPopover : public QKPopover
{
    Q_OBJECT

public:
    explicit QKTextPopover(const QString &text, QObject *parent = nullptr);
    ~QKTextPopover() override;

    QString text() const;
    void setText(const QString &text);

    // Shows `text` against `rect` of `view`; the popover deletes itself once closed.
    static QKTextPopover *show(const QString &text, const QRect &rect, QWidget *view, QKRectEdge preferredEdge);
};
