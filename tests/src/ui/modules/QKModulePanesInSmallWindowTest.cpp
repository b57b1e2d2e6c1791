// Every module in an account window of 900 by 560 pixels, in English and in the longer Czech
// texts: the module area scrolls down only, nothing of the pane sits off to the right, and each
// module's key controls lie in view.

#include "ShellTestSupport.h"

#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/abstract/QKModule.h"

#include <QAbstractScrollArea>
#include <QListView>
#include <QMap>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Drives the application's account window through a table of modules and checks the geometry of
// the real widgets. The fixture creates and launches an account, and each test opens it, clicks
// through the module list row by row and lets queued work run before measuring. One test holds the
// window at a fixed small size and measures widgets against the scroll area's viewport, once per
// language. The other records widget rectangles at the initial size, shrinks and restores the
// window, and compares. Both share the table, whose rows must match the order and number of rows
// in the module list.
struct ModuleCase
{
    int row = 0;
    // Used only to label failure traces and screenshot files; the module itself is found by its
    // row.
    const char *name = "";
    // Object names, looked up with findChild anywhere below the module's view, so renaming a
    // widget means changing its entry here.
    std::vector<const char *> keyControls;
};

// In the order of the module list.
const std::vector<ModuleCase> &moduleCases()
{
    static const std::vector<ModuleCase> cases = {
        {0, "SentInvoices", {"contactCreatorButton", "payDueDateField", "totalVATInclusiveField"}},
        {1, "ReceivedInvoices", {"contactCreatorButton", "payDueDateField", "totalVATInclusiveField"}},
        {2, "InvoiceBook", {"searchField", "receivedSentControl", "paidControl", "yearPopUpButton", "outlineView"}},
        {3, "JobOffers", {"contactSelectorButton", "initialDateField", "preliminaryPriceField", "invoiceButton"}},
        {4, "BankStatements",
            {"bankAccountsEditorButton", "importBankStatementButton", "subtypeSelectorButton", "priceEditorButton",
                "itemsTableView"}},
        {5, "CashRegister",
            {"incomeExpensePopUpButton", "contactSelectorButton", "subtypeSelectorButton", "storageItemSelectorButton",
                "itemsTableView"}},
        {6, "Storage",
            {"infoField", "contactSelectorButton", "storageItemTypeField", "numberOfItemsField", "changesTableView"}},
        {7, "Investments", {"searchField"}},
        {8, "DriveBook", {"carsPopUpButton", "distanceLabel", "isPrivateField"}},
        {9, "AddressBook", {"bankSelectorButton", "isForeignEntityField", "defaultSalePercentageField"}},
        {10, "Printing",
            {"massPrintingDocumentTypePopUpButton", "massPrintingPrintTemplatePopUpButton", "massPrintingTableView"}},
        {11, "PrintEditor", {"elementPalette", "zoomSlider", "zoomValueTextField", "settingsPanel"}},
    };
    return cases;
}

class ModulePanesInSmallWindow : public ShellTest
{
protected:
    // The account is created before the launch, and the tests then open it by the same name,
    // "Firma".
    void SetUp() override
    {
        ShellTest::SetUp();
        createAccount(QStringLiteral("Firma"));
        launch();
    }

