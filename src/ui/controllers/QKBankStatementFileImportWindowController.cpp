/*
 * Lets the user work through the rows of a bank statement file until each has been booked or left
 * aside. create() first settles a statement number that is free in that year, adds a new statement
 * to the bank account and only then hands out the controller. The window lists the file's rows,
 * and the selection decides which actions are offered. Rows either become statement items under a
 * chosen subtype or mark invoices and advance bills as paid; in both cases they leave the list
 * once used. Amounts carry their direction separately in isExpense, so whatever needs a total
 * insists on rows of one kind.
 */
#include "ui/controllers/QKBankStatementFileImportWindowController.h"

#include "FimboCore/bankfiles/QKFileItem.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/bank/QKBankStatement.h"
#include "FimboCore/model/bank/QKBankStatementItem.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKDocumentType.h"
#include "QKCore/Localized.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/QKPopUpButton.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using Column = QKArrayControllerModel::Column;

namespace {

// Adds the amounts without looking at whether a row is income or expense, so callers must pass
// rows of one kind. Being decimal, the sum can be compared with a document's total without binary
// rounding.
QKDecimal sumOf(const QList<QKFileItem *> &rows)
{
    QKDecimal total;
    for (const QKFileItem *row : rows)
        total = total.adding(row->amount());
    return total;
}

// Asks which of `candidates` the selected rows pay, in a pop-up under `question`; null when the
// user cancels or the chosen document has gone meanwhile.
template <typename Document>
QPointer<Document> chooseDocument(const QList<Document *> &candidates, const QString &question)
{
    QKAlert alert;
    alert.setMessageText(question);
    alert.addButton(Localized("OK"));
    alert.addButton(Localized("Cancel"));
    auto *popUp = new QKPopUpButton;
    popUp->setFixedSize(300, 22);
    QList<QAction *> items;
    for (Document *document : candidates) {
        auto *action = new QAction(QKBankStatementFileImportWindowController::menuItemTitle(document));
        // The action carries its document as a plain QObject pointer, which is cast back to the
        // document's class after the choice.
        action->setData(QVariant::fromValue<QObject *>(document));
        items.append(action);
    }
    popUp->setItems(items);
    alert.setAccessoryView(popUp);
    if (alert.runModal() != QKAlert::FirstButtonReturn)
        return nullptr;
    // Nothing selected in the pop-up counts the same as cancelling.
    QAction *chosen = popUp->selectedItem();
    return chosen ? qobject_cast<Document *>(chosen->data().value<QObject *>()) : nullptr;
}

} // namespace

// Only stores what it is given. The statement and the matcher stay unset until create() has a
// valid number, which is why other methods test for them.
QKBankStatementFileImportWindowController::QKBankStatementFileImportWindowController(
    std::shared_ptr<QKBankStatementFile> file, QKBankAccount *bankAccount, QObject *parent)
    : QKWindowController(QStringLiteral("QKBankStatementFileImportWindowController"), parent)
    , m_bankAccount(bankAccount)
    , m_file(std::move(file))
{ }

QKBankStatementFileImportWindowController::~QKBankStatementFileImportWindowController()
{
    // The file's rows die with the file, after this class's own members: the row controller must
    // not call back into them meanwhile.
    if (m_controller)
        QObject::disconnect(m_controller, nullptr, this, nullptr);
    // Gives up this controller's share of the file. The rows die here only if nobody else holds
    // the file.
    m_file.reset();
    if (m_tableView)
        m_tableView->setModel(nullptr);
}

// Reads a statement number made of the digits 0 to 9, ignoring spaces around it: " 00007 " gives
// 7. Empty text, a sign, a letter or digits of another script give nothing.
std::optional<long long> QKBankStatementFileImportWindowController::statementNumberValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Eighteen digits always fit a long long, whose largest value has nineteen, so the conversion
    // below cannot overflow.
    if (trimmed.isEmpty() || trimmed.size() > 18)
        return std::nullopt;
    for (const QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return trimmed.toLongLong();
}

