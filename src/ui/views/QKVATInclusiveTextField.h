#pragma once

#include <QLabel>
#include <QPointer>

class QKVATInclusiveTextFieldDelegate;

// The label beside a price: "VAT Incl" for a VAT payer, "Total" otherwise. Labelled when its
// view is built (awakeFromNib) and again on every change of the account's VAT settings.
class QKVATInclusiveTextField : public QLabel
{
    Q_OBJECT

public:
    explicit QKVATInclusiveTextField(QWidget *parent = nullptr)
        : QLabel(parent)
    { }

    QKVATInclusiveTextFieldDelegate *VATDelegate() const;
    void setVATDelegate(QKVATInclusiveTextFieldDelegate *delegate);
    void awakeFromNib();

private:
    void relabel();

    QKVATInclusiveTextFieldDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateGuarded = false;
    QList<QMetaObject::Connection> m_observation;
};
