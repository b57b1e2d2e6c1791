/*
 * Builds the window of one account and reports what happens to it to the document. loadWindow lays
 * out three empty columns; the module list, the module's view and the toolbar are filled from
 * outside through the accessors. Lock state, closing and resizing go through delegate(), which
 * turns null once the document is gone, so its result is tested before each use. The window's size
 * depends on order: a module placed before the first showing can enlarge it, a later one cannot.
 */
#include "ui/controllers/QKAccountWindowController.h"

#include "ui/cells/QKModuleCell.h"
#include "ui/views/toolbar/QKToolbarView.h"

#include "FimboCore/documents/QKDocumentController.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QMainWindow>
#include <QStandardItemModel>
#include <QVBoxLayout>

QKAccountWindowController::QKAccountWindowController(QKDocument *document, QKAccountWindowControllerDelegate *delegate)
    : QKWindowController(QStringLiteral("QKAccountDocument"), document)
    , m_document(document)
    , m_delegate(delegate)
{ }

QKAccountWindowController::~QKAccountWindowController() = default;

QWidget *QKAccountWindowController::loadWindow()
{
    auto *window = new QMainWindow;
    // Three columns; the outer two are as wide as their content needs.
    m_contentView = new QWidget(window);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    auto *columns = new QHBoxLayout(m_contentView);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    m_moduleTableView = new QListView(m_contentView);
    m_moduleTableView->setObjectName(QStringLiteral("moduleTableView"));
    // The model starts empty and belongs to the view, so both go together.
    m_moduleTableView->setModel(new QStandardItemModel(m_moduleTableView));
    m_moduleTableView->setItemDelegate(new QKModuleCell(m_moduleTableView));
    m_moduleTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_moduleTableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_moduleTableView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_moduleTableView->setFrameShape(QFrame::NoFrame);
    // The view measures one row and takes that height for the others, so the cells must not differ
    // in size.
    m_moduleTableView->setUniformItemSizes(true);
    // A cut-off name shows no expansion tip.
    m_moduleTableView->setTextElideMode(Qt::ElideNone);

    m_moduleScrollView = new QScrollArea(m_contentView);
    m_moduleScrollView->setObjectName(QStringLiteral("moduleScrollView"));
    m_moduleScrollView->setFrameShape(QFrame::NoFrame);
    // The enclosing view is stretched to fill the visible area and scrolls only when that area is
    // smaller than its minimum size.
    m_moduleScrollView->setWidgetResizable(true);
    // The keys go from the module list straight into the module.
    m_moduleScrollView->setFocusPolicy(Qt::NoFocus);
    // Made without a parent, because setWidget below hands it to the scroll area. Its layout has
    // to be in place before that call, or the content would not show.
    m_moduleEnclosingView = new QWidget;
    m_moduleEnclosingView->setObjectName(QStringLiteral("moduleEnclosingView"));
    auto *layout = new QVBoxLayout(m_moduleEnclosingView);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_toolbarView = new QKToolbarView(m_contentView);
    m_toolbarView->setObjectName(QStringLiteral("toolbarView"));

    m_moduleScrollView->setWidget(m_moduleEnclosingView);
    columns->addWidget(m_moduleTableView);
    // Only the middle column stretches: with a list 200 wide and a toolbar 100 wide, a window of
    // 1000 leaves it 700.
    columns->addWidget(m_moduleScrollView, 1);
    columns->addWidget(m_toolbarView);
    window->setCentralWidget(m_contentView);
    // The content's own size, after the window's layout placed it.
    m_contentView->installEventFilter(this);
    window->resize(1000, 680);
    return window;
}

// Before the window is visible, the module's minimum becomes the scroll area's, which the window's
// layout has to respect: a module 800 high pushes the window past its 680. eventFilter lifts that
// minimum again on Show.
void QKAccountWindowController::moduleViewDidChange()
{
    if (m_moduleScrollView && m_moduleEnclosingView && !window()->isVisible())
        m_moduleScrollView->setMinimumSize(m_moduleEnclosingView->minimumSizeHint());
}

QList<QObject *> QKAccountWindowController::responderChain()
{
    // A locked account takes no command: not Save, Print, Preferences nor anything else.
    if (delegate() && !delegate()->isLocked())
        return {m_document, this};
    // Reached when the account is locked, and also when the document no longer exists.
    return {this};
}

bool QKAccountWindowController::windowShouldClose()
{
    // With no document left there is nobody to ask, so the close goes ahead.
    return !delegate() || delegate()->windowShouldClose();
}

void QKAccountWindowController::windowWillClose()
{
    if (delegate())
        delegate()->windowWillClose();
}

// Acts on events without consuming them: each one still reaches the base class, whose answer is
// returned.
bool QKAccountWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_document && event->type() == QEvent::WindowActivate && watched == window())
        QKDocumentController::shared()->setCurrentDocument(m_document);
    // Opened at the first module's size; from now on the user's size holds and the module scrolls.
    if (event->type() == QEvent::Show && watched == window() && m_moduleScrollView)
        m_moduleScrollView->setMinimumSize(0, 0);
    if (delegate() && event->type() == QEvent::Resize && watched == m_contentView)
        delegate()->windowDidResize();
    return QKWindowController::eventFilter(watched, event);
}
