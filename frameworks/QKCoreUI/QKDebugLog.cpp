/*
 * Builds the Debug menu once and serves its three items from one shared object, which is also the
 * target handed to the command router. Showing the log creates its window on first use and then
 * reads the end of the log file into it, and the Reload button repeats only that reading. The
 * menu, the window and the text view are held in guarded pointers, so destroying one of them
 * leaves a null that the next call can test.
 */
#include "QKCoreUI/QKDebugLog.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCoreUI/QKCommandRouter.h"
#include "QKCoreUI/QKInterfaceLocalization.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Enough to read the latest lines without loading a log that has grown for years.
constexpr qint64 ShownTail = qint64(512) * 1024;

} // namespace

QKDebugLog &QKDebugLog::shared()
{
    // Allocated on first use and never deleted, so the menu items keep a valid target until the
    // process ends.
    static QKDebugLog *log = new QKDebugLog;
    return *log;
}

QKDebugLog::QKDebugLog() = default;

QMenu *QKDebugLog::installDebugMenu()
{
    QKDebugLog &log = shared();
    if (log.m_menu)
        return log.m_menu;
    QKCommandRouter &router = QKCommandRouter::shared();
    QMenu *menu = router.addMenu(Localized("Debug"));
    menu->setObjectName(QStringLiteral("QKDebugMenu"));
    router.addItem(menu, Localized("Show Log"), "showLog:", QKeySequence(), &log);
    router.addItem(menu, Localized("Open Log Folder"), "openLogFolder:", QKeySequence(), &log);
    router.addItem(menu, Localized("Copy Log File Path"), "copyLogFilePath:", QKeySequence(), &log);
    // Built from localised texts already.
    QKInterfaceLocalization::markLocalized(menu);
    log.m_menu = menu;
    return menu;
}

void QKDebugLog::showLog(QObject *)
{
    if (!m_window) {
        m_window = new QWidget(nullptr, Qt::Window);
        m_window->setObjectName(QStringLiteral("QKDebugLogWindow"));
        m_window->setWindowTitle(Localized("Log"));
        // Closing deletes the window and the text view in it; both pointers then read null and the
        // next showLog builds them again.
        m_window->setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QVBoxLayout(m_window);
        m_text = new QPlainTextEdit(m_window);
        m_text->setReadOnly(true);
        m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(m_text);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *reloadButton = new QPushButton(Localized("Reload"), m_window);
        connect(reloadButton, &QPushButton::clicked, this, &QKDebugLog::reload);
        buttons->addWidget(reloadButton);
        layout->addLayout(buttons);
        m_window->resize(760, 480);
    }
    reload();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void QKDebugLog::reload()
{
    if (!m_text)
        return;
    QFile file(QKLogFilePath());
    // Stays empty when the file can't be opened, which clears the view instead of leaving old text
    // in it.
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        // For a log of 600 KiB reading starts at 88 KiB, which may be in the middle of a line.
        if (file.size() > ShownTail)
            file.seek(file.size() - ShownTail);
        bytes = file.readAll();
    }
    m_text->setPlainText(QString::fromUtf8(bytes));
    m_text->moveCursor(QTextCursor::End);
}

void QKDebugLog::openLogFolder(QObject *)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(QKLogFilePath()).absolutePath()));
}

void QKDebugLog::copyLogFilePath(QObject *)
{
    QApplication::clipboard()->setText(QKLogFilePath());
}
