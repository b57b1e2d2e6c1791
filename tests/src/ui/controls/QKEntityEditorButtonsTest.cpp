/*
 * Tests the buttons that open small editors for shipping types, an invoice's currency and its
 * custom field values. A button is placed in a shown window, clicked to open its popover, and the
 * editor's controls or models are then worked directly. Results are read from the preferences or
 * the invoice rather than from the editor alone, which shows what was really written. A second
 * click on the button closes the popover, so the helper that opens an editor expects it to be
 * closed.
 */
#include "ControlsTestAccount.h"

#include "ModalDriver.h"

#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCustomField.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/preferences/QKShipping.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/QKCurrencyEditorButton.h"
#include "ui/controls/buttons/selectors/QKCustomFieldsEditorButton.h"
#include "ui/controls/buttons/selectors/QKShippingTypesEditorButton.h"
#include "ui/controls/buttons/selectors/_QKCurrencyEditorViewController.h"
#include "ui/controls/buttons/selectors/_QKCustomFieldsEditorViewController.h"
#include "ui/controls/buttons/selectors/_QKShippingTypesEditorViewController.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct Host
{
    QWidget window;
    // Takes the button over: setParent makes the window its owner, so the tests create buttons
    // with new and never delete them. A Host is declared after the account and object controller
    // its button uses, and so is destroyed before them.
    explicit Host(QWidget *button)
    {
        auto *layout = new QVBoxLayout(&window);
        button->setParent(&window);
        layout->addWidget(button);
        window.resize(300, 200);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

// Opens the popover with a real click and returns its controller, or nullptr if nothing opened or
// the content is of another type. Since a click also closes an open popover, calling this on one
// that is open would fail.
template <typename Controller> Controller *open(QKSelectorButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
    if (!button->popover())
        return nullptr;
    auto *controller = qobject_cast<Controller *>(button->popover()->contentViewController());
    if (controller) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(button->popover()->window()));
    }
    return controller;
}

// A control of an editor, found as the user sees it.
template <typename Widget> Widget *child(QKViewController *controller, const char *name)
{
    auto *widget = controller->view()->findChild<Widget *>(QString::fromLatin1(name));
    // EXPECT is used because ASSERT needs a function returning void. A missing control is reported
    // by name, but nullptr is still returned.
    EXPECT_TRUE(widget) << name;
    return widget;
}

