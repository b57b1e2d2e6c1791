/*
 * Checks the buttons that open a searchable list in a popover and hand the chosen entry to a
 * delegate. The helpers click the button, take the list controller out of its popover, type into
 * the search field and double-click a row. The choice comes back through a recording delegate, or
 * through an override in a button with fixed entries. Rows are positions in the arranged, already
 * filtered list, so a row has to be looked up after the search. A list controller belongs to one
 * opening: once a choice or a click has closed the popover, the list must be fetched again.
 */
#include "ControlsTestAccount.h"

#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/buttons/selectors/QKBankSelectorButton.h"
#include "ui/controls/buttons/selectors/QKConstantSymbolSelectorButton.h"
#include "ui/controls/buttons/selectors/QKContactSelectorButton.h"
#include "ui/controls/buttons/selectors/QKExpenseSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/QKIncomeOrExpenseSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/QKIncomeSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/controls/buttons/selectors/abstract/_QKSimpleListSelectorViewController.h"

#include "FimboTest.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Records every delegate call of every list button.
class RecordingDelegate : public QObject,
                          public QKBankSelectorButtonDelegate,
                          public QKConstantSymbolSelectorButtonDelegate,
                          public QKContactSelectorButtonDelegate,
                          public QKExpenseSubtypeSelectorButtonDelegate,
                          public QKIncomeSubtypeSelectorButtonDelegate,
                          public QKIncomeOrExpenseSubtypeSelectorButtonDelegate
{
public:
    // Holds copies of the item's fields and not the item, so a test can read them after the
    // popover and its entries are gone.
    struct Call
    {
        QString method;
        QVariant representedObject;
        QString stringValue;
        QString title;
    };

    // The different delegate methods all end here; the method name is kept because the item alone
    // does not tell which button reported it.
    void record(const char *method, QKSelectorButtonItem *item)
    {
        calls.append({QString::fromLatin1(method), item->representedObject(), item->stringValue(), item->title()});
    }
    void bankSelectorButton(QKBankSelectorButton *, QKSelectorButtonItem *item) override { record("bank", item); }
    void constantSymbolSelectorButton(QKConstantSymbolSelectorButton *, QKSelectorButtonItem *item) override
    {
        record("constantSymbol", item);
    }
    void contactSelectorButton(QKContactSelectorButton *, QKSelectorButtonItem *item) override
    {
        record("contact", item);
    }
    void expenseSubtypeSelectorButton(QKExpenseSubtypeSelectorButton *, QKSelectorButtonItem *item) override
    {
        record("expenseSubtype", item);
    }
    void incomeSubtypeSelectorButton(QKIncomeSubtypeSelectorButton *, QKSelectorButtonItem *item) override
    {
        record("incomeSubtype", item);
    }
    void incomeOrExpenseSubtypeSelectorButton(
        QKIncomeOrExpenseSubtypeSelectorButton *, QKSelectorButtonItem *item) override
    {
        record("incomeOrExpenseSubtype", item);
    }
    // This one is a question and not a choice, so it is not recorded and the number of calls
    // remains the number of choices.
    bool incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(
        QKIncomeOrExpenseSubtypeSelectorButton *) override
    {
        return showExpenses;
    }

    QList<Call> calls;
    // The answer to the question above. A test can switch it between two openings of the same
    // button.
    bool showExpenses = true;
};

// A list button of fixed entries, for the list popover's own behaviour.
class FixedListButton : public QKSimpleListSelectorButton, public QKSelectorButtonDelegate
{
public:
    // Creates new entries without a parent on each call, so the button itself keeps no hold on
    // them. Their represented object is an invalid variant, as there is no model object behind
    // them.
    QList<QObject *> items() override
    {
        QList<QObject *> entries;
        for (const auto &[value, title] : entries_)
            entries.append(new QKSelectorButtonItem(QVariant(), value, title));
        return entries;
    }
    // Stands in for a delegate: the variant carries a QObject pointer, and anything that is not a
    // selector item is ignored.
    void callDelegateSelectingItem(const QVariant &item) override
    {
        if (auto *entry = qobject_cast<QKSelectorButtonItem *>(item.value<QObject *>()))
            chosen.append(entry->stringValue());
    }
    // Pairs of value and title, in that order. They have to be filled in before the list is
    // opened.
    QList<QPair<QString, QString>> entries_;
    QStringList chosen;
};

