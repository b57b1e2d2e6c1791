/*
 * Shows the statements of one bank account at a time with the lines of the selected statement, and
 * reads statements from bank files. The account chosen in the pop-up is the state everything
 * shares: without one nothing is listed, inserted or imported. Changing it commits the pending
 * edit, reloads the list and updates the buttons. An import goes from the file panel through a
 * format's reader to a sheet, after which the list is refreshed. Adding or removing a line and
 * investing commit the pending edit first and stop when that fails.
 */
#include "ui/modules/bank/QKBankStatementsModule.h"

#include "FimboCore/bankfiles/QKABOFile.h"
#include "FimboCore/bankfiles/QKCSCSVFile.h"
#include "FimboCore/bankfiles/QKCSOBTXTFile.h"
#include "FimboCore/bankfiles/QKGPCFile.h"
#include "FimboCore/bankfiles/QKMonetaXMLFile.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/cash/QKBankAccountBalance.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "QKCore/Localized.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/QKPopover.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controllers/QKBalanceViewController.h"
#include "ui/controllers/QKBankStatementFileImportWindowController.h"
#include "ui/controllers/QKCashMovementViewController.h"
#include "ui/controls/buttons/selectors/QKBankAccountsEditorButton.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/modules/invoices/_QKInvoiceItemCellDelegate.h"
#include "ui/views/toolbar/QKToolbarItem.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QApplication>
#include <QBoxLayout>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

QKBankStatementsModule::QKBankStatementsModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKBankStatementsModule"))
{
    // Both popovers are made once and reused; each opening gives them a new content controller.
    _bankBalancePopover = new QKPopover(this);
    _cashMovementsPopover = new QKPopover(this);
}

QKBankStatementsModule::~QKBankStatementsModule()
{
    // Takes the model off the table while both still exist, so the view is not left attached to a
    // model that goes down with this object.
    if (m_itemsTableView)
        m_itemsTableView->setModel(nullptr);
}

QString QKBankStatementsModule::moduleName()
{
    return Localized("Bank Statements");
}

QKBankAccount *QKBankStatementsModule::selectedBankAccount() const
{
    // Null until loadView has made the pop-up, so callers must allow for it even when the account
    // has bank accounts.
    return m_bankAccountsPopUpButton ? m_bankAccountsPopUpButton->selectedBankAccount() : nullptr;
}

QKBankStatementItem *QKBankStatementsModule::selectedStatementItem() const
{
    if (!m_itemsArrayController)
        return nullptr;
    const QList<QObject *> selected = m_itemsArrayController->selectedObjects();
    // With several lines selected, the first one counts for every command that acts on a single
    // line.
    return selected.isEmpty() ? nullptr : qobject_cast<QKBankStatementItem *>(selected.first());
}

QList<QKBankStatement *> QKBankStatementsModule::allEntities() const
{
    QKBankAccount *bankAccount = selectedBankAccount();
    return bankAccount ? bankAccount->bankStatements() : QList<QKBankStatement *>();
}

void QKBankStatementsModule::prepareAndInsert(QKBankStatement *statement)
{
    // A new statement starts with its identifier as document number. insertImported leaves the
    // number alone, so an imported statement keeps the one it came with.
    statement->setDocumentNumber(statement->itemID());
    if (QKBankAccount *bankAccount = selectedBankAccount())
        bankAccount->addBankStatement(statement);
}

void QKBankStatementsModule::prepareAndInsertDuplicated(QKBankStatement *statement)
{
    // The copy already has its new itemID, so its document number follows that and not the
    // original's.
    prepareAndInsert(statement);
}

void QKBankStatementsModule::insertImported(QKBankStatement *statement)
{
    if (QKBankAccount *bankAccount = selectedBankAccount())
        bankAccount->addBankStatement(statement);
}

void QKBankStatementsModule::remove(QKBankStatement *statement)
{
    // A statement of another bank account is left alone, even when it is passed in directly.
    if (QKBankAccount *bankAccount = selectedBankAccount(); bankAccount && statement->bankAccount() == bankAccount)
        bankAccount->removeBankStatement(statement);
}