// Numbers are unique within a year and a bank account, so 7 may be used again in the next year.
// Needs a bank account, which create() checks before calling.
bool QKBankStatementFileImportWindowController::hasStatementNumbered(long long number, int year) const
{
    for (const QKBankStatement *statement : m_bankAccount->bankStatements()) {
        if (statement->year() != year)
            continue;
        const std::optional<long long> value = statementNumberValue(statement->itemID());
        // IDs are compared by value, so "00007" matches 7. One that cannot be read as a number,
        // for instance because it has nineteen digits, is compared as text with the number's plain
        // decimal form.
        if (value ? *value == number : statement->itemID().trimmed() == QString::number(number))
            return true;
    }
    return false;
}

// The way to get a usable controller. Returns null when the file, the bank account or its account
// is missing, or when the user cancels the number prompt; in those cases no statement has been
// made.
QKBankStatementFileImportWindowController *QKBankStatementFileImportWindowController::create(
    std::shared_ptr<QKBankStatementFile> file, QKBankAccount *bankAccount, QObject *parent)
{
    if (!file || !bankAccount || !bankAccount->account())
        return nullptr;
    // A file without a date counts as today's. The same date picks the year for the duplicate
    // check and becomes the statement's date, so the two cannot disagree.
    const QDate date = file->date().value_or(QKToday::date());
    const int year = date.year();
    // Read before the file is moved into the controller below, after which `file` is empty.
    long long number = file->statementNumber();
    // Padded to five digits: 7 becomes "00007", while 123456 stays as it is.
    QString candidate = QString::asprintf("%05lld", number);
    // Held by a unique_ptr so that cancelling the prompt destroys the controller, even though it
    // may already have a parent.
    std::unique_ptr<QKBankStatementFileImportWindowController> controller(
        new QKBankStatementFileImportWindowController(std::move(file), bankAccount, parent));
    // Asks until the number is positive and free. If 7 is taken and the user types "12a", the
    // number becomes 0 and the prompt returns with "12a" still in its field; typing "8" ends the
    // loop if 8 is free.
    while (number <= 0 || candidate.trimmed().isEmpty() || controller->hasStatementNumbered(number, year)) {
        QKAlert alert;
        alert.setMessageText(
            Localized("Bank statement with this number already exists. Please enter a different number:"));
        alert.addButton(Localized("OK"));
        alert.addButton(Localized("Cancel"));
        const std::optional<QString> typed = alert.runModal(candidate, false);
        if (!typed)
            return nullptr;
        candidate = typed->trimmed();
        // Compared as a number: "7" and "00007" are one statement; text or a sign asks again.
        number = statementNumberValue(candidate).value_or(0);
    }

    QKAccount *account = bankAccount->account();
    auto *statement = new QKBankStatement(account);
    bankAccount->addBankStatement(statement);
    statement->setDate(date);
    statement->setDocumentType(QKDocumentType::documentTypeWithAbbreviation(QStringLiteral("BV"), account));
    // Both fields get the text as it was typed, only trimmed: an "8" entered by hand is stored as
    // "8", not "00008".
    statement->setDocumentNumber(candidate);
    statement->setItemID(candidate);
    controller->m_bankStatement = statement;
    controller->m_matcher = std::make_unique<QKInvoicePaymentMatcher>(account);
    // From here on the parent, or the caller if there is none, is responsible for the controller.
    return controller.release();
}

QKAccount *QKBankStatementFileImportWindowController::account() const
{
    return m_bankAccount ? m_bankAccount->account() : nullptr;
}

// Setting the same subtype again does nothing; the signal is sent only for a real change.
void QKBankStatementFileImportWindowController::setCashflowSubtype(QKCashflowSubtype *subtype)
{
    if (m_cashflowSubtype == subtype)
        return;
    m_cashflowSubtype = subtype;
    emit cashflowSubtypeChanged();
}

