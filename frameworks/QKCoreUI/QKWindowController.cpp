/*
 * Loads a window on first use, places a content controller's view in it, lets hooks veto its
 * closing, and runs sheets. Each sheet gets a SheetSession; sessions for the same parent window
 * wait in a queue in sheetQueues(), where the front one is shown. endSheet(), QDialog::finished
 * and a plain hide all lead to SheetSession::finish(), which restores the sheet, leaves the queue,
 * runs the completion and starts the next. A sheet without a parent window bypasses the queue and
 * is application-modal.
 */
#include "QKCoreUI/QKWindowController.h"

#include "QKCore/QKFatalError.h"
#include "QKCoreUI/QKApplication.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKViewController.h"

#include <QCloseEvent>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QMainWindow>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

const char *const ControllerProperty = "QKWindowController";

// One sheet from begin to end. It lives as a child of the sheet widget, so it goes with it;
// a sheet destroyed together with its parent window ends without its completion, because
// the completion's captures may be half destroyed by then.
class SheetSession : public QObject
{
public:
    // Parent, flags and modality are saved here, before start() changes them, so that finish() can
    // put them back.
    SheetSession(QWidget *sheet, QWidget *parentWindow, QKWindowController::SheetCompletion completion)
        : QObject(sheet)
        , m_sheet(sheet)
        , m_parentWindow(parentWindow)
        , m_completion(std::move(completion))
        , m_previousParent(sheet->parentWidget())
        , m_previousFlags(sheet->windowFlags())
        , m_previousModality(sheet->windowModality())
    { }

    QPointer<QWidget> m_sheet;
    QPointer<QWidget> m_parentWindow;
    QKWindowController::SheetCompletion m_completion;
    QPointer<QWidget> m_previousParent;
    Qt::WindowFlags m_previousFlags;
    Qt::WindowModality m_previousModality;
    // False while the session waits in the queue.
    bool m_started = false;
    // Set at the top of finish(), because several signals may report the same end.
    bool m_finished = false;
    // Set by endSheet() or a dialog's result; a dialog result that comes later does not overwrite
    // the response.
    bool m_hasResponse = false;
    // Stands when the sheet is hidden without any result.
    int m_response = QKApplication::ModalResponseCancel;

    void start();
    void finish();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// Keyed by window address, so an entry must go when its window is destroyed; beginSheet() connects
// that.
QHash<const QWidget *, QList<QPointer<SheetSession>>> &sheetQueues()
{
    static QHash<const QWidget *, QList<QPointer<SheetSession>>> queues;
    return queues;
}

// A finished session stays a child until its deferred deletion. Skipping it lets a completion
// begin the same sheet again at once.
SheetSession *sessionOf(const QWidget *sheet)
{
    if (!sheet)
        return nullptr;
    for (QObject *child : sheet->children()) {
        if (auto *session = dynamic_cast<SheetSession *>(child); session && !session->m_finished)
            return session;
    }
    return nullptr;
}

void startNextSheet(const QWidget *parentWindow)
{
    auto it = sheetQueues().find(parentWindow);
    if (it == sheetQueues().end())
        return;
    // Sessions deleted with their sheets leave null pointers behind.
    it->removeAll(nullptr);
    if (it->isEmpty()) {
        sheetQueues().erase(it);
        return;
    }
    SheetSession *next = it->constFirst();
    // The front may be running already, for instance when a completion has just begun another
    // sheet on this window.
    if (!next->m_started)
        next->start();
}

void SheetSession::start()
{
    m_started = true;
    QWidget *sheet = m_sheet;
    QWidget *parentWindow = m_parentWindow;
    // The parent may have been lost while the session was waiting; the sheet then ends without
    // being shown.
    if (!sheet || !parentWindow) {
        finish();
        return;
    }
    // Replaces the window type but keeps the other flags. Without a window type the sheet would be
    // embedded in its parent as an ordinary child.
    if (sheet->parentWidget() != parentWindow)
        sheet->setParent(parentWindow, (m_previousFlags & ~Qt::WindowType_Mask) | Qt::Dialog);
    sheet->setWindowModality(Qt::WindowModal);
    // Installed after setParent(), which hides a visible sheet; that hide would otherwise count as
    // the end.
    sheet->installEventFilter(this);
    if (auto *dialog = qobject_cast<QDialog *>(sheet)) {
        QObject::connect(dialog, &QDialog::finished, this, [this](int result) {
            if (!m_hasResponse) {
                m_hasResponse = true;
                m_response = result;
            }
            finish();
        });
    }
    sheet->adjustSize();
    // Sheets hang from the top of their window, centred.
    const QRect frame = parentWindow->geometry();
    // For a parent at (100, 50), 800 wide, a 400 wide sheet goes to (300, 74).
    sheet->move(frame.x() + (frame.width() - sheet->width()) / 2, frame.y() + 24);
    sheet->show();
    sheet->raise();
    sheet->activateWindow();
}

void SheetSession::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    // The completion may delete the sheet and this session with it; self tells whether that
    // happened.
    QPointer<SheetSession> self(this);
    QWidget *parentWindow = m_parentWindow;
    if (m_sheet) {
        // Removed before hide(), so that the hide below is not taken for another end.
        m_sheet->removeEventFilter(this);
        if (m_sheet->isVisible())
            m_sheet->hide();
        m_sheet->setWindowModality(m_previousModality);
        // Back to the owner it had, so the sheet lives as long as its controller means it to.
        if (m_started && m_sheet->parentWidget() != m_previousParent)
            m_sheet->setParent(m_previousParent, m_previousFlags);
    }
    if (parentWindow) {
        // Leaves the queue before the completion runs, so a sheet begun there on an otherwise idle
        // window starts immediately.
        auto it = sheetQueues().find(parentWindow);
        if (it != sheetQueues().end())
            it->removeAll(this);
    }
    // Moved into locals because members may be gone after the call. parentWindow serves just as a
    // lookup key from then on, so the completion may destroy that window too.
    const auto completion = std::move(m_completion);
    const int response = m_response;
    if (completion)
        completion(response);
    if (parentWindow)
        startNextSheet(parentWindow);
    if (self)
        self->deleteLater();
}

