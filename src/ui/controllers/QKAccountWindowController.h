#pragma once

#include "QKCoreUI/QKWindowController.h"

#include <QList>
#include <QPointer>

#include <QListView>
#include <QWidget>

class QKAccountDocument;
#include "ui/views/toolbar/QKToolbarView.h"

// The window of one account in three columns: the module list, the area where the current
// module's view is placed, and the module's command strip. Menu commands go to the document
// only while it is unlocked.
class QKAccountWindowController : public QKWindowController
{
    Q_OBJECT

public:
    explicit QKAccountWindowController(QKAccountDocument *document);
    ~QKAccountWindowController() override;

    QKAccountDocument *document() const { return m_document; }

    QListView *moduleTableView() const { return m_moduleTableView; }
    QWidget *moduleEnclosingView() const { return m_moduleEnclosingView; }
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
    QPointer<QKAccountDocument> m_document;
    QPointer<QListView> m_moduleTableView;
    QPointer<QWidget> m_moduleEnclosingView;
    QPointer<QKToolbarView> m_toolbarView;
    QPointer<QWidget> m_contentView;
};
