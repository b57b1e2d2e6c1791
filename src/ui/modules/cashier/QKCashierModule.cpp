/*
 * Keeps a cash register's income and expense documents in one list, with a detail pane for the
 * selected document, its lines and its totals. The pop-up above the list decides which kind is
 * shown, and filling, adding, duplicating, importing and the choice of subtypes all follow it
 * through shownKind(). The pane's fields are bound to the object controller's selection, so they
 * change with the list, while buttons and selectors call back into the module, which changes the
 * selected document. The pop-up must exist before the base class builds the list, and the lines
 * table before the row of totals.
 */
#include "ui/modules/cashier/QKCashierModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKCashier.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/cash/QKCashierBalance.h"
#include "FimboCore/model/cash/QKCashierDocument.h"
#include "FimboCore/model/cash/QKCashierDocumentItem.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "FimboCore/model/preferences/QKExpenseType.h"
#include "FimboCore/model/preferences/QKIncomeType.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboCore/store/QKTextMatcher.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controllers/QKBalanceViewController.h"
#include "ui/controllers/QKCashMovementViewController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/modules/invoices/_QKInvoiceItemCellDelegate.h"
#include "ui/views/QKElidingLabel.h"
#include "ui/views/toolbar/QKEETToolbarItem.h"
#include "ui/views/toolbar/QKReceiptPrintingToolbarItem.h"
#include "ui/views/toolbar/QKToolbarItem.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

QKCashierModule::QKCashierModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKCashierModule"))
{
    // Both popovers live as long as the module and are tested with isShown() without a null check,
    // so they have to be made here. Only their content is replaced at each opening.
    _bankBalancePopover = new QKPopover(this);
    _cashMovementsPopover = new QKPopover(this);
}

QKCashierModule::~QKCashierModule()
{
    // The destructor's body runs before members and base classes are destroyed, so the table lets
    // go of its model while both still exist. The pointer is null when no detail view was built.
    if (m_itemsTableView)
        m_itemsTableView->setModel(nullptr);
}

QString QKCashierModule::moduleName()
{
    return Localized("Cash Register");
}

void QKCashierModule::refreshCashier() const
{
    // The documents are read from the cashier right after this call in allEntities() and
    // selectItem(). A missing cashier, or one that belongs to no context, is left alone.
    QKCashier *cashier = account()->cashier();
    if (cashier && cashier->managedObjectContext())
        cashier->managedObjectContext()->refreshObject(cashier, true);
}

QKCashierModule::DocumentKind QKCashierModule::shownKind() const
{
    // Index 0 means income and any other index expense; before loadView() has made the pop-up the
    // answer is income. selectItem() passes the enum values back as indexes, so they have to
    // follow the order in which the entries are added.
    return m_incomeExpensePopUpButton && m_incomeExpensePopUpButton->currentIndex() != 0 ? ExpenseDocuments
                                                                                         : IncomeDocuments;
}

QList<QKCashierDocument *> QKCashierModule::allEntities() const
{
    // Refreshing comes first, so that the lists returned below are taken from the refreshed
    // cashier. An account without a cashier gives an empty list.
    refreshCashier();
    QKCashier *cashier = account()->cashier();
    if (!cashier)
        return {};
    return shownKind() == ExpenseDocuments ? cashier->expenseDocuments() : cashier->incomeDocuments();
}

void QKCashierModule::prepareAndInsert(QKCashierDocument *document)
{
    // The number starts as the item ID the document has at this point. Number, type and subtype
    // are all set before the document joins the cashier, so it enters the list already filled in.
    document->setDocumentNumber(document->itemID());
    FimboCore::QKPreferences *preferences = account()->preferences();
    if (shownKind() == IncomeDocuments) {
        document->setDocumentType(QKDocumentType::documentTypeWithAbbreviation(QStringLiteral("PP"), account()));
        // The subtype is the default of the first income type in the enumeration. Without
        // preferences, or without a type for that value, it becomes null and the document is still
        // added; the subtype selector can set one later.
        QKIncomeType *type
            = preferences ? preferences->incomeTypeForEnum(QKIncomeTypeEnum::allValues().first()) : nullptr;
        document->setSubtype(type ? type->defaultSubtype() : nullptr);
        account()->cashier()->addIncomeDocument(document);
    } else {
        document->setDocumentType(QKDocumentType::documentTypeWithAbbreviation(QStringLiteral("PV"), account()));
        QKExpenseType *type
            = preferences ? preferences->expenseTypeForEnum(QKExpenseTypeEnum::allValues().first()) : nullptr;
        document->setSubtype(type ? type->defaultSubtype() : nullptr);
        account()->cashier()->addExpenseDocument(document);
    }
}