// A window holding one button, shown so that popovers can open against it.
struct Host
{
    QWidget window;
    explicit Host(QWidget *button)
    {
        auto *layout = new QVBoxLayout(&window);
        // The window becomes the button's parent, so a button made with new is destroyed along
        // with the host. The delegates are declared before the host and therefore outlive the
        // button.
        button->setParent(&window);
        layout->addWidget(button);
        window.resize(400, 300);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Opens by clicking, and a click toggles: called while the popover is open, it closes the popover
// and returns null. Null also comes back when the popover holds some other kind of controller.
_QKSimpleListSelectorViewController *openList(QKSelectorButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    // Lets events queued by the click run before the popover is looked at.
    QApplication::processEvents();
    if (!button->popover() || !button->popover()->isShown())
        return nullptr;
    auto *list = qobject_cast<_QKSimpleListSelectorViewController *>(button->popover()->contentViewController());
    if (list) {
        list->view();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(button->popover()->window()));
    }
    return list;
}

// Reads the values in the order the list shows them, after filtering. Each arranged object has to
// be a QKSelectorItem, as the result of the cast is used straight away.
QStringList arrangedValues(_QKSimpleListSelectorViewController *list)
{
    QStringList values;
    for (QObject *object : list->arrayController()->arrangedObjects())
        values.append(dynamic_cast<QKSelectorItem *>(object)->stringValue());
    return values;
}

// Gives the first row with that value among those now shown, or -1 when the value is missing or
// filtered out.
int rowOfValue(_QKSimpleListSelectorViewController *list, const QString &value)
{
    return int(arrangedValues(list).indexOf(value));
}

// A real double click on a row of the popover's table.
void doubleClickRow(_QKSimpleListSelectorViewController *list, int row)
{
    QTableView *table = list->tableView();
    // The row is scrolled into view before its rectangle is taken; the centre of a row outside the
    // viewport would be no place to click.
    table->scrollTo(table->model()->index(row, 0));
    const QRect rect = table->visualRect(table->model()->index(row, 0));
    // A user's double click starts with an ordinary press and release, so the table gets these
    // before the double-click event.
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    // Lets the choice and the closing of the popover finish. The list may no longer exist after
    // this, so the tests go on with the delegate and the button.
    QApplication::processEvents();
}

QLineEdit *searchField(_QKSimpleListSelectorViewController *list)
{
    auto *field = list->view()->findChild<QLineEdit *>(QStringLiteral("searchField"));
    EXPECT_TRUE(field);
    return field;
}

void search(_QKSimpleListSelectorViewController *list, const QString &text)
{
    // Clearing first makes the new text replace the previous search instead of extending it.
    searchField(list)->clear();
    // One letter beyond ASCII is enough to send the whole text by the other way: "080" is typed
    // key by key, while "služby" is inserted in one go because of its "ž".
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 128;
    // QTest types only ASCII keys; other letters arrive as a paste would.
    if (ascii)
        QTest::keyClicks(searchField(list), text);
    else
        searchField(list)->insert(text);
}

} // namespace

TEST(QKListSelectorButtons, ChoosingABankHandsOverItsCodeAndNameAndCloses)
{
    RecordingDelegate delegate;
    auto *button = new QKBankSelectorButton;
    button->setDelegate(&delegate);
    Host host(button);

    _QKSimpleListSelectorViewController *list = openList(button);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->view()->objectName(), QStringLiteral("_QKSimpleListSelectorViewController"));
    const int row = rowOfValue(list, QStringLiteral("0800"));
    // A missing code gives -1, and there would be no such row to double-click, so the test stops
    // here.
    ASSERT_GE(row, 0);
    doubleClickRow(list, row);

    ASSERT_EQ(delegate.calls.size(), 1);
    EXPECT_EQ(delegate.calls[0].method, QStringLiteral("bank"));
    EXPECT_EQ(delegate.calls[0].stringValue, QStringLiteral("0800"));
    EXPECT_EQ(delegate.calls[0].title, QStringLiteral("Česká spořitelna, a.s."));
    // A bank is no more than a code and a name, so no model object comes with it, unlike with
    // contacts and subtypes.
    EXPECT_FALSE(delegate.calls[0].representedObject.isValid());
    EXPECT_EQ(button->popover(), nullptr);
}

