/*
 * Shows a row of toggle buttons that switch on and off independently, all on at the start. A
 * user's click is passed on to activated without saying which segment changed, so the state is
 * read back through isSelectedForSegment.
 */
#include "ui/modules/invoicebook/_QKInvoiceBookSegmentedControl.h"

#include <QHBoxLayout>
#include <QPushButton>

// A segment's number is its label's position, counted from 0: two labels give segment0 and
// segment1. Reordering the labels therefore changes what callers' numbers refer to.
_QKInvoiceBookSegmentedControl::_QKInvoiceBookSegmentedControl(const QStringList &labels, QWidget *parent)
    : QWidget(parent)
{
    // The chosen segments are filled, so what the filter lets through reads at a glance.
    setStyleSheet(QStringLiteral("QPushButton { border: 1px solid palette(mid); padding: 3px 12px;"
                                 " background: palette(button); }"
                                 "QPushButton:checked { background: palette(highlight);"
                                 " color: palette(highlighted-text); border-color: palette(highlight); }"));
    auto *layout = new QHBoxLayout(this);
    // Without margins and spacing the buttons touch and look like one control.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (qsizetype i = 0; i < labels.size(); ++i) {
        auto *button = new QPushButton(labels.at(i), this);
        button->setObjectName(QStringLiteral("segment%1").arg(i));
        button->setCheckable(true);
        button->setChecked(true);
        // `clicked` comes from the user only; setChecked does not send it.
        connect(button, &QPushButton::clicked, this, &_QKInvoiceBookSegmentedControl::activated);
        layout->addWidget(button);
        m_segments.append(button);
    }
}

// A number without a button counts as not selected.
bool _QKInvoiceBookSegmentedControl::isSelectedForSegment(int segment) const
{
    const QPushButton *button = segmentButton(segment);
    return button && button->isChecked();
}

// Does not trigger activated, so the caller must refresh whatever depends on the state.
void _QKInvoiceBookSegmentedControl::setSelected(bool selected, int segment)
{
    if (QPushButton *button = segmentButton(segment))
        button->setChecked(selected);
}

QPushButton *_QKInvoiceBookSegmentedControl::segmentButton(int segment) const
{
    return segment >= 0 && segment < m_segments.size() ? m_segments.at(segment).data() : nullptr;
}
