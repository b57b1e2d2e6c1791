#pragma once

#include "FimboCore/printing/model/QKPrintSetup.h"
#include "QKCore/QKError.h"
#include "QKCoreUI/QKWindowController.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QBoxLayout;
class QDialog;
class QKPrintSetupWindowControllerDelegate;

// The sheet in which the user chooses how one object prints, then previews, prints, saves a PDF
// file or shares the PDF. The sheet only fills the print setup; QKPrinter does the rest.
// Subclasses add their own controls and say what they write into the setup; the module that
// prints chooses the subclass.
class QKPrintSetupWindowController : public QKWindowController
{
    Q_OBJECT

public:
    // Where the shared PDF goes, besides the sharing itself.
    enum class ShareService {
        Email = 0, // a new message with the file attached (xdg-email)
        OpenInDefaultApplication = 1,
        CopyToClipboard = 2,
    };

    // A sheet class as a value: the modules name the class their objects print with.
    struct Class
    {
        QString className;
        std::function<QKPrintSetupWindowController *(const QKPrintSetup &)> make;
    };
    template <typename Controller> static Class classOf()
    {
        return {
            Controller::staticMetaObject.className(), [](const QKPrintSetup &setup) -> QKPrintSetupWindowController * {
                return printSetupWindowController<Controller>(setup);
            }};
    }

    // The only way sheets are made: an instance of `Controller` for `setup`. The creator sets
    // the delegate and begins the window as a sheet on its own window.
    template <typename Controller> static Controller *printSetupWindowController(const QKPrintSetup &setup)
    {
        auto *controller = new Controller();
        controller->m_printSetup = setup;
        return controller;
    }

    ~QKPrintSetupWindowController() override;

    QKPrintSetupWindowControllerDelegate *delegate() const;
    void setDelegate(QKPrintSetupWindowControllerDelegate *delegate);
    // Set by the factory, so it is there for every action.
    QKPrintSetup *printSetup() { return m_printSetup ? &*m_printSetup : nullptr; }
    const QKPrintSetup *printSetup() const { return m_printSetup ? &*m_printSetup : nullptr; }
    // A pull-down button: its menu offers the share services.
    QPushButton *sharePopUpButton() const { return m_sharePopUpButton; }

    // The custom job title when it is set (also an empty one), else the printed object's item
    // ID, else "Untitled Document". Not fit for a path as it stands: see fileName().
    QString _defaultFileName() const;
    // The default name made fit to name one file in a folder ("pdf" appended); a name that
    // cleans to nothing becomes "Untitled Document".
    QString fileName() const;

    // Actions.
    void cancel(QObject *sender = nullptr);
    void preview(QObject *sender = nullptr);
    void print(QObject *sender = nullptr);
    void saveAsPDF(QObject *sender = nullptr);
    // `item` is an item of the share menu, carrying its ShareService.
    void share(QAction *item);

    // Copies the sheet's controls into the print setup.
    virtual void setupPrinterSetupFromWindowContent();

    // The services offered on this machine, in menu order (e-mail only where xdg-email is).
    static QList<ShareService> availableShareServices();
    static QString shareServiceTitle(ShareService service);
    // The private folder (owner only) of the shared files, kept while the program runs, since a
    // mail program or the clipboard reads the file after the sheet has gone. Empty when no
    // such folder can be made.
    static QString temporaryFolder();

protected:
    explicit QKPrintSetupWindowController(const QString &nibName);

    QWidget *loadWindow() override;
    void windowDidLoad() override;
    // Hands the PDF to the desktop's mail program; a failure of it reaches the user.
    void sendByEmail(const QString &path);
    // The subclass's controls, above the buttons.
    virtual void addContent(QBoxLayout *layout, QWidget *parent);
    // Ends the editing of a field in the window, so what is typed counts.
    void commitEditingInWindow();

private:
    // The print setup's template, or the no-template alert (false).
    bool hasTemplateOrAlert();
    void tellDelegateToDismiss();
    void showError(const QKError &error);

    std::optional<QKPrintSetup> m_printSetup;
    QKPrintSetupWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateGuarded = false;
    QPointer<QPushButton> m_sharePopUpButton;
};