// Replaces the field's text as a user would: the old text is selected and deleted, the new one
// typed, and Return ends the edit so that the editor takes the value.
void typeInto(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Keeps the order and any duplicates, so comparing with an expected list also checks where a new
// type was put.
QStringList names(const QList<QKShipping *> &types)
{
    QStringList list;
    for (QKShipping *type : types)
        list.append(type->name());
    return list;
}

// Matches the caption exactly and gives nullptr when there is none. The callers click the result
// at once, so the title must be one the dialog shows.
QPushButton *buttonTitled(QWidget *modal, const QString &title)
{
    for (QPushButton *button : modal->findChildren<QPushButton *>()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

} // namespace

// Goes from adding to removing on one list: built-in types come first, then the two added here, so
// index builtIn.size() is the first custom one.
TEST(QKEntityEditorButtons, ShippingTypesAreAddedAndOnlyConfirmedCustomOnesRemoved)
{
    ControlsTestAccount fixture;
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    const QStringList builtIn = names(preferences->shippingTypes());
    ASSERT_FALSE(builtIn.isEmpty());

    auto *button = new QKShippingTypesEditorButton;
    button->setOwner(&fixture);
    Host host(button);
    auto *editor = open<_QKShippingTypesEditorViewController>(button);
    ASSERT_TRUE(editor);
    QPushButton *add = editor->view()->findChild<QPushButton *>(QStringLiteral("addButton"));
    QPushButton *remove = editor->view()->findChild<QPushButton *>(QStringLiteral("removeButton"));
    QTest::mouseClick(add, Qt::LeftButton);
    QTest::mouseClick(add, Qt::LeftButton);
    // Two types with the same name are both kept, after the built-in ones.
    EXPECT_EQ(names(preferences->shippingTypes()), (builtIn + QStringList {"My Shipping Type", "My Shipping Type"}));
    EXPECT_EQ(editor->arrayController()->arrangedObjects().size(), builtIn.size() + 2);

    // A built-in type: told so, nothing removed.
    editor->arrayController()->setSelectionIndexes({0, int(builtIn.size())});
    // The selection mixes row 0, which is built-in, with the first custom row. The custom one must
    // stay too, so the size checked below is still builtIn.size() + 2.
    QString message;
    {
        // The driver has to exist before the click, because the click may not return until the
        // dialog has been answered.
        ModalDriver driver([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                message = box->text();
            buttonTitled(modal, QStringLiteral("OK"))->click();
        });
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_TRUE(driver.acted());
    }
    EXPECT_EQ(message, QStringLiteral("Shipping type %1 is built-in.").arg(builtIn.first()));
    EXPECT_EQ(preferences->shippingTypes().size(), builtIn.size() + 2);

    // A custom one: Cancel keeps it, Remove removes only the first selected.
    QKShipping *first = preferences->shippingTypes().at(builtIn.size());
    QKShipping *second = preferences->shippingTypes().at(builtIn.size() + 1);
    // The new name tells the two apart: the question must name My Shipping Type, and the list must
    // end with Drone once the first is removed.
    second->setName(QStringLiteral("Drone"));
    editor->arrayController()->setSelectedObjects({first, second});
    {
        ModalDriver driver([&](QWidget *modal) { buttonTitled(modal, QStringLiteral("Cancel"))->click(); });
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_TRUE(driver.acted());
    }
    EXPECT_EQ(preferences->shippingTypes().size(), builtIn.size() + 2);
    {
        ModalDriver driver([&](QWidget *modal) {
            if (auto *box = qobject_cast<QMessageBox *>(modal))
                message = box->text();
            buttonTitled(modal, QStringLiteral("Remove"))->click();
        });
        QTest::mouseClick(remove, Qt::LeftButton);
        EXPECT_TRUE(driver.acted());
    }
    EXPECT_EQ(message, QStringLiteral("Do you really want to remove shipping type My Shipping Type?"));
    EXPECT_EQ(names(preferences->shippingTypes()), (builtIn + QStringList {"Drone"}));

    // Nothing selected: no question at all.
    editor->arrayController()->clearSelection();
    // Called directly, so the check does not depend on whether the button is enabled when nothing
    // is selected.
    editor->removeShippingType();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(preferences->shippingTypes().size(), builtIn.size() + 1);
}

// Follows the invoice's currency from absent to edited. A null currency is what the unticked check
// box stands for, and merely opening the editor must not create one.
TEST(QKEntityEditorButtons, CurrencyEditorWritesOnlyTheUsersEdits)
{
    ControlsTestAccount fixture;
    auto *invoice = new QKSentInvoice(fixture.account());
    QKObjectController controller;
    controller.setContent(invoice);
    auto *button = new QKCurrencyEditorButton;
    button->setObjectController(&controller);
    Host host(button);

    auto *editor = open<_QKCurrencyEditorViewController>(button);
    ASSERT_TRUE(editor);
    EXPECT_FALSE(child<QCheckBox>(editor, "foreignCurrencyCheckBox")->isChecked());
    EXPECT_FALSE(child<QLineEdit>(editor, "abbreviationField")->isEnabled());
    // This click closes the popover again, which would also be the moment for an unwanted write.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(invoice->currency(), nullptr) << "a look changes nothing";

    editor = open<_QKCurrencyEditorViewController>(button);
    ASSERT_TRUE(editor);
    child<QCheckBox>(editor, "foreignCurrencyCheckBox")->click();
    // Ticking the box alone creates the currency; the two fields then edit that object.
    ASSERT_TRUE(invoice->currency());
    typeInto(child<QLineEdit>(editor, "abbreviationField"), QStringLiteral("EUR"));
    // Formatting the expected value for the locale means the typed text has the decimal separator
    // the field understands.
    typeInto(child<QLineEdit>(editor, "exchangeRateField"), QKDecimal(25125, 3).toLocaleString(3));
    EXPECT_EQ(invoice->currency()->abbreviation(), QStringLiteral("EUR"));
    EXPECT_EQ(invoice->currency()->exchangeRate(), QKDecimal(25125, 3));

    typeInto(child<QLineEdit>(editor, "exchangeRateField"), QStringLiteral("abc"));
    EXPECT_EQ(invoice->currency()->exchangeRate(), QKDecimal(25125, 3));
    // Text that is no number leaves the last good rate in the invoice and marks the field through
    // a dynamic property.
    EXPECT_TRUE(child<QLineEdit>(editor, "exchangeRateField")->property("qkInvalidValue").toBool());

    // Without a document there is nothing to edit, and nothing opens.
    controller.setContent(nullptr);
    // The popover may still be open from the edits above, so the first click could merely close
    // it. With two clicks, at least one is an attempt to open.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->popover(), nullptr);
}

// The fields are defined in the preferences before the editor opens, because opening it is what
// gives the invoice a value for each of them.
TEST(QKEntityEditorButtons, CustomFieldsEditorListsAValuePerFieldAndEditsIt)
{
    ControlsTestAccount fixture;
    FimboCore::QKPreferences *preferences = fixture.account()->preferences();
    for (const char *name : {"Order", "Project"}) {
        auto *field = new QKCustomField(fixture.account());
        field->setFieldName(QString::fromLatin1(name));
        preferences->addCustomField(field);
    }
    auto *invoice = new QKSentInvoice(fixture.account());
    QKObjectController controller;
    controller.setContent(invoice);
    auto *button = new QKCustomFieldsEditorButton;
    button->setObjectController(&controller);
    Host host(button);

    auto *editor = open<_QKCustomFieldsEditorViewController>(button);
    ASSERT_TRUE(editor);
    // The test set no values on the invoice, so these two were made by opening the editor, one
    // each for Order and Project.
    ASSERT_EQ(invoice->customFieldValues().size(), 2);
    QAbstractItemModel *model = editor->tableView()->model();
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), QStringLiteral("Order"));
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), QStringLiteral("Project"));
    // Column 0 holds the field's name and column 1 its value, so this edits the value of Project.
    ASSERT_TRUE(model->setData(model->index(1, 1), QStringLiteral("Bridge"), Qt::EditRole));
    QTest::mouseClick(button, Qt::LeftButton);

    QString project;
    // Looks the value up by field name, so the check does not rely on the order of the invoice's
    // values.
    for (QKCustomFieldValue *value : invoice->customFieldValues()) {
        if (value->fieldName() == QStringLiteral("Project"))
            project = value->value();
    }
    EXPECT_EQ(project, QStringLiteral("Bridge"));

    // Reopening keeps one value per field.
    ASSERT_TRUE(open<_QKCustomFieldsEditorViewController>(button));
    // Had opening added values without looking for existing ones, there would now be four.
    EXPECT_EQ(invoice->customFieldValues().size(), 2);
}