// The table has to exist before setUpRowsTable, which attaches the model to it. The rows
// themselves are put in later, by windowDidLoad.
QWidget *QKBankStatementFileImportWindowController::loadWindow()
{
    auto *window = new QDialog;
    window->setWindowTitle(Localized("Import Bank Statement"));
    auto *layout = new QVBoxLayout(window);
    auto *heading = new QLabel(window);
    heading->setObjectName(QStringLiteral("headingLabel"));
    heading->setText(Localized("Add the rows of the statement as items, or pair them with invoices:"));
    layout->addWidget(heading);

    auto *table = new QTableView(window);
    QKLayoutBuilder::setUpRowTable(table, QStringLiteral("rowsTableView"), QAbstractItemView::ExtendedSelection);
    table->setMinimumSize(760, 300);
    layout->addWidget(table, 1);
    m_tableView = table;

    addSelectionRow(layout, window);
    addItemsBox(layout, window);

    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton *doneButton
        = QKLayoutBuilder::addButton(bottom, window, QStringLiteral("doneButton"), Localized("Done"));
    layout->addLayout(bottom);

    setUpRowsTable();
    connect(doneButton, &QPushButton::clicked, this, [this] { done(); });
    // The sheet has no cancel: Escape or closing it is Done, the statement stays.
    connect(window, &QDialog::rejected, this, [this] { done(); });
    return window;
}

void QKBankStatementFileImportWindowController::addSelectionRow(QVBoxLayout *layout, QWidget *window)
{
    auto *selection = new QHBoxLayout;
    QPushButton *all
        = QKLayoutBuilder::addButton(selection, window, QStringLiteral("selectAllButton"), Localized("Select All"));
    QPushButton *none
        = QKLayoutBuilder::addButton(selection, window, QStringLiteral("selectNoneButton"), Localized("Select None"));
    selection->addStretch();
    QPushButton *autoPay = QKLayoutBuilder::addButton(
        selection, window, QStringLiteral("automaticallyPayInvoicesButton"), Localized("Pay Invoices Automatically"));
    QPushButton *pay = QKLayoutBuilder::addButton(
        selection, window, QStringLiteral("payInvoiceButton"), Localized("Pay Invoice..."));
    QPushButton *payBill = QKLayoutBuilder::addButton(
        selection, window, QStringLiteral("payAdvanceBillButton"), Localized("Pay Advance Bill..."));
    layout->addLayout(selection);
    // These two pay one document with the total of the selection, so they are switched together.
    // The automatic button is kept apart because it follows a looser rule.
    m_pairingButtons = {pay, payBill};
    m_automaticPaymentButton = autoPay;

    connect(all, &QPushButton::clicked, this, [this] { selectAll(); });
    connect(none, &QPushButton::clicked, this, [this] { selectNone(); });
    connect(autoPay, &QPushButton::clicked, this, [this] { automaticallyPayInvoices(); });
    connect(pay, &QPushButton::clicked, this, [this] { payInvoice(); });
    connect(payBill, &QPushButton::clicked, this, [this] { payAdvanceBill(); });
}

void QKBankStatementFileImportWindowController::addItemsBox(QVBoxLayout *layout, QWidget *window)
{
    auto *box = new QGroupBox(Localized("Add to Bank Statement"), window);
    box->setObjectName(QStringLiteral("addButtonBox"));
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->addWidget(new QLabel(Localized("Subtype:"), box));
    auto *subtypeLabel = new QLabel(box);
    subtypeLabel->setObjectName(QStringLiteral("subtypeLabel"));
    // After a change of selection clears the subtype, the label falls back to this text.
    QKBindingOptions noSubtype;
    noSubtype.nullPlaceholder = Localized("No Subtype");
    QKBinding::bind(subtypeLabel, QKBinding::Binding::Title, this, QStringLiteral("cashflowSubtype.name"), noSubtype);
    boxLayout->addWidget(subtypeLabel);
    auto *subtypeButton = new QKIncomeOrExpenseSubtypeSelectorButton(box);
    subtypeButton->setObjectName(QStringLiteral("subtypeSelectorButton"));
    subtypeButton->setText(Localized("Choose..."));
    // As delegate, this controller tells the button whether to offer expense subtypes and receives
    // the one chosen.
    subtypeButton->setDelegate(this);
    subtypeButton->setOwner(this);
    boxLayout->addWidget(subtypeButton);
    boxLayout->addStretch();
    auto *aggregate = new QCheckBox(Localized("Aggregate into one item"), box);
    aggregate->setObjectName(QStringLiteral("aggregateButton"));
    boxLayout->addWidget(aggregate);
    QPushButton *add
        = QKLayoutBuilder::addButton(boxLayout, box, QStringLiteral("addSelectedItemsButton"), Localized("Add"));
    layout->addWidget(box);
    m_addButtonBox = box;
    m_aggregateButton = aggregate;

    connect(add, &QPushButton::clicked, this, [this] { addSelectedItemsToBankStatement(); });
}

