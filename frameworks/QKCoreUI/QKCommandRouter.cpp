/*
 * Resolves action names to receivers at run time through Qt's meta-object system, and keeps the
 * attached menu bars in step with one main menu. route() stores the name as a property on the
 * QAction and a fixed target in a table of weak pointers; a trigger then goes through
 * itemTriggered() to sendAction(), which finds the receiver, asks its consent and invokes it.
 * validateItem() follows the same path without performing anything and sets the enabled state.
 * Validation is batched per event-loop turn after focus changes, handled actions and menu
 * rebuilds, and runs directly when a watched menu opens.
 */
#include "QKCoreUI/QKCommandRouter.h"

#include "QKCoreUI/QKStandardEditCommands.h"
#include "QKCoreUI/QKWindowController.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

const char *const ActionProperty = "QKAction";

// The trailing colon is optional: "saveDocument:" and "saveDocument" both give "saveDocument".
QByteArray baseName(const QByteArray &action)
{
    return action.endsWith(':') ? action.chopped(1) : action;
}

// The invokable method for `action`: one that takes the sender, else one without arguments.
QMetaMethod methodFor(const QObject *responder, const QByteArray &action)
{
    if (!responder || action.isEmpty())
        return {};
    const QMetaObject *meta = responder->metaObject();
    const QByteArray name = baseName(action);
    // For "saveDocument:" this looks up "saveDocument(QObject*)" and then "saveDocument()",
    // inherited methods included.
    for (const QByteArray &signature : {name + "(QObject*)", name + "()"}) {
        const int index = meta->indexOfMethod(signature.constData());
        if (index < 0)
            continue;
        const QMetaMethod method = meta->method(index);
        // A signal of the same name is also found by the lookup, but emitting it would not handle
        // the command.
        if (method.methodType() == QMetaMethod::Slot || method.methodType() == QMetaMethod::Method)
            return method;
    }
    return {};
}

bool askValidation(QObject *responder, QAction *item)
{
    // The hook is optional, and a responder without it consents. The lookup is by exact signature,
    // so a hook with another parameter type goes unnoticed.
    const int index = responder->metaObject()->indexOfMethod("validateMenuItem(QAction*)");
    if (index < 0)
        return true;
    bool valid = true;
    responder->metaObject()->method(index).invoke(
        responder, Qt::DirectConnection, Q_RETURN_ARG(bool, valid), Q_ARG(QAction *, item));
    return valid;
}

} // namespace

QKCommandRouter &QKCommandRouter::shared()
{
    static QKCommandRouter *router = new QKCommandRouter;
    return *router;
}

// The main menu is a widget, so the first call of shared() must come after the QApplication is
// constructed; the focus connections are also made only here.
QKCommandRouter::QKCommandRouter()
    : m_mainMenu(new QMenu)
{
    m_mainMenu->setObjectName(QStringLiteral("MainMenu"));
    m_mainMenu->installEventFilter(this);
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(app, &QApplication::focusChanged, this, &QKCommandRouter::scheduleValidation);
        connect(app, &QGuiApplication::focusWindowChanged, this, &QKCommandRouter::scheduleValidation);
    }
}

QMenu *QKCommandRouter::addMenu(const QString &title, QMenu *before)
{
    auto *menu = new QMenu(title, m_mainMenu);
    if (before)
        m_mainMenu->insertMenu(before->menuAction(), menu);
    else
        m_mainMenu->addMenu(menu);
    return menu;
}

QMenu *QKCommandRouter::menuWithTitle(const QString &title) const
{
    // The comparison is exact, so an ampersand marking a mnemonic has to be part of the title.
    for (QAction *item : m_mainMenu->actions()) {
        if (item->menu() && item->text() == title)
            return item->menu();
    }
    return nullptr;
}

QAction *QKCommandRouter::addItem(
    QMenu *menu, const QString &title, const char *action, const QKeySequence &shortcut, QObject *target)
{
    auto *item = new QAction(title, menu);
    if (!shortcut.isEmpty())
        item->setShortcut(shortcut);
    route(item, action, target);
    menu->addAction(item);
    return item;
}

