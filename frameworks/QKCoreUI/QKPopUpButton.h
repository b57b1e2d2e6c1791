#pragma once

#include <QList>
#include <QPointer>
#include <QPushButton>

#include <QAction>
class QMenu;

// A pop-up button: shows the selected item and offers the others in a menu. Items are
// QActions (title, icon, represented object in data()); an item with a submenu offers its
// submenu's items, and choosing one of those selects it.
class QKPopUpButton : public QPushButton
{
    Q_OBJECT

public:
    explicit QKPopUpButton(QWidget *parent = nullptr);
    ~QKPopUpButton() override;

    // Items without a parent become the button's. The first selectable item is selected.
    void setItems(const QList<QAction *> &items);
    QList<QAction *> itemArray() const;
    QMenu *popUpMenu() const { return m_menu; }

    QAction *selectedItem() const { return m_selected; }
    void selectItem(QAction *item);
    // The index among the top-level items (-1 when nothing, or a submenu item, is selected).
    int indexOfSelectedItem() const;
    void selectItemAtIndex(int index);

signals:
    // Any change of the selection, the program's own included.
    void selectionChanged(QAction *item);
    // The user chose an item from the menu (AppKit's action of a pop-up button); a
    // programmatic selection does not send it.
    void activated(QAction *item);

private:
    void updateTitle();

    QMenu *m_menu;
    QPointer<QAction> m_selected;
    QList<QMetaObject::Connection> m_connections;
};