void QKBankStatementFileImportWindowController::setUpRowsTable()
{
    m_controller = new QKArrayController(this);
    m_model = new QKArrayControllerModel(m_controller, this);
    // The column holds a yes or no value, which the named transformer turns into what the cell
    // shows.
    Column kind = Column::named(QStringLiteral("isExpense"), Localized("Type"));
    kind.valueTransformerName = QStringLiteral("QKBankStatementItemTypeTransformer");
    Column amount = Column::named(QStringLiteral("amount"), Localized("Amount"));
    amount.decimals = 2;
    amount.alignment = Qt::AlignRight | Qt::AlignVCenter;
    m_model->setColumns({Column::named(QStringLiteral("date"), Localized("Date")), kind, amount,
        Column::named(QStringLiteral("variableSymbol"), Localized("Variable Symbol")),
        Column::named(QStringLiteral("title"), Localized("Text")),
        Column::named(QStringLiteral("additionalInfo1"), Localized("Counter-account")),
        Column::named(QStringLiteral("additionalInfo2"), Localized("Note"))});
    // The header needs its sections before one of them can be given its own resize mode, so the
    // columns are set and the view attached first.
    m_model->attachView(m_tableView);
    m_tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Section 4, counted from 0, is the "Text" column. It takes the spare width while the others
    // fit their content; the general mode above would undo this if it came second.
    m_tableView->horizontalHeader()->setSectionResizeMode(4, QHeaderView::Stretch);

    connect(m_controller, &QKArrayController::selectionChanged, this,
        &QKBankStatementFileImportWindowController::tableViewSelectionDidChange);
}

// Needs the row controller that loadWindow created. The table starts with nothing selected.
void QKBankStatementFileImportWindowController::windowDidLoad()
{
    if (QWidget *window = this->window())
        QKInterfaceLocalization::localize(window);
    m_controller->setContent(m_file ? m_file->items() : QList<QKFileItem *>());
    m_controller->clearSelection();
    // Called directly so that the buttons and the box get their starting state even if clearing an
    // empty selection sends no signal.
    tableViewSelectionDidChange();
}

// Makes a new list on each call, so a caller can keep it while rows are being removed from the
// table. Empty before the window is loaded.
QList<QKFileItem *> QKBankStatementFileImportWindowController::selectedRows() const
{
    QList<QKFileItem *> rows;
    if (m_controller)
        for (QObject *object : m_controller->selectedObjects())
            if (auto *row = qobject_cast<QKFileItem *>(object))
                rows.append(row);
    return rows;
}

// Last in the order in which the row controller lists the selection, which need not be the row
// clicked last.
QKFileItem *QKBankStatementFileImportWindowController::lastSelectedRow() const
{
    const QList<QKFileItem *> rows = selectedRows();
    return rows.isEmpty() ? nullptr : rows.last();
}

