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
    // Takes the laid-out height as the height to restore, then evaluates.
    void awakeFromNib();
    qreal originalHeight() const { return m_originalHeight; }

    void setVisible(bool visible) override;

private:
    void evaluate();

    qreal m_originalHeight = 0;
    QKVATHidingViewDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateGuarded = false;
    QList<QMetaObject::Connection> m_observation;
};
