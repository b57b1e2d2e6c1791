/*
 * Carries a price between the button's delegate and a popover editor: a new editor starts from the
 * delegate's price, and the edited one goes back through priceEditorButton(). Closing and
 * committing both call updatePrice() first, because text still being typed may not have reached
 * the editor's price yet. Closing reports the price even when it is unchanged, while committing
 * first compares it with the delegate's current one.
 */
#include "ui/controls/buttons/selectors/QKPriceEditorButton.h"

#include "ui/controls/buttons/selectors/QKPriceEditorViewController.h"

QKPriceEditorButton::QKPriceEditorButton(QWidget *parent)
    : QKSelectorButton(parent)
{ }

QKPriceEditorButtonDelegate *QKPriceEditorButton::priceEditorDelegate() const
{
    // The interface derives virtually from the base delegate, so only a dynamic_cast can go down
    // to it. It gives null for any other delegate or none.
    return dynamic_cast<QKPriceEditorButtonDelegate *>(delegate());
}

QKViewController *QKPriceEditorButton::createViewController()
{
    QKPriceEditorButtonDelegate *target = priceEditorDelegate();
    if (!target)
        return nullptr;
    return new QKPriceEditorViewController(target->originalPriceForPriceEditorButton(this));
}

void QKPriceEditorButton::callDelegateSelectingItem(const QVariant &item)
{
    QKPriceEditorButtonDelegate *target = priceEditorDelegate();
    if (target && item.canConvert<QKPrice>())
        target->priceEditorButton(this, item.value<QKPrice>());
}

void QKPriceEditorButton::popoverWillClose(QKPopover *popover)
{
    auto *editor = popover ? qobject_cast<QKPriceEditorViewController *>(popover->contentViewController()) : nullptr;
    if (!editor)
        return;
    editor->updatePrice(nullptr);
    if (QKPriceEditorButtonDelegate *target = priceEditorDelegate())
        target->priceEditorButton(this, editor->price());
}

bool QKPriceEditorButton::popoverCommitEditing(QKPopover *popover)
{
    auto *editor = popover ? qobject_cast<QKPriceEditorViewController *>(popover->contentViewController()) : nullptr;
    QKPriceEditorButtonDelegate *target = priceEditorDelegate();
    if (!editor || !target)
        return true;
    editor->updatePrice(nullptr);
    // Each save asks again while the popover stays open: only a new price is handed on.
    if (!(editor->price() == target->originalPriceForPriceEditorButton(this)))
        target->priceEditorButton(this, editor->price());
    return true;
}