    static void showModule(QKAccountDocument *document, int row)
    {
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the list itself. Selecting by a real click takes the same route as a user would.
        QListView *list = document->windowController()->moduleTableView();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // How far `widget` reaches past the right edge of the module area's visible width (0 when it
    // lies wholly in view); its left edge must be in view too.
    static int overhang(QScrollArea *area, QWidget *widget)
    {
        // Both edges are measured in viewport coordinates, so the result depends on the current
        // scroll position.
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        if (shown.left() < 0)
            return -shown.left();
        // QRect::right() is left + width - 1, hence the + 1. In a viewport 640 wide, a widget at x
        // 600 that is 60 wide has right() 659 and reaches 660 - 640 = 20 pixels too far. Only the
        // horizontal direction counts: a widget below the visible part still gives 0.
        return std::max(0, shown.right() + 1 - area->viewport()->width());
    }

    // The visible widgets of the module outside any scrolling view of its own (a table's cells
    // may well reach past its edge).
    static QList<QWidget *> laidOutWidgets(QWidget *module)
    {
        QList<QWidget *> widgets;
        for (QWidget *widget : module->findChildren<QWidget *>()) {
            if (!widget->isVisible() || widget->isWindow())
                continue;
            bool scrolled = false;
            // The walk starts at the parent, so a table or other scroll area is itself kept and
            // measured, while its viewport, scroll bars and cells are dropped. It stops at the
            // module, so the outer module area does not count as a scrolling view.
            for (QWidget *up = widget->parentWidget(); up && up != module && !scrolled; up = up->parentWidget())
                scrolled = qobject_cast<QAbstractScrollArea *>(up) != nullptr;
            if (!scrolled)
                widgets.append(widget);
        }
        return widgets;
    }
};

TEST_F(ModulePanesInSmallWindow, EveryModuleScrollsDownOnlyWithItsControlsInView)
{
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("cs")}) {
        SCOPED_TRACE(language.toStdString());
        QTemporaryDir folder;
        QKPreferences preferences(folder.filePath(QStringLiteral("prefs.ini")));
        // The language is set and the translator installed before the account opens, so that the
        // window is built with the translated texts. Each language gets its own preferences file
        // in a temporary folder.
        preferences.setValue(language, QKLocalizationCenter::preferenceKey());
        QKLocalizationCenter localization(&preferences);
        ASSERT_TRUE(localization.installTranslator());

        QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
        ASSERT_NE(document, nullptr);
        QWidget *window = document->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QSize chosen(900, 560);
        window->resize(chosen);
        // A resize may take effect later, and a window whose minimum size is larger never reaches
        // the chosen one; the wait then runs out and the test stops here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == chosen; }, FimboTest::patience));
        QScrollArea *area = document->windowController()->moduleScrollView();
        // A module added to the list without an entry in the table fails here instead of going
        // untested.
        ASSERT_EQ(document->windowController()->moduleTableView()->model()->rowCount(), int(moduleCases().size()));

        for (const ModuleCase &module : moduleCases()) {
            SCOPED_TRACE(module.name);
            showModule(document, module.row);
            ASSERT_TRUE(FimboTest::runQueuedWork());
            QKModule *shown = document->currentModule();
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return shown->view()->isVisible(); }, FimboTest::patience));
            // Showing the view can queue further layout work, so the queue is run once more before
            // anything is measured.
            ASSERT_TRUE(FimboTest::runQueuedWork());
            QWidget *view = shown->view();

            // A module with too large a minimum size could push the window wider, and the checks
            // below would then pass without testing the small size.
            EXPECT_EQ(window->size(), chosen);
            // The range is checked as well as the bar, because a bar hidden by policy can still
            // have a range to scroll.
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            for (const char *name : module.keyControls) {
                auto *control = view->findChild<QWidget *>(QString::fromLatin1(name));
                ASSERT_NE(control, nullptr) << name;
                // isVisible() also holds for a widget that is clipped or scrolled out of sight, so
                // the overhang is checked separately.
                EXPECT_TRUE(control->isVisible()) << name;
                EXPECT_EQ(overhang(area, control), 0) << name;
            }
            for (QWidget *widget : laidOutWidgets(view)) {
                EXPECT_EQ(overhang(area, widget), 0)
                    << widget->metaObject()->className() << " " << widget->objectName().toStdString();
            }
            // The list beside a list module stays readable, and it narrows to its minimum before
            // the pane beside it has to stack.
            if (auto *splitter = view->findChild<QSplitter *>(); splitter && splitter->count() == 2) {
                QWidget *list = splitter->widget(0);
                QWidget *detail = splitter->widget(1);
                // A splitter goes by the minimum size hint when no minimum width is set, so the
                // larger of the two is taken: a minimum width of 0 and a hint of 180 give 180.
                const int listMinimum = std::max(list->minimumWidth(), list->minimumSizeHint().width());
                EXPECT_GE(list->width(), listMinimum);
                // If the detail needs 600 pixels to stay side by side and has 560, the list must
                // already be down to exactly its minimum, with no width left to give.
                if (detail->width() < QKCompactablePane::sideBySideMinimumWidth(detail)) {
                    EXPECT_EQ(list->width(), listMinimum);
                }
            }

            const QString shot
                = QStringLiteral("ModuleIn900Window-%1-%2").arg(QString::fromLatin1(module.name), language);
            FimboTest::saveScreenshot(window, shot + QStringLiteral(".png"));
            if (area->verticalScrollBar()->maximum() > 0) {
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
                FimboTest::saveScreenshot(window, shot + QStringLiteral("-end.png"));
                // The scroll area is shared by the modules, so it goes back to the top before the
                // next one is shown.
                area->verticalScrollBar()->setValue(0);
            }
        }
        // The document closes while the translator and the preferences still exist; they are
        // destroyed at the end of this pass.
        document->close();
        ASSERT_TRUE(FimboTest::runQueuedWork());
    }
}