void QKCashierModule::prepareAndInsertDuplicated(QKCashierDocument *document)
{
    // Only the receiving list is chosen here. Number, type and subtype stay as the copy carries
    // them, unlike in prepareAndInsert(), which sets all three.
    if (shownKind() == ExpenseDocuments)
        account()->cashier()->addExpenseDocument(document);
    else
        account()->cashier()->addIncomeDocument(document);
}

void QKCashierModule::insertImported(QKCashierDocument *document)
{
    // An imported document is treated like a duplicate: it keeps its own values and goes to the
    // kind the pop-up shows at that moment.
    prepareAndInsertDuplicated(document);
}

void QKCashierModule::remove(QKCashierDocument *document)
{
    // A returned error that tests true means the removal failed, and it is shown in a modal alert.
    // Success says nothing.
    if (QKError error = account()->cashier()->removeDocument(document)) {
        QKAlert alert(error);
        alert.runModal();
    }
}

void QKCashierModule::didCreateListItem(QKObject *)
{
    // Focus moves only when the field sits in a visible window, so a document created while the
    // module is off screen takes no focus. The text is selected so that typing replaces it.
    if (m_operationField && m_operationField->window() && m_operationField->window()->isVisible()) {
        m_operationField->setFocus(Qt::OtherFocusReason);
        m_operationField->selectAll();
    }
}

std::optional<QKPredicate> QKCashierModule::customSearchPredicate(const QString &searchString) const
{
    // The document's own fields and the texts of its lines.
    return QKPredicate([searchString](const QObject *object) {
        // The search string is captured by value because the predicate runs after this method has
        // returned. An object of another class never matches.
        const auto *document = qobject_cast<const QKCashierDocument *>(object);
        if (!document)
            return false;
        // A search that leaves the matcher empty accepts every document, before any texts are
        // gathered.
        const QKTextMatcher matcher(searchString);
        if (matcher.isEmpty())
            return true;
        QStringList texts {document->itemID(), document->documentNumber(), document->referent(), document->dic(),
            document->operation()};
        for (const QKCashierDocumentItem *item : document->items())
            texts.append(item->text());
        return matcher.matches(texts);
    });
}

bool QKCashierModule::selectItem(QKObject *entity)
{
    auto *document = qobject_cast<QKCashierDocument *>(entity);
    if (!document || !tableViewDataSource())
        return false;
    if (m_incomeExpensePopUpButton) {
        // Without the blocker, changing the index would run the handler connected in loadView(),
        // which commits the edit and reloads the list. The blocker ends with this block, and the
        // reload is done explicitly below.
        const QSignalBlocker quiet(m_incomeExpensePopUpButton);
        m_incomeExpensePopUpButton->setCurrentIndex(document->isExpense() ? ExpenseDocuments : IncomeDocuments);
    }
    // The list has to be refilled for the kind just set before the base class looks for the
    // document: an expense could not be found in a list still holding income.
    refreshCashier();
    tableViewDataSource()->refreshAndSelectItem(nullptr);
    return QKListBasedModule::selectItem(document);
}

void QKCashierModule::print(QObject *sender)
{
    QKListBasedModule::print(sender);
}

