/*
 * Keeps one selected action for a button whose menu may be nested and shows that action's text and
 * icon. setItems rebuilds the menu, connects the leaves at every depth and selects the first
 * usable one. After that, a choice in the menu and a call from code both pass through selectItem,
 * which updates the title and emits the change.
 */
#include "QKCoreUI/QKPopUpButton.h"

#include <QAction>
#include <QMenu>

#include <functional>

namespace {

// Searches depth first for an enabled item that is no separator. A submenu with nothing usable is
// passed over, and null means the whole list has nothing to select.
QAction *firstLeaf(const QList<QAction *> &items)
{
    for (QAction *item : items) {
        if (item->isSeparator() || !item->isEnabled())
            continue;
        if (QMenu *sub = item->menu()) {
            if (QAction *leaf = firstLeaf(sub->actions()))
                return leaf;
            continue;
        }
        return item;
    }
    return nullptr;
}

} // namespace

QKPopUpButton::QKPopUpButton(QWidget *parent)
    : QPushButton(parent)
    , m_menu(new QMenu(this))
{
    setMenu(m_menu);
}

QKPopUpButton::~QKPopUpButton() = default;

void QKPopUpButton::setItems(const QList<QAction *> &items)
{
    // Actions of the earlier list may live on elsewhere; still connected, they would go on
    // selecting themselves here, and one that is in both lists would answer twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_menu->clear();
    for (QAction *item : items) {
        if (!item->parent())
            item->setParent(this);
        m_menu->addAction(item);
    }
    // Each leaf selects itself when chosen, in whichever submenu it sits.
    const std::function<void(const QList<QAction *> &)> watch = [&](const QList<QAction *> &list) {
        for (QAction *item : list) {
            if (QMenu *sub = item->menu())
                watch(sub->actions());
            else if (!item->isSeparator())
                m_connections.append(connect(item, &QAction::triggered, this, [this, item] {
                    selectItem(item);
                    emit activated(item);
                }));
        }
    };
    watch(items);
    // Cleared first so that selecting the same action again counts as a change and refreshes the
    // title.
    m_selected = nullptr;
    selectItem(firstLeaf(items));
}

QList<QAction *> QKPopUpButton::itemArray() const
{
    return m_menu->actions();
}

void QKPopUpButton::selectItem(QAction *item)
{
    // Choosing the selected item again emits no selectionChanged, but activated still follows from
    // the menu's connection.
    if (item == m_selected)
        return;
    m_selected = item;
    updateTitle();
    emit selectionChanged(item);
}

int QKPopUpButton::indexOfSelectedItem() const
{
    return m_selected ? int(m_menu->actions().indexOf(m_selected.data())) : -1;
}

void QKPopUpButton::selectItemAtIndex(int index)
{
    const QList<QAction *> items = m_menu->actions();
    // An index out of range clears the selection.
    selectItem(index >= 0 && index < items.size() ? items.at(index) : nullptr);
}

void QKPopUpButton::updateTitle()
{
    setText(m_selected ? m_selected->text() : QString());
    setIcon(m_selected ? m_selected->icon() : QIcon());
}
