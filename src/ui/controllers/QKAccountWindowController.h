#pragma once

#include "QKCoreUI/QKWindowController.h"

#include <QList>
#include <QPointer>

#include <QListView>
#include <QSplitter>
#include <QWidget>

class QKAccountDocument;

// The window of one account: the module list beside the area where the current module's view
// is placed. Menu commands go to the document only while it is unlocked.
class QKAccountWindowController : public QKWindowController
{
    Q_OBJECT

public:
    explicit QKAccountWindowController(QKAccountDocument *document);
    ~QKAccountWindowController() override;

    QKAccountDocument *document() const { return m_document; }

    QListView *moduleTableView() const { return m_moduleTableView; }
    QWidget *moduleEnclosingView() const { return m_moduleEnclosingView; }
    QSplitter *splitView() const { return m_splitView; }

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
    QPointer<QSplitter> m_splitView;
};