// False for an empty selection too. The payment methods rely on this when they call rows.last()
// after the check.
bool QKBankStatementFileImportWindowController::selectionIsOfOneKind() const
{
    const QList<QKFileItem *> rows = selectedRows();
    if (rows.isEmpty())
        return false;
    for (const QKFileItem *row : rows)
        if (row->isExpense() != rows.last()->isExpense())
            return false;
    return true;
}

void QKBankStatementFileImportWindowController::updatePairingButtons()
{
    // Automatic payment takes each row's own kind; pairing by hand needs one kind for the total.
    if (m_automaticPaymentButton)
        m_automaticPaymentButton->setEnabled(!selectedRows().isEmpty());
    const bool enabled = selectionIsOfOneKind();
    for (const QPointer<QWidget> &button : std::as_const(m_pairingButtons))
        if (button)
            button->setEnabled(enabled);
}

// Brings the buttons, the box and the subtype in line with the selection. A mixed selection hides
// the box and stops there, leaving the subtype as it was.
void QKBankStatementFileImportWindowController::tableViewSelectionDidChange()
{
    updatePairingButtons();
    const QList<QKFileItem *> rows = selectedRows();
    if (!rows.isEmpty() && !selectionIsOfOneKind()) {
        if (m_addButtonBox)
            m_addButtonBox->setHidden(true);
        return;
    }
    if (m_addButtonBox)
        m_addButtonBox->setHidden(rows.isEmpty());
    // A subtype belongs to the selection it was chosen for. Even adding one more row of the same
    // kind clears it, so it has to be picked after the rows.
    setCashflowSubtype(nullptr);
}

void QKBankStatementFileImportWindowController::selectAll(QObject *)
{
    if (!m_controller)
        return;
    // Positions in the arranged list, so with three rows shown the selection becomes 0, 1 and 2.
    QList<int> all;
    for (int i = 0; i < m_controller->arrangedObjects().size(); ++i)
        all.append(i);
    m_controller->setSelectionIndexes(all);
}

void QKBankStatementFileImportWindowController::selectNone(QObject *)
{
    if (m_controller)
        m_controller->clearSelection();
}

// Takes rows off the list once they are booked or paid, so that they are not offered a second
// time. The file object itself is not touched here.
void QKBankStatementFileImportWindowController::removeRows(const QList<QKFileItem *> &rows)
{
    if (!m_controller || rows.isEmpty())
        return;
    QList<QObject *> objects(rows.cbegin(), rows.cend());
    m_controller->removeObjects(objects);
}

// Makes one item from one row, without adding it to the statement. The amount is taken over as it
// is, and the item type says whether it is income or expense.
QKBankStatementItem *QKBankStatementFileImportWindowController::statementItemFromRow(const QKFileItem *row) const
{
    auto *item = new QKBankStatementItem(account());
    // The five texts are always joined with single spaces, so an empty one leaves its space
    // behind: "Rent" with no further information ends in four spaces.
    item->setText(row->title() + u' ' + row->additionalInfo1() + u' ' + row->additionalInfo2() + u' '
        + row->additionalInfo3() + u' ' + row->additionalInfo4());
    item->setSubtype(m_cashflowSubtype);
    item->setPrice(row->amount());
    item->setItemType(row->isExpense() ? QKBankStatementItem::Expense : QKBankStatementItem::Income);
    return item;
}

// Makes one item for the whole selection: rows of 100 and 250 give a single item of 350 under the
// text the user enters. Returns null only when the user cancels; an entered text is used
// unchanged, even if empty.
QKBankStatementItem *QKBankStatementFileImportWindowController::_aggregatedStatementItemFromSelection() const
{
    QKAlert alert;
    alert.setMessageText(Localized("Enter item text:"));
    alert.addButton(Localized("Add"));
    alert.addButton(Localized("Cancel"));
    const std::optional<QString> text
        = alert.runModal(m_cashflowSubtype ? m_cashflowSubtype->descriptiveText() : QString(), false);
    if (!text)
        return nullptr;
    const QList<QKFileItem *> rows = selectedRows();
    auto *item = new QKBankStatementItem(account());
    item->setText(*text);
    item->setSubtype(m_cashflowSubtype);
    item->setPrice(sumOf(rows));
    // The last row stands for all, because the caller has already refused a mixed selection.
    item->setItemType(
        rows.isEmpty() || !rows.last()->isExpense() ? QKBankStatementItem::Income : QKBankStatementItem::Expense);
    return item;
}

