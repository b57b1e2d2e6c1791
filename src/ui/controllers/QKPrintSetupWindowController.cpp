/*
 * Drives a print dialog that can preview, print, save or share the document described by
 * printSetup(). These actions begin alike: they stop without a setup, commit pending edits and
 * insist on a template before QKPrinter does the work. The controller does not close its window
 * itself but asks the delegate to, after Cancel and after a successful print or save; preview and
 * share leave the dialog open. Sharing writes a PDF into a temporary folder kept for the whole
 * process, then passes that file to e-mail, another application or the clipboard.
 */
#include "ui/controllers/QKPrintSetupWindowController.h"

#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboPrintUI/QKPrinter.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCore/QKStringHelpers.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controllers/QKPrintSetupWindowControllerDelegate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>

#include <cerrno>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Longer names do not fit a file system's 255 bytes once encoded and given their extension.
constexpr qsizetype maximumFileNameLength = 120;

} // namespace

QKPrintSetupWindowController::QKPrintSetupWindowController(const QString &nibName)
    : QKWindowController(nibName)
{ }

QKPrintSetupWindowController::~QKPrintSetupWindowController() = default;

// A delegate that is a QObject reads as null once it has been deleted. Any other kind cannot be
// watched and is returned as it stands, so its owner must set the delegate to null before it goes.
QKPrintSetupWindowControllerDelegate *QKPrintSetupWindowController::delegate() const
{
    if (m_delegateGuarded && m_delegateGuard.isNull())
        return nullptr;
    return m_delegate;
}

void QKPrintSetupWindowController::setDelegate(QKPrintSetupWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    // The cast finds out at run time whether the delegate is also a QObject. The flag remembers
    // the answer, since a null guard alone could mean a deleted delegate or one that never was a
    // QObject.
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateGuarded = !m_delegateGuard.isNull();
}

// Takes the custom title, then the printed object's item ID, then a fixed text. The title is
// tested for null, not for empty: one set to an empty string comes back empty, and the callers
// each deal with that.
QString QKPrintSetupWindowController::_defaultFileName() const
{
    const QKPrintSetup *setup = printSetup();
    if (setup && !setup->customPrintJobTitle().isNull())
        return setup->customPrintJobTitle();
    const QKPrintableObject *object = setup ? setup->printedObject() : nullptr;
    const QString itemID = object ? object->itemID() : QString();
    return itemID.isEmpty() ? Localized("Untitled Document") : itemID;
}

// Trimmed after the cut, which can leave a space at the end. A cleaned name of 200 characters is
// cut to 120 and ends up with at most 124, extension included.
QString QKPrintSetupWindowController::fileName() const
{
    // A title or number such as "2024/01" or "../x" must not choose another folder.
    QString name = safeFileName(_defaultFileName()).left(maximumFileNameLength).trimmed();
    if (name.isEmpty())
        name = Localized("Untitled Document");
    return name + QStringLiteral(".pdf");
}