QList<std::shared_ptr<QKToolbarItem>> QKCashierModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    std::shared_ptr<QKToolbarItem> printItem = QKToolbarItem::printItem(this);
    // The toolbar items can outlive the module, so their handlers hold a guarded pointer and do
    // nothing once it is gone. The clicked button is passed on as the sender, which the popovers
    // use as their anchor.
    QPointer<QKCashierModule> self(this);
    auto item = [self](const QString &title, const QString &image, void (QKCashierModule::*action)(QWidget *)) {
        return std::make_shared<QKToolbarItem>(
            title, QKImage::named(image), [self, action](QKToolbarItem *, QToolButton *button) {
                if (self)
                    (self.data()->*action)(button);
            });
    };
    QList<std::shared_ptr<QKToolbarItem>> items {printItem,
        item(Localized("State"), QStringLiteral("State"), &QKCashierModule::calculateState),
        item(Localized("Cash Movements"), QStringLiteral("CashMovement"), &QKCashierModule::showCashMovements),
        item(Localized("Add to Investments..."), QStringLiteral("Investments"), &QKCashierModule::invest)};
    // The test is on the start of the identifier, so both "cs" and "cs_CZ" pass and "en" does not.
    // The two extra items go after the common ones.
    if (QKLocalizationCenter::shared().localizationIdentifier().startsWith(QStringLiteral("cs"))) {
        items.append(std::make_shared<QKEETToolbarItem<QKCashierDocument>>(this));
        items.append(std::make_shared<QKReceiptPrintingToolbarItem<QKCashierDocument>>(this));
    }
    return items;
}

QKCashierDocument *QKCashierModule::selectedDocument() const
{
    return selectedEntity();
}

QKCashierDocumentItem *QKCashierModule::selectedDocumentItem() const
{
    if (!m_itemsArrayController)
        return nullptr;
    // With several lines selected, the first one counts. No selection, or an object that is not a
    // document item, gives null.
    const QList<QObject *> selected = m_itemsArrayController->selectedObjects();
    return selected.isEmpty() ? nullptr : qobject_cast<QKCashierDocumentItem *>(selected.first());
}

QWidget *QKCashierModule::loadView()
{
    // The pop-up decides what the list holds, so it exists before the list is first filled.
    m_incomeExpensePopUpButton = new QComboBox();
    m_incomeExpensePopUpButton->setObjectName(QStringLiteral("incomeExpensePopUpButton"));
    m_incomeExpensePopUpButton->addItems({Localized("Income"), Localized("Expense")});
    QWidget *view = QKListBasedModule::loadView();
    // The list pane is found by the splitter's object name and taken as its first widget. The
    // pop-up was made without a parent, so one of the two branches must adopt it; in the second it
    // belongs to the view but sits in no layout.
    auto *splitter = view->findChild<QSplitter *>(QStringLiteral("splitter"));
    QWidget *listPane = splitter ? splitter->widget(0) : nullptr;
    if (auto *listLayout = listPane ? qobject_cast<QVBoxLayout *>(listPane->layout()) : nullptr) {
        m_incomeExpensePopUpButton->setParent(listPane);
        listLayout->insertWidget(0, m_incomeExpensePopUpButton);
    } else {
        m_incomeExpensePopUpButton->setParent(view);
    }
    // Connected only after the entries were added: filling an empty combo box moves its index from
    // -1 to 0, which would otherwise ask for a reload before the list exists. A refused edit beeps
    // but does not stop the switch.
    connect(m_incomeExpensePopUpButton, &QComboBox::currentIndexChanged, this, [this] {
        // What is being typed belongs to the document shown before the switch.
        if (!commitEditing())
            QApplication::beep();
        reloadItems(m_incomeExpensePopUpButton);
    });
    return view;
}