// Needs a subtype and a selection of one kind. Without a subtype the user is told so; the other
// cases only beep.
void QKBankStatementFileImportWindowController::addSelectedItemsToBankStatement(QObject *)
{
    if (!m_cashflowSubtype) {
        QKAlert alert;
        alert.setMessageText(Localized("You need to select subtype first."));
        alert.addButton(Localized("OK"));
        alert.runModal();
        return;
    }
    // Taken before any prompt opens, so the rows removed at the end are the ones checked here.
    const QList<QKFileItem *> rows = selectedRows();
    if (rows.isEmpty() || !selectionIsOfOneKind() || !m_bankStatement) {
        QApplication::beep();
        return;
    }
    QList<QKBankStatementItem *> items;
    if (m_aggregateButton && m_aggregateButton->isChecked()) {
        if (QKBankStatementItem *item = _aggregatedStatementItemFromSelection())
            items.append(item);
    } else {
        for (const QKFileItem *row : rows)
            items.append(statementItemFromRow(row));
    }
    for (QKBankStatementItem *item : items)
        m_bankStatement->addItem(item);
    // Cancelling the text prompt leaves no items, and the rows then stay in the list for another
    // try.
    if (!items.isEmpty())
        removeRows(rows);
}

// For example "00012/2024 (Paper)". The year is included because the same number can occur in
// several years.
QString QKBankStatementFileImportWindowController::menuItemTitle(const QKInvoice *invoice)
{
    return invoice->itemID() + u'/' + QString::number(invoice->year()) + QStringLiteral(" (") + invoice->text() + u')';
}

QString QKBankStatementFileImportWindowController::menuItemTitle(const QKAdvanceBill *bill)
{
    // The year comes from the invoice the bill belongs to. A bill without one shows 0, as in "5/0
    // (Paper)".
    const int year = bill->invoice() ? bill->invoice()->year() : 0;
    return bill->itemID() + u'/' + QString::number(year) + QStringLiteral(" (") + bill->text() + u')';
}

// Hands the selected rows to the matcher, which may mix income and expense, and removes those it
// reports as paid. The others stay for booking or pairing by hand.
void QKBankStatementFileImportWindowController::automaticallyPayInvoices(QObject *)
{
    if (!m_matcher)
        return;
    const QList<QKFileItem *> rows = selectedRows();
    if (rows.isEmpty()) {
        QApplication::beep();
        return;
    }
    // A list of pointers to const rows is a different type from the selection's list, so it has to
    // be copied over.
    const QList<const QKFileItem *> asked(rows.cbegin(), rows.cend());
    const QList<const QKFileItem *> paid = m_matcher->automaticallyPay(
        asked, [](const QKFileItem *row, const QList<QKInvoice *> &candidates) {
            QKAlert alert;
            alert.setMessageText(
                Localized("Fimbo found more than one invoice with variable symbol %@. Please, select the correct one.",
                    row->variableSymbol()));
            alert.addButton(Localized("Select"));
            alert.addButton(Localized("Skip"));
            QList<QAction *> items;
            for (QKInvoice *invoice : candidates) {
                auto *action = new QAction(menuItemTitle(invoice));
                action->setData(QVariant::fromValue<QObject *>(invoice));
                items.append(action);
            }
            QKPopUpButton *popUp = alert.createAccessoryPopUpButton(items);
            // The cast gives both returns of the lambda the same type, without which its result
            // type could not be deduced. Null means no invoice was picked for this row.
            if (alert.runModal() != QKAlert::FirstButtonReturn)
                return static_cast<QKInvoice *>(nullptr);
            QAction *chosen = popUp ? popUp->selectedItem() : nullptr;
            return chosen ? qobject_cast<QKInvoice *>(chosen->data().value<QObject *>()) : nullptr;
        });
    QList<QKFileItem *> paidRows;
    // The matcher only reads the rows and returns them as const, but the row controller removes
    // them as ordinary objects. They are the same rows that were passed in.
    for (const QKFileItem *row : paid)
        paidRows.append(const_cast<QKFileItem *>(row));
    removeRows(paidRows);
}