TEST(QKListSelectorButtons, ResourceListsHoldWellFormedUniqueCodes)
{
    struct Case
    {
        const char *list;
        // A sample of code and title pairs that must be present; the lists may hold more.
        QList<QPair<QString, QString>> known;
    };
    const QList<Case> cases = {
        {"Banks",
            {{"0100", "Komerční banka, a.s."}, {"0300", "Československá obchodní banka, a. s."},
                {"0600", "MONETA Money Bank, a.s."}, {"0710", "ČESKÁ NÁRODNÍ BANKA"},
                {"0800", "Česká spořitelna, a.s."}, {"2010", "Fio banka, a.s."}, {"3030", "Air Bank a.s."},
                {"5500", "Raiffeisenbank a.s."}, {"2700", "UniCredit Bank Czech Republic and Slovakia, a.s."},
                {"6210", "mBank S.A., organizační složka"}}},
        {"ConstantSymbols",
            {{"0008", "Platby za zboží"}, {"0308", "Platby za služby"}, {"0558", "Ostatní finanční platby"},
                {"0138", "Srážky ze mzdy"}, {"1148", "Platba daně v běžném zdaňovacím období"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        // Static, so it needs neither a button nor a window. The items belong to the caller, which
        // deletes them at the end of the round.
        const QList<QObject *> items = QKSimpleListSelectorButton::itemsFromResourceList(QString::fromLatin1(c.list));
        // Serves twice: first to notice a code that appears again, then to look up the known
        // titles.
        QHash<QString, QString> byCode;
        for (QObject *object : items) {
            auto *item = qobject_cast<QKSelectorButtonItem *>(object);
            ASSERT_TRUE(item);
            // Codes are text and keep their leading zeros; read as a number, "0100" would shrink
            // to three digits.
            EXPECT_EQ(item->stringValue().size(), 4) << item->stringValue().toStdString();
            EXPECT_FALSE(item->title().isEmpty());
            EXPECT_FALSE(byCode.contains(item->stringValue())) << item->stringValue().toStdString();
            byCode.insert(item->stringValue(), item->title());
        }
        // value() gives an empty string for an absent code, so a missing entry fails here just as
        // a wrong title does.
        for (const auto &[code, title] : c.known)
            EXPECT_EQ(byCode.value(code), title) << code.toStdString();
        qDeleteAll(items);
    }
    // An unknown list name gives an empty list.
    EXPECT_TRUE(QKSimpleListSelectorButton::itemsFromResourceList(QStringLiteral("NoSuchList")).isEmpty());
}

TEST(QKListSelectorButtons, ChoosingAConstantSymbolHandsOverItsCode)
{
    RecordingDelegate delegate;
    auto *button = new QKConstantSymbolSelectorButton;
    button->setDelegate(&delegate);
    Host host(button);
    _QKSimpleListSelectorViewController *list = openList(button);
    ASSERT_TRUE(list);
    // The row is looked up by its code, so the test does not depend on where the symbol stands in
    // the list.
    doubleClickRow(list, rowOfValue(list, QStringLiteral("0308")));
    ASSERT_EQ(delegate.calls.size(), 1);
    EXPECT_EQ(delegate.calls[0].method, QStringLiteral("constantSymbol"));
    EXPECT_EQ(delegate.calls[0].stringValue, QStringLiteral("0308"));
    EXPECT_EQ(delegate.calls[0].title, QStringLiteral("Platby za služby"));
}

TEST(QKListSelectorButtons, SearchMatchesTitleOrValueIgnoringCaseAndChoosesTheVisibleRow)
{
    auto *button = new FixedListButton;
    // For "ab" the first entry matches by title, the second by value and the fourth through "tab";
    // "Nothing" matches neither way.
    button->entries_ = {{"1", "Abc"}, {"xAB", "Other"}, {"3", "Nothing"}, {"4", "Zebra tab"}};
    Host host(button);
    _QKSimpleListSelectorViewController *list = openList(button);
    ASSERT_TRUE(list);

    search(list, QStringLiteral("ab"));
    EXPECT_EQ(arrangedValues(list), (QStringList {"1", "xAB", "4"}));
    // The third visible row, not the third entry of the whole list.
    doubleClickRow(list, 2);
    // Row 2 of the filtered list is "4", while row 2 of the whole list would be "3". Getting "4"
    // shows that the row is translated through the filter.
    EXPECT_EQ(button->chosen, QStringList {QStringLiteral("4")});
    EXPECT_EQ(button->popover(), nullptr);

    // The choice closed the popover, so the old pointer is replaced by the list of the new
    // opening.
    list = openList(button);
    ASSERT_TRUE(list);
    EXPECT_EQ(arrangedValues(list).size(), 4) << "a new popover starts unfiltered";
    search(list, QStringLiteral("zzz"));
    EXPECT_TRUE(arrangedValues(list).isEmpty());
    // An empty search brings back all the entries in their original order.
    searchField(list)->clear();
    EXPECT_EQ(arrangedValues(list), (QStringList {"1", "xAB", "3", "4"}));
}

TEST(QKListSelectorButtons, BankSearchFoldsCaseOfCzechLettersButNotDiacritics)
{
    auto *button = new QKBankSelectorButton;
    Host host(button);
    _QKSimpleListSelectorViewController *list = openList(button);
    ASSERT_TRUE(list);
    // The titles have "spořitelna" in small letters, so finding it this way requires "Ř" and "ř"
    // to be treated as equal.
    search(list, QStringLiteral("SPOŘITELNA"));
    const QStringList upper = arrangedValues(list);
    EXPECT_TRUE(upper.contains(QStringLiteral("0800")));
    EXPECT_TRUE(upper.contains(QStringLiteral("8060")));
    EXPECT_FALSE(upper.contains(QStringLiteral("0100")));
    // Without the accent "r" is not "ř", so the bank is not found. The contact list follows
    // another rule, where "dvorak" does find "Dvořák".
    search(list, QStringLiteral("sporitelna"));
    EXPECT_FALSE(arrangedValues(list).contains(QStringLiteral("0800")));
    // Part of a code is enough, and this match comes from the value and not from the title.
    search(list, QStringLiteral("080"));
    EXPECT_TRUE(arrangedValues(list).contains(QStringLiteral("0800")));
}

TEST(QKListSelectorButtons, ValueColumnsTakeTheirSuggestedWidthButNeverCutTheirHeader)
{
    // In Czech the header "Hodnota" is wider than the 40 the code lists suggest.
    QTemporaryDir folder;
    ::QKPreferences preferences(folder.filePath(QStringLiteral("prefs.ini")));
    preferences.setValue(QStringLiteral("cs"), QKLocalizationCenter::preferenceKey());
    QKLocalizationCenter czech(&preferences);
    // The translator has to be in place before the buttons and their lists are made, so that the
    // headers come out in Czech.
    ASSERT_TRUE(czech.installTranslator());
    // Both buttons are created before the loop starts; each is then owned by the host of its own
    // round.
    for (QKSelectorButton *button :
        std::initializer_list<QKSelectorButton *> {new QKBankSelectorButton, new QKConstantSymbolSelectorButton}) {
        Host host(button);
        _QKSimpleListSelectorViewController *list = openList(button);
        ASSERT_TRUE(list);
        QTableView *table = list->tableView();
        QHeaderView *header = table->horizontalHeader();
        EXPECT_EQ(table->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Hodnota"));
        // The wider of the suggestion and the header wins. If the header needed 70, the value
        // column would get max(40, 70) = 70 and the title column 200 + 60 - 70 - 3 = 187.
        const int value = qMax(40, header->sectionSizeHint(1));
        // Makes sure that the header really is the wider one here; otherwise the maximum would be
        // the plain 40 and the test would not touch the case it is about.
        EXPECT_GT(header->sectionSizeHint(1), 40);
        EXPECT_EQ(table->columnWidth(1), value);
        // The list's own widths are 200 and 60; the title column takes what the value leaves.
        EXPECT_EQ(table->columnWidth(0), 200 + 60 - value - 3);
        if (qobject_cast<QKConstantSymbolSelectorButton *>(button))
            FimboTest::saveScreenshot(button->popover()->window(), QStringLiteral("ConstantSymbolListCzech.png"));
    }
}

TEST(QKListSelectorButtons, ClicksToggleAndEveryOpeningMakesANewList)
{
    auto *button = new FixedListButton;
    button->entries_ = {{"1", "One"}};
    Host host(button);
    // A QPointer reads as null once the list is destroyed. A plain pointer would keep the old
    // address, which the second list might happen to receive.
    QPointer<_QKSimpleListSelectorViewController> first = openList(button);
    ASSERT_TRUE(first);
    EXPECT_EQ(button->popover()->behavior(), QKPopover::Behavior::Semitransient);
    EXPECT_EQ(button->popover()->positioningView(), button);
    // The second click on the same button closes the popover, and the button then reports none.
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(button->popover(), nullptr);
    QPointer<_QKSimpleListSelectorViewController> second = openList(button);
    ASSERT_TRUE(second);
    EXPECT_NE(second.data(), first.data());

    // Dismissed from outside: the next click opens rather than closes.
    button->popover()->close();
    EXPECT_EQ(button->popover(), nullptr);
    EXPECT_TRUE(openList(button));

    // A choice without a popover still reaches the delegate.
    auto *lone = new FixedListButton;
    lone->didSelectItem(QVariant::fromValue<QObject *>(new QKSelectorButtonItem({}, "7", "Seven", lone)));
    EXPECT_EQ(lone->chosen, QStringList {QStringLiteral("7")});
    delete lone;
}

TEST(QKListSelectorButtons, ContactsAreListedByNameAndSearchedByTheirOwnRule)
{
    ControlsTestAccount fixture;
    auto *dvorak = new QKContact(fixture.account());
    dvorak->setName(QStringLiteral("Antonín Dvořák"));
    dvorak->setContactPerson(QStringLiteral("Anna Dvořáková"));
    fixture.account()->addressBook()->addContact(dvorak);
    auto *alfa = new QKContact(fixture.account());
    // No contact person is set here, which gives the list an entry with an empty value.
    alfa->setName(QStringLiteral("Alfa s.r.o."));
    fixture.account()->addressBook()->addContact(alfa);

    RecordingDelegate delegate;
    auto *button = new QKContactSelectorButton;
    button->setDelegate(&delegate);
    // The contacts are reached through the owner; without one the list is empty, as the next test
    // shows.
    button->setOwner(&fixture);
    Host host(button);
    _QKSimpleListSelectorViewController *list = openList(button);
    ASSERT_TRUE(list);
    // The value of an entry is the contact person and its title is the contact's name. The
    // contacts appear here in the order in which they were added.
    EXPECT_EQ(arrangedValues(list), (QStringList {"Anna Dvořáková", ""}));

    search(list, QStringLiteral("dvorak"));
    ASSERT_EQ(list->arrayController()->arrangedObjects().size(), 1);
    doubleClickRow(list, 0);
    ASSERT_EQ(delegate.calls.size(), 1);
    EXPECT_EQ(delegate.calls[0].method, QStringLiteral("contact"));
    // The represented object is the contact itself and not a copy, so it can be compared by
    // pointer.
    EXPECT_EQ(qvariant_cast<QObject *>(delegate.calls[0].representedObject), dvorak);
    EXPECT_EQ(delegate.calls[0].stringValue, QStringLiteral("Anna Dvořáková"));
    EXPECT_EQ(delegate.calls[0].title, QStringLiteral("Antonín Dvořák"));
}

TEST(QKListSelectorButtons, WithoutAnOwnerTheListShowsItHasNoItems)
{
    // The owner is left unset on purpose of the test: the popover still opens, but with the label
    // in place of the table.
    auto *button = new QKContactSelectorButton;
    Host host(button);
    _QKSimpleListSelectorViewController *list = openList(button);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->items().isEmpty());
    EXPECT_FALSE(list->tableView()->isVisible());
    EXPECT_TRUE(list->view()->findChild<QLabel *>(QStringLiteral("emptyLabel"))->isVisible());
}

TEST(QKListSelectorButtons, SubtypeListsGroupEverySubtypeByTypeAndFollowTheDelegate)
{
    ControlsTestAccount fixture;
    // Qualified because a global class has the same name.
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    // Adds one subtype with a known name on each side, so there is an entry to look for whatever
    // the account starts with.
    ASSERT_TRUE(preferences->expenseTypeForEnum(QKExpenseTypeEnum::Wages)->addSubtypeWithName(QStringLiteral("Bonus")));
    ASSERT_TRUE(
        preferences->incomeTypeForEnum(QKIncomeTypeEnum::Services)->addSubtypeWithName(QStringLiteral("Consulting")));

    // Builds the rows from the model, by type in the order of the enum and then by subtype. The
    // comparison therefore covers the order as well as the content. A type's title repeats for
    // each of its subtypes, and a type without subtypes gives no row.
    auto expected = [&](bool expense) {
        QList<QPair<QString, QString>> rows; // title, value
        if (expense) {
            for (QKExpenseTypeEnum::Value value : QKExpenseTypeEnum::allValues()) {
                QKExpenseType *type = preferences->expenseTypeForEnum(value);
                for (QKCashflowSubtype *subtype : type->subtypes())
                    rows.append({type->title(), subtype->name()});
            }
        } else {
            for (QKIncomeTypeEnum::Value value : QKIncomeTypeEnum::allValues()) {
                QKIncomeType *type = preferences->incomeTypeForEnum(value);
                for (QKCashflowSubtype *subtype : type->subtypes())
                    rows.append({type->title(), subtype->name()});
            }
        }
        return rows;
    };
    // Reads the list in the same form, title and then value, so both sides can be compared
    // directly.
    auto shown = [](_QKSimpleListSelectorViewController *list) {
        QList<QPair<QString, QString>> rows;
        for (QObject *object : list->arrayController()->arrangedObjects()) {
            auto *item = dynamic_cast<QKSelectorItem *>(object);
            rows.append({item->title(), item->stringValue()});
        }
        return rows;
    };

    RecordingDelegate delegate;
    auto *expenses = new QKExpenseSubtypeSelectorButton;
    auto *incomes = new QKIncomeSubtypeSelectorButton;
    auto *either = new QKIncomeOrExpenseSubtypeSelectorButton;
    // Three buttons share this window, so the one-button host does not fit. The layout makes the
    // window their parent, and they are destroyed with it.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // The braced list needs one common type, hence the casts to the base class.
    for (QKSimpleListSelectorButton *button : {static_cast<QKSimpleListSelectorButton *>(expenses),
             static_cast<QKSimpleListSelectorButton *>(incomes), static_cast<QKSimpleListSelectorButton *>(either)}) {
        button->setOwner(&fixture);
        button->setDelegate(&delegate);
        EXPECT_TRUE(button->requiresModuleConnection());
        layout->addWidget(button);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    _QKSimpleListSelectorViewController *list = openList(expenses);
    ASSERT_TRUE(list);
    EXPECT_EQ(shown(list), expected(true));
    EXPECT_TRUE(shown(list).contains(
        qMakePair(preferences->expenseTypeForEnum(QKExpenseTypeEnum::Wages)->title(), QStringLiteral("Bonus"))));
    // The subtype's name is the value of its row and the type's title is the row's title, so the
    // lookup goes by "Bonus".
    const int bonus = rowOfValue(list, QStringLiteral("Bonus"));
    doubleClickRow(list, bonus);
    ASSERT_EQ(delegate.calls.size(), 1);
    EXPECT_EQ(delegate.calls[0].method, QStringLiteral("expenseSubtype"));
    // The delegate receives the subtype object of the account, the same one the type returns by
    // name.
    EXPECT_EQ(qvariant_cast<QObject *>(delegate.calls[0].representedObject),
        preferences->expenseTypeForEnum(QKExpenseTypeEnum::Wages)->subtypeNamed(QStringLiteral("Bonus")));

    list = openList(incomes);
    ASSERT_TRUE(list);
    EXPECT_EQ(shown(list), expected(false));
    doubleClickRow(list, rowOfValue(list, QStringLiteral("Consulting")));
    EXPECT_EQ(delegate.calls.last().method, QStringLiteral("incomeSubtype"));

    delegate.showExpenses = true;
    list = openList(either);
    ASSERT_TRUE(list);
    EXPECT_EQ(shown(list), expected(true));
    // Closes the popover first. With it still open, the next openList would merely close it and
    // return null.
    QTest::mouseClick(either, Qt::LeftButton);
    // The button asks its delegate again for the new opening, so the same button now lists the
    // income subtypes.
    delegate.showExpenses = false;
    list = openList(either);
    ASSERT_TRUE(list);
    EXPECT_EQ(shown(list), expected(false));
    doubleClickRow(list, rowOfValue(list, QStringLiteral("Consulting")));
    EXPECT_EQ(delegate.calls.last().method, QStringLiteral("incomeOrExpenseSubtype"));
    EXPECT_EQ(qvariant_cast<QObject *>(delegate.calls.last().representedObject),
        preferences->incomeTypeForEnum(QKIncomeTypeEnum::Services)->subtypeNamed(QStringLiteral("Consulting")));
}

TEST(QKListSelectorButtons, ScreenshotOfTheBankPopover)
{
    auto *button = new QKBankSelectorButton;
    button->setText(QStringLiteral("Bank…"));
    Host host(button);
    _QKSimpleListSelectorViewController *list = openList(button);
    ASSERT_TRUE(list);
    search(list, QStringLiteral("banka"));
    // Lets the filtered table be laid out and painted before the picture is taken.
    QApplication::processEvents();
    // Saving an image does not create missing folders, so the path is made first.
    QDir().mkpath(FimboTest::screenshotDirectory());
    ASSERT_TRUE(button->popover()->window()->grab().save(
        QDir(FimboTest::screenshotDirectory()).filePath(QStringLiteral("bank-selector-popover.png"))));
}

TEST(QKListSelectorButtons, EnterChoosesTheHighlightedRow)
{
    RecordingDelegate delegate;
    const struct
    {
        const char *list;
        // A function and not a finished button, so each button is created in its own round and
        // goes straight to the host that will own it.
        std::function<QKSimpleListSelectorButton *()> make;
        const char *search; // typed first when given; Enter then comes from the search field
        int downs;
    } cases[] = {
        {"banks", [] { return new QKBankSelectorButton; }, nullptr, 3},
        {"constant symbols", [] { return new QKConstantSymbolSelectorButton; }, nullptr, 2},
        {"constant symbols, searched", [] { return new QKConstantSymbolSelectorButton; }, "služby", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        // The delegate is shared by the cases; clearing it makes the later count of one refer to
        // this case alone.
        delegate.calls.clear();
        QKSimpleListSelectorButton *button = c.make();
        button->setDelegate(&delegate);
        Host host(button);
        _QKSimpleListSelectorViewController *list = openList(button);
        ASSERT_TRUE(list);
        QTableView *table = list->tableView();
        if (c.search)
            search(list, QString::fromUtf8(c.search));
        // The keys go to the table even after a search, to move the highlight among the rows that
        // are left.
        for (int i = 0; i < c.downs; ++i)
            QTest::keyClick(table, Qt::Key_Down);
        // The test does not assume which row the keys lead to; it takes the highlighted one and
        // requires that there is exactly one.
        const QModelIndexList highlighted = table->selectionModel()->selectedRows();
        ASSERT_EQ(highlighted.size(), 1);
        // Read before Enter is pressed, because the choice closes the list.
        const QString expected = arrangedValues(list).at(highlighted.first().row());

        // In the searched case Enter is pressed in the search field, yet it must choose the row
        // highlighted in the table. The cast gives both branches a common type.
        QTest::keyClick(c.search ? static_cast<QWidget *>(searchField(list)) : table, Qt::Key_Return);
        ASSERT_EQ(delegate.calls.size(), 1);
        EXPECT_EQ(delegate.calls[0].stringValue, expected);
        EXPECT_EQ(button->popover(), nullptr) << "the choice closes the list";
    }
}
