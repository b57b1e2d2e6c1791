/*
 * Shows a set of support page controllers as tabs in one lazily built window. Pages and update
 * provider can be set before the window exists: they are only stored, and loadWindow() turns them
 * into tabs. Once the tab widget exists, a new page list rebuilds the tabs at once. Pages are held
 * by guarded pointers, so one destroyed elsewhere drops out of the list that supportPages() gives.
 */
#include "QKCoreUI/ZVSupportDialogWindowController.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/ZVGenericSupportViewController.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

ZVSupportDialogWindowController &ZVSupportDialogWindowController::shared()
{
    // The static is a pointer, so no destructor runs for the controller at program exit, when the
    // QApplication may already be gone.
    static ZVSupportDialogWindowController *controller = new ZVSupportDialogWindowController;
    return *controller;
}

ZVSupportDialogWindowController::ZVSupportDialogWindowController()
    : QKWindowController(QStringLiteral("ZVSupportDialog"))
{ }

void ZVSupportDialogWindowController::setUpdateProvider(ZVUpdateProvider *provider)
{
    m_updateProvider = provider;
    for (const QPointer<QKViewController> &page : std::as_const(m_pages)) {
        // The cast gives null both for a destroyed page and for a page of another type, so one
        // test skips both.
        if (auto *generic = qobject_cast<ZVGenericSupportViewController *>(page.data()))
            generic->setUpdateProvider(provider);
    }
}

QList<QKViewController *> ZVSupportDialogWindowController::supportPages() const
{
    QList<QKViewController *> pages;
    for (const QPointer<QKViewController> &page : m_pages) {
        if (page)
            pages.append(page);
    }
    return pages;
}

void ZVSupportDialogWindowController::setSupportPages(const QList<QKViewController *> &pages)
{
    // Pages that also appear in the new list are kept alive; the others belong to this controller
    // and are deleted. The new list must not contain null, as every entry is given a parent below.
    for (const QPointer<QKViewController> &old : std::as_const(m_pages)) {
        if (old && !pages.contains(old.data()))
            delete old.data();
    }
    m_pages.clear();
    for (QKViewController *page : pages) {
        page->setParent(this);
        m_pages.append(page);
    }
    // Repeated after the list is filled, so that new generic pages receive the provider set
    // earlier.
    setUpdateProvider(m_updateProvider);
    if (m_tabs)
        rebuild();
}

QWidget *ZVSupportDialogWindowController::loadWindow()
{
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setWindowTitle(Localized("%@ Support", QApplication::applicationDisplayName()));
    auto *layout = new QVBoxLayout(window);
    m_tabs = new QTabWidget(window);
    m_tabs->setDocumentMode(true);
    layout->addWidget(m_tabs);
    // The default page is made only if no pages were given before the window's first use. Going
    // through setSupportPages() gives it its parent and provider.
    if (m_pages.isEmpty())
        setSupportPages({new ZVGenericSupportViewController});
    rebuild();
    return window;
}

void ZVSupportDialogWindowController::rebuild()
{
    // Removing a tab does not delete its widget. Clearing the parent also detaches it from the tab
    // widget, so a view can be added again below. Index 0 is taken each time because the remaining
    // tabs move down.
    while (m_tabs->count() > 0) {
        QWidget *page = m_tabs->widget(0);
        m_tabs->removeTab(0);
        page->setParent(nullptr);
    }
    for (QKViewController *page : supportPages())
        m_tabs->addTab(page->view(), page->title());
    m_tabs->tabBar()->setVisible(m_tabs->count() > 1);
}
