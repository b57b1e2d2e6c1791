/*
 * Lists the account's investments and shows the selected one in a detail form, where price, years
 * and type can be edited and the write-off amounts are plain labels. The rows come from the
 * account's QKInvestments object, and a removal goes back to that same object. The form keeps no
 * values of its own: its fields are bound to the list's object controller through "selection."
 * keys, so they follow the chosen row. Creating and duplicating are closed off twice, by taking
 * the commands out of the menu and the view and by overrides that beep.
 */
#include "ui/modules/investments/QKInvestmentsModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/investments/QKInvestmentItemType.h"
#include "FimboCore/model/investments/QKInvestments.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/views/QKDeepDisablingView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

QKInvestmentsModule::QKInvestmentsModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKInvestmentsModule"))
{ }

QString QKInvestmentsModule::moduleName()
{
    return Localized("Investments");
}

QList<QKInvestmentItem *> QKInvestmentsModule::allEntities() const
{
    const QKInvestments *investments = account()->investments();
    // An account without an investments object gives an empty list, just like one whose object
    // holds no items.
    return investments ? investments->items() : QList<QKInvestmentItem *>();
}

// Investments come from the investment maker only: these are never offered, and reaching one
// by any other way changes nothing.
void QKInvestmentsModule::createListItem(QObject *)
{
    QApplication::beep();
}

void QKInvestmentsModule::prepareAndInsert(QKInvestmentItem *)
{
    QApplication::beep();
}

void QKInvestmentsModule::prepareAndInsertDuplicated(QKInvestmentItem *investment)
{
    // The copy is in the context already; it must not stay there as an orphan.
    if (investment && investment->managedObjectContext())
        (void)investment->managedObjectContext()->deleteObject(investment);
    QApplication::beep();
}

void QKInvestmentsModule::remove(QKInvestmentItem *investment)
{
    // The lines it was made of are freed with it, so they can be invested again.
    if (QKInvestments *investments = account()->investments())
        investments->removeItem(investment);
}

// The base class has to fill the menu first, since the two commands can be taken out only once
// they are there. They are found by object name, so renaming either action in the base menu would
// bring it back here without an error.
void QKInvestmentsModule::populateItemMenu(QMenu *menu)
{
    QKListBasedModule::populateItemMenu(menu);
    // actions() returns its list by value, so taking an action out of the menu does not change the
    // list being walked.
    for (QAction *item : menu->actions()) {
        if (item->objectName() == QLatin1String("createListItem") || item->objectName() == QLatin1String("duplicate"))
            menu->removeAction(item);
    }
}

// Keeps the base view and hides its add button, which is looked up by object name at any depth. If
// no button has that name, the view is returned unchanged.
QWidget *QKInvestmentsModule::loadView()
{
    QWidget *view = QKListBasedModule::loadView();
    if (auto *add = view->findChild<QPushButton *>(QStringLiteral("addButton")))
        add->hide();
    return view;
}

QWidget *QKInvestmentsModule::createDetailView(QWidget *parent)
{
    // Without investments the hint says where they come from.
    auto *cover = new QKDeepDisablingView(parent);
    cover->setObjectName(QStringLiteral("detailView"));
    cover->setIsInvestmentsView(true);
    auto *layout = new QVBoxLayout(cover);
    auto *content = new QWidget(cover);
    content->setObjectName(QStringLiteral("investmentDetail"));
    layout->addWidget(content);
    auto *contentLayout = new QVBoxLayout(content);
    auto *form = new QFormLayout;
    contentLayout->addLayout(form);
    contentLayout->addStretch();
    QKObjectController *controller = objectController();

    QKDetailPaneForm::addNumberRow(form, content, controller);
    QKDetailPaneForm::addDateRow(
        form, content, controller, Localized("Date:"), QStringLiteral("dateField"), QStringLiteral("selection.date"));
    QKDetailPaneForm::addTextFieldRow(
        form, content, controller, Localized("Text:"), QStringLiteral("textField"), QStringLiteral("selection.text"));

    // Builds one right-aligned number field, binds it to the selected investment and adds it as a
    // form row. The key is passed without its prefix: "price" is bound as "selection.price".
    auto number = [&](const QString &label, const QString &name, const QString &key, int decimals) {
        auto *edit = new QLineEdit(content);
        edit->setObjectName(name);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QKBindingOptions options;
        options.conditionallySetsEnabled = true;
        options.decimals = decimals;
        // A text that is no number (or no year count that fits) keeps the stored value and is marked.
        QKBinding::bind(edit, QKBinding::Binding::Value, controller, QStringLiteral("selection.") + key, options);
        form->addRow(label, edit);
        return edit;
    };
    number(Localized("Price:"), QStringLiteral("priceField"), QStringLiteral("price"), 2);
    number(Localized("Years:"), QStringLiteral("numberOfYearsField"), QStringLiteral("numberOfYears"), -1);

    auto *type = new QComboBox(content);
    type->setObjectName(QStringLiteral("typePopUp"));
    // The index is the stored type.
    type->addItem(Localized("Straight-line"), int(QKInvestmentItemType::StraightLine));
    // Added second, this entry gets index 1. The binding below works on the index and not on the
    // item data, so inserting or reordering entries would change what stored types mean.
    type->addItem(Localized("Accelerated"), int(QKInvestmentItemType::Accelerated));
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    QKBinding::bind(
        type, QKBinding::Binding::CurrentIndex, controller, QStringLiteral("selection.type"), enabledWithSelection);
    form->addRow(Localized("Type:"), type);

    // The calculated amounts are shown in labels, so they cannot be typed into, but their text can
    // be selected and copied. The figures are read from the investment; none is worked out here.
    auto amount = [&](const QString &label, const QString &name, const QString &key) {
        auto *value = new QLabel(content);
        value->setObjectName(name);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QKBindingOptions money;
        money.decimals = 2;
        QKBinding::bind(value, QKBinding::Binding::Title, controller, QStringLiteral("selection.") + key, money);
        form->addRow(label, value);
    };
    amount(Localized("Written Off:"), QStringLiteral("writtenOffLabel"), QStringLiteral("writtenOff"));
    amount(Localized("Remaining Value:"), QStringLiteral("remainingValueLabel"), QStringLiteral("remainingValue"));
    amount(Localized("This Year's Write-Off:"), QStringLiteral("currentWriteOffAmountLabel"),
        QStringLiteral("currentWriteOffAmount"));

    // The cover learns which table to watch here and nowhere else in this class; if there is no
    // table at this moment, it is returned without one.
    if (QTableView *table = tableView())
        cover->setWatchedTableView(table);
    return cover;
}
