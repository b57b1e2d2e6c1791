// The invoice panes in an account window of 900 pixels: every field, chooser and total stays in
// view without scrolling sideways, in English and in the longer Czech texts.

#include "ShellTestSupport.h"

#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "ui/controllers/QKAccountWindowController.h"
#include "ui/modules/abstract/QKModule.h"

#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace {

class InvoicePanesInSmallWindow : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        createAccount(QStringLiteral("Firma"));
        launch();
    }

    static void showModule(QKAccountDocument *document, int row)
    {
        QListView *list = document->windowController()->moduleTableView();
        const QRect rect = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    // Whether `name` in the module lies wholly inside the module area's visible width.
    static bool liesInView(QScrollArea *area, QWidget *module, const QString &name)
    {
        auto *widget = module->findChild<QWidget *>(name);
        if (!widget)
            return false;
        const QRect shown(widget->mapTo(area->viewport(), QPoint(0, 0)), widget->size());
        return shown.left() >= 0 && shown.right() < area->viewport()->width();
    }
};

TEST_F(InvoicePanesInSmallWindow, ReceivedAndSentInvoicesFitWithoutScrollingSideways)
{
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("cs")}) {
        SCOPED_TRACE(language.toStdString());
        QTemporaryDir folder;
        QKPreferences preferences(folder.filePath(QStringLiteral("prefs.ini")));
        preferences.setValue(language, QKLocalizationCenter::preferenceKey());
        QKLocalizationCenter localization(&preferences);
        ASSERT_TRUE(localization.installTranslator());

        QKAccountDocument *document = openAccount(QStringLiteral("Firma"));
        ASSERT_NE(document, nullptr);
        QWidget *window = document->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        const QSize chosen(900, 560);
        window->resize(chosen);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == chosen; }, FimboTest::patience));
        QScrollArea *area = document->windowController()->moduleScrollView();
        // Sent invoices first, received second in the module list.
        for (const auto &[row, name] : {std::pair {1, "received"}, std::pair {0, "sent"}}) {
            SCOPED_TRACE(name);
            showModule(document, row);
            ASSERT_TRUE(FimboTest::runQueuedWork());
            QKModule *module = document->currentModule();
            ASSERT_NE(module, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return module->view()->isVisible(); }, FimboTest::patience));
            ASSERT_TRUE(FimboTest::runQueuedWork());
            EXPECT_EQ(window->size(), chosen);
            EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
            EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
            for (const char *part : {"contactSelectorButton", "contactCreatorButton", "constantSymbolSelectorButton",
                     "payDueDateField", "alarmCreatorButton", "totalVATInclusiveField", "editInvoiceItemPriceButton"})
                EXPECT_TRUE(liesInView(area, module->view(), QString::fromLatin1(part))) << part;
            // The top of the pane and, scrolled down, its lines and totals.
            const QString shot
                = QStringLiteral("InvoicePaneIn900Window-%1-%2").arg(QString::fromLatin1(name), language);
            FimboTest::saveScreenshot(window, shot + QStringLiteral(".png"));
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            FimboTest::saveScreenshot(window, shot + QStringLiteral("-end.png"));
            area->verticalScrollBar()->setValue(0);
        }

        // Widened again, the pane is back in two columns: the due date sits beside the rows
        // above the variable symbol, not under them.
        const QSize wide(1400, 680);
        window->resize(wide);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == wide; }, FimboTest::patience));
        QWidget *pane = document->currentModule()->view();
        auto top = [&](const char *name) {
            return pane->findChild<QWidget *>(QString::fromLatin1(name))->mapTo(pane, QPoint(0, 0)).y();
        };
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return top("payDueDateField") < top("variableSymbolField"); }, FimboTest::patience));
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
        // Its stacked height is gone too: the pane fits without scrolling down, and no scroll bar
        // takes width from it (the bar hides a moment after its range changed).
        QScrollBar *down = area->verticalScrollBar();
        EXPECT_TRUE(QTest::qWaitFor([&] { return down->maximum() == 0 && !down->isVisible(); }, FimboTest::patience))
            << "scrolls down by " << down->maximum();
        document->close();
        ASSERT_TRUE(FimboTest::runQueuedWork());
    }
}

} // namespace
