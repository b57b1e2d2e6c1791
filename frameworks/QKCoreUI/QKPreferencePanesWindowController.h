#pragma once

#include "QKCoreUI/QKPreferencePaneViewController.h"
#include "QKCoreUI/QKPreferencePanesSection.h"
#include "QKCoreUI/QKWindowController.h"

#include <QHash>
#include <QList>
#include <QPointer>

class QButtonGroup;
#include <QStackedWidget>
class QToolButton;

// A window with a strip of panes (icon and name, in sections) above the one pane shown.
// The first pane is shown when the window loads. Switching calls, in order, the old pane's
// savePreferences(), willSelectPane() with the new pane, its loadPreferences(), and
// didSelectPane(); closing the window saves the pane shown.
class QKPreferencePanesWindowController : public QKWindowController
{
    Q_OBJECT

public:
    explicit QKPreferencePanesWindowController(QObject *parent = nullptr);
    ~QKPreferencePanesWindowController() override;

    // A controller of class T (this class or a subclass) with the sections; it takes the panes.
    template <typename T = QKPreferencePanesWindowController>
    static T *controller(const QList<QKPreferencePanesSection> &sections)
    {
        auto *controller = new T;
        controller->setSections(sections);
        return controller;
    }

    QList<QKPreferencePanesSection> sections() const { return m_sections; }
    void setSections(const QList<QKPreferencePanesSection> &sections);
    QList<QKPreferencePaneViewController *> allPanes() const;

    QKPreferencePaneViewController *selectedPane() const { return m_selected; }
    void selectPane(QKPreferencePaneViewController *pane);
    // The strip's button of a pane (tests, styles).
    QToolButton *buttonForPane(QKPreferencePaneViewController *pane) const;

protected:
    // Escape that no field took (a table cell being edited takes it) closes the window.
    bool eventFilter(QObject *watched, QEvent *event) override;
    virtual void willSelectPane(QKPreferencePaneViewController *pane) { Q_UNUSED(pane) }
    virtual void didSelectPane(QKPreferencePaneViewController *pane) { Q_UNUSED(pane) }

    QWidget *loadWindow() override;
    void windowDidLoad() override;
    void windowWillClose() override;

private:
    void rebuildStrip();

    QList<QKPreferencePanesSection> m_sections;
    QPointer<QKPreferencePaneViewController> m_selected;
    QPointer<QWidget> m_strip;
    QPointer<QStackedWidget> m_stack;
    QButtonGroup *m_buttons = nullptr;
    QHash<QKPreferencePaneViewController *, QToolButton *> m_buttonForPane;
};