QWidget *QKCashierModule::createDetailView(QWidget *parent)
{
    auto *detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("detailView"));
    auto *layout = new QVBoxLayout(detail);
    auto *columns = new QHBoxLayout();
    auto *form = new QFormLayout();
    auto *side = new QFormLayout();
    // Fields in the side form keep their natural width instead of stretching. The factors 3 and 2
    // below give the main form about 60 percent of the width, as far as minimum sizes allow.
    side->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    columns->addLayout(form, 3);
    columns->addSpacing(12);
    columns->addLayout(side, 2);
    layout->addLayout(columns);

    addPartyRows(form, detail);
    addKindRows(side, detail);
    addItemsTable(layout, detail);
    // The row of buttons is picked up as the last entry of the layout, so this must come straight
    // after addItemsTable() and before the totals are appended. The totals row is fetched the same
    // way.
    auto *itemButtons = qobject_cast<QBoxLayout *>(layout->itemAt(layout->count() - 1)->layout());
    addTotalsRow(layout, detail);
    auto *totalsRow = qobject_cast<QBoxLayout *>(layout->itemAt(layout->count() - 1)->layout());
    // In a small window the columns, the labels and the rows of buttons and totals stack; the
    // pane scrolls down then, and a few lines stay in view.
    new QKCompactablePane(
        detail, QKCompactablePane::stacking({columns, itemButtons, totalsRow}, {form, side}, [this](bool compact) {
            // Eight font heights are kept when compact, so a font 16 pixels high gives a minimum
            // of 128. Back in the wide layout the minimum returns to 0 and the splitter or window
            // decides.
            if (m_itemsTableView)
                m_itemsTableView->setMinimumHeight(compact ? 8 * m_itemsTableView->fontMetrics().height() : 0);
        }));
    return detail;
}

void QKCashierModule::addPartyRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QKDetailPaneForm::addNumberRow(form, detail, controller);
    // The field is kept in a member because didCreateListItem() puts the cursor there for a new
    // document.
    m_operationField = QKDetailPaneForm::addTextFieldRow(form, detail, controller, Localized("Text:"),
        QStringLiteral("operationField"), QStringLiteral("selection.operation"));

    auto *contactButton = new QKContactSelectorButton(detail);
    contactButton->setObjectName(QStringLiteral("contactSelectorButton"));
    contactButton->setDelegate(this);
    QKDetailPaneForm::addFieldWithSelectorRow(form, detail, controller, Localized("Referent:"),
        QStringLiteral("referentField"), QStringLiteral("selection.referent"), contactButton, this);

    QKDetailPaneForm::addTextFieldRow(
        form, detail, controller, Localized("VAT ID:"), QStringLiteral("dicField"), QStringLiteral("selection.dic"));
}

void QKCashierModule::addKindRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QKDetailPaneForm::addDateRow(
        form, detail, controller, Localized("Date:"), QStringLiteral("dateField"), QStringLiteral("selection.date"));

    // The type is a label and not an editor: it is set in prepareAndInsert() according to the kind
    // of document, and this pane only shows it.
    auto *typeLabel = new QLabel(detail);
    typeLabel->setObjectName(QStringLiteral("documentTypeLabel"));
    QKBinding::bind(typeLabel, QKBinding::Binding::Title, controller, QStringLiteral("selection.documentType.name"));
    form->addRow(Localized("Document Type:"), typeLabel);

    auto *subtypeButton = new QKIncomeOrExpenseSubtypeSelectorButton(detail);
    subtypeButton->setObjectName(QStringLiteral("subtypeSelectorButton"));
    subtypeButton->setDelegate(this);
    QKElidingLabel *subtype = QKDetailPaneForm::addSelectorRow(form, detail, controller, Localized("Subtype:"),
        QStringLiteral("subtypeLabel"), QStringLiteral("selection.subtype.name"), Localized("No Subtype"),
        subtypeButton, this);
    // Subtype names are short: the column sizes to them.
    subtype->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void QKCashierModule::addItemsTable(QVBoxLayout *layout, QWidget *detail)
{
    // The order of the columns below is a contract: TextColumn and the three VAT column constants
    // are used as positions when a new line is opened for editing and when VAT is hidden.
    QKObjectController *controller = objectController();
    // The price is what the line costs with VAT; the parts come from it. A price or rate that is
    // not a number keeps the line as it was and marks the cell.
    const QKDetailPaneForm::LinesTable lines = QKDetailPaneForm::addLinesTable(layout, detail, this, controller,
        {QKDetailPaneForm::indexColumn(), QKDetailPaneForm::textColumn(),
            QKDetailPaneForm::decimalColumn(QStringLiteral("price"), Localized("Price"), true, 2),
            QKDetailPaneForm::decimalColumn(QStringLiteral("VATPercentage"), Localized("VAT %"), true, -1),
            QKDetailPaneForm::decimalColumn(QStringLiteral("VATExclusive"), Localized("Without VAT"), false, 2),
            QKDetailPaneForm::decimalColumn(QStringLiteral("VAT"), Localized("VAT"), false, 2)},
        new _QKInvoiceItemCellDelegate(nullptr), QStringLiteral("createCashierDocumentItemButton"),
        QStringLiteral("removeCashierDocumentItemButton"));
    m_itemsArrayController = lines.arrayController;
    m_itemsModel = lines.model;
    m_itemsTableView = lines.tableView;

    auto *storageButton = new QKStorageItemSelectorButton(detail);
    storageButton->setObjectName(QStringLiteral("storageItemSelectorButton"));
    storageButton->setText(Localized("From Storage..."));
    storageButton->setOwner(this);
    storageButton->setStorageItemSelectorDelegate(this);
    // The picker takes the pieces out of stock before the line is made: without a document to
    // put them in it stays off.
    QKDetailPaneForm::enableWithSelection(storageButton, controller);
    // The lambdas drop the bool that clicked() carries, since the two methods take an optional
    // sender object instead.
    connect(lines.addButton, &QPushButton::clicked, this, [this] { createCashierDocumentItem(); });
    connect(lines.removeButton, &QPushButton::clicked, this, [this] { removeCashierDocumentItem(); });
    lines.buttons->addWidget(storageButton);
    lines.buttons->addStretch();
}