QWidget *QKPrintSetupWindowController::loadWindow()
{
    auto *dialog = new QDialog();
    dialog->setWindowTitle(Localized("Print"));
    auto *layout = new QVBoxLayout(dialog);
    // Called before the button row is added, so this content sits above the buttons.
    addContent(layout, dialog);

    auto *buttons = new QHBoxLayout();
    m_sharePopUpButton = new QPushButton(Localized("Share"), dialog);
    m_sharePopUpButton->setObjectName(QStringLiteral("sharePopUpButton"));
    // The button is made the parent because setMenu does not take ownership. The menu stays empty
    // until windowDidLoad.
    m_sharePopUpButton->setMenu(new QMenu(m_sharePopUpButton));
    auto *previewButton = new QPushButton(Localized("Preview"), dialog);
    previewButton->setObjectName(QStringLiteral("previewButton"));
    auto *saveButton = new QPushButton(Localized("Save as PDF..."), dialog);
    saveButton->setObjectName(QStringLiteral("saveAsPDFButton"));
    auto *cancelButton = new QPushButton(Localized("Cancel"), dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto *printButton = new QPushButton(Localized("Print..."), dialog);
    printButton->setObjectName(QStringLiteral("printButton"));
    printButton->setDefault(true);
    buttons->addWidget(m_sharePopUpButton);
    buttons->addWidget(previewButton);
    buttons->addWidget(saveButton);
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    buttons->addWidget(printButton);
    layout->addLayout(buttons);

    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(previewButton, &QPushButton::clicked, this, [this] { preview(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { saveAsPDF(); });
    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    // Escape answers Cancel, through the same path.
    connect(dialog, &QDialog::rejected, this, [this] { cancel(); });
    return dialog;
}

// A hook that adds nothing here, which leaves a dialog with just its buttons.
void QKPrintSetupWindowController::addContent(QBoxLayout *, QWidget *) { }

void QKPrintSetupWindowController::windowDidLoad()
{
    QKWindowController::windowDidLoad();
    if (m_sharePopUpButton && m_sharePopUpButton->menu()) {
        // The services are known without a file: none is written before the user shares.
        for (ShareService service : availableShareServices()) {
            QAction *item = m_sharePopUpButton->menu()->addAction(shareServiceTitle(service));
            // share reads the service back from this number.
            item->setData(int(service));
            connect(item, &QAction::triggered, this, [this, item] { share(item); });
        }
    }
    QKInterfaceLocalization::localize(window());
}

// Email is offered only when xdg-email, which sendByEmail starts, is found on the PATH. The other
// two are added without a test, so the menu gets two or three items.
QList<QKPrintSetupWindowController::ShareService> QKPrintSetupWindowController::availableShareServices()
{
    QList<ShareService> services;
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty())
        services.append(ShareService::Email);
    services.append(ShareService::OpenInDefaultApplication);
    services.append(ShareService::CopyToClipboard);
    return services;
}

QString QKPrintSetupWindowController::shareServiceTitle(ShareService service)
{
    // There is no default case, so a compiler can warn about a service without a title. The empty
    // string at the end answers a number outside the enum.
    switch (service) {
    case ShareService::Email:
        return Localized("Email");
    case ShareService::OpenInDefaultApplication:
        return Localized("Open in Default Application");
    case ShareService::CopyToClipboard:
        return Localized("Copy to Clipboard");
    }
    return QString();
}

namespace {

// The folder is ours alone: a real folder (no link), owned by this user, mode 0700. Anything
// else may have been changed or planted by another process since it was made.
bool isPrivateFolder(const QString &path)
{
    // lstat looks at the path itself, where stat would follow a link and judge its target. The
    // mask 07777 keeps the set-ID and sticky bits as well: 0700 passes, while 0750 and 01700 do
    // not. If lstat fails, the folder counts as not private.
    struct stat status
    { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::getuid() && (status.st_mode & 07777) == 0700;
}

} // namespace

// One folder serves all controllers of the process. The result is empty when none can be made,
// which share reports to the user.
QString QKPrintSetupWindowController::temporaryFolder()
{
    // Made owner-only (mkdtemp), checked before every use and made afresh when it is no longer
    // private, and removed when the program ends.
    static std::unique_ptr<QTemporaryDir> folder;
    if (folder && folder->isValid() && isPrivateFolder(folder->path()))
        return folder->path();
    if (folder && folder->isValid() && !isPrivateFolder(folder->path())) {
        QK_LOG(QStringLiteral("The folder of shared documents is no longer private; a new one is made"));
        // Not removed: what is there now may not be ours to delete.
        folder->setAutoRemove(false);
    }
    // The assignment destroys the old QTemporaryDir, and its folder with it unless auto-remove was
    // turned off above.
    folder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/Fimbo-print-XXXXXX"));
    // After a failure the unusable object stays in the static; the next call finds it wanting and
    // tries again.
    if (!folder->isValid() || !isPrivateFolder(folder->path()))
        return QString();
    return folder->path();
}

void QKPrintSetupWindowController::commitEditingInWindow()
{
    // A window not loaded yet has no edits to commit.
    if (!isWindowLoaded())
        return;
    // The search covers the whole object tree below the window. The result of each commit is
    // dropped, so one binding that refuses does not keep the rest from committing.
    for (QKBinding *binding : window()->findChildren<QKBinding *>())
        (void)binding->commitEditing();
}

// The actions call this before they test the template or pass the setup on, so that a value still
// being typed is committed first.
void QKPrintSetupWindowController::setupPrinterSetupFromWindowContent()
{
    commitEditingInWindow();
}

// A missing setup raises the same alert, though the actions here return before it comes to that.
bool QKPrintSetupWindowController::hasTemplateOrAlert()
{
    if (printSetup() && printSetup()->printTemplate())
        return true;
    QKAlert alert;
    alert.setMessageText(Localized("You need to select a print template."));
    alert.addButton(Localized("OK"));
    alert.runModal();
    return false;
}

// Does nothing without a living delegate. Callers make it their last step, so none of their work
// follows the delegate's reaction.
void QKPrintSetupWindowController::tellDelegateToDismiss()
{
    if (QKPrintSetupWindowControllerDelegate *d = delegate())
        d->printSetupWindowControllerShouldDismiss(this);
}

void QKPrintSetupWindowController::showError(const QKError &error)
{
    // Logged first, as runModal does not return until the alert is closed.
    QK_LOG(error.debugDescription());
    QKAlert alert(error);
    alert.runModal();
}

void QKPrintSetupWindowController::cancel(QObject *)
{
    tellDelegateToDismiss();
}

void QKPrintSetupWindowController::preview(QObject *)
{
    if (!printSetup())
        return;
    setupPrinterSetupFromWindowContent();
    if (!hasTemplateOrAlert())
        return;
    // A window of its own beside the program: it outlives the sheet.
    QKPrinter::openInPreview(*printSetup(), printSetup()->printTemplate(), nullptr);
}

void QKPrintSetupWindowController::print(QObject *)
{
    if (!printSetup())
        return;
    setupPrinterSetupFromWindowContent();
    if (!hasTemplateOrAlert())
        return;
    const QKError error = QKPrinter::print(*printSetup(), printSetup()->printTemplate(), true, window());
    // A cancelled print panel printed nothing: the sheet stays for another choice.
    if (error.domain() == QKPrinter::ErrorDomain && error.code() == QKPrinter::CancelledError)
        return;
    // Comes after the cancel test: cancelling is an error value too and would otherwise raise an
    // alert.
    if (error) {
        showError(error);
        return;
    }
    tellDelegateToDismiss();
}

void QKPrintSetupWindowController::saveAsPDF(QObject *)
{
    if (!printSetup())
        return;
    setupPrinterSetupFromWindowContent();
    if (!hasTemplateOrAlert())
        return;
    QFileDialog panel(window());
    panel.setAcceptMode(QFileDialog::AcceptSave);
    panel.setNameFilter(Localized("PDF Documents (*.pdf)"));
    panel.setDefaultSuffix(QStringLiteral("pdf"));
    const QString proposed = safeFileName(_defaultFileName());
    // An empty title proposes no name at all, rather than a bare ".pdf".
    panel.selectFile(proposed.isEmpty() ? QString() : proposed + QStringLiteral(".pdf"));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return;
    QString path = panel.selectedFiles().constFirst();
    // The panel adds its default suffix only to a name without one. "invoice.2024" therefore
    // arrives unchanged and becomes "invoice.2024.pdf" here, while "report.PDF" is kept as typed.
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    if (const QKError error = QKPrinter::saveAsPDF(path, *printSetup(), printSetup()->printTemplate())) {
        showError(error);
        return;
    }
    tellDelegateToDismiss();
}

void QKPrintSetupWindowController::sendByEmail(const QString &path)
{
    // An argument list, never a shell line: the title and the path are passed as they are. An
    // empty subject is left out, as xdg-email refuses it.
    QStringList arguments;
    const QString subject = _defaultFileName().trimmed();
    if (!subject.isEmpty())
        arguments << QStringLiteral("--subject") << subject;
    arguments << QStringLiteral("--attach") << path;
    // The process outlives the sheet if it must; its failure is shown while the sheet is open.
    auto *process = new QProcess(qApp);
    QPointer<QKPrintSetupWindowController> guard(this);
    // Holds the controller weakly, so a failure that comes after the controller is gone stays
    // silent.
    const auto failed = [guard] {
        if (guard)
            guard->showError(QKError(QKPrinter::ErrorDomain, 0, Localized("The document cannot be shared."),
                Localized("No e-mail program could be started.")));
    };
    connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        // Only a failed start is handled here, because QProcess sends no finished signal for it. A
        // crash sends both signals and is left to the handler below, so the user gets one message
        // for it.
        if (error == QProcess::FailedToStart) {
            process->deleteLater();
            failed();
        }
    });
    connect(process, &QProcess::finished, process, [process, failed](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        if (status != QProcess::NormalExit || exitCode != 0)
            failed();
    });
    // The child's output goes to this program's own streams instead of collecting unread in the
    // process object.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // Started once both handlers are connected, so that an early failure is not missed.
    process->start(QStringLiteral("xdg-email"), arguments);
}

void QKPrintSetupWindowController::share(QAction *item)
{
    if (!printSetup() || !item)
        return;
    setupPrinterSetupFromWindowContent();
    if (!hasTemplateOrAlert())
        return;
    const QString folder = temporaryFolder();
    if (folder.isEmpty()) {
        showError(QKError(QKPrinter::ErrorDomain, 0, Localized("The document cannot be shared."),
            Localized("No temporary folder can be made.")));
        return;
    }
    // The same title gives the same path, so sharing a document again meets the file of the
    // earlier share.
    const QString path = QDir(folder).filePath(fileName());
    // The cleaned name cannot leave the folder; checked all the same before anything is written.
    if (QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return;
    // An earlier share's file, or whatever else is there, is replaced, never written through.
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        // A file that does not exist yet (ENOENT) is no error. unlink removes a link itself and
        // not its target; it fails on a folder, and that ends here.
        showError(QKError(QKPrinter::ErrorDomain, 0, Localized("The document cannot be shared."),
            Localized("No temporary folder can be made.")));
        return;
    }
    if (const QKError error = QKPrinter::saveAsPDF(path, *printSetup(), printSetup()->printTemplate())) {
        showError(error);
        return;
    }
    // The number was stored in the item by windowDidLoad. The PDF is already written at this
    // point, whichever service was chosen.
    switch (ShareService(item->data().toInt())) {
    case ShareService::Email:
        sendByEmail(path);
        break;
    case ShareService::OpenInDefaultApplication:
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            showError(QKError(QKPrinter::ErrorDomain, 0, Localized("The document cannot be shared."),
                Localized("No application could open the document.")));
        break;
    // Offers the document in three forms, for the receiving program to pick from: a URL, the file
    // managers' list and the PDF's bytes. In that list the word "copy" stands on the first line
    // and the encoded URL on the next, where "My file.pdf" reads "My%20file.pdf". If the file
    // cannot be opened, the first two forms are still offered.
    case ShareService::CopyToClipboard: {
        auto *data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        // File managers paste a copied file from this list.
        data->setData(QStringLiteral("x-special/gnome-copied-files"),
            QByteArrayLiteral("copy\n") + QUrl::fromLocalFile(path).toEncoded());
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            data->setData(QStringLiteral("application/pdf"), file.readAll());
        // The clipboard takes ownership of the data object, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
        break;
    }
    }
}
