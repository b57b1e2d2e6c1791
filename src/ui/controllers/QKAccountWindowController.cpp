#include "ui/controllers/QKAccountWindowController.h"

#include "app/QKAccountDocument.h"

#include "FimboCore/documents/QKDocumentController.h"

#include <QEvent>
#include <QListView>
#include <QMainWindow>
#include <QSplitter>
#include <QStandardItemModel>

QKAccountWindowController::QKAccountWindowController(QKAccountDocument *document)
    : QKWindowController(QStringLiteral("QKAccountDocument"), document)
    , m_document(document)
{ }

QKAccountWindowController::~QKAccountWindowController() = default;

QWidget *QKAccountWindowController::loadWindow()
{
    auto *window = new QMainWindow;
    m_splitView = new QSplitter(Qt::Horizontal, window);
    m_splitView->setObjectName(QStringLiteral("splitView"));
    m_moduleTableView = new QListView(m_splitView);
    m_moduleTableView->setObjectName(QStringLiteral("moduleTableView"));
    m_moduleTableView->setModel(new QStandardItemModel(m_moduleTableView));
    m_moduleTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_moduleTableView->setMinimumWidth(180);
    m_moduleEnclosingView = new QWidget(m_splitView);
    m_moduleEnclosingView->setObjectName(QStringLiteral("moduleEnclosingView"));
    m_splitView->addWidget(m_moduleTableView);
    m_splitView->addWidget(m_moduleEnclosingView);
    m_splitView->setStretchFactor(1, 1);
    m_splitView->setChildrenCollapsible(false);
    window->setCentralWidget(m_splitView);
    window->resize(1000, 680);
    return window;
}

QList<QObject *> QKAccountWindowController::responderChain()
{
    // A locked account takes no command: not Save, Print, Preferences nor anything else.
    if (m_document && !m_document->isLocked())
        return {m_document, this};
    return {this};
}

bool QKAccountWindowController::windowShouldClose()
{
    return !m_document || m_document->windowShouldClose();
}

void QKAccountWindowController::windowWillClose()
{
    if (m_document)
        m_document->windowWillClose();
}

bool QKAccountWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && m_document && watched == window())
        QKDocumentController::shared()->setCurrentDocument(m_document);
    return QKWindowController::eventFilter(watched, event);
}
