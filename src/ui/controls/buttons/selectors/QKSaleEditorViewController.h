#pragma once

#include "FimboCore/model/invoicing/QKSale.h"
#include "QKCoreUI/QKViewController.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/views/QKVATHidingViewDelegate.h"

#include <QPointer>

class QComboBox;
class QLineEdit;

// The discount of one invoice line, edited in place: a percentage or an amount off the line,
// and its text. The note on how the amount meets VAT is shown only to VAT payers.
class QKSaleEditorViewController : public QKViewController, public QKVATHidingViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QKSale *sale READ sale CONSTANT)

public:
    explicit QKSaleEditorViewController(QKSale *sale, QObject *parent = nullptr);

    QKSale *sale() const { return m_sale; }

    bool VATHidingViewUserPaysVAT(QKVATHidingView *view) override;
    FimboCore::QKPreferences *vatPreferencesForVATHidingView(QKVATHidingView *view) override;

protected:
    QWidget *loadView() override;

private:
    void updateEnabled();

    QPointer<QKSale> m_sale;
    QPointer<QKObjectController> m_objectController;
    QPointer<QComboBox> m_kind;
    QPointer<QLineEdit> m_percentage;
    QPointer<QLineEdit> m_amount;
};
