#pragma once

#include "QKCoreUI/QKApplication.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The application-delegate base: launch hooks, files handed to the program, and the quit
// decision. Its actions ("terminate:") are reached through the command router, which asks
// the application delegate last.
class ZVAppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit ZVAppDelegate(QObject *parent = nullptr);
    ~ZVAppDelegate() override;

    virtual void applicationWillFinishLaunching() { }
    // The base makes the delegate the application's and the command router's delegate.
    virtual void applicationDidFinishLaunching();
    virtual QKApplication::TerminateReply applicationShouldTerminate() { return QKApplication::TerminateNow; }
    virtual void applicationWillTerminate() { }

    // Answers whether the file was opened.
    virtual bool applicationOpenFile(const QString &path);
    virtual void applicationOpenFiles(const QStringList &paths);
    // Asked when the program starts with no window to show; true when the delegate showed one.
    virtual bool applicationOpenUntitledFile() { return false; }

    // Adds the menus every program of ours has, to the end of the application's menus:
    // "File" ending with Quit, and "Help" with About, Contact Support and Check for Updates.
    // Their actions ("about:", "contactSupport:", "checkForUpdates:") are the delegate's to answer.
    // Texts are English, for the launch's localisation of the main menu.
    void addStandardMenus();

public slots:
    // The Quit command.
    void terminate(QObject *sender);
};
