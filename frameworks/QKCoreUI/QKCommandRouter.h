#pragma once

#include <QByteArray>
#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
#include <QMenuBar>
class QWidget;

// The application's menus and the route of their commands. There is no global menu bar on
// Linux, so every main window carries a menu bar showing the same menus (the same QActions).
// A command names an action the way AppKit names a selector ("saveDocument:"); a responder
// handles it with a slot or Q_INVOKABLE of the same base name taking the sender
// (`saveDocument(QObject *sender)`) or nothing. The command goes to the active window's
// responder chain: the focus widget and its ancestors, the window's controller chain (for an
// account window: the document, then the window controller), the application and its
// delegate. An item that nobody handles is disabled; a responder may also implement
// `Q_INVOKABLE bool validateMenuItem(QAction *item)` to disable or tick it.
class QKCommandRouter : public QObject
{
    Q_OBJECT

public:
    static QKCommandRouter &shared();

    // The main menu: its submenus are the menu bar's menus, in order.
    QMenu *mainMenu() const { return m_mainMenu; }
    // A new menu at the end of the main menu (or before `before`).
    QMenu *addMenu(const QString &title, QMenu *before = nullptr);
    // The main menu's submenu of that title, or none.
    QMenu *menuWithTitle(const QString &title) const;

    // An item of `menu` that sends `action` (to `target` when given, else along the chain).
    QAction *addItem(QMenu *menu, const QString &title, const char *action,
        const QKeySequence &shortcut = QKeySequence(), QObject *target = nullptr);
    // Makes an existing QAction send `action` when triggered.
    void route(QAction *item, const char *action, QObject *target = nullptr);
    static QByteArray actionOf(const QAction *item);

    // Gives `window` a menu bar with the main menu's menus; it follows later changes.
    // A QMainWindow gets it as its menu bar, another window at the top of its layout.
    QMenuBar *attachMenuBar(QWidget *window);

    QObject *applicationDelegate() const { return m_delegate; }
    void setApplicationDelegate(QObject *delegate) { m_delegate = delegate; }

    // The responders asked for a command in `window` (the active window when none is given).
    QList<QObject *> responderChain(QWidget *window = nullptr) const;
    static bool respondsTo(const QObject *responder, const QByteArray &action);
    // The object that would perform `action` now, or none.
    QObject *targetForAction(const QByteArray &action, QWidget *window = nullptr) const;
    // Performs `action`; false (and a beep when asked) when nobody handles it.
    bool sendAction(
        const QByteArray &action, QObject *sender, QObject *target = nullptr, bool beepWhenUnhandled = true);

    // Enables each routed item of the main menu by whether someone handles it now.
    void validateMenus();
    // The same at the end of this event-loop turn, once however often it is asked for: for a
    // responder whose answer changed (an undo history that gained a step).
    void scheduleValidation();
    bool validateItem(QAction *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QKCommandRouter();
    void itemTriggered();
    void forgetItem(QObject *item);
    void menuAboutToShow();
    void rebuildMenuBars();
    void watchMenu(QMenu *menu);

    QMenu *m_mainMenu;
    QPointer<QObject> m_delegate;
    QList<QPointer<QMenuBar>> m_bars;
    // Keyed by the item as a QObject: an item being destroyed is no QAction any more.
    QHash<const QObject *, QPointer<QObject>> m_targets;
    bool m_validationScheduled = false;
};