void QKCashierModule::addTotalsRow(QVBoxLayout *layout, QWidget *detail)
{
    // The two VAT totals must stay first in this list, because they are taken by position, 0 and
    // 1, for hiding. Rounding and the total remain visible to everyone.
    const QList<QKDetailPaneForm::TotalField> totals = QKDetailPaneForm::addTotalsRow(layout, detail,
        objectController(),
        {{QStringLiteral("totalVATExclusiveField"), Localized("Total without VAT:"),
             QStringLiteral("selection.VATExclusive")},
            {QStringLiteral("totalVATField"), Localized("VAT:"), QStringLiteral("selection.VAT")},
            {QStringLiteral("roundingField"), Localized("Rounding:"), QStringLiteral("selection.roundingDifference")},
            {QStringLiteral("totalField"), Localized("Total:"), QStringLiteral("selection.total")}});
    // The VAT totals, with their labels, show only to a payer.
    for (const QKDetailPaneForm::TotalField &total : {totals.at(0), totals.at(1)})
        m_VATWidgets << total.label << total.field;
    if (FimboCore::QKPreferences *preferences = account()->preferences())
        connect(preferences, &FimboCore::QKPreferences::paysVATChanged, this, &QKCashierModule::updateVATVisibility);
    // This first call sets the starting state; later changes come through the signal. It also
    // hides table columns, which works because createDetailView() has built the table by now.
    updateVATVisibility();
}

void QKCashierModule::updateVATVisibility()
{
    const bool payer = account()->paysVAT();
    if (m_itemsTableView) {
        for (int column : {VATPercentageColumn, VATExclusiveColumn, VATColumn})
            m_itemsTableView->setColumnHidden(column, !payer);
    }
    for (const QPointer<QWidget> &widget : std::as_const(m_VATWidgets)) {
        if (widget)
            widget->setVisible(payer);
    }
}

void QKCashierModule::viewDidLoad()
{
    // Lines are ordered by their index, ascending, and the order is set before the base class goes
    // on with its own loading.
    if (m_itemsArrayController)
        m_itemsArrayController->setSortDescriptors({QKSortDescriptor(QStringLiteral("index"), true)});
    QKListBasedModule::viewDidLoad();
}