QList<std::shared_ptr<QKToolbarItem>> QKBankStatementsModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    // The items are shared and may outlive the module, so their actions hold a guarded pointer and
    // do nothing once it is gone.
    QPointer<QKBankStatementsModule> self(this);
    auto item = [self](const QString &title, const QString &image, void (QKBankStatementsModule::*action)(QWidget *)) {
        return std::make_shared<QKToolbarItem>(
            title, QKImage::named(image), [self, action](QKToolbarItem *, QToolButton *button) {
                if (self)
                    (self.data()->*action)(button);
            });
    };
    return {item(Localized("State"), QStringLiteral("State"), &QKBankStatementsModule::calculateState),
        item(Localized("Cash Movements"), QStringLiteral("CashMovement"), &QKBankStatementsModule::showCashMovements),
        item(Localized("Add to Investments..."), QStringLiteral("Investments"), &QKBankStatementsModule::invest)};
}

QWidget *QKBankStatementsModule::loadView()
{
    // The pop-up decides what the list holds, so it exists before the list is first filled.
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("bankAccountsHeader"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_bankAccountsPopUpButton = new QKBankAccountsPopUpButton(header);
    m_bankAccountsPopUpButton->setObjectName(QStringLiteral("bankAccountsPopUpButton"));
    m_bankAccountsPopUpButton->setIncludesNoneItem(false);
    m_bankAccountsPopUpButton->setOwner(this);
    // Called by hand, as the button is made in code; its options and owner are set before it.
    m_bankAccountsPopUpButton->awakeFromNib();
    headerLayout->addWidget(m_bankAccountsPopUpButton, 1);
    m_bankAccountsEditorButton = new QKBankAccountsEditorButton(header);
    m_bankAccountsEditorButton->setObjectName(QStringLiteral("bankAccountsEditorButton"));
    m_bankAccountsEditorButton->setText(Localized("Bank Accounts..."));
    m_bankAccountsEditorButton->setOwner(this);
    headerLayout->addWidget(m_bankAccountsEditorButton);

    auto *importButton = new QToolButton(header);
    importButton->setObjectName(QStringLiteral("importBankStatementButton"));
    importButton->setText(Localized("Import"));
    importButton->setPopupMode(QToolButton::InstantPopup);
    auto *importMenu = new QMenu(importButton);
    const auto addImport
        = [&](const QString &title, const char *name, void (QKBankStatementsModule::*action)(QObject *)) {
              QAction *entry = importMenu->addAction(title);
              entry->setObjectName(QLatin1String(name));
              // The import methods ignore their sender, so null will do.
              connect(entry, &QAction::triggered, this, [this, action] { (this->*action)(nullptr); });
          };
    addImport(Localized("GPC File..."), "importGPCFileAction", &QKBankStatementsModule::importGPCFile);
    addImport(Localized("ABO File..."), "importABOFileAction", &QKBankStatementsModule::importABOFile);
    addImport(
        Localized("Česká spořitelna CSV File..."), "importCS_CSVFileAction", &QKBankStatementsModule::importCS_CSVFile);
    addImport(Localized("ČSOB TXT File..."), "importCSOB_TXTFileAction", &QKBankStatementsModule::importCSOB_TXTFile);
    addImport(
        Localized("Moneta XML File..."), "importMonetaXMLFileAction", &QKBankStatementsModule::importMonetaXMLFile);
    importButton->setMenu(importMenu);
    headerLayout->addWidget(importButton);

    // The base class builds the list and detail panes here. The pop-up member must be set by now,
    // since allEntities takes the account from it and createDetailView looks up the header row
    // through it.
    QWidget *view = QKListBasedModule::loadView();
    auto *splitter = view->findChild<QSplitter *>(QStringLiteral("splitter"));
    QWidget *listPane = splitter ? splitter->widget(0) : nullptr;
    // The header normally becomes the top row of the list pane. Without that pane or its vertical
    // layout it still gets the view as parent, so it is owned and its buttons can be found by name
    // from the view.
    if (auto *listLayout = listPane ? qobject_cast<QVBoxLayout *>(listPane->layout()) : nullptr) {
        header->setParent(listPane);
        listLayout->insertWidget(0, header);
    } else {
        header->setParent(view);
    }
    // Names edited in the editor show in the pop-up once the editor closes; the chosen account stays.
    connect(m_bankAccountsEditorButton, &QPushButton::clicked, this, [this] {
        if (QKPopover *editor = m_bankAccountsEditorButton->popover())
            connect(
                editor, &QKPopover::didClose, this, &QKBankStatementsModule::reloadBankAccounts, Qt::UniqueConnection);
    });
    connect(m_bankAccountsPopUpButton, &QKPopUpButton::selectionChanged, this, [this] {
        // The pop-up has already changed by now, so a failed commit only beeps; the list must
        // follow the new account in any case.
        if (!commitEditing())
            QApplication::beep();
        reloadItems(m_bankAccountsPopUpButton);
        updateCommandsNeedingABankAccount();
    });
    return view;
}

// Builds the pane from top to bottom: the form, the table of lines with its buttons, and the
// totals. The fields are bound to the object controller's selection, so they follow the selected
// statement without code here. The array controller, model and table are kept in members because
// the line commands need them later.
QWidget *QKBankStatementsModule::createDetailView(QWidget *parent)
{
    auto *detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("detailView"));
    auto *layout = new QVBoxLayout(detail);
    auto *form = new QFormLayout();
    layout->addLayout(form);
    QKObjectController *controller = objectController();

    QKDetailPaneForm::addNumberRow(form, detail, controller);
    QKDetailPaneForm::addDateRow(
        form, detail, controller, Localized("Date:"), QStringLiteral("dateField"), QStringLiteral("selection.date"));
    auto *typeLabel = new QLabel(detail);
    typeLabel->setObjectName(QStringLiteral("documentTypeLabel"));
    QKBinding::bind(typeLabel, QKBinding::Binding::Title, controller, QStringLiteral("selection.documentType.name"));
    form->addRow(Localized("Document Type:"), typeLabel);

    QKArrayControllerModel::Column type;
    type.keyPath = QStringLiteral("itemType");
    type.title = Localized("Type");
    type.valueTransformerName = QStringLiteral("QKBankStatementItemTypeTransformer");
    QKArrayControllerModel::Column subtype;
    subtype.keyPath = QStringLiteral("subtype.name");
    subtype.title = Localized("Subtype");
    // createBankStatementItem opens the cell at TextColumn for editing, so the order of these
    // columns has to agree with that constant.
    const QKDetailPaneForm::LinesTable lines = QKDetailPaneForm::addLinesTable(layout, detail, this, controller,
        {QKDetailPaneForm::indexColumn(), QKDetailPaneForm::textColumn(), type, subtype,
            QKDetailPaneForm::decimalColumn(QStringLiteral("price"), Localized("Price"), true, 2)},
        new _QKInvoiceItemCellDelegate(nullptr), QStringLiteral("createBankStatementItemButton"),
        QStringLiteral("removeBankStatementItemButton"));
    m_itemsArrayController = lines.arrayController;
    m_itemsModel = lines.model;
    m_itemsTableView = lines.tableView;
    // The lambda drops the checked flag that clicked carries, which is no sender.
    connect(lines.addButton, &QPushButton::clicked, this, [this] { createBankStatementItem(); });
    connect(lines.removeButton, &QPushButton::clicked, this, [this] { removeBankStatementItem(); });

    auto *subtypeButton = new QKIncomeOrExpenseSubtypeSelectorButton(detail);
    subtypeButton->setObjectName(QStringLiteral("subtypeSelectorButton"));
    subtypeButton->setText(Localized("Subtype..."));
    subtypeButton->setDelegate(this);
    subtypeButton->setOwner(this);
    auto *priceButton = new QKPriceEditorButton(detail);
    priceButton->setObjectName(QStringLiteral("priceEditorButton"));
    priceButton->setText(Localized("Price..."));
    priceButton->setDelegate(this);
    priceButton->setOwner(this);
    lines.buttons->addWidget(subtypeButton);
    lines.buttons->addWidget(priceButton);
    lines.buttons->addStretch();
    // Both act on the selected item: without one they stay off.
    const auto follow = [this, subtypeButton, priceButton] {
        const bool hasItem = selectedStatementItem() != nullptr;
        subtypeButton->setEnabled(hasItem);
        priceButton->setEnabled(hasItem);
    };
    connect(m_itemsArrayController, &QKArrayController::selectionChanged, this, follow);
    // Connecting does not report the present selection, so the first state is set by hand.
    follow();

    const QList<QKDetailPaneForm::TotalField> totals = QKDetailPaneForm::addTotalsRow(layout, detail, controller,
        {{QStringLiteral("incomeField"), Localized("Income:"), QStringLiteral("selection.income")},
            {QStringLiteral("expenseField"), Localized("Expense:"), QStringLiteral("selection.expense")},
            {QStringLiteral("balanceField"), Localized("Balance:"), QStringLiteral("selection.balance")}});
    Q_UNUSED(totals);
    // Reads the totals row back as the last entry of the layout. Anything added to the layout
    // between addTotalsRow and this line would be taken for it.
    auto *totalsRow = qobject_cast<QBoxLayout *>(layout->itemAt(layout->count() - 1)->layout());
    // The bank account row above the list is built before this pane.
    QWidget *header = m_bankAccountsPopUpButton ? m_bankAccountsPopUpButton->parentWidget() : nullptr;
    auto *headerRow = header ? qobject_cast<QBoxLayout *>(header->layout()) : nullptr;
    // In a small window the labels go above their fields, and the rows of buttons and totals and
    // the bank account row over the list stack.
    new QKCompactablePane(detail, QKCompactablePane::stacking({headerRow, lines.buttons, totalsRow}, {form}));
    return detail;
}

