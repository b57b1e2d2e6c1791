#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractItemView;

// Covers a module's detail area: while the watched table has no rows its direct children are
// hidden and a hint says how to add an item. Evaluated when the table's selection changes.
class QKDeepDisablingView : public QWidget
{
    Q_OBJECT

public:
    explicit QKDeepDisablingView(QWidget *parent = nullptr);

    void setWatchedTableView(QAbstractItemView *tableView);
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
    QMetaObject::Connection m_selectionConnection;
    bool m_isEnabled = true;
    bool m_isInvestmentsView = false;
};
