#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractItemView;

// Covers a module's detail area: while the watched table has no rows its direct children are
// hidden and a hint says how to add an item. Evaluated when the table's selection changes and
// when rows go (Qt reports the selection change of a removal before the rows are gone).
class QKDeepDisablingView : public QWidget
{
    Q_OBJECT

public:
    explicit QKDeepDisablingView(QWidget *parent = nullptr);

    // Call again after the table gets another model: the connections go with the old one.
    void setWatchedTableView(QAbstractItemView *tableView);
    QAbstractItemView *watchedTableView() const { return m_watchedTableView; }
    bool isEnabled() const { return m_isEnabled; }
    bool isInvestmentsView() const { return m_isInvestmentsView; }
    void setIsInvestmentsView(bool investments);
    // The two hint lines shown while disabled.
    QStringList hintLines() const;

    void updateEnableness();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QAbstractItemView> m_watchedTableView;
    QList<QMetaObject::Connection> m_connections;
    bool m_isEnabled = true;
    bool m_isInvestmentsView = false;
};