void QKBankStatementsModule::populateItemMenu(QMenu *menu)
{
    QKListBasedModule::populateItemMenu(menu);
    // Worked out at each opening, since the chosen account may have changed since the menu was
    // filled. The two items are recognised by object name, so renaming them elsewhere would leave
    // them enabled without an account.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        const bool hasBankAccount = selectedBankAccount() != nullptr;
        for (QAction *item : menu->actions()) {
            if (item->objectName() == QStringLiteral("createListItem")
                || item->objectName() == QStringLiteral("importItem"))
                item->setEnabled(hasBankAccount);
        }
    });
}

void QKBankStatementsModule::updateCommandsNeedingABankAccount()
{
    // Does nothing before the view is loaded; viewDidLoad calls this again once the buttons exist.
    QWidget *view = isViewLoaded() ? this->view() : nullptr;
    if (!view)
        return;
    const bool hasBankAccount = selectedBankAccount() != nullptr;
    // Adding and importing both need an account to put the statement in. A button that is not
    // found is skipped.
    for (const char *name : {"addButton", "importBankStatementButton"}) {
        if (auto *control = view->findChild<QWidget *>(QLatin1String(name)))
            control->setEnabled(hasBankAccount);
    }
}

void QKBankStatementsModule::viewDidLoad()
{
    // Lines stand by ascending index, whatever order the statement returns them in.
    if (m_itemsArrayController)
        m_itemsArrayController->setSortDescriptors({QKSortDescriptor(QStringLiteral("index"), true)});
    QKListBasedModule::viewDidLoad();
    // Sets the first state of the buttons; after this, changes of the pop-up's selection keep it
    // up to date.
    updateCommandsNeedingABankAccount();
}

