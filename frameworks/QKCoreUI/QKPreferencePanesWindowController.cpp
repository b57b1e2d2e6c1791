/*
 * Builds a preferences window whose strip of checkable buttons switches the page of a stacked
 * widget. loadWindow() creates the empty strip, stack and button group, and windowDidLoad() then
 * fills the strip and picks the first pane. A button click and a call from the program both end in
 * selectPane(), which does the saving, loading and page change. The section list is the source for
 * the strip, which rebuildStrip() recreates whole whenever the sections change on a loaded window.
 */
#include "QKCoreUI/QKPreferencePanesWindowController.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

QKPreferencePanesWindowController::QKPreferencePanesWindowController(QObject *parent)
    : QKWindowController(QStringLiteral("QKPreferencePanesWindow"), parent)
{ }

QKPreferencePanesWindowController::~QKPreferencePanesWindowController() = default;

void QKPreferencePanesWindowController::setSections(const QList<QKPreferencePanesSection> &sections)
{
    // The old list has to be read before m_sections is replaced, since allPanes() reads
    // m_sections. With old panes A and B and new panes B and C, C is adopted, B stays and A is
    // deleted.
    const QList<QKPreferencePaneViewController *> old = allPanes();
    m_sections = sections;
    for (QKPreferencePaneViewController *pane : allPanes())
        pane->setParent(this);
    for (QKPreferencePaneViewController *pane : old) {
        if (!allPanes().contains(pane))
            delete pane;
    }
    if (isWindowLoaded()) {
        rebuildStrip();
        // m_selected is a QPointer, so it reads null here when its pane was just deleted, and the
        // first new pane takes over. A selected pane that is still listed stays shown and is not
        // reloaded.
        if (!m_selected && !allPanes().isEmpty())
            selectPane(allPanes().constFirst());
    }
}

QList<QKPreferencePaneViewController *> QKPreferencePanesWindowController::allPanes() const
{
    QList<QKPreferencePaneViewController *> panes;
    for (const QKPreferencePanesSection &section : m_sections)
        panes += section.panes();
    return panes;
}

QWidget *QKPreferencePanesWindowController::loadWindow()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_strip = new QWidget(window);
    m_strip->setObjectName(QStringLiteral("QKPreferencePaneStrip"));
    new QHBoxLayout(m_strip);
    layout->addWidget(m_strip);
    auto *line = new QFrame(window);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    layout->addWidget(line);
    m_stack = new QStackedWidget(window);
    layout->addWidget(m_stack, 1);
    m_buttons = new QButtonGroup(window);
    // Checking one button unchecks the others, so the strip marks a single pane.
    m_buttons->setExclusive(true);
    // The window has no menus of its own, so it takes the key that closes a window; Escape
    // comes through eventFilter(), after the focused field had its chance.
    auto *closeShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), window);
    closeShortcut->setContext(Qt::WindowShortcut);
    connect(closeShortcut, &QShortcut::activated, window, &QWidget::close);
    return window;
}

void QKPreferencePanesWindowController::windowDidLoad()
{
    // The buttons must exist first, as selectPane() checks the one belonging to the pane.
    rebuildStrip();
    if (!allPanes().isEmpty())
        selectPane(allPanes().constFirst());
}

void QKPreferencePanesWindowController::rebuildStrip()
{
    auto *layout = static_cast<QHBoxLayout *>(m_strip->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        // takeAt() hands over the item but not its widget's deletion, so both are deleted. The
        // stretch at the end has no widget, and deleting null does nothing.
        delete item->widget();
        delete item;
    }
    m_buttonForPane.clear();
    bool first = true;
    for (const QKPreferencePanesSection &section : std::as_const(m_sections)) {
        // Empty sections are skipped before the separator is considered, so sections of 2, 0 and 1
        // panes give two buttons, one line and one button.
        if (section.panes().isEmpty())
            continue;
        if (!first) {
            auto *separator = new QFrame(m_strip);
            separator->setFrameShape(QFrame::VLine);
            separator->setFrameShadow(QFrame::Sunken);
            layout->addWidget(separator);
        }
        first = false;
        for (QKPreferencePaneViewController *pane : section.panes()) {
            auto *button = new QToolButton(m_strip);
            // Name and icon are read only here; a later change to either appears after the next
            // rebuild.
            button->setText(pane->paneName());
            button->setIcon(pane->paneIcon());
            button->setIconSize(QSize(32, 32));
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setCheckable(true);
            button->setAutoRaise(true);
            button->setChecked(pane == m_selected);
            button->setObjectName(pane->paneName());
            // The lambda holds a QPointer, so a click on the button of a pane destroyed meanwhile
            // does nothing.
            QPointer<QKPreferencePaneViewController> target(pane);
            connect(button, &QToolButton::clicked, this, [this, target] {
                if (target)
                    selectPane(target);
            });
            m_buttons->addButton(button);
            layout->addWidget(button);
            m_buttonForPane.insert(pane, button);
        }
    }
    layout->addStretch(1);
}

QToolButton *QKPreferencePanesWindowController::buttonForPane(QKPreferencePaneViewController *pane) const
{
    // Null for a pane without a button, which selectPane() allows for.
    return m_buttonForPane.value(pane);
}

void QKPreferencePanesWindowController::selectPane(QKPreferencePaneViewController *pane)
{
    if (!pane || !allPanes().contains(pane))
        return;
    QWidget *w = window();
    // Choosing the shown pane again neither saves nor reloads it; its button is just kept checked.
    if (pane == m_selected) {
        if (QToolButton *button = buttonForPane(pane))
            button->setChecked(true);
        return;
    }
    if (m_selected)
        m_selected->savePreferences();
    // m_selected still names the old pane during this call and during loadPreferences(); by
    // didSelectPane() it names the new one.
    willSelectPane(pane);
    pane->loadPreferences();
    QWidget *view = pane->view();
    // A view joins the stack on its first selection and is only brought to the front on later
    // ones.
    if (m_stack->indexOf(view) < 0)
        m_stack->addWidget(view);
    m_stack->setCurrentWidget(view);
    m_selected = pane;
    if (QToolButton *button = buttonForPane(pane))
        button->setChecked(true);
    w->setWindowTitle(pane->paneName());
    didSelectPane(pane);
}

bool QKPreferencePanesWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Only a plain Escape that reaches the window itself counts; Shift+Escape and keys sent to
    // other watched objects go on to the base class.
    if (watched == window() && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && static_cast<QKeyEvent *>(event)->modifiers() == Qt::NoModifier) {
        window()->close();
        return true;
    }
    return QKWindowController::eventFilter(watched, event);
}

void QKPreferencePanesWindowController::windowWillClose()
{
    if (m_selected)
        m_selected->savePreferences();
}
