/*
 * Checks the document cell's icon and colour rules through static functions, then the module
 * cell's width, both as a number and in a list that is shown and saved as a picture.
 */
#include "ui/document/QKDocumentCell.h"
#include "ui/cells/QKModuleCell.h"
#include "ui/modules/abstract/QKModule.h"

#include "FimboTest.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QListView>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

// The state is a set of bits, and the icons keep a fixed order that does not follow the bit
// values: 8 | 1 gives "PaidState" before "UnpaidState". Zero gives no icons.
TEST(QKDocumentCell, StateIconsInFixedOrderAndTitleColour)
{
    struct Case
    {
        int state;
        QStringList icons;
    };
    for (const Case &c : {Case {0, {}}, Case {8, {"PaidState"}}, Case {8 | 1, {"PaidState", "UnpaidState"}},
             Case {1 | 2 | 4 | 8, {"PaidState", "PartiallyPaidState", "UnpaidState", "UnpaidOverdueState"}}})
        EXPECT_EQ(QKDocumentCell::stateIconNames(c.state), c.icons) << c.state;

    const QColor text(Qt::black);
    EXPECT_EQ(QKDocumentCell::titleColor(0, false, text), text);
    EXPECT_EQ(QKDocumentCell::titleColor(8, true, text), QColor(Qt::white));
    // Red wins over emphasis: with 1 or 2 set the title stays red even where an emphasised row
    // would otherwise turn white.
    for (int overdueOrUnpaid : {1, 2})
        for (bool emphasised : {false, true})
            EXPECT_EQ(QKDocumentCell::titleColor(overdueOrUnpaid, emphasised, text), QColor(Qt::red));
}

TEST(QKModuleCell, WidthIsTheNameInTheRegularFontPlusIconAndMargins)
{
    for (const QKModuleClass &moduleClass : QKModule::availableModules()) {
        const qreal name = QFontMetricsF(QKModuleCell::nameFont(false)).horizontalAdvance(moduleClass.moduleName());
        EXPECT_DOUBLE_EQ(QKModuleCell::widthFor(moduleClass), name + 77.0);
    }

    // The module list as the account window shows it.
    QStandardItemModel model;
    qreal widest = 0;
    for (const QKModuleClass &moduleClass : QKModule::availableModules()) {
        auto *item = new QStandardItem;
        item->setData(moduleClass.className(), Qt::UserRole);
        model.appendRow(item);
        widest = qMax(widest, QKModuleCell::widthFor(moduleClass));
    }
    QListView list;
    list.setModel(&model);
    // A view does not take ownership of its delegate, so the list is passed as parent to have it
    // deleted.
    list.setItemDelegate(new QKModuleCell(&list));
    // The widest name sets the width, rounded up because resize takes whole pixels; the height
    // makes room for 12 rows of 42.
    list.resize(qCeil(widest) + 4, 12 * 42 + 4);
    list.setCurrentIndex(model.index(0, 0));
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.sizeHintForRow(0), 42);
    list.grab().save(FimboTest::screenshotDirectory() + QStringLiteral("/QKModuleList.png"));
}