void QKBankStatementsModule::reloadBankAccounts()
{
    if (!m_bankAccountsPopUpButton)
        return;
    // Guarded, as the editor may have deleted this very account; it then reads as null below.
    QPointer<QKBankAccount> shown = selectedBankAccount();
    {
        // Refilling can pass through other selections. Blocking the signals keeps each of them
        // from committing edits and reloading the list.
        const QSignalBlocker quiet(m_bankAccountsPopUpButton);
        m_bankAccountsPopUpButton->_reloadItems();
        if (shown)
            m_bankAccountsPopUpButton->setSelectedBankAccount(shown);
    }
    // If account A was shown and is still there, the list and its selection stay untouched. If A
    // is gone and B is chosen now, the list is filled again from B.
    if (selectedBankAccount() != shown)
        reloadItems(m_bankAccountsPopUpButton);
}

void QKBankStatementsModule::createBankStatementItem(QObject *)
{
    QKBankStatement *statement = selectedEntity();
    if (!statement || !selectedBankAccount()) {
        QApplication::beep();
        return;
    }
    // The pending edit must be stored before the selection moves to a new line. When it cannot be,
    // nothing is made and the user stays with the faulty field.
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    auto *item = new QKBankStatementItem(account());
    // The line joins the statement before it is selected and edited, because the controller and
    // the model can only find a line that is among the statement's items.
    statement->addItem(item);
    m_itemsArrayController->setSelectedObjects({item});
    QKDetailPaneForm::editNewLine(m_itemsTableView, m_itemsModel, item, TextColumn);
}

