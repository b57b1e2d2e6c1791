#pragma once

#include <QPointer>
#include <QWidget>

class QKVATHidingViewDelegate;

// A group of VAT fields that collapses (hidden, height 0) for an account that does not pay VAT.
// Whatever visibility is asked for, the delegate's answer decides; a change of the account's
// `paysVAT` or `vatPercentage` re-evaluates it at once.
class QKVATHidingView : public QWidget
{
    Q_OBJECT

public:
    explicit QKVATHidingView(QWidget *parent = nullptr);
    ~QKVATHidingView() override;

    QKVATHidingViewDelegate *delegate() const;
    void setDelegate(QKVATHidingViewDelegate *delegate);
    // Takes the height limit given to the view (none: any height) as the one to restore, then
    // evaluates.
    void awakeFromNib();

    // Until its delegate is set or it woke, the view shows and hides as any widget: layouts
    // show their children before the code that made them had a chance to connect it. A view
    // whose delegate is missing after that (a wiring error, logged) is left as it is when it
    // would evaluate, and shows and hides as asked.

    void setVisible(bool visible) override;

private:
    void evaluate();
    void takeHeightLimit();

    qreal m_originalHeight = 0;
    bool m_configured = false;
    QKVATHidingViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateGuarded = false;
    QList<QMetaObject::Connection> m_observation;
};
