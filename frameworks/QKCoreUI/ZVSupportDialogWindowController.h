#pragma once

#include "QKCoreUI/QKViewController.h"
#include "QKCoreUI/QKWindowController.h"

#include <QList>
#include <QPointer>

#include <QTabWidget>
class ZVUpdateProvider;

// The support dialog: one tab per support page (a generic page when none is given).
class ZVSupportDialogWindowController : public QKWindowController
{
    Q_OBJECT

public:
    static ZVSupportDialogWindowController &shared();

    ZVUpdateProvider *updateProvider() const { return m_updateProvider; }
    // Handed on to every generic page.
    void setUpdateProvider(ZVUpdateProvider *provider);

    QList<QKViewController *> supportPages() const;
    // The dialog takes the pages.
    void setSupportPages(const QList<QKViewController *> &pages);

protected:
    QWidget *loadWindow() override;

private:
    ZVSupportDialogWindowController();
    void rebuild();

    ZVUpdateProvider *m_updateProvider = nullptr;
    QList<QPointer<QKViewController>> m_pages;
    QPointer<QTabWidget> m_tabs;
};
