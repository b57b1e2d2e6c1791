/*
 * Checks a toolbar strip against a delegate that hands it a fixed list of items: where the buttons
 * are placed, what a click on each kind of item runs, and what a reload does. Handlers append
 * titles to a local list and the printing module records its senders, so a click can be traced to
 * its item. The steps build on each other: the module is deleted after its click was checked, and
 * the list is emptied last.
 */
#include "ui/views/toolbar/QKToolbarView.h"
#include "QKCoreUI/QKImage.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/views/toolbar/QKToolbarItem.h"
#include "ui/views/toolbar/QKToolbarViewDelegate.h"

#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class PrintingModule : public QObject, public QKPrintableModule
{
public:
    void print(QObject *sender) override { senders.append(sender); }
    QList<QObject *> senders;
};

class ToolbarSource : public QKToolbarViewDelegate
{
public:
    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *) override { return items; }
    QList<std::shared_ptr<QKToolbarItem>> items;
};

} // namespace

TEST(QKToolbarView, ShowsTheDelegatesItemsInOrderAndRunsTheirHandlers)
{
    auto *printer = new PrintingModule;
    ToolbarSource source;
    QStringList pressed;
    auto handler = [&pressed](QKToolbarItem *item, QToolButton *) { pressed.append(*item->title()); };
    source.items = {QKToolbarItem::printItem(printer), QKToolbarItem::separatorItem(12.0),
        std::make_shared<QKToolbarItem>(
            QStringLiteral("Add to Investments..."), QKImage::named(QStringLiteral("Investments")), handler),
        std::make_shared<QKToolbarItem>(QStringLiteral("A much longer caption"), std::nullopt, handler)};

    QKToolbarView strip;
    strip.setDelegate(&source);
    // A width of 10 can't satisfy the width check below, so the strip must have sized itself.
    strip.resize(10, 400);
    strip.reloadItems();
    const QList<QToolButton *> buttons = strip.findChildren<QToolButton *>();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(source.items[0]->button()->text(), QStringLiteral("Print..."));
    EXPECT_EQ(source.items[1]->button()->height(), 12);

    // Stacked from the top, 15 apart; centred; the strip as wide as the widest plus 20.
    int y = 10;
    int widest = 0;
    for (const auto &item : source.items) {
        EXPECT_EQ(item->button()->y(), y);
        // With a first button 30 high, the separator would sit at 10 + 30 + 15 = 55 and the third
        // item at 55 + 12 + 15 = 82.
        y += item->button()->height() + 15;
        widest = qMax(widest, item->button()->width());
    }
    EXPECT_EQ(strip.width(), widest + 20);
    // The tolerance of 1 covers halving an odd difference.
    for (const auto &item : source.items)
        EXPECT_NEAR(item->button()->x(), (strip.width() - item->button()->width()) / 2, 1);

    QTest::mouseClick(source.items[0]->button(), Qt::LeftButton);
    ASSERT_EQ(printer->senders.size(), 1);
    EXPECT_EQ(printer->senders[0], source.items[0]->button());
    QTest::mouseClick(source.items[3]->button(), Qt::LeftButton);
    // The separator has no handler, so this click must add no title.
    QTest::mouseClick(source.items[1]->button(), Qt::LeftButton);
    EXPECT_EQ(pressed, QStringList {QStringLiteral("A much longer caption")});

    // A printing module that went away leaves a button that does nothing.
    delete printer;
    QTest::mouseClick(source.items[0]->button(), Qt::LeftButton);

    // A reload with no items empties the strip and folds it.
    source.items.clear();
    strip.reloadItems();
    EXPECT_TRUE(strip.findChildren<QToolButton *>().isEmpty());
    EXPECT_EQ(strip.width(), 0);
}
