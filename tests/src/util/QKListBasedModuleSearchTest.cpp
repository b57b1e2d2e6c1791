/*
 * Types into the search field of a sent invoice list and reads back its table rows, to check that
 * results follow edits made between searches and that large changes reach the view as one model
 * reset. The fixture fills an account with three invoices and shows the module's view in a window;
 * the tests then call itemsFor() and compare item IDs in row order. Rows are grouped by year, this
 * year's first.
 */
#include "SentInvoicesListModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const int ThisYear = QDate::currentDate().year();

class ListSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dvorak = new QKContact(fixture.account());
        dvorak->setName(QStringLiteral("Antonín Dvořák"));
        fixture.account()->addressBook()->addContact(dvorak);
        // Only 00001 is linked to the contact, while 00003 has the name in its own text, so one
        // search covers both a related object and the item itself.
        fixture.addInvoice(QStringLiteral("00001"), ThisYear, QStringLiteral("Oprava střechy"))->setContact(dvorak);
        fixture.addInvoice(QStringLiteral("00002"), ThisYear, QStringLiteral("Malování"));
        fixture.addInvoice(QStringLiteral("00003"), ThisYear - 1, QStringLiteral("Dvořákova ulice"));

        module = std::make_unique<SentInvoicesListModule>(fixture.account());
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->addWidget(module->view());
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The item rows after typing `text` into the search field.
    QStringList itemsFor(const QString &text)
    {
        // The rows are read straight after setText(), without returning to the event loop, so the
        // filtering must be done when the call returns.
        module->searchField()->setText(text);
        QKListBasedModuleTableViewDataSource *dataSource = module->tableViewDataSource();
        QStringList items;
        for (int row = 0; row < dataSource->rowCount(); ++row) {
            if (!dataSource->isGroupRow(row))
                items.append(dataSource->objectValue(row)->itemID());
        }
        return items;
    }

    ModuleTestAccount fixture;
    QKContact *dvorak = nullptr;
    std::unique_ptr<SentInvoicesListModule> module;
    std::unique_ptr<QWidget> window;
};

TEST_F(ListSearch, EachKeystrokeSeesEditsMadeSinceTheLastOne)
{
    EXPECT_EQ(itemsFor(QStringLiteral("dvo")), (QStringList {"00001", "00003"}));

    // A related object's searched text: the contact renamed elsewhere.
    dvorak->setName(QStringLiteral("Leoš Janáček"));
    // "dvor" extends "dvo", so narrowing the previous hits by remembered text would wrongly keep
    // 00001.
    EXPECT_EQ(itemsFor(QStringLiteral("dvor")), QStringList {"00003"});
    EXPECT_EQ(itemsFor(QStringLiteral("janacek")), QStringList {"00001"});

    // The item's own text, edited while the search stands.
    QKSentInvoice *painting = qobject_cast<QKSentInvoice *>(module->allItems().at(1));
    // allItems() is not in row order: index 1 has to be 00002 for the checks below, although the
    // table shows 00002 first.
    painting->setText(QStringLiteral("Janáčkovo nábřeží"));
    EXPECT_EQ(itemsFor(QStringLiteral("janac")), (QStringList {"00002", "00001"}));
    EXPECT_EQ(itemsFor(QString()), (QStringList {"00002", "00001", "00003"}));
}

TEST_F(ListSearch, ScatteredChangesResetTheTableOnceAndKeepTheSelection)
{
    // Adds 40 invoices, 20 odd and 20 even, to the fixture's three; the two extra rows expected
    // below are the year groups.
    for (int i = 4; i <= 43; ++i)
        fixture.addInvoice(QStringLiteral("%1").arg(i, 5, 10, QChar(u'0')), ThisYear,
            i % 2 ? QStringLiteral("Odd") : QStringLiteral("Even"));
    module->reloadItems();
    QKListBasedModuleTableViewDataSource *dataSource = module->tableViewDataSource();
    ASSERT_EQ(dataSource->rowCount(), 2 + 43);

    // A search leaving every other row: one reset, not twenty removals.
    QSignalSpy resets(dataSource, &QAbstractItemModel::modelReset);
    QSignalSpy removals(dataSource, &QAbstractItemModel::rowsRemoved);
    EXPECT_EQ(itemsFor(QStringLiteral("odd")).size(), 20);
    EXPECT_EQ(resets.size(), 1);
    EXPECT_TRUE(removals.isEmpty());

    // A reload after scattered removals keeps the entity the user had selected.
    itemsFor(QString());
    QKSentInvoice *kept = nullptr;
    for (QKObject *item : module->allItems()) {
        if (item->itemID() == QStringLiteral("00021"))
            kept = qobject_cast<QKSentInvoice *>(item);
    }
    ASSERT_TRUE(kept && module->selectItem(kept));
    for (QKObject *item : module->allItems()) {
        // The even IDs from 4 to 42 go, 20 in all; 00021 is odd and stays.
        if (item->itemID().toInt() > 3 && item->itemID().toInt() % 2 == 0) {
            ASSERT_FALSE(fixture.context()->deleteObject(item));
        }
    }
    // Clearing the search and deleting may have reset the model too, so counting restarts for the
    // reload alone.
    resets.clear();
    dataSource->reload();
    EXPECT_EQ(resets.size(), 1);
    EXPECT_EQ(module->selectedItem(), kept);
    EXPECT_EQ(dataSource->rowCount(), 2 + 3 + 20);
}

} // namespace
