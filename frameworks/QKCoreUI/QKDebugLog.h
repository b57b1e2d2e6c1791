#pragma once

#include <QObject>
#include <QPointer>

#include <QMenu>
#include <QPlainTextEdit>
class QWidget;

// The Debug menu: the log file shown in a window, its folder opened in the file manager,
// its path copied. Installing it twice changes nothing.
class QKDebugLog : public QObject
{
    Q_OBJECT

public:
    static QKDebugLog &shared();
    // Adds the menu "Debug" at the end of the application's menus and returns it.
    static QMenu *installDebugMenu();

    // The window showing the log's last part (null until shown).
    QWidget *logWindow() const { return m_window; }

public slots:
    void showLog(QObject *sender);
    void openLogFolder(QObject *sender);
    void copyLogFilePath(QObject *sender);

private:
    QKDebugLog();
    void reload();

    QPointer<QMenu> m_menu;
    QPointer<QWidget> m_window;
    QPointer<QPlainTextEdit> m_text;
};
