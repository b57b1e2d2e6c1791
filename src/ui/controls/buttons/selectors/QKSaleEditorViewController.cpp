/*
 * Builds the form for one sale's discount and binds its controls to the sale through an object
 * controller, so there is no separate step that commits the edits. The discount kind decides which
 * of the two number fields is enabled, and the sale's kindChanged signal keeps that current. The
 * VAT note sits in a hiding view that asks this controller, as its delegate, whether the user pays
 * VAT.
 */
#include "ui/controls/buttons/selectors/QKSaleEditorViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKLineDiscount.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/views/QKVATHidingView.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QKSaleEditorViewController::QKSaleEditorViewController(QKSale *sale, QObject *parent)
    : QKViewController(QStringLiteral("QKSaleEditorViewController"), parent)
    , m_sale(sale)
{ }

QWidget *QKSaleEditorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *form = new QFormLayout;
    m_kind = new QComboBox(view);
    m_kind->setObjectName(QStringLiteral("kindPopUp"));
    // In the order of the stored kinds.
    m_kind->addItem(Localized("Percentage"), int(QKLineDiscount::Kind::Percentage));
    m_kind->addItem(Localized("Amount"), int(QKLineDiscount::Kind::Amount));
    form->addRow(Localized("Discount:"), m_kind);
    m_percentage = new QLineEdit(view);
    m_percentage->setObjectName(QStringLiteral("percentageField"));
    m_percentage->setAlignment(Qt::AlignRight);
    form->addRow(Localized("Percentage:"), m_percentage);
    m_amount = new QLineEdit(view);
    m_amount->setObjectName(QStringLiteral("amountField"));
    m_amount->setAlignment(Qt::AlignRight);
    form->addRow(Localized("Amount:"), m_amount);
    auto *text = new QLineEdit(view);
    text->setObjectName(QStringLiteral("textField"));
    text->setMinimumWidth(200);
    form->addRow(Localized("Text:"), text);
    layout->addLayout(form);

    auto *vatView = new QKVATHidingView(view);
    vatView->setObjectName(QStringLiteral("VATHidingView"));
    auto *vatLayout = new QVBoxLayout(vatView);
    vatLayout->setContentsMargins(0, 0, 0, 0);
    auto *note = new QLabel(Localized("The amount is with or without VAT, as the line's unit price is."), vatView);
    note->setObjectName(QStringLiteral("VATNoteLabel"));
    note->setWordWrap(true);
    vatLayout->addWidget(note);
    layout->addWidget(vatView);

    m_objectController = new QKObjectController(this);
    m_objectController->setContent(m_sale);
    // The binding exchanges the row index, not the item data, so the order of the two addItem()
    // calls above is what ties a row to a kind.
    QKBinding::bind(m_kind, QKBinding::Binding::CurrentIndex, m_objectController, QStringLiteral("selection.kind"));
    QKBindingOptions decimals;
    decimals.decimals = 2;
    QKBinding::bind(
        m_percentage, QKBinding::Binding::Value, m_objectController, QStringLiteral("selection.percentage"), decimals);
    QKBinding::bind(
        m_amount, QKBinding::Binding::Value, m_objectController, QStringLiteral("selection.amount"), decimals);
    QKBinding::bind(text, QKBinding::Binding::Value, m_objectController, QStringLiteral("selection.text"));

    // The delegate is set first so that it is already in place when awakeFromNib() runs.
    vatView->setDelegate(this);
    vatView->awakeFromNib();
    if (m_sale)
        connect(m_sale, &QKSale::kindChanged, this, &QKSaleEditorViewController::updateEnabled);
    // The signal reports later changes only, so the starting state is set here by hand.
    updateEnabled();
    return view;
}

void QKSaleEditorViewController::updateEnabled()
{
    // Without a sale this is false, which leaves the percentage field enabled and the amount field
    // disabled.
    const bool byAmount = m_sale && m_sale->lineDiscount().kind == QKLineDiscount::Kind::Amount;
    if (m_percentage)
        m_percentage->setEnabled(!byAmount);
    if (m_amount)
        m_amount->setEnabled(byAmount);
}

bool QKSaleEditorViewController::VATHidingViewUserPaysVAT(QKVATHidingView *)
{
    // The lookup ignores its view argument, so null will do. Without preferences the user counts
    // as not paying VAT.
    FimboCore::QKPreferences *preferences = vatPreferencesForVATHidingView(nullptr);
    return preferences && preferences->paysVAT();
}

FimboCore::QKPreferences *QKSaleEditorViewController::vatPreferencesForVATHidingView(QKVATHidingView *)
{
    // The account is looked up through the sale on each call, and a sale that has been destroyed
    // reads as null here.
    QKAccount *account = m_sale ? m_sale->account() : nullptr;
    return account ? account->preferences() : nullptr;
}
