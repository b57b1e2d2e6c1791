/*
 * Runs the life of a button's popover: a click closes the one shown or builds a new one around a
 * controller supplied by the subclass. The button is the popover's delegate, so a close from any
 * side ends in popoverDidClose, which forgets the popover and deletes it later. A choice travels
 * through didSelectItem to the subclass's delegate call and then closes the popover.
 */
#include "ui/controls/buttons/selectors/abstract/QKSelectorButton.h"

#include "QKCore/QKLog.h"
#include "QKCoreUI/QKViewController.h"

QKSelectorButton::QKSelectorButton(QWidget *parent)
    : QPushButton(parent)
{
    connect(this, &QPushButton::clicked, this, [this] { _togglePopover(this); });
}

QKSelectorButton::~QKSelectorButton()
{
    if (_popover) {
        // Detached first, so that closing doesn't call popoverDidClose on a button already being
        // destroyed.
        _popover->setDelegate(nullptr);
        _popover->close();
        delete _popover.data();
    }
}

QKSelectorButtonDelegate *QKSelectorButton::delegate() const
{
    // The flag remembers that the delegate was a QObject, so a null tracker then means it has
    // died. A delegate that is no QObject can't be tracked and is returned as stored, so it must
    // be reset before it goes.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void QKSelectorButton::setDelegate(QKSelectorButtonDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QKSelectorButtonOwner *QKSelectorButton::owner() const
{
    return m_ownerIsObject && !m_ownerObject ? nullptr : m_owner;
}

void QKSelectorButton::setOwner(QKSelectorButtonOwner *owner)
{
    m_owner = owner;
    m_ownerObject = dynamic_cast<QObject *>(owner);
    m_ownerIsObject = m_ownerObject != nullptr;
}

void QKSelectorButton::_togglePopover(QObject *)
{
    if (_popover && _popover->isShown()) {
        // close() tells popoverDidClose, which forgets the popover.
        _popover->close();
        return;
    }
    // A popover that exists but isn't shown is discarded, with its delegate cleared so that it no
    // longer reports to this button.
    if (_popover) {
        _popover->setDelegate(nullptr);
        _popover->deleteLater();
        _popover = nullptr;
    }
    // Asked for before the popover is created, so a null controller leaves nothing to undo.
    QKViewController *controller = createViewController();
    if (!controller) {
        QK_LOG(QStringLiteral("%1 has nothing to show").arg(QString::fromLatin1(metaObject()->className())));
        return;
    }
    auto *popover = new QKPopover(this);
    popover->setDelegate(this);
    popover->setBehavior(QKPopover::Behavior::Semitransient);
    popover->setContentViewController(controller);
    _popover = popover;
    popover->show(rect(), this, QKRectEdge::MaxY);
}

void QKSelectorButton::didSelectItem(const QVariant &item)
{
    callDelegateSelectingItem(item);
    // Tested only after the delegate call, which may itself have closed the popover.
    if (_popover)
        _popover->close();
}

void QKSelectorButton::popoverDidClose(QKPopover *popover)
{
    if (!popover)
        return;
    // An older popover may report its closing after a new one was opened; the comparison keeps the
    // new one from being forgotten.
    if (popover == _popover)
        _popover = nullptr;
    // The content may be running the very call that closed it (a double click in its list),
    // so it goes with its popover once the event loop is back.
    popover->setDelegate(nullptr);
    popover->deleteLater();
}
