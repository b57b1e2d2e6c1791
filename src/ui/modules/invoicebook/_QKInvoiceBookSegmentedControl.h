#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPushButton;

// A row of toggles of which any number may be on, the invoice book's kind and payment filters.
class _QKInvoiceBookSegmentedControl : public QWidget
{
    Q_OBJECT

public:
    // Every segment starts selected.
    _QKInvoiceBookSegmentedControl(const QStringList &labels, QWidget *parent = nullptr);

    int segmentCount() const { return int(m_segments.size()); }
    bool isSelectedForSegment(int segment) const;
    // A programmatic change does not send `activated`.
    void setSelected(bool selected, int segment);
    QPushButton *segmentButton(int segment) const;

signals:
    // The user turned a segment on or off.
    void activated();

private:
    QList<QPointer<QPushButton>> m_segments;
};