// Pays one invoice with the whole selection: two income rows of 100 and 200 look for an invoice of
// 300. Rows and invoice change only after a choice has been made.
void QKBankStatementFileImportWindowController::payInvoice(QObject *)
{
    const QList<QKFileItem *> rows = selectedRows();
    if (!m_matcher || !selectionIsOfOneKind()) {
        QApplication::beep();
        return;
    }
    const QKDecimal total = sumOf(rows);
    const QList<QKInvoice *> candidates = m_matcher->invoicesWithTotal(total, rows.last()->isExpense());
    if (candidates.isEmpty()) {
        QKAlert alert;
        alert.setMessageText(Localized("There is no invoice with amount %0.2f.", total.toDouble()));
        alert.addButton(Localized("OK"));
        alert.runModal();
        return;
    }
    QPointer<QKInvoice> invoice = chooseDocument(candidates, Localized("Select invoice:"));
    // An invoice that is already paid keeps its date, and the rows stay in the list.
    if (!invoice || invoice->isPaid())
        return;
    // When several rows pay together, the date of the last one in the selection counts as the day
    // of payment.
    invoice->setPaidDate(rows.last()->date());
    removeRows(rows);
}

// Works like payInvoice, but looks among advance bills, matching the selection's total against the
// bill's value.
void QKBankStatementFileImportWindowController::payAdvanceBill(QObject *)
{
    const QList<QKFileItem *> rows = selectedRows();
    if (!m_matcher || !selectionIsOfOneKind()) {
        QApplication::beep();
        return;
    }
    const QKDecimal total = sumOf(rows);
    const QList<QKAdvanceBill *> candidates = m_matcher->advanceBillsWithValue(total, rows.last()->isExpense());
    if (candidates.isEmpty()) {
        QKAlert alert;
        alert.setMessageText(Localized("There is no advance bill with amount %0.2f.", total.toDouble()));
        alert.addButton(Localized("OK"));
        alert.runModal();
        return;
    }
    QPointer<QKAdvanceBill> bill = chooseDocument(candidates, Localized("Select advance bill:"));
    // Leaving here on a cancelled choice or a bill already paid keeps the rows available.
    if (!bill || bill->isPaid())
        return;
    bill->setPaidDate(rows.last()->date());
    removeRows(rows);
}

// Both the Done button and a rejected dialog arrive here, so a sheet ends as accepted either way.
// A window not shown as a sheet is simply closed.
void QKBankStatementFileImportWindowController::done(QObject *)
{
    if (m_bankAccount && m_bankStatement)
        m_bankAccount->addBankStatement(m_bankStatement);
    if (isSheet(window()))
        endSheet(QDialog::Accepted);
    else
        close();
}

// The selector button reports the user's choice here. A report without an item clears the subtype.
void QKBankStatementFileImportWindowController::incomeOrExpenseSubtypeSelectorButton(
    QKIncomeOrExpenseSubtypeSelectorButton *, QKSelectorButtonItem *didSelectSubtype)
{
    setCashflowSubtype(didSelectSubtype ? didSelectSubtype->representedObjectAs<QKCashflowSubtype>() : nullptr);
}

// One row is enough to decide, since the box with this button is hidden for a mixed selection.
// With no row selected the answer is no.
bool QKBankStatementFileImportWindowController::incomeOrExpenseSubtypeSelectorButtonShouldShowExpenseSubtypes(
    QKIncomeOrExpenseSubtypeSelectorButton *)
{
    const QKFileItem *row = lastSelectedRow();
    return row && row->isExpense();
}
