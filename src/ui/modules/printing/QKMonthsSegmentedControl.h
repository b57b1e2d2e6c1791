#pragma once

#include "QKCore/QKMonth.h"

#include <QList>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

// Twelve segments, January to December, any number of them selected: the printing module's
// month picker. Segment i is month i + 1.
class QKMonthsSegmentedControl : public QWidget
{
    Q_OBJECT

public:
    explicit QKMonthsSegmentedControl(QWidget *parent = nullptr);

    static constexpr int SegmentCount = 12;
    bool isSelectedForSegment(int segment) const;
    void setSelected(bool selected, int segment);
    QKMonth selectedMonths() const;
    void setSelectedMonths(QKMonth months);
    void selectAll();
    QToolButton *segmentButton(int segment) const { return m_segments.value(segment); }

signals:
    void selectionChanged();

private:
    QList<QPointer<QToolButton>> m_segments;
};
