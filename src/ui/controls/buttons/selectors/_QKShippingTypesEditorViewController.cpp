/*
 * Lists the account's shipping types in a table with plus and minus buttons. The account is
 * reached through the selector button and its owner at each use, and its preferences hold the real
 * list; the array controller only gets a copy, replaced as a whole by reloadContent. Adding and
 * removing go to the preferences first and then reload, and the preferences' change signal
 * triggers the same reload for changes made elsewhere.
 */
#include "ui/controls/buttons/selectors/_QKShippingTypesEditorViewController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <QWidget>

_QKShippingTypesEditorViewController::_QKShippingTypesEditorViewController(QKSelectorButton *button)
    : QKSelectorButtonViewController(button, QStringLiteral("_QKShippingTypesEditorViewController"))
{ }

QList<QKSortDescriptor> _QKShippingTypesEditorViewController::sortDescriptors()
{
    return {QKSortDescriptor(QStringLiteral("index"), true)};
}

QKAccount *_QKShippingTypesEditorViewController::account() const
{
    // Each link in the chain can be missing, as the button is held weakly and its owner may be
    // gone, so callers must be ready for null.
    QKSelectorButton *button = selectorButton();
    QKSelectorButtonOwner *owner = button ? button->owner() : nullptr;
    return owner ? owner->account() : nullptr;
}

QWidget *_QKShippingTypesEditorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *table = new QTableView(view);
    QKLayoutBuilder::setUpRowTable(table, QStringLiteral("tableView"), QAbstractItemView::ExtendedSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumSize(260, 200);
    layout->addWidget(table);
    auto *buttons = new QHBoxLayout;
    const auto [add, remove] = QKLayoutBuilder::addPlusMinusButtons(
        buttons, view, QStringLiteral("addButton"), QStringLiteral("removeButton"));
    buttons->addStretch();
    layout->addLayout(buttons);
    QKInterfaceLocalization::localize(view);

    _arrayController = new QKArrayController(this);
    _arrayController->setSortDescriptors(sortDescriptors());
    m_model = new QKArrayControllerModel(_arrayController, this);
    m_model->addColumn(QStringLiteral("name"), Localized("Name"), true);
    m_model->attachView(table);
    m_tableView = table;

    connect(add, &QPushButton::clicked, this, [this, add] { addShippingType(add); });
    connect(remove, &QPushButton::clicked, this, [this, remove] { removeShippingType(remove); });
    // Bound to the preferences found at load time. With this controller as the receiver, Qt drops
    // the connection when either side is destroyed.
    if (QKAccount *account = this->account()) {
        if (FimboCore::QKPreferences *preferences = account->preferences())
            connect(preferences, &FimboCore::QKPreferences::shippingTypesChanged, this,
                &_QKShippingTypesEditorViewController::reloadContent);
    }
    // The signal reports only later changes, so the first fill has to be done here.
    reloadContent();
    return view;
}

void _QKShippingTypesEditorViewController::reloadContent()
{
    QKAccount *account = this->account();
    FimboCore::QKPreferences *preferences = account ? account->preferences() : nullptr;
    // Without an account or preferences the list is emptied rather than left showing old entries.
    if (_arrayController)
        _arrayController->setContent(preferences ? preferences->shippingTypes() : QList<QKShipping *>());
}

void _QKShippingTypesEditorViewController::addShippingType(QObject *)
{
    QKAccount *account = this->account();
    // Checked before the type is created, so no QKShipping is made that couldn't be added to any
    // preferences.
    if (!account || !account->preferences()) {
        QApplication::beep();
        return;
    }
    auto *shipping = new QKShipping(account);
    // Named before it is added, so whoever reacts to the addition already finds the name.
    shipping->setName(Localized("My Shipping Type"));
    account->preferences()->addCustomShipping(shipping);
    // Reloading only sets the content again from the preferences, so it doesn't matter if the
    // change signal has already done so.
    reloadContent();
}

void _QKShippingTypesEditorViewController::removeShippingType(QObject *)
{
    // The table allows several rows to be selected, but with rows A and B selected only the first
    // in this list is handled; no selection gives a null pointer and a beep.
    const QList<QObject *> selected = _arrayController ? _arrayController->selectedObjects() : QList<QObject *>();
    // The type asked about is the one removed, whatever happens to the list meanwhile.
    QPointer<QKShipping> shipping = selected.isEmpty() ? nullptr : qobject_cast<QKShipping *>(selected.first());
    if (!shipping) {
        QApplication::beep();
        return;
    }
    // A built-in type ends here with a notice that has a single button, so its result needs no
    // check.
    if (shipping->isBuiltIn()) {
        QKAlert alert;
        alert.setMessageText(Localized("Shipping type %@ is built-in.", shipping->name()));
        alert.setInformativeText(Localized("This shipping type cannot be removed."));
        alert.addButton(Localized("OK"));
        alert.runModal();
        return;
    }
    QKAlert alert;
    alert.setMessageText(Localized("Do you really want to remove shipping type %@?", shipping->name()));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addCancelButton();
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Remove")));
    // Cancel is added first and Remove second, so SecondButtonReturn means Remove. The modal
    // dialog processes events while it is open, and the type may be deleted meanwhile, hence the
    // second null test.
    if (alert.runModal() != QKAlert::SecondButtonReturn || !shipping)
        return;
    // Looked up only after the dialog, since the button or its owner may have changed or gone
    // while it was open.
    QKAccount *account = this->account();
    if (account && account->preferences())
        account->preferences()->removeCustomShipping(shipping);
    reloadContent();
}
