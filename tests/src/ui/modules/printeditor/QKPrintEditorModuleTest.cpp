/*
 * Drives the print template editor through its real widgets: a fixture shows the module in a
 * window with one invoice template selected, and the tests then click, type, drop and answer
 * sheets as a user would. Selecting an element on the canvas brings up a settings panel, and edits
 * in that panel are checked on the element itself. Commands that ask first open a sheet on the
 * window, which the tests wait for and answer by button title. Some effects arrive through queued
 * work, so the tests let it run before they look. The last test follows a designed template into a
 * printed PDF.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/printing/builtin/QKBuiltInTemplates.h"
#include "FimboCore/printing/model/QKContextFieldElement.h"
#include "FimboCore/printing/model/QKFont.h"
#include "FimboCore/printing/model/QKImageElement.h"
#include "FimboCore/printing/model/QKLineElement.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/printing/model/QKPrintablePreferencesField.h"
#include "FimboCore/printing/model/QKQRCodeElement.h"
#include "FimboCore/printing/model/QKTextElement.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKUndoManager.h"
#include "FimboPrintUI/QKPrinter.h"
#include "FimboTest.h"
#include "KeyTyping.h"
#include "ModalDriver.h"
#include "QKCoreUI/QKAppSetup.h"
#include "QKCoreUI/QKPopUpButton.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/modules/abstract/QKModuleDelegate.h"
#include "ui/modules/printeditor/QKPrintEditorModule.h"
#include "ui/modules/printeditor/fields/QKAttributedStringWithAttachmentsTransformer.h"
#include "ui/modules/printeditor/fields/QKFieldTextObject.h"
#include "ui/modules/printeditor/fonts/QKFontManager.h"
#include "ui/modules/printeditor/fonts/QKFontSubstitutionWindowController.h"
#include "ui/modules/printeditor/palette/QKDraggableElementListView.h"
#include "ui/modules/printeditor/settings/QKPrintElementSettingsViewController.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Stands in for the delegate the module's constructor takes; requests to switch modules are
// ignored.
class NoDelegate : public QKModuleDelegate
{
public:
    void moduleNeedsToSwitchToModuleOfClass(const QKModuleClass &, QKObject *) override { }
};

// Every test starts with a fresh account whose added template holds a single text element, so an
// element count of 1 means "unchanged" in the tests below.
class PrintEditorModule : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QKBuiltInTemplates::registerAsDefaultTemplateProvider();
        // A fixed starting size makes the later switch to type 1 a real change.
        preferences()->setPaperSizeType(QKPaperSizeType(0));
        printTemplate = new QKPrintTemplate(fixture.account());
        printTemplate->setItemID(QStringLiteral("Moje faktura"));
        printTemplate->setName(QStringLiteral("Moje faktura"));
        printTemplate->setTemplateType(QKPrintTemplateType::Invoice);
        preferences()->addTemplate(printTemplate);
        text = new QKTextElement(fixture.account());
        text->setFrame(QRectF(50, 50, 200, 20));
        text->setText(QStringLiteral("Děkujeme"));
        printTemplate->addElement(text);

        // The module is built after the template and its element exist, so reloading the items can
        // find the template that is then selected.
        module = std::make_unique<QKPrintEditorModule>(fixture.account(), &delegate);
        window = std::make_unique<QWidget>();
        (new QVBoxLayout(window.get()))->addWidget(module->view());
        window->resize(1300, 900);
        window->show();
        // A fatal failure in SetUp keeps the test body from running, so the bodies can rely on a
        // visible window, a selected template and an existing canvas.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        module->reloadItems();
        ASSERT_TRUE(module->selectItem(printTemplate));
        // The canvas may appear some time after the selection, hence the wait of up to ten
        // seconds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return module->paperView()->templateView() != nullptr; }, 10000));
    }

    QKPrintPreferences *preferences() const { return fixture.account()->printPreferences(); }
    // Asked for anew at each call instead of being kept, because the view can be null and may be a
    // different one after the template or paper changes.
    QKPrintTemplateView *canvas() const { return module->paperView()->templateView(); }

    // Waits up to 15 seconds for a sheet on the window. The result is null when none appears and
    // also when the sheet is not a message box, so callers assert it before use.
    QMessageBox *waitForAlert()
    {
        QWidget *sheet = nullptr;
        (void)QTest::qWaitFor(
            [&] { return (sheet = QKWindowController::attachedSheet(window.get())) != nullptr; }, 15000);
        return qobject_cast<QMessageBox *>(sheet);
    }

    // Buttons are matched by their exact, localized text. A title that no button carries clicks
    // nothing, and the call then returns when its wait runs out.
    void clickAlertButton(QMessageBox *box, const QString &title)
    {
        for (QAbstractButton *button : box->buttons()) {
            if (button->text() == title) {
                button->click();
                // The click may close the box, so the loop does not go on to its other buttons.
                break;
            }
        }
        (void)QTest::qWaitFor([&] { return QKWindowController::attachedSheet(window.get()) == nullptr; }, 15000);
    }

    // Imitates a drag from the palette: the class name travels as the pasteboard data, and an
    // enter event precedes the drop as in a real drag. The position is given in points of the
    // paper and converted to canvas pixels, so callers need not know the zoom. The result tells
    // whether the canvas accepted the drop.
    bool drop(const QString &className, const QPointF &points)
    {
        QMimeData data;
        data.setData(QKPrintElementPasteboardType, className.toUtf8());
        const QPoint at = canvas()->pixelsFromPoints(points).toPoint();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &enter);
        QDropEvent dropEvent(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas(), &dropEvent);
        return dropEvent.isAccepted();
    }

    // Members are destroyed in reverse order of declaration. The window goes first and takes the
    // module's view, which the layout made its child, with it; the module follows, then the
    // delegate and the account they were built on. Keep this order when adding members.
    ModuleTestAccount fixture;
    NoDelegate delegate;
    QKPrintTemplate *printTemplate = nullptr;
    QKTextElement *text = nullptr;
    std::unique_ptr<QKPrintEditorModule> module;
    std::unique_ptr<QWidget> window;
};

TEST_F(PrintEditorModule, ToolbarHasNineItemsAndTheMigrationFirstInDebugMode)
{
    // Fetches the items afresh at each call, so a changed debug mode can show. An item without a
    // title counts as an empty string and still adds to the size.
    auto titles = [&] {
        QStringList result;
        for (const auto &item : module->toolbarItemsForToolbarView(nullptr))
            result << item->title().value_or(QString());
        return result;
    };
    QKAppSetup::setRunningInDebugMode(false);
    const QStringList plain = titles();
    EXPECT_EQ(plain.size(), 9);
    EXPECT_EQ(plain.first(), Localized("Clear Template..."));
    EXPECT_EQ(plain.last(), Localized("Preview"));
    QKAppSetup::setRunningInDebugMode(true);
    const QStringList debug = titles();
    // Undone before the assertion: a failing ASSERT leaves the test at once, and the override
    // would stay on for the tests after it.
    QKAppSetup::clearRunningInDebugModeOverride();
    ASSERT_EQ(debug.size(), 10);
    EXPECT_EQ(debug.first(), Localized("Migrate to US Letter..."));
    EXPECT_EQ(module->suggestedNumbersForNewItem(), QStringList {Localized("My Template")});
}

TEST_F(PrintEditorModule, WithoutATemplateItsCommandsAndThePaletteAreDisabled)
{
    // The items are fetched once and kept, so the counts below follow the same buttons from
    // enabled to disabled and back.
    const QList<std::shared_ptr<QKToolbarItem>> items = module->toolbarItemsForToolbarView(nullptr);
    auto enabledCommands = [&] {
        int enabled = 0;
        for (const auto &item : items)
            enabled += item->button()->isEnabled() ? 1 : 0;
        return enabled;
    };
    auto *palette = module->view()->findChild<QWidget *>(QStringLiteral("elementPalette"));
    ASSERT_TRUE(palette);
    EXPECT_EQ(enabledCommands(), items.size());
    EXPECT_TRUE(palette->isEnabled());
    // Opens a settings panel first; otherwise finding none after the removal would prove nothing.
    canvas()->selectElement(text);
    ASSERT_NE(module->paperView()->settingsViewController(), nullptr);

    preferences()->removeTemplate(printTemplate);
    module->reloadItems();
    // Removing the template takes effect partly through queued work, so it runs before the state
    // is read.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(module->selectedEntity(), nullptr);
    EXPECT_EQ(enabledCommands(), 0);
    EXPECT_FALSE(palette->isEnabled());
    // The panel no longer edits an element of the template that went.
    EXPECT_EQ(module->paperView()->settingsViewController(), nullptr);
    EXPECT_EQ(module->view()->findChild<QLabel *>(QStringLiteral("settingsTitleTextField"))->text(),
        Localized("No Element Selected"));
    FimboTest::saveScreenshot(window.get(), QStringLiteral("QKPrintEditorModule-no-template.png"));

    // A second template shows that the commands and the palette come back when something is
    // selected again.
    auto *another = new QKPrintTemplate(fixture.account());
    another->setItemID(QStringLiteral("Druhá"));
    another->setName(QStringLiteral("Druhá"));
    another->setTemplateType(QKPrintTemplateType::Invoice);
    preferences()->addTemplate(another);
    module->reloadItems();
    ASSERT_TRUE(module->selectItem(another));
    EXPECT_EQ(enabledCommands(), items.size());
    EXPECT_TRUE(palette->isEnabled());
}

TEST_F(PrintEditorModule, ClearAndDefaultTemplateAskFirstAndKeepTheName)
{
    // The command returns while its sheet is still open, so the answer can be given from here.
    // Cancel is tried first, while the element that must survive it is still there.
    module->_clearTemplate();
    QMessageBox *box = waitForAlert();
    ASSERT_TRUE(box);
    clickAlertButton(box, Localized("Cancel"));
    EXPECT_EQ(printTemplate->elements().size(), 1);
    module->_clearTemplate();
    box = waitForAlert();
    ASSERT_TRUE(box);
    clickAlertButton(box, Localized("Clear"));
    EXPECT_TRUE(printTemplate->elements().isEmpty());

    module->_loadDefaultTemplate();
    box = waitForAlert();
    ASSERT_TRUE(box);
    ASSERT_TRUE(box->findChild<QKPopUpButton *>(QStringLiteral("templateStylePopUpButton")));
    clickAlertButton(box, Localized("Replace"));
    // The template was just cleared, so these elements come from the built-in one. The replacement
    // fills the existing object: its name stays, and the canvas still shows the same template.
    EXPECT_GT(printTemplate->elements().size(), 5);
    EXPECT_EQ(printTemplate->name(), QStringLiteral("Moje faktura"));
    EXPECT_TRUE(canvas() && canvas()->printTemplate() == printTemplate);
}

TEST_F(PrintEditorModule, MigrationToUSLetterWidens)
{
    // Position and width before the migration, and both values expected after it.
    struct Case
    {
        qreal x, width, expectedX, expectedWidth;
    };
    // Position and width change independently: at 309 the element moves to 316 with either width,
    // but 238 grows to 248 while 100 stays. At position 10 a width of 232 gains 11 and 490 gains
    // 18, whereas 300 is left alone. Widths are thus not scaled by one common factor.
    const QList<Case> cases = {
        {10, 495, 10, 512}, // and no later width rule
        {10, 490, 10, 508},
        {307, 238, 313, 248},
        {309, 238, 316, 248},
        {309, 100, 316, 100},
        {10, 232, 10, 243},
        {10, 300, 10, 300},
    };
    for (const Case &c : cases) {
        // A new element for each case, so no result feeds into the next. It belongs to no
        // template, as the static function needs just the element.
        QKLineElement line(fixture.account());
        line.setX(c.x);
        line.setWidth(c.width);
        QKPrintEditorModule::migrateElementToUSLetter(&line);
        EXPECT_EQ(line.x(), c.expectedX) << c.x << " " << c.width;
        EXPECT_EQ(line.width(), c.expectedWidth) << c.x << " " << c.width;
    }
}

TEST_F(PrintEditorModule, PreviewWithoutMatchingDocumentsSaysSoAndOverviewsDoNothing)
{
    printTemplate->setTemplateType(QKPrintTemplateType(2));
    // An invoice exists, so the message is caused by the template type and not by an empty
    // account.
    fixture.addInvoice(QStringLiteral("2025001"), 2025); // paid by transfer
    module->_preview();
    QMessageBox *box = waitForAlert();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), Localized("There are no documents matching this template type."));
    clickAlertButton(box, Localized("OK"));

    // The type is set by its raw number this time. Queued work runs before the check, so a sheet
    // that opens late would still be noticed.
    printTemplate->setTemplateTypeNumber(101);
    module->_preview();
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(QKWindowController::attachedSheet(window.get()), nullptr);
}

TEST_F(PrintEditorModule, PaletteOffersElevenKindsAndADropMakesOne)
{
    const QList<QKDraggableElementListView *> tiles = module->view()->findChildren<QKDraggableElementListView *>();
    ASSERT_EQ(tiles.size(), 11);
    // Compares neighbours, which is enough to show that the names are in ascending order. The
    // comparison goes by character code, not by language rules.
    for (qsizetype i = 1; i < tiles.size(); ++i)
        EXPECT_LE(tiles[i - 1]->nameField()->text(), tiles[i]->nameField()->text());
    // An unknown class name is refused and leaves the template as it was.
    EXPECT_FALSE(drop(QStringLiteral("QKNoSuchElement"), QPointF(100, 100)));
    EXPECT_EQ(printTemplate->elements().size(), 1);
    ASSERT_TRUE(drop(QStringLiteral("QKImageElement"), QPointF(300, 300)));
    EXPECT_EQ(printTemplate->elements().size(), 2);
    // The dropped element becomes the selected one, which is why its settings panel is open right
    // after the drop.
    EXPECT_TRUE(qobject_cast<QKImageElement *>(canvas()->selectedElement()));
    QLabel *title = module->view()->findChild<QLabel *>(QStringLiteral("settingsTitleTextField"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), Localized("%@ Settings", QKImageElement::staticElementClass().localizedName()));
    // The image panel offers no font.
    QKPrintElementSettingsViewController *panel = module->paperView()->settingsViewController();
    ASSERT_TRUE(panel);
    // The expression searches object names, so a font button counts if its name contains "Font"
    // with a capital F.
    EXPECT_TRUE(panel->view()->findChildren<QPushButton *>(QRegularExpression(QStringLiteral("Font"))).isEmpty());
    FimboTest::saveScreenshot(window.get(), QStringLiteral("QKPrintEditorModule-image-panel.png"));

    canvas()->selectElement(nullptr);
    EXPECT_EQ(title->text(), Localized("No Element Selected"));
    EXPECT_EQ(module->paperView()->settingsWidth(), 200);
}

TEST_F(PrintEditorModule, TextPanelInsertsCapsulesAndStoresTheirTokens)
{
    canvas()->selectElement(text);
    QKPrintElementSettingsViewController *panel = module->paperView()->settingsViewController();
    ASSERT_TRUE(panel && panel->textView() && panel->placeholderMenu());
    // The section titles are menu entries too. They are disabled, which is how the loop tells them
    // from fields that can be inserted; separators are skipped first.
    const QList<QAction *> actions = panel->placeholderMenu()->actions();
    QStringList disabled;
    for (QAction *action : actions) {
        if (!action->isSeparator() && !action->isEnabled())
            disabled << action->text();
    }
    EXPECT_EQ(disabled,
        QStringList({Localized("Document Fields"), Localized("Preferences Fields"), Localized("General Fields")}));

    // textCursor() returns a copy, so the moved cursor has to be set back before typing starts at
    // the end.
    QTextCursor cursor = panel->textView()->textCursor();
    cursor.movePosition(QTextCursor::End);
    panel->textView()->setTextCursor(cursor);
    FimboTest::typeText(panel->textView(), QStringLiteral(" IČ "));
    // The preference field with raw value 3 (IČ) stands fourth in its list, before DIČ.
    auto item = std::find_if(actions.begin(), actions.end(), [](QAction *action) {
        // The number alone does not identify a field, because different kinds use the same
        // numbers; the text decides between them.
        return action->data().toInt() == 3
            && action->text() == QKPrintablePreferencesFieldLocalizedName(QKPrintablePreferencesField::ICO);
    });
    ASSERT_NE(item, actions.end());
    (*item)->trigger();
    // The same insertion has two forms: the element stores the token, while the panel's document
    // holds one attachment.
    EXPECT_EQ(text->text(), QStringLiteral("Děkujeme IČ __##3##__"));
    EXPECT_EQ(QKFieldTextObject::attributedText(panel->textView()->document()).attachments.size(), 1);
    FimboTest::saveScreenshot(window.get(), QStringLiteral("QKPrintEditorModule-text-panel.png"));
}

TEST_F(PrintEditorModule, ContextFieldFontButtonsSwitchTheEditedFont)
{
    auto *field = new QKContextFieldElement(fixture.account());
    field->setFrame(QRectF(50, 100, 200, 14));
    printTemplate->addElement(field);
    canvas()->selectElement(field);
    QKPrintElementSettingsViewController *panel = module->paperView()->settingsViewController();
    ASSERT_TRUE(panel);
    auto *valueButton = panel->view()->findChild<QPushButton *>(QStringLiteral("valueFontButton"));
    auto *titleButton = panel->view()->findChild<QPushButton *>(QStringLiteral("titleFontButton"));
    ASSERT_TRUE(valueButton && titleButton);
    // Both buttons lead to the same font panel. The button clicked last decides which font a
    // change goes to: after the title button, 7 reaches the title font and the value font keeps
    // its 15.
    valueButton->click();
    QFontDialog *fontPanel = QKFontManager::sharedFontManager()->fontPanel();
    QFont bigger = field->valueFont()->font();
    bigger.setPointSizeF(15);
    fontPanel->setCurrentFont(bigger);
    EXPECT_EQ(field->valueFont()->pointSize(), 15);
    titleButton->click();
    QFont titleFont = field->titleFont()->font();
    titleFont.setPointSizeF(7);
    fontPanel->setCurrentFont(titleFont);
    EXPECT_EQ(field->titleFont()->pointSize(), 7);
    EXPECT_EQ(field->valueFont()->pointSize(), 15);
    FimboTest::saveScreenshot(window.get(), QStringLiteral("QKPrintEditorModule-context-field-panel.png"));
    // The font panel is shared and outlives this test, so it is closed here.
    fontPanel->close();
}

TEST_F(PrintEditorModule, EachFontPanelChangeIsOneUndoStep)
{
    // Known starting values, so the last undo has an exact state to return to.
    text->font()->setValues(QStringLiteral("DejaVu Sans"), 10, 400, false);
    canvas()->selectElement(text);
    QKPrintElementSettingsViewController *panel = module->paperView()->settingsViewController();
    ASSERT_TRUE(panel);
    panel->view()->findChild<QPushButton *>(QStringLiteral("fontButton"))->click();
    QFontDialog *fontPanel = QKFontManager::sharedFontManager()->fontPanel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fontPanel));
    QKUndoManager *undo = printTemplate->managedObjectContext()->undoManager();
    ASSERT_TRUE(FimboTest::runQueuedWork());
    // Forgets the steps that setting up the test left behind, after queued work has had its chance
    // to add more. From here two changes must give exactly two steps.
    undo->removeAllActions();

    // A family clicked in the panel's list: the panel follows with its style and size lists and
    // reports the font more than once.
    const QList<QListView *> lists = fontPanel->findChildren<QListView *>();
    ASSERT_FALSE(lists.isEmpty());
    QListView *families = lists.first();
    const QModelIndexList serif = families->model()->match(
        families->model()->index(0, 0), Qt::DisplayRole, QStringLiteral("DejaVu Serif"), 1, Qt::MatchExactly);
    ASSERT_EQ(serif.size(), 1);
    // The row is scrolled into view first, as the click goes to its rectangle within the visible
    // part of the list.
    families->scrollTo(serif.first());
    QTest::mouseClick(families->viewport(), Qt::LeftButton, {}, families->visualRect(serif.first()).center());
    ASSERT_TRUE(FimboTest::runQueuedWork());
    ASSERT_EQ(text->font()->family(), QStringLiteral("DejaVu Serif"));
    // Picking a family may change the size as well, so the size is noted here and not assumed to
    // be 10 still.
    const qreal sizeAfterFamily = text->font()->pointSize();

    // A size typed into the panel's size field (the one that takes numbers only), key by key.
    QLineEdit *sizeField = nullptr;
    // The fields are not identified by name; an editable one with a validator is taken to be the
    // size field.
    for (QLineEdit *field : fontPanel->findChildren<QLineEdit *>())
        if (!field->isReadOnly() && field->validator())
            sizeField = field;
    ASSERT_TRUE(sizeField);
    sizeField->setFocus();
    // With the old number selected, the first key replaces it. The two keys 1 and 8 must end up as
    // a single undo step.
    sizeField->selectAll();
    QTest::keyClicks(sizeField, QStringLiteral("18"));
    ASSERT_TRUE(FimboTest::runQueuedWork());
    ASSERT_EQ(text->font()->pointSize(), 18);

    // Steps go back in reverse order: first from 18 to the size noted after the family change,
    // then to DejaVu Sans at 10. Redo walks the same states forward.
    undo->undo();
    EXPECT_EQ(text->font()->family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(text->font()->pointSize(), sizeAfterFamily);
    undo->undo();
    EXPECT_EQ(text->font()->family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(text->font()->pointSize(), 10);
    EXPECT_FALSE(undo->canUndo()) << "the two changes were two steps";
    undo->redo();
    EXPECT_EQ(text->font()->family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(text->font()->pointSize(), sizeAfterFamily);
    undo->redo();
    EXPECT_EQ(text->font()->pointSize(), 18);
    EXPECT_FALSE(undo->canRedo());
    fontPanel->close();
}

TEST_F(PrintEditorModule, FontSubstitutionReplacesEqualFontsOnly)
{
    text->font()->setValues(QStringLiteral("DejaVu Sans"), 10, 400, false);
    // The copy's font equals the original's, as does the title font set below. With the value font
    // at 12 points, four fonts make two distinct entries.
    auto *second = text->copyAs<QKTextElement>(true);
    printTemplate->addElement(second);
    auto *field = new QKContextFieldElement(fixture.account());
    printTemplate->addElement(field);
    field->titleFont()->setValues(QStringLiteral("DejaVu Sans"), 10, 400, false);
    field->valueFont()->setValues(QStringLiteral("DejaVu Sans"), 12, 400, false);

    auto *sheet = QKFontSubstitutionWindowController::fontSubstitutionWindowControllerWithPrintTemplate(
        printTemplate, window.get());
    EXPECT_EQ(sheet->fonts().size(), 2) << "the same font once; another size is another font";
    {
        // Without a substitute nothing changes and the sheet says why.
        ModalDriver responder;
        sheet->substitute();
        EXPECT_EQ(responder.messages, QStringList {Localized("No substitution font selected.")});
    }
    EXPECT_EQ(text->font()->pointSize(), 10);

    // Entry 0 stands for the 10-point font. The three places that use it change together, while
    // the 12-point value font of the same family keeps its own.
    sheet->fontPopUpButton()->setCurrentIndex(0);
    QFont serif(QStringLiteral("DejaVu Serif"));
    serif.setPointSizeF(11);
    sheet->setSelectedFont(serif);
    sheet->substitute();
    for (QKFont *font : {text->font(), second->font(), field->titleFont()}) {
        EXPECT_EQ(font->family(), QStringLiteral("DejaVu Serif"));
        EXPECT_EQ(font->pointSize(), 11);
    }
    EXPECT_EQ(field->valueFont()->family(), QStringLiteral("DejaVu Sans"));
}

TEST_F(PrintEditorModule, PaperIsCentredAndRulersCountFromItsCorner)
{
    // A paper view that was given no template reports its origin as the top left corner.
    QKPaperView alone;
    EXPECT_EQ(alone.paperOrigin(), QPointF(0, 0));
    QKPaperView *paper = module->paperView();
    const QRectF frame = paper->_paperFrame();
    // Half a pixel of tolerance, because centring an odd remainder cannot give a whole position.
    EXPECT_NEAR(frame.x(), (paper->width() - frame.width()) / 2, 0.5);
    EXPECT_NEAR(frame.y(), (paper->height() - frame.height()) / 2, 0.5);
    // Mapped to the viewport, so the current scroll position is included, as it must be for rulers
    // that stay in place while the paper scrolls.
    const QPoint corner = paper->mapTo(module->scrollView()->viewport(), frame.topLeft().toPoint());
    EXPECT_EQ(module->horizontalRuler()->originOffset(), corner.x());
    EXPECT_EQ(module->verticalRuler()->originOffset(), corner.y());

    // A paper-size change moves the rulers with the paper.
    module->setMagnification(1);
    const qreal before = module->verticalRuler()->originOffset();
    preferences()->setPaperSizeType(QKPaperSizeType(1));
    ASSERT_TRUE(FimboTest::runQueuedWork());
    // Checked again, since the canvas is looked up anew after the paper change.
    ASSERT_TRUE(canvas());
    EXPECT_EQ(QSizeF(canvas()->size()), preferences()->paperSize());
    const QPoint after = paper->mapTo(module->scrollView()->viewport(), paper->paperOrigin().toPoint());
    EXPECT_EQ(module->verticalRuler()->originOffset(), after.y());
    Q_UNUSED(before);

    // Slider and number field count in percent: 0.5 shows as 50, and moving the slider to 80 sets
    // 0.8.
    module->setMagnification(0.5);
    EXPECT_EQ(module->zoomSlider()->value(), 50);
    EXPECT_EQ(module->zoomValueTextField()->value(), 50);
    module->zoomSlider()->setValue(80);
    EXPECT_DOUBLE_EQ(module->magnification(), 0.8);
}

TEST_F(PrintEditorModule, EveryKindHasASettingsPanelWithItsGeometry)
{
    // Walks the registered classes instead of a fixed list, so a newly registered kind is tested
    // without a change here.
    for (const QKPrintElementClass *elementClass : QKPrintElement::elementClasses()) {
        ASSERT_TRUE(drop(elementClass->className(), QPointF(300, 400))) << elementClass->className().toStdString();
        QKPrintElementSettingsViewController *panel = module->paperView()->settingsViewController();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->element(), canvas()->selectedElement());
        for (const char *name : {"x", "y", "width", "height"})
            EXPECT_TRUE(panel->view()->findChild<QDoubleSpinBox *>(QLatin1String(name))) << name;
        EXPECT_GE(module->paperView()->settingsWidth(), 200);
        FimboTest::saveScreenshot(
            window.get(), QStringLiteral("QKPrintEditorModule-panel-%1.png").arg(elementClass->className()));
    }
    // The custom-field panel offers the account's custom fields.
    auto *custom = new QKCustomField(fixture.account());
    custom->setFieldName(QStringLiteral("Číslo zakázky"));
    fixture.account()->preferences()->addCustomField(custom);
    ASSERT_TRUE(drop(QStringLiteral("QKCustomFieldElement"), QPointF(100, 100)));
    auto *names = module->paperView()->settingsViewController()->view()->findChild<QComboBox *>(
        QStringLiteral("customFieldName"));
    ASSERT_TRUE(names);
    ASSERT_EQ(names->count(), 1);
    names->setCurrentIndex(0);
    // Setting the index in code does not send activated(), which QComboBox reserves for a user's
    // choice, so it is sent by hand.
    emit names->activated(0);
    EXPECT_EQ(canvas()->selectedElement()->property("customFieldName").toString(), QStringLiteral("Číslo zakázky"));

    // Typing a width writes it when the panel goes, without leaving the field.
    QKPrintElement *last = canvas()->selectedElement();
    auto *width
        = module->paperView()->settingsViewController()->view()->findChild<QDoubleSpinBox *>(QStringLiteral("width"));
    width->setFocus();
    width->selectAll();
    FimboTest::typeText(width, QStringLiteral("123"));
    // Clearing the selection removes the panel while the cursor is still in the field. The typed
    // 123 must be written at that moment, without Enter or a change of focus.
    canvas()->selectElement(nullptr);
    EXPECT_EQ(last->width(), 123);
}

TEST_F(PrintEditorModule, QRCodePanelChoosesTheCodesFormat)
{
    ASSERT_TRUE(drop(QStringLiteral("QKQRCodeElement"), QPointF(300, 400)));
    auto *element = qobject_cast<QKQRCodeElement *>(canvas()->selectedElement());
    ASSERT_TRUE(element);
    auto *formats
        = module->paperView()->settingsViewController()->view()->findChild<QComboBox *>(QStringLiteral("qrCodeFormat"));
    ASSERT_TRUE(formats);
    ASSERT_EQ(formats->count(), 4);
    // A new element starts with the automatic format, so the choice below is a real change.
    EXPECT_EQ(formats->currentData().toInt(), int(QKQRCodeElement::Automatic));
    // Looked up by its value, so the test does not depend on the order of the entries. findData()
    // gives -1 for a missing one.
    const int payBySquare = formats->findData(int(QKQRCodeElement::PayBySquare));
    ASSERT_GE(payBySquare, 0);
    formats->setCurrentIndex(payBySquare);
    emit formats->activated(payBySquare);
    EXPECT_EQ(element->qrCodeFormat(), int(QKQRCodeElement::PayBySquare));
}

TEST_F(PrintEditorModule, HeaderAndFooterPanelsTakeABandHeight)
{
    for (const QString &className : {QStringLiteral("QKHeaderElement"), QStringLiteral("QKFooterElement")}) {
        ASSERT_TRUE(drop(className, QPointF(300, 400))) << className.toStdString();
        QKPrintElement *element = canvas()->selectedElement();
        auto *band = module->paperView()->settingsViewController()->view()->findChild<QDoubleSpinBox *>(
            QStringLiteral("bandHeight"));
        ASSERT_TRUE(band) << className.toStdString();
        // The unset height shows as a word in place of a number.
        EXPECT_EQ(band->text(), Localized("Automatic"));
        band->setFocus();
        band->selectAll();
        FimboTest::typeText(band, QStringLiteral("64"));
        // As with the width of other elements, the typed height is written when the panel goes. It
        // is read back by property name, because the pointer is of the common base type.
        canvas()->selectElement(nullptr);
        EXPECT_EQ(element->property("bandHeight").toDouble(), 64) << className.toStdString();
    }
}

TEST(QKPrintElementSettingsViewController, RefusesFilesThatAreNoImageOrTooLarge)
{
    QTemporaryDir folder;
    // The file closes when the lambda returns, so its bytes are on disk before the returned path
    // is read.
    auto write = [&](const QString &name, const QByteArray &bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    QByteArray data;
    // The name ends in .png but the content is no picture, so the refusal rests on the bytes. The
    // output must stay empty in that case.
    const QKError text = QKPrintElementSettingsViewController::readImageFile(write("notes.png", "not an image"), &data);
    EXPECT_EQ(text.localizedDescription(), Localized("This is not a valid image file."));
    EXPECT_TRUE(data.isEmpty());

    // Just 2 pixels high, so the file is small; the length of one side is enough to have it
    // refused.
    QImage huge(8001, 2, QImage::Format_RGB32);
    huge.fill(Qt::white);
    ASSERT_TRUE(huge.save(folder.filePath(QStringLiteral("huge.png"))));
    EXPECT_FALSE(QKPrintElementSettingsViewController::readImageFile(folder.filePath(QStringLiteral("huge.png")), &data)
                     .isNull());

    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(folder.filePath(QStringLiteral("logo.png"))));
    // A null error means success, and the output then holds bytes that can be decoded as a
    // picture.
    EXPECT_TRUE(QKPrintElementSettingsViewController::readImageFile(folder.filePath(QStringLiteral("logo.png")), &data)
                    .isNull());
    EXPECT_FALSE(QImage::fromData(data).isNull());
}

// A user's way through the editor: a template from the built-in style, a text with the
// customer's name dropped on it, nudged with the keys, its font changed, the template made the
// default, an invoice printed with it.
TEST_F(PrintEditorModule, EndToEndDesignedTemplatePrintsTheCustomersName)
{
    // The printed page is read with this external program, so the test is skipped before any work
    // when it is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is missing";
    module->_loadDefaultTemplate();
    QMessageBox *box = waitForAlert();
    ASSERT_TRUE(box);
    clickAlertButton(box, Localized("Replace"));
    ASSERT_TRUE(canvas());

    ASSERT_TRUE(drop(QStringLiteral("QKTextElement"), QPointF(300, 700)));
    auto *dropped = qobject_cast<QKTextElement *>(canvas()->selectedElement());
    ASSERT_TRUE(dropped);
    // The frame is set explicitly because the check at the end reads just this rectangle of the
    // page.
    dropped->setFrame(QRectF(dropped->x(), dropped->y(), 250, 24));
    QKPrintElementSettingsViewController *panel = module->paperView()->settingsViewController();
    ASSERT_TRUE(panel && panel->textView());
    panel->textView()->setFocus();
    FimboTest::typeText(panel->textView(), QStringLiteral("Pro: "));
    for (QAction *action : panel->placeholderMenu()->actions()) {
        if (action->isEnabled() && action->data().toInt() == int(QKPrintableDocumentField::CustomerName)
            && action->text() == QKPrintableDocumentFieldLocalizedName(QKPrintableDocumentField::CustomerName)) {
            action->trigger();
            break;
        }
    }
    EXPECT_EQ(dropped->text(), QStringLiteral("Pro: __$$7$$__"));

    canvas()->setFocus();
    // Taken before the keys. Shift with an arrow key moves by 10 points and a plain arrow by 1, so
    // Down and Right together give an offset of (1, 10).
    const QPointF start = dropped->frame().topLeft();
    QTest::keyClick(canvas(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(canvas(), Qt::Key_Right);
    EXPECT_EQ(dropped->frame().topLeft(), start + QPointF(1, 10));

    panel->view()->findChild<QPushButton *>(QStringLiteral("fontButton"))->click();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(14);
    font.setBold(true);
    QKFontManager::sharedFontManager()->fontPanel()->setCurrentFont(font);
    EXPECT_EQ(dropped->font()->pointSize(), 14);
    QKFontManager::sharedFontManager()->fontPanel()->close();
    FimboTest::saveScreenshot(window.get(), QStringLiteral("QKPrintEditorModule-selected-text.png"));
    // The panel with its field capsule and long font name fits a smaller window: nothing is cut
    // at the right, and its view is no wider than the area it scrolls in.
    canvas()->selectElement(nullptr);
    // Selecting the element again opens a panel for its present content, the capsule and the new
    // font included.
    canvas()->selectElement(dropped);
    window->resize(1000, 760);
    ASSERT_TRUE(FimboTest::runQueuedWork());
    FimboTest::saveScreenshot(window.get(), QStringLiteral("QKPrintEditorModule-selected-text-narrow.png"));
    auto *settingsPanel = module->view()->findChild<QWidget *>(QStringLiteral("settingsPanel"));
    auto *settingsScroll = module->view()->findChild<QScrollArea *>(QStringLiteral("settingsScrollView"));
    ASSERT_TRUE(settingsPanel && settingsScroll && settingsScroll->widget());
    // The panel's right edge is converted to window coordinates, as its own geometry is relative
    // to its parent.
    EXPECT_LE(settingsPanel->mapTo(window.get(), QPoint(settingsPanel->width(), 0)).x(), window->width());
    EXPECT_LE(module->view()->width(), window->width());
    EXPECT_LE(settingsScroll->widget()->width(), settingsScroll->viewport()->width());
    EXPECT_LE(module->paperView()->settingsWidth(), int(QKPaperView::MaximumSettingsWidth));
    for (QWidget *control : settingsScroll->widget()->findChildren<QWidget *>()) {
        // findChildren() also returns nested widgets, whose geometry is relative to other parents,
        // so the comparison is limited to direct children. Hidden ones take no room and are
        // skipped.
        if (control->isVisible() && control->parentWidget() == settingsScroll->widget()) {
            EXPECT_LE(control->geometry().right(), settingsScroll->viewport()->width())
                << control->objectName().toStdString();
        }
    }

    module->makeDefault();
    EXPECT_EQ(preferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice), printTemplate);

    auto *contact = new QKContact(fixture.account());
    // The accented letters make the printed text depend on fonts and encoding that work beyond
    // ASCII.
    contact->setName(QStringLiteral("Žluťoučký kůň s.r.o."));
    fixture.account()->addressBook()->addContact(contact);
    QKSentInvoice *invoice = fixture.addInvoice(QStringLiteral("2025007"), 2025, QString(), QDate(2025, 6, 2));
    invoice->setContact(contact);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("invoice.pdf"));
    QKPrintSetup setup(invoice);
    // The template is fetched as the account's default and not passed directly, so the print also
    // depends on makeDefault() above.
    const QKError error
        = QKPrinter::saveAsPDF(path, setup, preferences()->defaultTemplateOfType(QKPrintTemplateType::Invoice));
    ASSERT_TRUE(error.isNull()) << error.debugDescription().toStdString();

    // Only the dropped element's rectangle of the first page, in points.
    const QRectF where = dropped->frame();
    QProcess pdftotext;
    // pdftotext works at 72 dpi by default, so its pixels match the frame's points. Its crop
    // options take whole numbers, hence the rounding down of the corner and up of the size. The
    // final "-" sends the text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-x"),
            QString::number(qFloor(where.x())), QStringLiteral("-y"), QString::number(qFloor(where.y())),
            QStringLiteral("-W"), QString::number(qCeil(where.width())), QStringLiteral("-H"),
            QString::number(qCeil(where.height())), path, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(FimboTest::patience));
    // simplified() removes the line ends and the form feed that pdftotext puts after a page. What
    // remains must show the customer's name where the template has its token.
    const QString found = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    EXPECT_EQ(found, QStringLiteral("Pro: Žluťoučký kůň s.r.o.")) << found.toStdString();
}

} // namespace