bool SheetSession::eventFilter(QObject *watched, QEvent *event)
{
    // A spontaneous hide, such as minimizing, does not end the sheet.
    if (watched == m_sheet && !m_finished && m_started && event->type() == QEvent::Hide && !event->spontaneous()) {
        // Finish one turn later: a QDialog emits finished() with its result right after it
        // hides, and a sheet hidden because its window is being destroyed never gets there
        // (this session goes with it), so no completion runs amid the destruction.
        QPointer<SheetSession> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self)
                self->finish();
        });
    }
    return false;
}

} // namespace

QKWindowController::QKWindowController(const QString &windowNibName, QObject *parent)
    : QObject(parent)
    , m_nibName(windowNibName)
{ }

QKWindowController::~QKWindowController()
{
    if (m_window) {
        // Keeps the deletion from reaching this controller's event filter.
        m_window->removeEventFilter(this);
        m_window->setProperty(ControllerProperty, QVariant());
        delete m_window.data();
    }
    // Comes after the window, whose deletion takes an embedded content view along; the content
    // controller then finds its view already gone.
    delete m_contentViewController.data();
}

QWidget *QKWindowController::window()
{
    if (m_window)
        return m_window;
    // A windowWillLoad() or loadWindow() that calls window() would recurse without end.
    if (m_loading)
        QK_FATAL(QStringLiteral("window() called while the window of %1 is loading").arg(m_nibName));
    m_loading = true;
    windowWillLoad();
    QWidget *loaded = loadWindow();
    m_loading = false;
    if (!loaded)
        QK_FATAL(QStringLiteral("loadWindow() of %1 made no window").arg(m_nibName));
    // loadWindow() may return a plain widget; it is made top-level here.
    if (!loaded->isWindow())
        loaded->setWindowFlag(Qt::Window, true);
    if (!m_nibName.isEmpty() && loaded->objectName().isEmpty())
        loaded->setObjectName(m_nibName);
    // Stored as QObject pointer, the type that controllerForWindow() reads back.
    loaded->setProperty(ControllerProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    loaded->installEventFilter(this);
    // Must precede carriesApplicationMenus(), which looks at m_window, and windowDidLoad(), which
    // may call window().
    m_window = loaded;
    if (m_contentViewController) {
        QWidget *content = m_contentViewController->view();
        if (!loaded->layout()) {
            auto *layout = new QVBoxLayout(loaded);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        loaded->layout()->addWidget(content);
    }
    if (carriesApplicationMenus())
        QKCommandRouter::shared().attachMenuBar(loaded);
    windowDidLoad();
    return m_window;
}

bool QKWindowController::carriesApplicationMenus() const
{
    return qobject_cast<QMainWindow *>(m_window.data()) != nullptr;
}

QWidget *QKWindowController::loadWindow()
{
    return new QWidget(nullptr, Qt::Window);
}

// Takes ownership of the controller and deletes the one before. If the window is not loaded yet,
// window() places the view later; null just removes the old content.
void QKWindowController::setContentViewController(QKViewController *controller)
{
    if (controller == m_contentViewController)
        return;
    delete m_contentViewController.data();
    m_contentViewController = controller;
    if (!controller)
        return;
    controller->setParent(this);
    if (m_window) {
        if (!m_window->layout()) {
            auto *layout = new QVBoxLayout(m_window);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        m_window->layout()->addWidget(controller->view());
    }
}

void QKWindowController::showWindow(QObject *sender)
{
    Q_UNUSED(sender)
    QWidget *w = window();
    w->show();
    w->raise();
    w->activateWindow();
}

void QKWindowController::close()
{
    // Does not load a window merely to close it.
    if (m_window)
        m_window->close();
}

QKWindowController *QKWindowController::controllerForWindow(const QWidget *window)
{
    if (!window)
        return nullptr;
    return qobject_cast<QKWindowController *>(window->property(ControllerProperty).value<QObject *>());
}

bool QKWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        // Ignoring the event and swallowing it keeps the window open.
        if (!windowShouldClose()) {
            event->ignore();
            return true;
        }
        // Runs ahead of the window's own closeEvent().
        windowWillClose();
    }
    return QObject::eventFilter(watched, event);
}

void QKWindowController::beginSheet(QWidget *parentWindow, SheetCompletion completion)
{
    beginSheet(window(), parentWindow, std::move(completion));
}

void QKWindowController::endSheet(int response)
{
    // Uses m_window rather than window(), so ending does not load anything; null finds no session.
    endSheet(m_window, response);
}

void QKWindowController::beginSheet(QWidget *sheet, QWidget *parentWindow, SheetCompletion completion)
{
    if (!sheet)
        return;
    if (sessionOf(sheet))
        QK_FATAL(QStringLiteral("%1 is already a sheet").arg(sheet->objectName()));
    // Any widget inside a window may be passed; the queue belongs to its top-level.
    if (parentWindow)
        parentWindow = parentWindow->window();
    auto *session = new SheetSession(sheet, parentWindow, std::move(completion));
    if (!parentWindow) {
        // No window to hang from: an application-modal window with the same completion.
        session->m_parentWindow = nullptr;
        // Does the parts of start() that apply without a parent. attachedSheet() does not report
        // such a sheet, but isSheet() does.
        sheet->setWindowModality(Qt::ApplicationModal);
        sheet->installEventFilter(session);
        session->m_started = true;
        if (auto *dialog = qobject_cast<QDialog *>(sheet)) {
            QObject::connect(dialog, &QDialog::finished, session, [session](int result) {
                if (!session->m_hasResponse) {
                    session->m_hasResponse = true;
                    session->m_response = result;
                }
                session->finish();
            });
        }
        sheet->show();
        return;
    }
    if (!sheetQueues().contains(parentWindow)) {
        const QWidget *key = parentWindow;
        // The address is used for the lookup alone and is not dereferenced.
        QObject::connect(parentWindow, &QObject::destroyed, [key] { sheetQueues().remove(key); });
    }
    QList<QPointer<SheetSession>> &queue = sheetQueues()[parentWindow];
    // With dead entries gone, a size of 1 below means that no other sheet is ahead.
    queue.removeAll(nullptr);
    queue.append(session);
    if (queue.size() == 1)
        session->start();
}

void QKWindowController::endSheet(QWidget *sheet, int response)
{
    SheetSession *session = sessionOf(sheet);
    if (!session)
        return;
    // Recorded before finish(), which hands m_response to the completion.
    session->m_hasResponse = true;
    session->m_response = response;
    if (!session->m_started) {
        // Ended before its turn came: it never shows.
        session->finish();
        return;
    }
    session->finish();
}

QWidget *QKWindowController::attachedSheet(const QWidget *parentWindow)
{
    const auto it = sheetQueues().constFind(parentWindow);
    if (it == sheetQueues().constEnd())
        return nullptr;
    for (const QPointer<SheetSession> &session : *it) {
        if (session && session->m_started && !session->m_finished)
            return session->m_sheet;
    }
    return nullptr;
}

bool QKWindowController::isSheet(const QWidget *window)
{
    // Also true for a sheet that is still waiting for its turn.
    return sessionOf(window) != nullptr;
}
