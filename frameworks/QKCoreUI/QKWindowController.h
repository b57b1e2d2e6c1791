#pragma once

#include "QKCoreUI/QKViewController.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// Owns one window, built on first use: `window()` calls windowWillLoad(), loadWindow() and
// windowDidLoad(). The nib name is kept as the window's objectName.
//
// Sheets: a window-modal window attached to a parent window. The completion runs once, after
// the sheet is hidden, with the code given to endSheet(); a QDialog sheet that finishes by
// itself answers its result (Accepted 1 = OK, Rejected 0 = Cancel), a sheet closed any other
// way answers Cancel (one event-loop turn later). A sheet destroyed together with its window
// ends without its completion. A parent shows one sheet at a time; later ones wait their turn.
class QKWindowController : public QObject
{
    Q_OBJECT

public:
    using SheetCompletion = std::function<void(int response)>;

    explicit QKWindowController(const QString &windowNibName = QString(), QObject *parent = nullptr);
    ~QKWindowController() override;

    QString windowNibName() const { return m_nibName; }

    QWidget *window();
    bool isWindowLoaded() const { return !m_window.isNull(); }

    // A view controller whose view fills the window (owned by this controller).
    QKViewController *contentViewController() const { return m_contentViewController; }
    void setContentViewController(QKViewController *controller);

    // Shows the window and brings it to the front.
    virtual void showWindow(QObject *sender = nullptr);
    void close();

    // The controller of a window, when it has one.
    static QKWindowController *controllerForWindow(const QWidget *window);

    // Whether the window shows the application's menus (Linux has no global menu bar); the
    // base answers true for a QMainWindow, which gets them when it loads.
    virtual bool carriesApplicationMenus() const;

    // Who is asked for menu commands in this window, first to last. The base answers itself;
    // a document window answers its current module and its document before it.
    virtual QList<QObject *> responderChain() { return {this}; }

    // This controller's window as a sheet on `parentWindow`.
    void beginSheet(QWidget *parentWindow, SheetCompletion completion = {});
    void endSheet(int response);

    static void beginSheet(QWidget *sheet, QWidget *parentWindow, SheetCompletion completion);
    static void endSheet(QWidget *sheet, int response);
    // The sheet shown on `parentWindow` now, or none.
    static QWidget *attachedSheet(const QWidget *parentWindow);
    static bool isSheet(const QWidget *window);

protected:
    // Builds the window; the default is an empty top-level widget.
    virtual QWidget *loadWindow();
    virtual void windowWillLoad() { }
    virtual void windowDidLoad() { }
    // Asked before the user's close takes effect.
    virtual bool windowShouldClose() { return true; }
    virtual void windowWillClose() { }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_nibName;
    QPointer<QWidget> m_window;
    QPointer<QKViewController> m_contentViewController;
    bool m_loading = false;
};
