#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QKToolbarItem;
class QKToolbarViewDelegate;

// The narrow vertical strip beside a module: one button per item of its delegate, stacked from
// the top, centred, the strip as wide as the widest button plus a margin.
class QKToolbarView : public QWidget
{
    Q_OBJECT

public:
    explicit QKToolbarView(QWidget *parent = nullptr);
    ~QKToolbarView() override;

    QKToolbarViewDelegate *delegate() const;
    void setDelegate(QKToolbarViewDelegate *delegate);
    QList<std::shared_ptr<QKToolbarItem>> items() const { return m_items; }

    // Asks the delegate again and shows its items.
    void reloadItems();
    void layoutSubviews();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void detachButtons();

    QKToolbarViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateGuarded = false;
    QList<std::shared_ptr<QKToolbarItem>> m_items;
};
