/*
 * Lays out twelve checkable buttons without gaps and translates between their checked states and a
 * set of months. The buttons hold the selection themselves, so there is no second copy to keep in
 * step.
 */
#include "ui/modules/printing/QKMonthsSegmentedControl.h"

#include "QKCore/Localized.h"

#include <QHBoxLayout>
#include <QToolButton>

QKMonthsSegmentedControl::QKMonthsSegmentedControl(QWidget *parent)
    : QWidget(parent)
{
    const QString titles[SegmentCount]
        = {Localized("Jan"), Localized("Feb"), Localized("Mar"), Localized("Apr"), Localized("May"), Localized("Jun"),
            Localized("Jul"), Localized("Aug"), Localized("Sep"), Localized("Oct"), Localized("Nov"), Localized("Dec")};
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int segment = 0; segment < SegmentCount; ++segment) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("segment%1").arg(segment));
        button->setText(titles[segment]);
        button->setCheckable(true);
        button->setAutoRaise(false);
        button->setMinimumWidth(34);
        // toggled fires for clicks and for setChecked alike, once per button that really changes:
        // going from January-March to April-June emits selectionChanged six times.
        connect(button, &QToolButton::toggled, this, &QKMonthsSegmentedControl::selectionChanged);
        layout->addWidget(button);
        m_segments.append(button);
    }
}

bool QKMonthsSegmentedControl::isSelectedForSegment(int segment) const
{
    // A segment outside 0 to 11 gives a null button and reads as not selected; setSelected ignores
    // it in the same way.
    const QToolButton *button = m_segments.value(segment);
    return button && button->isChecked();
}

void QKMonthsSegmentedControl::setSelected(bool selected, int segment)
{
    if (QToolButton *button = m_segments.value(segment))
        button->setChecked(selected);
}

QKMonth QKMonthsSegmentedControl::selectedMonths() const
{
    QKMonth months;
    for (int segment = 0; segment < SegmentCount; ++segment)
        if (isSelectedForSegment(segment))
            months.insert(segment + 1);
    return months;
}

void QKMonthsSegmentedControl::setSelectedMonths(QKMonth months)
{
    // Months missing from the set are unticked as well, so the call replaces the selection instead
    // of adding to it.
    for (int segment = 0; segment < SegmentCount; ++segment)
        setSelected(months.contains(segment + 1), segment);
}

void QKMonthsSegmentedControl::selectAll()
{
    setSelectedMonths(QKMonth::allMonths());
}