void QKBankStatementsModule::removeBankStatementItem(QObject *)
{
    QKBankStatementItem *item = selectedStatementItem();
    // A line that no longer belongs to a statement has nothing to be removed from.
    if (!item || !item->bankStatement()) {
        QApplication::beep();
        return;
    }
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    QKAlert alert;
    alert.setMessageText(Localized("Do you really want to remove bank statement item '%@'?", item->text()));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addButton(Localized("Cancel"));
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Remove")));
    // The answer acts on the item the question named.
    QPointer<QKBankStatementItem> captured(item);
    QPointer<QKBankStatement> statement(item->bankStatement());
    // Cancel was added first, so the first button means leaving the line as it is.
    if (alert.runModal() == QKAlert::FirstButtonReturn)
        return;
    // The event loop runs while the question is open, so the line may meanwhile have been
    // destroyed, marked as deleted or moved to another statement. In each case the answer no
    // longer applies.
    if (!captured || captured->isDeleted() || !statement || captured->bankStatement() != statement)
        return;
    statement->removeItem(captured);
}

void QKBankStatementsModule::importABOFile(QObject *)
{
    _importFromFileWithExtension(QString(), &QKABOFile::fromFile);
}

void QKBankStatementsModule::importCS_CSVFile(QObject *)
{
    _importFromFileWithExtension(QStringLiteral("csv"), &QKCSCSVFile::fromFile);
}

void QKBankStatementsModule::importCSOB_TXTFile(QObject *)
{
    _importFromFileWithExtension(QStringLiteral("txt"), &QKCSOBTXTFile::fromFile);
}

void QKBankStatementsModule::importGPCFile(QObject *)
{
    _importFromFileWithExtension(QString(), &QKGPCFile::fromFile);
}

void QKBankStatementsModule::importMonetaXMLFile(QObject *)
{
    _importFromFileWithExtension(QStringLiteral("xml"), &QKMonetaXMLFile::fromFile);
}

// The common path of the five import commands, which differ only in extension and reader. An empty
// extension, as for ABO and GPC, means no name filter and no check of the chosen name.
void QKBankStatementsModule::_importFromFileWithExtension(
    const QString &fileExtension, QKBankStatementFile::Reader reader)
{
    // A statement is made in the chosen account: without one nothing can be imported.
    QKBankAccount *bankAccount = selectedBankAccount();
    if (!bankAccount || !view()) {
        QApplication::beep();
        return;
    }
    QFileDialog panel(view()->window());
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setOption(QFileDialog::DontUseNativeDialog);
    if (!fileExtension.isEmpty())
        panel.setNameFilter(QStringLiteral("*.") + fileExtension);
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return;
    const QString path = panel.selectedFiles().constFirst();
    // The filter only narrows what the panel lists, so the chosen name is checked as well. Case
    // does not matter: for "csv", "May.CSV" passes and "May.txt" beeps.
    if (!fileExtension.isEmpty() && !path.endsWith(u'.' + fileExtension, Qt::CaseInsensitive)) {
        QApplication::beep();
        return;
    }
    importStatementFile(path, reader);
}

void QKBankStatementsModule::importStatementFile(const QString &path, QKBankStatementFile::Reader reader)
{
    // Asked again here, because this method takes a bare path and does not depend on the panel
    // having checked the account.
    QKBankAccount *bankAccount = selectedBankAccount();
    if (!bankAccount || !view()) {
        QApplication::beep();
        return;
    }
    // The file is read before any window is touched, so one that cannot be read ends in an alert
    // and leaves the account as it was.
    QKResult<std::shared_ptr<QKBankStatementFile>> file = reader(path);
    if (!file) {
        QKAlert alert(file.error());
        alert.runModal();
        return;
    }
    // Deleted later and not at once, as an earlier controller may still have calls running.
    if (_bankStatementFileImportWindowController)
        _bankStatementFileImportWindowController->deleteLater();
    _bankStatementFileImportWindowController
        = QKBankStatementFileImportWindowController::create(std::move(file).value(), bankAccount, this);
    if (!_bankStatementFileImportWindowController)
        return;
    // The sheet can end after the module is gone, so the handler holds a guarded pointer and
    // checks it first.
    QPointer<QKBankStatementsModule> self(this);
    _bankStatementFileImportWindowController->beginSheet(view()->window(), [self](int) {
        if (!self)
            return;
        if (self->_bankStatementFileImportWindowController)
            self->_bankStatementFileImportWindowController->deleteLater();
        // Forgotten at once, so the next import does not take the finished controller for an open
        // one.
        self->_bankStatementFileImportWindowController = nullptr;
        // Runs whatever result the sheet ends with; the handler ignores the code. After an import
        // this is what brings the new statements into the list.
        if (self->tableViewDataSource())
            self->tableViewDataSource()->refreshAndSelectItem(nullptr);
    });
}