void QKCommandRouter::route(QAction *item, const char *action, QObject *target)
{
    item->setProperty(ActionProperty, QByteArray(action));
    // An entry whose pointer has become null means that the fixed target died, while no entry
    // means the chain decides. Rerouting without a target must therefore remove the entry, not
    // store null.
    if (target)
        m_targets.insert(item, target);
    else
        m_targets.remove(item);
    // Unique connections let an item be routed again without sending its action twice per trigger.
    connect(item, &QAction::triggered, this, &QKCommandRouter::itemTriggered, Qt::UniqueConnection);
    connect(item, &QObject::destroyed, this, &QKCommandRouter::forgetItem, Qt::UniqueConnection);
}

QByteArray QKCommandRouter::actionOf(const QAction *item)
{
    return item ? item->property(ActionProperty).toByteArray() : QByteArray();
}

QMenuBar *QKCommandRouter::attachMenuBar(QWidget *window)
{
    if (!window)
        return nullptr;
    QMenuBar *bar = nullptr;
    if (auto *main = qobject_cast<QMainWindow *>(window)) {
        bar = new QMenuBar(main);
        main->setMenuBar(bar);
    } else if (window->layout()) {
        bar = new QMenuBar(window);
        window->layout()->setMenuBar(bar);
    } else {
        return nullptr;
    }
    bar->setNativeMenuBar(false);
    // The bar shows the main menu's own actions, not copies, so a change of title or enabled state
    // appears in each bar.
    for (QAction *item : m_mainMenu->actions())
        bar->addAction(item);
    m_bars.append(bar);
    watchMenu(m_mainMenu);
    return bar;
}

void QKCommandRouter::rebuildMenuBars()
{
    // Bars that went away with their windows read as null and must be dropped before the loop
    // dereferences the rest.
    m_bars.removeAll(nullptr);
    for (const QPointer<QMenuBar> &bar : std::as_const(m_bars)) {
        bar->clear();
        for (QAction *item : m_mainMenu->actions())
            bar->addAction(item);
    }
    watchMenu(m_mainMenu);
    scheduleValidation();
}

void QKCommandRouter::watchMenu(QMenu *menu)
{
    for (QAction *item : menu->actions()) {
        if (QMenu *sub = item->menu()) {
            // watchMenu() runs again for each new bar and each rebuild, so the connection must be
            // unique.
            connect(sub, &QMenu::aboutToShow, this, &QKCommandRouter::menuAboutToShow, Qt::UniqueConnection);
            watchMenu(sub);
        }
    }
}

bool QKCommandRouter::eventFilter(QObject *watched, QEvent *event)
{
    // addMenu() inserts a menu before its caller can fill it. Waiting for the event loop lets the
    // rebuild see the submenus and items added in the meantime.
    if (watched == m_mainMenu && (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved))
        QTimer::singleShot(0, this, &QKCommandRouter::rebuildMenuBars);
    return QObject::eventFilter(watched, event);
}

QList<QObject *> QKCommandRouter::responderChain(QWidget *window) const
{
    if (!window)
        window = QApplication::activeWindow();
    QList<QObject *> chain;
    const auto add = [&chain](QObject *responder) {
        // A responder reached by two routes keeps its first, nearest place.
        if (responder && !chain.contains(responder))
            chain.append(responder);
    };
    if (window) {
        QWidget *focus = QApplication::focusWidget();
        if (focus && focus->window() == window) {
            // The climb stops at the window, since the parent of a dialog can be another window
            // whose widgets must not answer here.
            for (QWidget *widget = focus; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget())
                add(widget);
        }
        add(window);
        if (QKWindowController *controller = QKWindowController::controllerForWindow(window)) {
            for (QObject *responder : controller->responderChain())
                add(responder);
        }
    }
    add(QCoreApplication::instance());
    add(m_delegate);
    return chain;
}

bool QKCommandRouter::respondsTo(const QObject *responder, const QByteArray &action)
{
    return methodFor(responder, action).isValid();
}

