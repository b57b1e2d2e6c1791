/*
 * Keeps a pop-up of stored objects in step with its owner's account and, if bound, with a key path
 * of another object. Subclasses supply the items in reloadItems; _reloadItems wraps that call,
 * clearing the old items before it and restoring the selection after it. It runs from
 * awakeFromNib, on the subclass's notification, on a change of window or parent and when a binding
 * is set. A user's choice is written to the bound key path, and changes to that path move the
 * selection.
 */
#include "ui/controls/popup_buttons/QKEntityPopUpButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKNotificationCenter.h"
#include "QKCore/keyvalue/QKKeyPathObserver.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"

#include <QAction>
#include <QEvent>
#include <QMenu>

QKEntityPopUpButton::QKEntityPopUpButton(QWidget *parent)
    : QKPopUpButton(parent)
{
    connect(this, &QKPopUpButton::activated, this, &QKEntityPopUpButton::userDidChoose);
}

QKEntityPopUpButton::~QKEntityPopUpButton()
{
    // The registered callback captures this, so it must not outlive the button.
    QKNotificationCenter::defaultCenter().removeObserver(this);
}

QKEntityPopUpButtonOwner *QKEntityPopUpButton::owner() const
{
    // An owner that was a QObject counts as gone once m_ownerObject is null. Any other owner is
    // returned as it is, so it must live as long as the button uses it.
    return m_ownerIsObject && !m_ownerObject ? nullptr : m_owner;
}

void QKEntityPopUpButton::setOwner(QKEntityPopUpButtonOwner *owner)
{
    m_owner = owner;
    m_ownerObject = dynamic_cast<QObject *>(owner);
    m_ownerIsObject = m_ownerObject != nullptr;
}

void QKEntityPopUpButton::awakeFromNib()
{
    // A second call would register the notification observer again.
    if (_firstAwakeFromNib)
        return;
    _firstAwakeFromNib = true;
    _reloadItems();
    const QString name = reloadNotificationName();
    if (!name.isEmpty())
        QKNotificationCenter::defaultCenter().addObserver(
            this, name, [this](const QKNotification &) { _reloadItems(); });
}

QKObject *QKEntityPopUpButton::entityOfItem(const QAction *item)
{
    return item ? qobject_cast<QKObject *>(QKKeyValueCoding::objectFromValue(item->data())) : nullptr;
}

QKAccount *QKEntityPopUpButton::account() const
{
    QKEntityPopUpButtonOwner *owner = this->owner();
    return owner ? owner->account() : nullptr;
}

FimboCore::QKPreferences *QKEntityPopUpButton::accountPreferences() const
{
    QKAccount *account = this->account();
    return account ? account->preferences() : nullptr;
}

void QKEntityPopUpButton::_reloadItems()
{
    QKAccount *account = this->account();
    if (!account || !account->managedObjectContext())
        return;
    // Taken before the items are cleared, since the selection goes with them.
    QPointer<QKObject> remembered = entityOfItem(selectedItem());
    const QList<QAction *> old = itemArray();
    // Some subclasses return from reloadItems without setting items, for example when preferences
    // are missing; the pop-up is then left empty.
    setItems({});
    // An old item may be the one whose choice led here.
    for (QAction *item : old) {
        if (item->parent() == this)
            item->deleteLater();
    }
    reloadItems();

    // The bound value comes first, then the subclass's object, then the earlier selection. Without
    // a target the first non-separator item without an entity is selected; if nothing matches, the
    // first item is. A stored A with only B and C listed thus shows B.
    QKObject *target = storedObject();
    if (!target)
        target = selectedItemRepresentedObject();
    if (!target)
        target = remembered;
    const QList<QAction *> items = itemArray();
    for (QAction *item : items) {
        QKObject *entity = entityOfItem(item);
        if (target ? entity == target : (!entity && !item->isSeparator())) {
            selectItem(item);
            return;
        }
    }
    selectItem(items.isEmpty() ? nullptr : items.first());
}

bool QKEntityPopUpButton::event(QEvent *event)
{
    const bool handled = QKPopUpButton::event(event);
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        // Moving into (or out of) a window reloads, so a late owner fills the pop-up.
        if (window() != m_lastWindow.data() || event->type() == QEvent::ParentChange) {
            m_lastWindow = window();
            _reloadItems();
        }
    }
    return handled;
}

void QKEntityPopUpButton::bindSelection(QObject *object, const QString &keyPath)
{
    // The former observer goes first, so the old key path can no longer move the selection. A null
    // object just removes the binding.
    delete m_boundObserver;
    m_boundObserver = nullptr;
    m_boundObject = object;
    m_boundKeyPath = keyPath;
    if (object) {
        m_boundObserver = new QKKeyPathObserver(object, keyPath, this);
        connect(m_boundObserver, &QKKeyPathObserver::changed, this, [this] {
            // Nothing stored shows the item without an entity ("None"), not the last value.
            QKObject *stored = storedObject();
            for (QAction *item : itemArray()) {
                if (stored ? entityOfItem(item) == stored : (!entityOfItem(item) && !item->isSeparator())) {
                    selectItem(item);
                    return;
                }
            }
        });
    }
    _reloadItems();
}

QKObject *QKEntityPopUpButton::storedObject() const
{
    if (!m_boundObject)
        return nullptr;
    return qobject_cast<QKObject *>(
        QKKeyValueCoding::objectFromValue(QKKeyValueCoding::valueForKeyPath(m_boundObject, m_boundKeyPath)));
}

void QKEntityPopUpButton::userDidChoose(QAction *item)
{
    if (!m_boundObject || !item)
        return;
    // An item without an entity, such as "None", writes an invalid QVariant and so clears the
    // stored value.
    QKObject *entity = entityOfItem(item);
    QKKeyValueCoding::setValueForKeyPath(
        m_boundObject, m_boundKeyPath, entity ? QVariant::fromValue<QObject *>(entity) : QVariant());
}

QAction *QKEntityPopUpButton::addUniqueItem(
    QList<QAction *> &items, const QString &title, const QVariant &representedObject)
{
    // Earlier calls left each title in the list at most once, so the search can stop at the first
    // match. The item it replaces is deleted here.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!items.at(i)->isSeparator() && items.at(i)->text() == title) {
            delete items.takeAt(i);
            break;
        }
    }
    auto *item = new QAction(title);
    item->setData(representedObject);
    items.append(item);
    return item;
}

QAction *QKEntityPopUpButton::newItem(const QString &title, const QVariant &representedObject)
{
    // The button is the parent, which lets _reloadItems recognise the item as its own and delete
    // it at the next reload.
    auto *item = new QAction(title, this);
    item->setData(representedObject);
    return item;
}

QAction *QKEntityPopUpButton::newSeparator()
{
    auto *separator = new QAction;
    separator->setSeparator(true);
    return separator;
}