// Made small and widened again, a module looks as it did: the list has its width back, the
// panes are side by side again, every control where it was, and the module area scrolls down
// no further than it did.
TEST_F(ModulePanesInSmallWindow, WidenedAgainEveryControlIsBackWhereItWas)
{
    QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
    ASSERT_NE(document, nullptr);
    QWidget *window = document->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QSize normal = window->size();
    auto resizeTo = [&](const QSize &size) {
        window->resize(size);
        // False when the size is not reached in time, in which case the queued work is not run.
        return QTest::qWaitFor([&] { return window->size() == size; }, FimboTest::patience)
            && FimboTest::runQueuedWork();
    };
    QScrollArea *area = document->windowController()->moduleScrollView();
    for (const ModuleCase &module : moduleCases()) {
        SCOPED_TRACE(module.name);
        showModule(document, module.row);
        ASSERT_TRUE(FimboTest::runQueuedWork());
        QKModule *shown = document->currentModule();
        ASSERT_NE(shown, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown->view()->isVisible(); }, FimboTest::patience));
        ASSERT_TRUE(FimboTest::runQueuedWork());
        // Positions are relative to the module's view, so scrolling does not change them. Widgets
        // without an object name are left out, and where several share a name only the last one
        // found is kept.
        auto places = [&] {
            QMap<QString, QRect> where;
            for (QWidget *widget : shown->view()->findChildren<QWidget *>()) {
                if (widget->isVisible() && !widget->objectName().isEmpty())
                    where.insert(
                        widget->objectName(), QRect(widget->mapTo(shown->view(), QPoint(0, 0)), widget->size()));
            }
            return where;
        };
        // Taken afresh for each module, at the normal size and before shrinking, so each module is
        // compared with its own earlier state.
        const QMap<QString, QRect> before = places();
        const int scrollsDownBefore = area->verticalScrollBar()->maximum();
        ASSERT_TRUE(resizeTo(QSize(900, 560)));
        ASSERT_TRUE(resizeTo(normal));
        const QMap<QString, QRect> after = places();
        // The scroll bars show or hide a moment after the range changed.
        QScrollBar *down = area->verticalScrollBar();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return down->maximum() == scrollsDownBefore && down->isVisible() == (scrollsDownBefore > 0); },
            FimboTest::patience))
            << "scrolls down by " << down->maximum() << ", was " << scrollsDownBefore;
        // Goes through the earlier places only, so a widget that newly appears is not reported.
        // One that has gone yields an empty rectangle, shown in the message as 0,0 and 0 wide.
        for (auto place = before.begin(); place != before.end(); ++place) {
            const QRect now = after.value(place.key());
            EXPECT_EQ(now, place.value()) << place.key().toStdString() << " was at " << place.value().x() << ","
                                          << place.value().y() << " " << place.value().width() << " wide, is at "
                                          << now.x() << "," << now.y() << " " << now.width() << " wide";
        }
    }
}

} // namespace
