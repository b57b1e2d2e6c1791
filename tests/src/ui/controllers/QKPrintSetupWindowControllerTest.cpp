/*
 * Drives the print set-up sheets through their real widgets and checks what reaches the print
 * setup, the written PDF, the clipboard and the arguments of a mail program. The fixture fills an
 * account, opens a sheet for one printable object and counts dismissals through a recording
 * delegate. Helpers that answer a modal dialog are queued before the action that opens it, because
 * that action stays inside the dialog's own event loop until it is answered. Tests that read a
 * sheet's choices from the print setup first call setupPrinterSetupFromWindowContent(), which
 * copies them there.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintTemplate.h"
#include "QKCore/keyvalue/QKKeyValueCoding.h"
#include "ui/controllers/QKBasicDocumentPrintSetupWindowController.h"
#include "ui/controllers/QKJourneyLogPrintSetupWindowController.h"
#include "ui/controllers/QKPrintSetupWindowControllerDelegate.h"
#include "ui/controllers/QKStorageOverviewPrintSetupWindowController.h"

#include "FimboTest.h"
#include "ModalDriver.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Counts the dismissals a sheet asks for, and hides the sheet as an owner would.
class RecordingDelegate : public QKPrintSetupWindowControllerDelegate
{
public:
    // Hiding leaves the controller alive, since the fixture owns it. A test can therefore go on
    // using the buttons of a dismissed sheet and see the count rise again.
    void printSetupWindowControllerShouldDismiss(QKPrintSetupWindowController *controller) override
    {
        ++dismissals;
        controller->window()->hide();
    }
    int dismissals = 0;
};

// Runs `handle` on the next modal dialog of type T once it is up (the caller's action runs it
// in its own event loop).
template <typename T> void whenModal(std::function<void(T *)> handle)
{
    // The zero timer fires once an event loop runs, which is the one the dialog starts, so this
    // must be called before the blocking action. If no dialog of type T becomes active in time,
    // `handle` is not run and no failure is recorded here.
    QTimer::singleShot(0, [handle] {
        T *dialog = nullptr;
        if (QTest::qWaitFor([&] { return (dialog = qobject_cast<T *>(QApplication::activeModalWidget())) != nullptr; },
                FimboTest::patience))
            handle(dialog);
    });
}

// The save panel answered with `path` (or cancelled when it is empty), noting the name it proposed.
void answerSavePanel(const QString &path, QString *proposed)
{
    // The lambda runs after this function has returned, so `path` is captured by value. `proposed`
    // is a plain pointer and must stay valid until the action that opens the panel has finished.
    whenModal<QFileDialog>([path, proposed](QFileDialog *dialog) {
        // The field is found by the object name Qt gives it. If it is missing, `proposed` keeps
        // its old value, so a test that starts with an empty string fails its comparison.
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")); edit && proposed)
            *proposed = edit->text();
        if (path.isEmpty()) {
            dialog->reject();
            return;
        }
        FimboTest::chooseFile(dialog, path);
    });
}

QString textOfPDF(const QString &path)
{
    // Needs the pdftotext program on the PATH; the "-" sends the text to standard output instead
    // of a file. If the program cannot be started or hangs, the result is empty, so a contains()
    // check on it fails instead of passing by accident.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(FimboTest::patience))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What a menu shows: titles, "—" for a separator, "[title]" for an item that is not a choice.
QStringList shownItems(const QList<QAction *> &items)
{
    // Turning the menu into plain strings lets one comparison check order, separators and headers
    // together. A separator, a disabled "Built-in" and an enabled "Classic" become "—",
    // "[Built-in]", "Classic".
    QStringList shown;
    for (const QAction *item : items) {
        if (item->isSeparator())
            shown << QStringLiteral("—");
        else
            shown << (item->isEnabled() ? item->text() : QStringLiteral("[%1]").arg(item->text()));
    }
    return shown;
}

// Matches the visible text exactly and returns the first hit. A miss records a failure that names
// the title before null is returned, so the log shows which entry was absent.
QAction *itemTitled(QKPopUpButton *button, const QString &title)
{
    for (QAction *item : button->itemArray()) {
        if (item->text() == title)
            return item;
    }
    ADD_FAILURE() << "no item " << title.toStdString();
    return nullptr;
}

class PrintSetupSheet : public ::testing::Test
{
protected:
    // Puts the built-in templates in place before a test body opens a sheet or asks the
    // preferences for a template.
    void SetUp() override { QKBuiltInTemplates::registerAsDefaultTemplateProvider(); }

    // Builds an invoice with all its links: bank account, contact and one line of 2 × 1250 = 2500
    // at 21 % VAT, which is 525 on top. Each call adds a further bank account, contact and invoice
    // to the same account. The item ID is the part tests vary, because file names are derived from
    // it.
    QKSentInvoice *addInvoice(const QString &itemID = QStringLiteral("2024017"))
    {
        QKAccount *account = fixture.account();
        auto *bankAccount = new QKBankAccount(account);
        bankAccount->setAccountNumber(QStringLiteral("19-2000145399"));
        bankAccount->setBankID(QStringLiteral("0800"));
        // Spells the same account as the two values above: after the country code and two check
        // digits come bank 0800, prefix 000019 and number 2000145399.
        bankAccount->setIban(QStringLiteral("CZ6508000000192000145399"));
        account->bank()->addBankAccount(bankAccount);
        auto *contact = new QKContact(account);
        contact->setName(QStringLiteral("Alfa Stavby s.r.o."));
        account->addressBook()->addContact(contact);
        auto *invoice = new QKSentInvoice(account);
        invoice->setItemID(itemID);
        invoice->setText(QStringLiteral("Montáž"));
        invoice->setSentDate(QDate(2024, 3, 1));
        invoice->setContact(contact);
        invoice->setBankAccount(bankAccount);
        auto *line = new QKInvoiceItem(account);
        line->setText(QStringLiteral("Montáž a materiál"));
        line->setUnitCount(QKDecimal(2));
        line->setUnitPrice(QKDecimal(1250));
        line->setVATPercentage(QKDecimal(21));
        invoice->addInvoiceItem(line);
        account->invoices()->addSentInvoice(invoice);
        return invoice;
    }

    // The new sheet is built before reset() deletes the previous one, so a pointer from an earlier
    // call dangles afterwards. The cast down is sound because the factory was asked for exactly
    // this Controller type. The window is shown and waited for, as clicks and screenshots need it
    // on screen.
    template <typename Controller> Controller *sheetFor(QKPrintableObject *object)
    {
        sheet.reset(QKPrintSetupWindowController::printSetupWindowController<Controller>(QKPrintSetup(object)));
        sheet->setDelegate(&delegate);
        sheet->window()->show();
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
        // return a pointer.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(sheet->window()));
        return static_cast<Controller *>(sheet.get());
    }

    QKPrintPreferences *preferences() const { return fixture.account()->printPreferences(); }

    ControlsTestAccount fixture;
    RecordingDelegate delegate;
    // Declared last and therefore destroyed first, while the delegate and the account it refers to
    // still exist.
    std::unique_ptr<QKPrintSetupWindowController> sheet;
};

TEST_F(PrintSetupSheet, TheTemplateMenuOffersTheDefaultTheBuiltInStylesAndCustomOnesOnlyWhenThere)
{
    QKSentInvoice *invoice = addInvoice();
    auto *basic = sheetFor<QKBasicDocumentPrintSetupWindowController>(invoice);
    const QStringList builtIn {QStringLiteral("Default"), QStringLiteral("—"), QStringLiteral("[Built-in]"),
        QStringLiteral("Classic"), QStringLiteral("Modern"), QStringLiteral("Simple")};
    EXPECT_EQ(shownItems(basic->templatesPopUpButton()->itemArray()), builtIn) << "no trailing separator";
    EXPECT_EQ(basic->templatesPopUpButton()->selectedItem()->text(), QStringLiteral("Default"));
    // Each item carries the template object itself in its data, not a name. The comparison is by
    // pointer, so the preferences must hand out the same built-in template object that the menu
    // was filled with.
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        QAction *item = itemTitled(basic->templatesPopUpButton(), QKBuiltInTemplateStyleLocalizedName(style));
        ASSERT_TRUE(item);
        EXPECT_EQ(QKKeyValueCoding::objectFromValue(item->data()),
            preferences()->builtInTemplateOfType(QKPrintTemplateType::Invoice, style));
        EXPECT_FALSE(item->icon().isNull()) << "each style shows its preview";
    }

    // A custom template of another type is not offered; one of this type comes after its header.
    auto *mine = new QKPrintTemplate(fixture.account());
    mine->setName(QStringLiteral("Moje faktura"));
    mine->setTemplateType(QKPrintTemplateType::Invoice);
    preferences()->addTemplate(mine);
    auto *note = new QKPrintTemplate(fixture.account());
    note->setName(QStringLiteral("Můj dodací list"));
    note->setTemplateType(QKPrintTemplateType::DeliveryNote);
    preferences()->addTemplate(note);
    // Called directly to rebuild the menu with the two templates added after the sheet was opened.
    // The selected type is still Invoice, so just one of the two may turn up.
    basic->templateTypeChanged(nullptr);
    EXPECT_EQ(shownItems(basic->templatesPopUpButton()->itemArray()),
        builtIn + QStringList({QStringLiteral("—"), QStringLiteral("[Custom]"), QStringLiteral("Moje faktura")}));
    EXPECT_EQ(QKKeyValueCoding::objectFromValue(basic->templatesPopUpButton()->itemArray().constLast()->data()), mine);
    FimboTest::saveScreenshot(basic->window(), QStringLiteral("print-setup-basic.png"));
    QMenu *menu = basic->templatesPopUpButton()->popUpMenu();
    // popup() returns at once, unlike exec(), so the test can go on to take the picture and has to
    // hide the menu itself.
    menu->popup(basic->templatesPopUpButton()->mapToGlobal(QPoint(0, 0)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    FimboTest::saveScreenshot(menu, QStringLiteral("print-setup-template-menu.png"));
    menu->hide();
}

TEST_F(PrintSetupSheet, TypesAreTheAllowedOnesAndOnlyADeliveryNoteOffersToLeaveOutPrices)
{
    QKSentInvoice *invoice = addInvoice();
    auto *basic = sheetFor<QKBasicDocumentPrintSetupWindowController>(invoice);
    EXPECT_EQ(shownItems(basic->typesPopUpButton()->itemArray()),
        (QStringList {QKPrintTemplateTypeLocalizedName(QKPrintTemplateType::Invoice),
            QKPrintTemplateTypeLocalizedName(QKPrintTemplateType::DeliveryNote)}));
    // isHidden() asks about the widget's own state alone. The isVisible() used further down also
    // needs the window to be shown, which sheetFor() has seen to.
    EXPECT_TRUE(basic->includePricesButton()->isHidden());

    struct Step
    {
        QKPrintTemplateType type;
        bool pricesShown;
    };
    // Goes to the delivery note, back to the invoice and to the delivery note again, so a button
    // that was hidden once must also come back.
    for (const Step &step : {Step {QKPrintTemplateType::DeliveryNote, true}, Step {QKPrintTemplateType::Invoice, false},
             Step {QKPrintTemplateType::DeliveryNote, true}}) {
        SCOPED_TRACE(QKPrintTemplateTypeRawValue(step.type));
        // trigger() acts like choosing the entry in the open menu. The checks follow without
        // waiting, so the sheet has to be up to date by the time the call returns.
        itemTitled(basic->typesPopUpButton(), QKPrintTemplateTypeLocalizedName(step.type))->trigger();
        EXPECT_EQ(basic->includePricesButton()->isVisible(), step.pricesShown);
        // The menu follows the type: its built-in items are the type's own.
        QAction *classic = itemTitled(
            basic->templatesPopUpButton(), QKBuiltInTemplateStyleLocalizedName(QKBuiltInTemplateStyle::Classic));
        EXPECT_EQ(QKKeyValueCoding::objectFromValue(classic->data()),
            preferences()->builtInTemplateOfType(step.type, QKBuiltInTemplateStyle::Classic));
        // After each change the selection stands on "Default", which now means the default
        // template of the newly chosen type.
        EXPECT_EQ(basic->templatesPopUpButton()->selectedItem()->text(), QStringLiteral("Default"));
    }
}

TEST_F(PrintSetupSheet, WhatTheBasicSheetWritesIntoThePrintSetup)
{
    QKSentInvoice *invoice = addInvoice();
    auto *basic = sheetFor<QKBasicDocumentPrintSetupWindowController>(invoice);

    // "Default": the account's default template of the selected type.
    basic->setupPrinterSetupFromWindowContent();
    EXPECT_EQ(basic->printSetup()->printTemplate(), preferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice));
    EXPECT_TRUE(basic->printSetup()->includesPrices());

    // The type comes first because changing it refills the template menu. "Modern" must be looked
    // up afterwards to get the delivery note's template, and the prices button is not shown for an
    // invoice.
    itemTitled(basic->typesPopUpButton(), QKPrintTemplateTypeLocalizedName(QKPrintTemplateType::DeliveryNote))
        ->trigger();
    itemTitled(basic->templatesPopUpButton(), QKBuiltInTemplateStyleLocalizedName(QKBuiltInTemplateStyle::Modern))
        ->trigger();
    // The first setup included prices, so one click turns them off. The point near the top left
    // corner aims at the tick box, where mouseClick() would otherwise take the centre of the
    // widget.
    QTest::mouseClick(basic->includePricesButton(), Qt::LeftButton, {}, QPoint(8, 8));
    itemTitled(basic->languagesPopUpButton(), QStringLiteral("Slovak"))->trigger();
    itemTitled(basic->qrCodeFormatPopUpButton(), QStringLiteral("EPC (SEPA)"))->trigger();
    basic->setupPrinterSetupFromWindowContent();
    // The menus show display names while the setup holds codes: "Slovak" must arrive as "sk" and
    // "EPC (SEPA)" as QKQRCodeFormat::EPC.
    const QKPrintSetup *setup = basic->printSetup();
    EXPECT_EQ(setup->printTemplate(),
        preferences()->builtInTemplateOfType(QKPrintTemplateType::DeliveryNote, QKBuiltInTemplateStyle::Modern));
    EXPECT_FALSE(setup->includesPrices());
    EXPECT_EQ(setup->language(), QStringLiteral("sk"));
    EXPECT_EQ(setup->qrCodeFormat(), QKQRCodeFormat::EPC);
}

TEST_F(PrintSetupSheet, FileNamesComeFromTheJobTitleOrTheNumberAndCannotLeaveTheirFolder)
{
    struct Case
    {
        const char *name;
        QString itemID;
        QString customTitle; // null: not set
        // The name before it is made fit for a file system, so slashes and leading dots are still
        // in it. For an empty title it is empty and not yet the untitled name.
        QString defaultName;
        // The name for the disk. With "../../.bashrc" the slashes become dashes, which gives
        // "..-..-.bashrc"; without the leading dots that is "-..-.bashrc", and ".pdf" is added.
        // The name ".. " has nothing left after that, so the untitled name takes its place.
        QString fileName;
    };
    const QString untitled = QStringLiteral("Untitled Document");
    const QList<Case> cases {
        {"the number", QStringLiteral("2024017"), QString(), QStringLiteral("2024017"), QStringLiteral("2024017.pdf")},
        {"no number", QString(), QString(), untitled, untitled + QStringLiteral(".pdf")},
        {"an empty title is a title", QStringLiteral("2024017"), QStringLiteral(""), QString(),
            untitled + QStringLiteral(".pdf")},
        {"the job title first", QStringLiteral("2024017"), QStringLiteral("Přehled"), QStringLiteral("Přehled"),
            QStringLiteral("Přehled.pdf")},
        {"separators", QStringLiteral("2024/01"), QString(), QStringLiteral("2024/01"), QStringLiteral("2024-01.pdf")},
        {"a climb out of the folder", QStringLiteral("../../.bashrc"), QString(), QStringLiteral("../../.bashrc"),
            QStringLiteral("-..-.bashrc.pdf")},
        {"a hidden name", QStringLiteral(".. "), QString(), QStringLiteral(".. "), untitled + QStringLiteral(".pdf")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QKSentInvoice *invoice = addInvoice(c.itemID);
        QKPrintSetup setup(invoice);
        // QString tells a null string from an empty one. The empty title is therefore set, wins
        // over the number 2024017, and the file ends up as "Untitled Document.pdf".
        if (!c.customTitle.isNull())
            setup.setCustomPrintJobTitle(c.customTitle);
        // Built from `setup` directly, because sheetFor() makes a print setup of its own that
        // would lack the custom title. The window is not shown here.
        std::unique_ptr<QKPrintSetupWindowController> controller(
            QKPrintSetupWindowController::printSetupWindowController<QKBasicDocumentPrintSetupWindowController>(setup));
        EXPECT_EQ(controller->_defaultFileName(), c.defaultName);
        EXPECT_EQ(controller->fileName(), c.fileName);
        // Holds for each case whatever its expected name: without a slash the name is a single
        // path component, so joining it to a folder cannot lead into another one.
        EXPECT_FALSE(controller->fileName().contains(QLatin1Char('/')));
    }
}

TEST_F(PrintSetupSheet, CancelAndAFinishedSaveDismissWhilePreviewAndACancelledSavePanelDoNot)
{
    QKSentInvoice *invoice = addInvoice();
    auto *basic = sheetFor<QKBasicDocumentPrintSetupWindowController>(invoice);

    QTest::mouseClick(basic->window()->findChild<QPushButton *>(QStringLiteral("previewButton")), Qt::LeftButton);
    QPrintPreviewDialog *preview = nullptr;
    // The preview is looked for among the application's top-level windows. Asking for visibility
    // passes over a dialog that is closed but not yet deleted.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QPrintPreviewDialog *>(widget); dialog && dialog->isVisible())
            preview = dialog;
    }
    ASSERT_TRUE(preview) << "the preview opens beside the sheet";
    EXPECT_EQ(preview->windowTitle().contains(QStringLiteral("2024017")), true);
    preview->close();
    EXPECT_EQ(delegate.dismissals, 0);

    QString proposed;
    // The empty path makes the helper cancel the panel. It is queued first because saveAsPDF()
    // returns after the panel has closed, and by then `proposed` has been filled in.
    answerSavePanel(QString(), &proposed);
    basic->saveAsPDF();
    EXPECT_EQ(proposed, QStringLiteral("2024017.pdf"));
    EXPECT_EQ(delegate.dismissals, 0) << "a cancelled save panel leaves the sheet";

    QTemporaryDir folder;
    // Given without a suffix on purpose: the checks look for "faktura.pdf", so the save has to add
    // the ending itself.
    const QString path = folder.filePath(QStringLiteral("faktura"));
    answerSavePanel(path, nullptr);
    QTest::mouseClick(basic->window()->findChild<QPushButton *>(QStringLiteral("saveAsPDFButton")), Qt::LeftButton);
    ASSERT_TRUE(QFileInfo::exists(path + QStringLiteral(".pdf")));
    EXPECT_TRUE(textOfPDF(path + QStringLiteral(".pdf")).contains(QStringLiteral("2024017")));
    EXPECT_EQ(delegate.dismissals, 1);

    // The finished save has already hidden the window, yet Cancel still reaches the delegate and
    // takes the count from 1 to 2.
    QTest::mouseClick(basic->window()->findChild<QPushButton *>(QStringLiteral("cancelButton")), Qt::LeftButton);
    EXPECT_EQ(delegate.dismissals, 2);

    // Without a delegate the actions run and nothing dismisses.
    basic->setDelegate(nullptr);
    basic->cancel();
    EXPECT_EQ(delegate.dismissals, 2);
}

TEST_F(PrintSetupSheet, SharingWritesThePDFIntoAPrivateFolderAndHandsItOnAsArguments)
{
    // A stand-in for xdg-email that notes its arguments, one a line.
    QTemporaryDir bin;
    const QString noted = bin.filePath(QStringLiteral("arguments"));
    QFile script(bin.filePath(QStringLiteral("xdg-email")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The arguments go to a ".part" file that is then renamed, so the awaited file appears with
    // its whole content and the test cannot read half of it. The quoted "$@" keeps an argument
    // with blanks in one piece.
    script.write(
        QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\nmv '%1.part' '%1'\n")
            .arg(noted)
            .toUtf8());
    script.close();
    // Without the execute permission the script could not be started as a program.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old PATH, so this script is found before an installed
    // xdg-email.
    qputenv("PATH", bin.path().toUtf8() + ':' + path);

    // Holds blanks and characters a shell would act on, as well as a slash. The title is expected
    // back unchanged as one argument, so it has to travel in an argument list and not in a command
    // line. In the file name the slash turns into a dash.
    const QString hostile = QStringLiteral("2024/017; rm -rf ~ $(id) `id`");
    QKSentInvoice *invoice = addInvoice(hostile);
    auto *basic = sheetFor<QKBasicDocumentPrintSetupWindowController>(invoice);
    QMenu *menu = basic->sharePopUpButton()->menu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(shownItems(menu->actions()),
        (QStringList {QStringLiteral("Email"), QStringLiteral("Open in Default Application"),
            QStringLiteral("Copy to Clipboard")}));

    menu->actions().at(0)->trigger();
    // The PATH is put back as soon as trigger() returns, so the mail program has to be started
    // within that call.
    qputenv("PATH", path);
    const QString shared = QDir(QKPrintSetupWindowController::temporaryFolder()).filePath(basic->fileName());
    EXPECT_EQ(QFileInfo(shared).fileName(), QStringLiteral("2024-017; rm -rf ~ $(id) `id`.pdf"));
    ASSERT_TRUE(QFileInfo::exists(shared));
    // Masks out the owner's bits and expects nothing to remain. A folder with mode 0700 passes,
    // while 0750 would leave the group's read and execute bits.
    EXPECT_EQ(QFileInfo(QKPrintSetupWindowController::temporaryFolder()).permissions()
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther
                | QFileDevice::ExeGroup | QFileDevice::ExeOther),
        QFileDevice::Permissions())
        << "the folder is the owner's alone";
    // The printed document keeps the number as it was entered, slash included; the change to a
    // dash concerns the file name alone.
    EXPECT_TRUE(textOfPDF(shared).contains(QStringLiteral("2024/017")));
    // The script runs as a process of its own, so its output has to be waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(QFileInfo::exists(noted)); }, FimboTest::patience));
    QFile arguments(noted);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // The text ends in a newline, which would give an empty last piece; SkipEmptyParts drops it.
    EXPECT_EQ(QString::fromUtf8(arguments.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
        (QStringList {QStringLiteral("--subject"), hostile, QStringLiteral("--attach"), shared}));

    menu->actions().at(2)->trigger();
    const QMimeData *copied = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->urls(), QList<QUrl> {QUrl::fromLocalFile(shared)});
    // PDF files start with these bytes. The clipboard thus carries the document itself besides the
    // link to the file.
    EXPECT_TRUE(copied->data(QStringLiteral("application/pdf")).startsWith("%PDF"));
    EXPECT_EQ(delegate.dismissals, 0) << "sharing leaves the sheet";
}

// A stand-in for xdg-email on the PATH while it lives: notes its arguments, one a line, and
// exits with `exitCode`.
class FakeMailProgram
{
public:
    explicit FakeMailProgram(int exitCode)
        : noted(bin.filePath(QStringLiteral("arguments")))
        , m_path(qgetenv("PATH"))
    {
        QFile script(bin.filePath(QStringLiteral("xdg-email")));
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The first arg() fills each "%1" with the path and the second fills "%2" with the exit
        // code. The "%s" for printf stays, as Qt's place markers need a digit. The file is in
        // place before the script exits, so seeing it does not yet mean that the exit code has
        // arrived.
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\n"
                                    "mv '%1.part' '%1'\nexit %2\n")
                         .arg(noted)
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("PATH", bin.path().toUtf8() + ':' + m_path);
    }
    // Puts back the PATH found at construction. Two of these in one test need separate blocks, or
    // the second would save a PATH that still names the first one's folder.
    ~FakeMailProgram() { qputenv("PATH", m_path); }

    // Empty as long as the script has not finished writing, so wait for `noted` to exist before
    // calling this.
    QStringList arguments() const
    {
        QFile file(noted);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // Empty lines are dropped, so an empty argument would not show up, but the option before
        // it would: a mail with an empty subject would still list "--subject".
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QTemporaryDir bin;
    // Must stay below `bin`, because members are initialised in the order of declaration and this
    // path is made from that folder.
    const QString noted;

private:
    const QByteArray m_path;
};

QAction *shareItem(QKPrintSetupWindowController *sheet, const QString &title)
{
    for (QAction *item : sheet->sharePopUpButton()->menu()->actions())
        if (item->text() == title)
            return item;
    return nullptr;
}

TEST_F(PrintSetupSheet, MailWithAnEmptyTitleGetsNoSubjectAndAFailingMailProgramIsReported)
{
    QKSentInvoice *invoice = addInvoice();
    {
        FakeMailProgram mail(0);
        auto *basic = sheetFor<QKBasicDocumentPrintSetupWindowController>(invoice);
        // Set on the open sheet, so the title has to be read when the mail is sent. An empty title
        // must leave out the "--subject" option altogether, and the attachment takes the untitled
        // file name.
        basic->printSetup()->setCustomPrintJobTitle(QStringLiteral(""));
        ModalDriver responder;
        shareItem(basic, QStringLiteral("Email"))->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return bool(QFileInfo::exists(mail.noted)); }, FimboTest::patience));
        EXPECT_EQ(mail.arguments(),
            (QStringList {QStringLiteral("--attach"),
                QDir(QKPrintSetupWindowController::temporaryFolder()).filePath(basic->fileName())}));
        // Gives queued events a turn, so that a message already on its way would be seen by the
        // check that follows.
        QTest::qWait(0);
        EXPECT_TRUE(responder.messages.isEmpty());
    }
    {
        FakeMailProgram mail(3);
        auto *basic = sheetFor<QKBasicDocumentPrintSetupWindowController>(invoice);
        ModalDriver responder;
        shareItem(basic, QStringLiteral("Email"))->trigger();
        // The exit code 3 is known once the script has ended, some time after trigger(), hence the
        // wait. Comparing the whole list demands exactly one message.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return bool((responder.messages) == (QStringList {QStringLiteral("The document cannot be shared.")}));
            },
            FimboTest::patience));
    }
}

TEST_F(PrintSetupSheet, AShareNeverWritesThroughALinkNorIntoAFolderNoLongerPrivate)
{
    auto *basic = sheetFor<QKBasicDocumentPrintSetupWindowController>(addInvoice());
    const QString folder = QKPrintSetupWindowController::temporaryFolder();
    ASSERT_FALSE(folder.isEmpty());

    // A link planted under the shared file's name.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("target"));
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const QString shared = QDir(folder).filePath(basic->fileName());
    // Opening this name for writing would follow the link and change the target. link() refuses a
    // name that is already taken, so the folder must not hold a file of this name yet.
    ASSERT_TRUE(QFile::link(target, shared));
    shareItem(basic, QStringLiteral("Copy to Clipboard"))->trigger();
    // The link itself has to be replaced by a regular file, while the target keeps its old
    // content.
    EXPECT_FALSE(QFileInfo(shared).isSymLink());
    EXPECT_TRUE(QFileInfo(shared).isFile());
    QFile kept(target);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("kept"));

    // A folder opened to others is left, and a new private one is used.
    ASSERT_TRUE(QFile::setPermissions(folder,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
            | QFileDevice::WriteOther | QFileDevice::ExeOther));
    // The same action again, so the folder's permissions have to be looked at on each share and
    // not just when the folder is made.
    shareItem(basic, QStringLiteral("Copy to Clipboard"))->trigger();
    const QString fresh = QKPrintSetupWindowController::temporaryFolder();
    EXPECT_NE(fresh, folder);
    // Compares the full set of bits. On Unix, Qt reports the current user's rights beside the
    // owner's, so both groups of flags are listed, and the test has to run as the user who owns
    // the folder.
    EXPECT_EQ(QFileInfo(fresh).permissions(),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
            | QFileDevice::WriteUser | QFileDevice::ExeUser);
    EXPECT_TRUE(QFileInfo::exists(QDir(fresh).filePath(basic->fileName())));
    // The sheet has moved on to the new folder, so the test clears away the old one itself.
    QDir(folder).removeRecursively();
}

TEST_F(PrintSetupSheet, TheJourneyLogPrintsTheChosenMonthsInLandscape)
{
    auto *car = new QKCar(fixture.account());
    car->setName(QStringLiteral("Škoda Octavia"));
    fixture.account()->driveBook()->addCar(car);
    struct Case
    {
        const char *name;
        // Segments count from 0 and months from 1, so segments 0 and 11 stand for months 1 and 12.
        QList<int> segments;
        QKMonth months;
    };
    const QList<Case> cases {
        {"none", {}, QKMonth()},
        {"January and December", {0, 11}, QKMonth::fromMonths({1, 12})},
        {"all", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, QKMonth::allMonths()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new sheet for each case starts with no month chosen, as the "none" case shows. Clicks
        // therefore add up from nothing and do not switch off months from the case before.
        auto *journey = sheetFor<QKJourneyLogPrintSetupWindowController>(car);
        // A car has no number; its title comes with the set-up step.
        EXPECT_EQ(journey->fileName(), QStringLiteral("Untitled Document.pdf"));
        for (int segment : c.segments)
            QTest::mouseClick(journey->monthSegment(segment), Qt::LeftButton);
        journey->setupPrinterSetupFromWindowContent();
        EXPECT_EQ(journey->journeyLogPrintSetup()->months(), c.months);
        const QKPrintSetup *setup = journey->printSetup();
        EXPECT_TRUE(setup->requiresLandscapePaperOrientation());
        // The context is the very object that journeyLogPrintSetup() returns, which is how the
        // chosen months travel with the print setup.
        EXPECT_EQ(setup->additionalContext(), journey->journeyLogPrintSetup());
        EXPECT_EQ(setup->customPrintJobTitle(), QStringLiteral("Journey Log"));
        EXPECT_EQ(journey->fileName(), QStringLiteral("Journey Log.pdf"));
        EXPECT_EQ(setup->printTemplate(), preferences()->defaultTemplateOfType(QKPrintTemplateType::JourneyLog));
        // Limits the screenshot to the January and December case, so the other passes do not write
        // over the picture.
        if (c.segments.size() == 2)
            FimboTest::saveScreenshot(journey->window(), QStringLiteral("print-setup-journey-log.png"));
    }
}

TEST_F(PrintSetupSheet, TheStorageOverviewKeepsItsChoicesInItsOwnSetup)
{
    auto *storage = sheetFor<QKStorageOverviewPrintSetupWindowController>(fixture.account()->storage());
    auto *inStock = storage->window()->findChild<QCheckBox *>(QStringLiteral("onlyItemsInStockButton"));
    auto *purchase = storage->window()->findChild<QCheckBox *>(QStringLiteral("includesPurchasePricesButton"));
    ASSERT_TRUE(inStock && purchase);
    // The starting states are checked first, because a click merely flips a box. One goes on and
    // the other off, so a mix-up between the two would be noticed.
    EXPECT_FALSE(inStock->isChecked());
    EXPECT_TRUE(purchase->isChecked());
    // A check box reacts to clicks on its indicator or label, and the centre of a wide one may lie
    // outside both; this point is meant for the indicator.
    QTest::mouseClick(inStock, Qt::LeftButton, {}, QPoint(8, 8));
    QTest::mouseClick(purchase, Qt::LeftButton, {}, QPoint(8, 8));
    storage->setupPrinterSetupFromWindowContent();
    EXPECT_TRUE(storage->storageOverviewPrintSetup()->onlyItemsInStock());
    EXPECT_FALSE(storage->storageOverviewPrintSetup()->includesPurchasePrices());
    const QKPrintSetup *setup = storage->printSetup();
    EXPECT_EQ(setup->additionalContext(), storage->storageOverviewPrintSetup());
    EXPECT_TRUE(setup->requiresLandscapePaperOrientation());
    EXPECT_EQ(setup->customPrintJobTitle(), QStringLiteral("Storage Overview"));
    EXPECT_EQ(storage->fileName(), QStringLiteral("Storage Overview.pdf"));
    EXPECT_EQ(setup->printTemplate(), preferences()->defaultTemplateOfType(QKPrintTemplateType::StorageOverview));
    FimboTest::saveScreenshot(storage->window(), QStringLiteral("print-setup-storage-overview.png"));
}

TEST_F(PrintSetupSheet, PreviewThenPrintPrintsOnceAndDismissesOnceAndACancelledPanelKeepsTheSheet)
{
    QKSentInvoice *invoice = addInvoice();
    auto *basic = sheetFor<QKBasicDocumentPrintSetupWindowController>(invoice);
    // Opened and closed before any printing. The zero checked after the cancelled panel covers
    // this step too, so closing a preview must not count as a dismissal.
    basic->preview();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(widget))
            preview->close();
    }

    // The print panel, cancelled: nothing printed, the sheet stays.
    whenModal<QPrintDialog>([](QPrintDialog *dialog) { dialog->reject(); });
    basic->print();
    EXPECT_EQ(delegate.dismissals, 0);

    // The print panel printing to a file, the one printer every machine has.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("printed.pdf"));
    whenModal<QPrintDialog>([path](QPrintDialog *dialog) {
        // "Print to File (PDF)" comes after the system's printers.
        if (auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers")))
            printers->setCurrentIndex(printers->count() - 1);
        if (auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(path);
        // Set on the printer as well as in the dialog's field, so the target is known even if the
        // widgets above are not found by name. The ".pdf" ending makes QPrinter write a PDF.
        dialog->printer()->setOutputFileName(path);
        dialog->accept();
    });
    basic->print();
    // One in total for the preview, the cancelled panel and the finished print together.
    EXPECT_EQ(delegate.dismissals, 1);
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(textOfPDF(path).contains(QStringLiteral("2024017")));
}

} // namespace