QObject *QKCommandRouter::targetForAction(const QByteArray &action, QWidget *window) const
{
    for (QObject *responder : responderChain(window)) {
        // A text field takes the Edit menu's commands only while it can carry them out.
        if (QKStandardEditCommands::handles(responder, action)) {
            if (QKStandardEditCommands::canPerform(responder, action))
                return responder;
            // An edit handler that cannot act now is passed over without a look at its slots, so a
            // responder further along can still take the command.
            continue;
        }
        if (respondsTo(responder, action))
            return responder;
    }
    return nullptr;
}

bool QKCommandRouter::sendAction(const QByteArray &action, QObject *sender, QObject *target, bool beepWhenUnhandled)
{
    QObject *receiver = target ? target : targetForAction(action);
    if (QKStandardEditCommands::handles(receiver, action)) {
        if (!QKStandardEditCommands::canPerform(receiver, action)) {
            if (beepWhenUnhandled)
                QApplication::beep();
            return false;
        }
        QKStandardEditCommands::perform(receiver, action);
        scheduleValidation();
        return true;
    }
    const QMetaMethod method = methodFor(receiver, action);
    auto *item = qobject_cast<QAction *>(sender);
    // The consent is asked again here because the enabled state may be stale, for instance when a
    // shortcut fires before the scheduled validation. Only a QAction can be validated; other
    // senders skip the question.
    if (!method.isValid() || (item && !askValidation(receiver, item))) {
        if (beepWhenUnhandled)
            QApplication::beep();
        return false;
    }
    if (method.parameterCount() == 1)
        method.invoke(receiver, Qt::DirectConnection, Q_ARG(QObject *, sender));
    else
        method.invoke(receiver, Qt::DirectConnection);
    scheduleValidation();
    return true;
}

bool QKCommandRouter::validateItem(QAction *item)
{
    const QByteArray action = actionOf(item);
    // An item without an action name is not routed, so its enabled state is left to its owner.
    if (action.isEmpty())
        return item->isEnabled();
    QObject *target = m_targets.value(item);
    // An item whose fixed target died is disabled and does not fall back to the responder chain.
    if (m_targets.contains(item) && !target) {
        item->setEnabled(false);
        return false;
    }
    if (!target)
        target = targetForAction(action);
    // respondsTo() comes first, so the validation hook, which may also tick the item, is asked
    // only of an object that has the method.
    const bool valid = target
        && (QKStandardEditCommands::handles(target, action)
                ? QKStandardEditCommands::canPerform(target, action)
                : respondsTo(target, action) && askValidation(target, item));
    item->setEnabled(valid);
    return valid;
}

void QKCommandRouter::validateMenus()
{
    // Cleared before the walk, so that a request made by a validation hook schedules another pass
    // and is not lost.
    m_validationScheduled = false;
    const std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *item : menu->actions()) {
            if (item->menu())
                walk(item->menu());
            else
                validateItem(item);
        }
    };
    walk(m_mainMenu);
}

void QKCommandRouter::scheduleValidation()
{
    if (m_validationScheduled)
        return;
    m_validationScheduled = true;
    QTimer::singleShot(0, this, &QKCommandRouter::validateMenus);
}

void QKCommandRouter::forgetItem(QObject *item)
{
    // Only the address is used, as the QAction part is already gone. A stale entry could hand its
    // target to a new item allocated at the same address.
    m_targets.remove(item);
}

void QKCommandRouter::itemTriggered()
{
    auto *item = qobject_cast<QAction *>(QObject::sender());
    if (!item)
        return;
    QObject *target = m_targets.value(item);
    if (m_targets.contains(item) && !target)
        return;
    sendAction(actionOf(item), item, target);
}

void QKCommandRouter::menuAboutToShow()
{
    auto *menu = qobject_cast<QMenu *>(QObject::sender());
    if (!menu)
        return;
    for (QAction *item : menu->actions()) {
        // Submenu entries are skipped because a watched submenu validates its own items when it
        // opens.
        if (!item->menu())
            validateItem(item);
    }
}