void QKCashierModule::createCashierDocumentItem(QObject *)
{
    QKCashierDocument *document = selectedDocument();
    if (!document || !view()) {
        QApplication::beep();
        return;
    }
    // An edit that cannot be committed stops the action here, so no new line is made and the
    // unfinished value stays in front of the user.
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    auto *item = new QKCashierDocumentItem(account());
    // The line joins the document before it is selected and opened for editing, since both of
    // those steps need a row that stands for it.
    document->addCashierDocumentItem(item);
    m_itemsArrayController->setSelectedObjects({item});
    QKDetailPaneForm::editNewLine(m_itemsTableView, m_itemsModel, item, TextColumn);
}

void QKCashierModule::removeCashierDocumentItem(QObject *)
{
    QKCashierDocumentItem *item = selectedDocumentItem();
    if (!item || !item->document()) {
        QApplication::beep();
        return;
    }
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    QKAlert alert;
    alert.setMessageText(Localized("Do you really want to remove cash register document item '%@'?", item->text()));
    alert.setInformativeText(Localized("This action cannot be undone."));
    // The order of the buttons matters: Cancel comes first, so the second button is Remove and
    // only SecondButtonReturn goes on to the removal.
    alert.addButton(Localized("Cancel"));
    QPushButton *remove = alert.addButton(Localized("Remove"));
    QKAlert::setHasDestructiveAction(remove);
    // The answer acts on the line the question named, whatever is selected once it is given.
    QPointer<QKCashierDocumentItem> captured(item);
    QPointer<QKCashierDocument> document(item->document());
    if (alert.runModal() != QKAlert::SecondButtonReturn)
        return;
    // The alert runs its own event loop, during which the line can be deleted or moved to another
    // document. In either case nothing is removed.
    if (!captured || captured->isDeleted() || !document || captured->document() != document)
        return;
    document->removeCashierDocumentItem(captured);
}

QString QKCashierModule::storageLineText(const QKDecimal &count, const QString &itemText)
{
    // A stored decimal keeps no trailing zeros: scale 0 is a whole count.
    const QString number = count.scale() <= 0 ? count.toString() : count.toString(2);
    return number + QStringLiteral("x ") + itemText;
}

void QKCashierModule::storageItemSelectorButton(
    QKStorageItemSelectorButton *, QKStorageItem *didSelectStorageItem, const QKDecimal &count)
{
    QKCashierDocument *document = selectedDocument();
    if (!document || !didSelectStorageItem) {
        QApplication::beep();
        return;
    }
    // Unlike in createCashierDocumentItem(), a refused edit only beeps here. The pieces have
    // already left the stock, so the line that accounts for them is still added.
    if (!commitEditing())
        QApplication::beep();
    auto *item = new QKCashierDocumentItem(account());
    // The product is not rounded: 3 pieces at 12.345 are passed on as 37.035. Price, text and VAT
    // rate are set first, so the document receives a finished line.
    item->setPrice(didSelectStorageItem->sellPrice().multiplying(count, QKMoneyRounding::exact()));
    item->setText(storageLineText(count, didSelectStorageItem->text()));
    item->setVATPercentage(didSelectStorageItem->sellVATPercentage());
    document->addCashierDocumentItem(item);
}

QKObject *QKCashierModule::relatedObjectForStorageItemChangeCreatedByStorageItemSelectorButton(
    QKStorageItemSelectorButton *)
{
    // The stock change is tied to the document and not to a line, because the line does not exist
    // yet when the stock is reduced.
    return selectedDocument();
}

QString QKCashierModule::referenceStringForStorageItemChangeCreatedByStorageItemSelectorButton(
    QKStorageItemSelectorButton *)
{
    QKCashierDocument *document = selectedDocument();
    if (!document)
        return QString();
    // Item ID 12 in the year 2024 reads "Cash register document 12/2024" in English. Without a
    // selected document the reference is empty.
    return Localized("Cash register document %@/%i", document->itemID(), qint32(document->year()));
}

void QKCashierModule::contactSelectorButton(QKContactSelectorButton *, QKSelectorButtonItem *didSelectContact)
{
    QKCashierDocument *document = selectedDocument();
    auto *contact = didSelectContact ? didSelectContact->representedObjectAs<QKContact>() : nullptr;
    // Only a contact fills the fields; anything else chosen leaves them as they are.
    if (!document || !contact)
        return;
    // Only the name and the VAT ID go into the document, not the contact itself.
    document->setReferent(contact->name());
    document->setDic(contact->dic());
}