void QKBankStatementsModule::calculateState(QWidget *sender)
{
    QKBankAccount *bankAccount = selectedBankAccount();
    if (!bankAccount) {
        QApplication::beep();
        return;
    }
    // A second press of the button closes the popover instead of building the balance again.
    if (_bankBalancePopover->isShown()) {
        _bankBalancePopover->close();
        return;
    }
    // Committed first so that the balance can count the value being typed. A failed commit beeps
    // but does not hold back the balance, which only reads.
    if (!commitEditing())
        QApplication::beep();
    _bankBalancePopover->setBehavior(QKPopover::Behavior::Semitransient);
    // The balance covers the current year.
    auto *balance = new QKBankAccountBalance(bankAccount, QKToday::date().year());
    auto *controller = new QKBalanceViewController(balance);
    // The controller needs the balance when it is made, so the balance can only get its parent
    // afterwards. From then on it lives as long as the controller.
    balance->setParent(controller);
    _bankBalancePopover->setContentViewController(controller);
    _bankBalancePopover->show(sender ? sender->rect() : QRect(), sender, QKRectEdge::MinY);
}

void QKBankStatementsModule::showCashMovements(QWidget *sender)
{
    // Comes before the account check, so an open popover can be closed even when no account is
    // chosen any more.
    if (_cashMovementsPopover->isShown()) {
        _cashMovementsPopover->close();
        _cashMovementsPopover->setContentViewController(nullptr);
        return;
    }
    QKBankAccount *bankAccount = selectedBankAccount();
    if (!bankAccount) {
        QApplication::beep();
        return;
    }
    _cashMovementsPopover->setBehavior(QKPopover::Behavior::Semitransient);
    _cashMovementsPopover->setContentViewController(new QKCashMovementViewController(bankAccount));
    _cashMovementsPopover->show(sender ? sender->rect() : QRect(), sender, QKRectEdge::MinX);
}

void QKBankStatementsModule::invest(QWidget *sender)
{
    QKBankStatement *statement = selectedEntity();
    if (!statement) {
        QApplication::beep();
        return;
    }
    // The candidates are picked by the lines' stored type, so an edit still open has to be stored
    // first.
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    QList<QKPotentialInvestmentItem *> candidates;
    for (QKBankStatementItem *item : statement->items()) {
        // Income and lines that are investments already are left out. Of an expense, an income and
        // an invested expense, only the first becomes a candidate.
        if (item->itemType() == QKBankStatementItem::Expense && !item->isInvestment())
            candidates.append(item);
    }
    investWithItems(candidates, statement->date(), Localized("Investment"), sender);
}

void QKBankStatementsModule::incomeOrExpenseSubtypeSelectorButton(
    QKIncomeOrExpenseSubtypeSelectorButton *, QKSelectorButtonItem *didSelectSubtype)
{
    QKBankStatementItem *item = selectedStatementItem();
    if (!item)
        return;
    // Choosing an entry that stands for no subtype clears the line's subtype.
    item->setSubtype(didSelectSubtype ? didSelectSubtype->representedObjectAs<QKCashflowSubtype>() : nullptr);
}

bool QKBankStatementsModule::incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(
    QKIncomeOrExpenseSubtypeSelectorButton *)
{
    QKBankStatementItem *item = selectedStatementItem();
    // Without a selected line the answer is false, so the income subtypes are offered.
    return item && item->itemType() == QKBankStatementItem::Expense;
}

QKPrice QKBankStatementsModule::originalPriceForPriceEditorButton(QKPriceEditorButton *)
{
    // The item's own rate: opening and closing the editor leaves the item as it was.
    QKBankStatementItem *item = selectedStatementItem();
    // Without a selected line the editor starts from a default price.
    return item ? item->priceObject() : QKPrice();
}

void QKBankStatementsModule::priceEditorButton(QKPriceEditorButton *, const QKPrice &didSelectPrice)
{
    // The price goes to the line selected when the editor reports, and is dropped when there is
    // none.
    if (QKBankStatementItem *item = selectedStatementItem())
        item->setPriceObject(didSelectPrice);
}
