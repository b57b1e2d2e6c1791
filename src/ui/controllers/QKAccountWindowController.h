#pragma once

#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/QKAccountWindowControllerDelegate.h"

#include <QList>
#include <QPointer>

#include <QListView>
#include <QScrollArea>
#include <QWidget>

#include "FimboCore/documents/QKDocument.h"
#include "ui/views/toolbar/QKToolbarView.h"

// The window of one account in three columns: the module list, the area where the current
// module's view is placed, and the module's command strip. Menu commands go to the document
// only while it is unlocked.
class QKAccountWindowController : public QKWindowController
{
    Q_OBJECT

public:
    // `delegate` is the document itself, seen through what the window needs of it.
    QKAccountWindowController(QKDocument *document, QKAccountWindowControllerDelegate *delegate);
    ~QKAccountWindowController() override;

    QKDocument *document() const { return m_document; }

    QListView *moduleTableView() const { return m_moduleTableView; }
    QWidget *moduleEnclosingView() const { return m_moduleEnclosingView; }
    // Scrolls the module's view where the window is smaller than the module needs, so that a
    // switch of modules never changes the window's size.
    QScrollArea *moduleScrollView() const { return m_moduleScrollView; }
    // Told when a module's view was placed: before the window is first shown, the window opens
    // large enough for it; afterwards the window keeps the size the user gave it.
    void moduleViewDidChange();
    QKToolbarView *toolbarView() const { return m_toolbarView; }
    // The window's content, whose height the module rows share.
    QWidget *contentView() const { return m_contentView; }

    QList<QObject *> responderChain() override;

protected:
    QWidget *loadWindow() override;
    bool windowShouldClose() override;
    void windowWillClose() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The delegate is asked only while the document lives (they are one object).
    QKAccountWindowControllerDelegate *delegate() const { return m_document ? m_delegate : nullptr; }

    QPointer<QKDocument> m_document;
    QKAccountWindowControllerDelegate *m_delegate;
    QPointer<QListView> m_moduleTableView;
    QPointer<QWidget> m_moduleEnclosingView;
    QPointer<QScrollArea> m_moduleScrollView;
    QPointer<QKToolbarView> m_toolbarView;
    QPointer<QWidget> m_contentView;
};