void QKCashierModule::incomeOrExpenseSubtypeSelectorButton(
    QKIncomeOrExpenseSubtypeSelectorButton *, QKSelectorButtonItem *didSelectSubtype)
{
    QKCashierDocument *document = selectedDocument();
    auto *subtype = didSelectSubtype ? didSelectSubtype->representedObjectAs<QKCashflowSubtype>() : nullptr;
    // A choice that carries no subtype leaves the current one in place; it does not clear it.
    if (!document || !subtype)
        return;
    document->setSubtype(subtype);
}

bool QKCashierModule::incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(
    QKIncomeOrExpenseSubtypeSelectorButton *)
{
    return shownKind() == ExpenseDocuments;
}

void QKCashierModule::showInvestmentsRefusal()
{
    QKAlert alert;
    alert.setMessageText(Localized("You can only create investments from expenses."));
    alert.addButton(Localized("OK"));
    alert.runModal();
}

void QKCashierModule::invest(QWidget *sender)
{
    QKCashierDocument *document = selectedDocument();
    if (!document) {
        QApplication::beep();
        return;
    }
    // Both the pop-up and the document itself must say expense. The refusal comes before the
    // commit, so a refused request leaves the edit in progress untouched.
    if (shownKind() == IncomeDocuments || !document->isExpense()) {
        showInvestmentsRefusal();
        return;
    }
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    // Collected after the commit, so a line just edited is offered with its new values. Lines that
    // already are investments are left out, which keeps a second run from offering them again.
    QList<QKPotentialInvestmentItem *> candidates;
    for (QKCashierDocumentItem *item : document->items()) {
        if (!item->isInvestment())
            candidates.append(item);
    }
    const QString text = document->operation().isEmpty() ? Localized("Investment") : document->operation();
    investWithItems(candidates, document->date(), text, sender);
}

void QKCashierModule::calculateState(QWidget *sender)
{
    // The button works as a switch: a click while the figures are shown closes them and calculates
    // nothing.
    if (_bankBalancePopover->isShown()) {
        _bankBalancePopover->close();
        return;
    }
    // The figures include what is being typed.
    if (!commitEditing())
        QApplication::beep();
    _bankBalancePopover->setBehavior(QKPopover::Behavior::Semitransient);
    // The figures are for the current year, not for the year of the selected document. The balance
    // is needed to construct the controller, so it is made without a parent and handed to the
    // controller afterwards, which then deletes it.
    auto *balance = new QKCashierBalance(account(), QKToday::date().year());
    auto *controller = new QKBalanceViewController(balance);
    balance->setParent(controller);
    _bankBalancePopover->setContentViewController(controller);
    _bankBalancePopover->show(sender ? sender->rect() : QRect(), sender, QKRectEdge::MinY);
}

void QKCashierModule::showCashMovements(QWidget *sender)
{
    // Closing also drops the content, so each opening starts with a new controller.
    if (_cashMovementsPopover->isShown()) {
        _cashMovementsPopover->close();
        _cashMovementsPopover->setContentViewController(nullptr);
        return;
    }
    QKBank *bank = account()->bank();
    if (!bank || bank->bankAccounts().isEmpty()) {
        // A movement goes between the register and a bank account; without one there is
        // nothing to record it against.
        QApplication::beep();
        QKAlert alert;
        alert.setMessageText(Localized("There are no bank accounts."));
        alert.setInformativeText(
            Localized("A cash movement goes between the cash register and a bank account. Add a bank account first."));
        alert.addButton(Localized("OK"));
        alert.runModal();
        return;
    }
    _cashMovementsPopover->setBehavior(QKPopover::Behavior::Semitransient);
    // The movement starts with the first bank account. The check above guarantees there is one,
    // which first() requires.
    _cashMovementsPopover->setContentViewController(new QKCashMovementViewController(bank->bankAccounts().first()));
    _cashMovementsPopover->show(sender ? sender->rect() : QRect(), sender, QKRectEdge::MinX);
}
