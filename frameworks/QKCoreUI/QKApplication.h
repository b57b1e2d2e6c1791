#pragma once

#include <QApplication>
#include <QPointer>

class ZVAppDelegate;
class QWidget;

// The application object: a QApplication that runs the launch sequence of its delegate,
// modal sessions for windows and the quit decision. The modal and quit members are static
// so that they also work under a plain QApplication (as in the tests).
class QKApplication : public QApplication
{
    Q_OBJECT

public:
    // Modal responses, with AppKit's values.
    enum ModalResponse {
        ModalResponseOK = 1,
        ModalResponseCancel = 0,
        ModalResponseStop = -1000,
        ModalResponseAbort = -1001,
        ModalResponseContinue = -1002,
        AlertFirstButtonReturn = 1000,
        AlertSecondButtonReturn = 1001,
        AlertThirdButtonReturn = 1002,
    };

    enum TerminateReply { TerminateCancel = 0, TerminateNow = 1, TerminateLater = 2 };

    QKApplication(int &argc, char **argv);
    ~QKApplication() override;

    static QKApplication *sharedApplication();

    static ZVAppDelegate *delegate();
    static void setDelegate(ZVAppDelegate *delegate);

    // Runs the delegate's launch sequence, then the event loop.
    static int exec();
    // The delegate's launch hooks, then applicationOpenUntitledFile() when no window shows;
    // exec() calls this before the event loop starts.
    static void finishLaunching();

    // Asks the delegate whether to quit (the menu's Quit, the session ending). Now: the
    // delegate is told and the event loop ends; Later: the delegate answers through
    // replyToApplicationShouldTerminate(); Cancel: nothing happens.
    static TerminateReply terminate(QObject *sender = nullptr);
    static void replyToApplicationShouldTerminate(bool shouldTerminate);
    static bool isTerminationPending();

    // Shows `window` application-modal and runs an event loop until stopModal() or
    // abortModal() is called, or the window is hidden or destroyed (which answers Abort).
    static int runModal(QWidget *window);
    static void stopModal(int response = ModalResponseStop);
    static void abortModal();
    static bool isRunningModal();

protected:
    bool event(QEvent *event) override;
};
