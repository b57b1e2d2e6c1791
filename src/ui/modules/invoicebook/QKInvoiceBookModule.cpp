/*
 * Shows the account's received and sent invoices in a tree: years at the top, newest first, then
 * invoices, then their advance bills. A change of a filter runs search, which collects the
 * matching invoices into _searchResults by year, puts the years in display order into _years,
 * reloads the outline and recomputes the totals line. Those two members are the shared state: the
 * tree queries, sorting, totals and printing all read them, so they must be replaced together.
 * Sorting reorders the invoices inside each year and lasts until the next search. A double click
 * leaves for the module of the invoice concerned.
 */
#include "ui/modules/invoicebook/QKInvoiceBookModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKAdvanceBill.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKReceivedInvoice.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/money/QKDocumentTotals.h"
#include "FimboCore/money/QKMoneyRounding.h"
#include "FimboCore/money/QKObjectState.h"
#include "FimboCore/printing/model/QKInvoicesOverviewPrintSetup.h"
#include "FimboCore/printing/model/QKPrintPreferences.h"
#include "FimboCore/printing/model/QKPrintSetup.h"
#include "FimboCore/store/QKChangeSet.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "FimboPrintUI/QKPrinter.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCoreUI/QKAlert.h"
#include "ui/controls/popup_buttons/QKYearPopUpButton.h"
#include "ui/modules/abstract/QKModuleDelegate.h"
#include "ui/modules/invoicebook/QKInvoiceBookOutlineModel.h"
#include "ui/modules/invoicebook/_QKInvoiceBookSegmentedControl.h"
#include "ui/tableview/QKModuleOutlineView.h"
#include "ui/tableview/columns/QKVATDependingColumn.h"
#include "ui/tableview/columns/QKVATInclusiveColumn.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

QKInvoiceBookModule::QKInvoiceBookModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKModule(account, delegate, QStringLiteral("QKInvoiceBookModule"))
{ }

// The model is created with the outline view as its parent and with a pointer to this module, so
// it goes away with the view and not with the module.
QKInvoiceBookModule::~QKInvoiceBookModule()
{
    // The outline may outlive this controller for a moment; it must not keep our model.
    if (_outlineView)
        _outlineView->setModel(nullptr);
}

QString QKInvoiceBookModule::moduleName()
{
    return Localized("Invoice Book");
}

// The names are picked by position and must stay in the order of the column constants: column 1
// gives "QKIncomeOutcomeColumn". A column below 0, or at or past ColumnCount, gives an empty
// string.
QString QKInvoiceBookModule::columnIdentifier(int column)
{
    static const char *const identifiers[ColumnCount] = {"QKIDColumn", "QKIncomeOutcomeColumn", "QKPaidColumn",
        "QKTextColumn", "QKCompanyColumn", "QKVATInclColumn", "QKVATExclColumn", "QKVATColumn", "QKPayDueDateColumn"};
    return column >= 0 && column < ColumnCount ? QString::fromLatin1(identifiers[column]) : QString();
}

// Builds the widgets first and connects their signals last, so that setting up the filters, such
// as selecting the first entry of the year pop-up, does not start a search through these
// connections.
QWidget *QKInvoiceBookModule::loadView()
{
    auto *view = new QWidget();
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(createFilters(view));
    layout->addWidget(createOutlineView(view), 1);

    _totalsTextField = new QLabel(view);
    _totalsTextField->setObjectName(QStringLiteral("totalsTextField"));
    _totalsTextField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _totalsTextField->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(_totalsTextField);

    // It does not matter which control sent the signal: search ignores its argument and reads all
    // the filters again.
    connect(_searchField, &QLineEdit::textChanged, this, [this] { search(_searchField); });
    connect(_receivedSentControl, &_QKInvoiceBookSegmentedControl::activated, this,
        [this] { search(_receivedSentControl); });
    connect(_paidControl, &_QKInvoiceBookSegmentedControl::activated, this, [this] { search(_paidControl); });
    connect(_yearPopUpButton, &QKYearPopUpButton::activated, this, [this] { search(_yearPopUpButton); });
    // The clicked index is not passed on; follow works from the selected row.
    connect(_outlineView, &QTreeView::doubleClicked, this, [this] { follow(_outlineView); });
    return view;
}

QHBoxLayout *QKInvoiceBookModule::createFilters(QWidget *view)
{
    auto *filters = new QHBoxLayout();
    _searchField = new QLineEdit(view);
    _searchField->setObjectName(QStringLiteral("searchField"));
    _searchField->setPlaceholderText(Localized("Search"));
    _searchField->setClearButtonEnabled(true);
    filters->addWidget(_searchField, 1);
    _receivedSentControl = new _QKInvoiceBookSegmentedControl({Localized("Received"), Localized("Sent")}, view);
    _receivedSentControl->setObjectName(QStringLiteral("receivedSentControl"));
    filters->addWidget(_receivedSentControl);
    _paidControl = new _QKInvoiceBookSegmentedControl({Localized("Paid"), Localized("Unpaid")}, view);
    _paidControl->setObjectName(QStringLiteral("paidControl"));
    filters->addWidget(_paidControl);
    _yearPopUpButton = new QKYearPopUpButton(view);
    _yearPopUpButton->setObjectName(QStringLiteral("yearPopUpButton"));
    _yearPopUpButton->setAllowsEmptySelection(true);
    _yearPopUpButton->awakeFromNib();
    // "Any Year" shows what the empty choice means; selectedYear reads 0 either way.
    _yearPopUpButton->selectItemAtIndex(0);
    filters->addWidget(_yearPopUpButton);
    return filters;
}

QKModuleOutlineView *QKInvoiceBookModule::createOutlineView(QWidget *view)
{
    auto *outline = new QKModuleOutlineView(view);
    outline->setModule(this);
    _outlineView = outline;
    _outlineView->setObjectName(QStringLiteral("outlineView"));
    _outlineView->setSelectionBehavior(QAbstractItemView::SelectRows);
    _outlineView->setSelectionMode(QAbstractItemView::SingleSelection);
    _outlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    _outlineView->setUniformRowHeights(true);
    _outlineView->setAlternatingRowColors(true);
    // A double click opens the invoice, so it must not also fold or unfold the row.
    _outlineView->setExpandsOnDoubleClick(false);
    _outlineModel = new QKInvoiceBookOutlineModel(this, _outlineView);
    // The model has to be set before the header is configured, because the header has no sections
    // until then and both the resize mode of the text column and the widths refer to sections.
    _outlineView->setModel(_outlineModel);
    QHeaderView *header = _outlineView->header();
    header->setStretchLastSection(false);
    // This call without a section number applies to all sections, so it must come before the one
    // for the text column, which it would otherwise undo. The last section does not stretch, which
    // leaves the spare width to the text column.
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
    // Enabling sorting makes the view sort at once by the section the indicator names. Section -1
    // stands for no column, so the rows start in the order in which the search put them.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    _outlineView->setSortingEnabled(true);
    const int iconWidth = 30;
    _outlineView->setColumnWidth(IDColumn, 160);
    _outlineView->setColumnWidth(IncomeOutcomeColumn, iconWidth);
    _outlineView->setColumnWidth(PaidColumn, iconWidth);
    _outlineView->setColumnWidth(CompanyColumn, 200);
    for (int column : {VATInclColumn, VATExclColumn, VATColumn})
        _outlineView->setColumnWidth(column, 110);
    _outlineView->setColumnWidth(PayDueDateColumn, 100);
    // A payer sees the amount with and without VAT and the VAT; anyone else sees one "Total",
    // the amount to pay, the same figure the totals line adds up.
    (new QKVATInclusiveColumn(_outlineView, VATInclColumn))->awakeFromNib();
    (new QKVATDependingColumn(_outlineView, VATExclColumn))->awakeFromNib();
    (new QKVATDependingColumn(_outlineView, VATColumn))->awakeFromNib();
    return _outlineView;
}

void QKInvoiceBookModule::viewDidLoad()
{
    QKModule::viewDidLoad();
    // Invoices removed meanwhile (a synchronisation) must not stay in the outline as pointers.
    if (account() && account()->managedObjectContext()) {
        connect(account()->managedObjectContext(), &QKManagedObjectContext::objectsDidChange, this,
            &QKInvoiceBookModule::managedObjectContextDidChangeObjects);
    }
    // The payer setting and the rounding rule change what the amounts are and how the totals
    // line reads: it follows them with the columns, so the two keep agreeing.
    if (FimboCore::QKPreferences *preferences = account() ? account()->preferences() : nullptr) {
        // Neither setting decides which invoices match, so the stored results and their order
        // stay; the sums are computed again and the visible cells repainted, which makes them ask
        // for their values anew.
        auto amountsChanged = [this] {
            updateTotalsTextField();
            _outlineView->viewport()->update();
        };
        connect(preferences, &FimboCore::QKPreferences::paysVATChanged, this, amountsChanged);
        connect(preferences, &FimboCore::QKPreferences::roundedSumRoundingChanged, this, amountsChanged);
    }
    // The first search fills the outline and the totals line; until it has run, both result
    // members are empty.
    search(nullptr);
}

// Running the whole search again replaces the stored lists as well as the rows built on them, so a
// deleted invoice leaves both. It also drops a sort the user had applied.
void QKInvoiceBookModule::managedObjectContextDidChangeObjects(const QKChangeSet &changes)
{
    // Deleted objects are only compared, never read: any deletion may have taken a shown row.
    if (!changes.deleted.isEmpty())
        search(nullptr);
}

// Brings the outline and the totals in line with the filters. The order matters: the results are
// replaced first, since reloading and summing both read them. Before the view is loaded there are
// no controls to read, so the call does nothing.
void QKInvoiceBookModule::search(QObject *)
{
    if (!isViewLoaded())
        return;
    // The two segments combine as bits. With both on, both lists are read; with neither on, the
    // mask stays 0 and the outline ends up empty.
    int type = 0;
    if (_receivedSentControl->isSelectedForSegment(0))
        type |= QKInvoiceTypeReceived;
    if (_receivedSentControl->isSelectedForSegment(1))
        type |= QKInvoiceTypeSent;
    // Built in the same way: with neither segment on, paid and unpaid invoices are both turned
    // away.
    int paidStatus = 0;
    if (_paidControl->isSelectedForSegment(0))
        paidStatus |= QKObjectState::Paid;
    if (_paidControl->isSelectedForSegment(1))
        paidStatus |= QKObjectState::Unpaid;
    _searchForInvoices(_searchField->text(), paidStatus, type);
    // A sort applied before is not kept: the header shows none again.
    _outlineView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    _reloadOutline();
    updateTotalsTextField();
}

// Gathers the matches in a local hash and hands it over at the end together with the year list. An
// invoice has to pass the type, paid, year and text filters to be kept.
void QKInvoiceBookModule::_searchForInvoices(const QString &text, int paidStatus, int type)
{
    const int chosenYear = _yearPopUpButton->selectedYear();
    QHash<int, QList<QKInvoice *>> results;
    auto consider = [&](QKInvoice *invoice) {
        if (invoice->isPaid()) {
            if (!(paidStatus & QKObjectState::Paid))
                return;
        } else if (!(paidStatus & QKObjectState::Unpaid)) {
            return;
        }
        // A chosen year of 0 means any year. The filter compares the invoice's own year, while the
        // heading it is placed under comes from its base date, so the two can differ: an invoice
        // with year 2023 and a base date in January 2024 is found by choosing 2023 and listed
        // under 2024.
        if (chosenYear != 0 && invoice->year() != chosenYear)
            return;
        if (!invoice->containsString(text))
            return;
        // An invoice not dated yet goes under its year rather than under a year 0.
        const QDate baseDate = invoice->baseDate();
        // The list for a year is created when its first invoice arrives, so no year heading is
        // ever without invoices.
        results[baseDate.isValid() ? baseDate.year() : invoice->year()].append(invoice);
    };
    QKInvoices *invoices = account() ? account()->invoices() : nullptr;
    // Received invoices are added before sent ones, and this is the order within a year until a
    // column is sorted.
    if (invoices && (type & QKInvoiceTypeReceived)) {
        for (QKReceivedInvoice *invoice : invoices->receivedInvoices())
            consider(invoice);
    }
    if (invoices && (type & QKInvoiceTypeSent)) {
        for (QKSentInvoice *invoice : invoices->sentInvoices())
            consider(invoice);
    }
    // A hash returns its keys in no useful order, so they are sorted in descending order: 2022,
    // 2024, 2023 becomes 2024, 2023, 2022. The position in this list is the row of the year in the
    // outline.
    QList<int> years = results.keys();
    std::sort(years.begin(), years.end(), std::greater<int>());
    _years = years;
    _searchResults = std::move(results);
}

// Rebuilds the rows from the current results and opens them again, because a model reset makes the
// view forget which rows were expanded or spanned. It must run after each change to the results or
// their order.
void QKInvoiceBookModule::_reloadOutline()
{
    _outlineModel->reloadData();
    // Every year and every invoice with bills opens, as expandAll would open them. Expanded
    // while the reset's layout is still pending, the view only records them and lays the tree
    // out once; expandAll keeps a persistent index for each of the book's rows instead.
    for (int y = 0; y < _outlineModel->rowCount(); ++y) {
        const QModelIndex year = _outlineModel->index(y, 0);
        _outlineView->expand(year);
        for (int i = 0; i < _outlineModel->rowCount(year); ++i) {
            const QModelIndex invoice = _outlineModel->index(i, 0, year);
            if (_outlineModel->hasChildren(invoice))
                _outlineView->expand(invoice);
        }
    }
    // Spanned after expanding: while any row spans, each layout looks every row up in the
    // spanning set through a temporary persistent index.
    for (int row = 0; row < _years.size(); ++row)
        _outlineView->setFirstColumnSpanned(row, QModelIndex(), true);
}

// Adds up the invoices that passed the filters. Advance bills are shown beneath their invoices but
// not added, so an invoice counts once however many bills it has.
void QKInvoiceBookModule::updateTotalsTextField()
{
    if (!_totalsTextField)
        return;
    QKDecimal inclusive, exclusive, vat;
    for (int year : std::as_const(_years)) {
        for (const QKInvoice *invoice : _searchResults.value(year)) {
            const QKCurrency *currency = invoice->currency();
            // Each converted amount is money shown in the account's currency: to 0.01 first.
            auto home = [currency](const QKDecimal &amount) {
                // An invoice without a currency counts as it stands. Rounding each amount before
                // adding makes the sum match the single figures: two converted amounts of 10.004
                // count as 10.00 each and give 20.00, whereas rounding only their sum of 20.008
                // would give 20.01.
                return currency ? QKMoneyRounding::total(currency->convertToHomeCurrency(amount)) : amount;
            };
            // One read of the kept totals for both VAT figures: each read checks the rule.
            const QKDocumentTotals &totals = invoice->totals();
            inclusive += home(invoice->VATInclusive());
            exclusive += home(totals.VATExclusive);
            vat += home(totals.VAT);
        }
    }
    // An unusable exchange rate makes the sum unknown: a dash, never a wrong figure.
    auto format = [](const QKDecimal &sum) { return sum.isNaN() ? QStringLiteral("\u2014") : sum.toLocaleString(2); };
    // The VAT sums are computed in both cases, but an account that does not pay VAT gets just the
    // first figure, the same one the inclusive column shows per invoice.
    if (account() && account()->paysVAT()) {
        _totalsTextField->setText(Localized(
            "Total: %@ • Total VAT Excl.: %@ • Total VAT: %@", format(inclusive), format(exclusive), format(vat)));
    } else {
        _totalsTextField->setText(Localized("Total: %@", format(inclusive)));
    }
}

// Together with childOfItem this describes the tree: the root holds years, a year holds invoices,
// an invoice holds advance bills, and a bill holds nothing. A year missing from the results counts
// as having no children.
int QKInvoiceBookModule::numberOfChildrenOfItem(const Item &item) const
{
    switch (item.kind) {
    case Item::Kind::Root:
        return int(_years.size());
    case Item::Kind::Year:
        return int(_searchResults.value(item.year).size());
    case Item::Kind::Invoice:
        return int(item.invoice->advanceBills().size());
    case Item::Kind::AdvanceBill:
        return 0;
    }
    return 0;
}

// The index must be below what numberOfChildrenOfItem returns for the same item. QList::value does
// not assert outside that range but gives a default value, so the item would carry year 0 or a
// null pointer.
QKInvoiceBookModule::Item QKInvoiceBookModule::childOfItem(int index, const Item &item) const
{
    switch (item.kind) {
    case Item::Kind::Root:
        return Item::ofYear(_years.value(index));
    case Item::Kind::Year:
        return Item::ofInvoice(_searchResults.value(item.year).value(index));
    case Item::Kind::Invoice:
        return Item::ofAdvanceBill(item.invoice->advanceBills().value(index));
    case Item::Kind::AdvanceBill:
        break;
    }
    return {};
}

// Years need no check, since each one in the list has at least one invoice. An invoice is
// expandable only if it has advance bills.
bool QKInvoiceBookModule::isItemExpandable(const Item &item) const
{
    if (item.isYear())
        return true;
    return item.kind == Item::Kind::Invoice && !item.invoice->advanceBills().isEmpty();
}

// Returns raw values, not display text: decimals for amounts, dates for due dates, and names such
// as "PaidInvoice" for the two narrow icon columns. An empty variant means the cell has nothing to
// show.
QVariant QKInvoiceBookModule::objectValueForColumn(int column, const Item &item) const
{
    // A year gives its number for whatever column is asked, which suits a heading whose first
    // column spans the row.
    if (item.isYear())
        return item.year;
    if (item.kind == Item::Kind::Invoice) {
        const QKInvoice *invoice = item.invoice;
        switch (column) {
        case IncomeOutcomeColumn:
            return invoice->invoiceType() == QKInvoiceTypeSent ? QStringLiteral("SentInvoice")
                                                               : QStringLiteral("ReceivedInvoice");
        case PaidColumn:
            return invoice->paidDate().isValid() ? QStringLiteral("PaidInvoice") : QStringLiteral("UnpaidState");
        case IDColumn:
            return invoice->itemID();
        case TextColumn:
            return invoice->text();
        case CompanyColumn:
            return invoice->contact() ? invoice->contact()->name() : QString();
        case VATInclColumn:
            return QVariant::fromValue(invoice->VATInclusive());
        case VATExclColumn:
            return QVariant::fromValue(invoice->VATExclusive());
        case VATColumn:
            return QVariant::fromValue(invoice->VAT());
        case PayDueDateColumn:
            return invoice->payDueDate();
        default:
            return {};
        }
    }
    if (item.kind == Item::Kind::AdvanceBill) {
        const QKAdvanceBill *bill = item.advanceBill;
        switch (column) {
        case IncomeOutcomeColumn:
            // A bill has no type of its own and takes that of its invoice. A bill without an
            // invoice is shown as received.
            return bill->invoice() && bill->invoice()->invoiceType() == QKInvoiceTypeSent
                ? QStringLiteral("SentInvoice")
                : QStringLiteral("ReceivedInvoice");
        case PaidColumn:
            return bill->paidDate().isValid() ? QStringLiteral("PaidInvoice") : QStringLiteral("UnpaidState");
        case IDColumn:
            return bill->itemID();
        case TextColumn:
            return bill->text();
        // A bill has a single value, not split into net and tax, so both amount columns show the
        // same figure and the VAT column shows zero. There is no case for the company column,
        // which stays empty for bills.
        case VATInclColumn:
        case VATExclColumn:
            return QVariant::fromValue(bill->value());
        case VATColumn:
            return QVariant::fromValue(QKDecimal());
        case PayDueDateColumn:
            return bill->payDueDate();
        default:
            return {};
        }
    }
    return {};
}

// Overdue invoices and bills are drawn in red. Years and everything else get a default brush,
// which names no colour of its own.
QBrush QKInvoiceBookModule::textColorForItem(const Item &item) const
{
    bool overdue = false;
    if (item.kind == Item::Kind::Invoice)
        overdue = !item.invoice->isPaidOrNotOverdue();
    else if (item.kind == Item::Kind::AdvanceBill)
        overdue = (item.advanceBill->state() & QKObjectState::Overdue) != 0;
    return overdue ? QBrush(Qt::red) : QBrush();
}

namespace {

// -1, 0 or 1 for two invoices by the value of `column`.
int compareInvoices(const QKInvoice *a, const QKInvoice *b, int column)
{
    // Uses nothing but "less than", so one helper serves IDs, types and dates. An invalid QDate is
    // less than any valid one, so in ascending order invoices without a paid date come before
    // those that have one.
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (column) {
    case QKInvoiceBookModule::IDColumn:
        return order(a->itemID(), b->itemID());
    case QKInvoiceBookModule::IncomeOutcomeColumn:
        return order(a->invoiceType(), b->invoiceType());
    case QKInvoiceBookModule::PaidColumn:
        return order(a->paidDate(), b->paidDate());
    case QKInvoiceBookModule::TextColumn:
        return QString::localeAwareCompare(a->text(), b->text());
    case QKInvoiceBookModule::CompanyColumn:
        // An invoice without a contact is compared as if the name were empty, matching the empty
        // text its cell shows.
        return QString::localeAwareCompare(
            a->contact() ? a->contact()->name() : QString(), b->contact() ? b->contact()->name() : QString());
    // Amounts are compared as the invoices state them, without conversion to the account's
    // currency: 100 in a foreign currency ranks above 90 in the home currency whatever the
    // exchange rate is.
    case QKInvoiceBookModule::VATInclColumn:
        return a->VATInclusive().compare(b->VATInclusive());
    case QKInvoiceBookModule::VATExclColumn:
        return a->VATExclusive().compare(b->VATExclusive());
    case QKInvoiceBookModule::VATColumn:
        return a->VAT().compare(b->VAT());
    case QKInvoiceBookModule::PayDueDateColumn:
        return order(a->payDueDate(), b->payDueDate());
    default:
        return 0;
    }
}

} // namespace

// Sorts the invoices within each year and leaves the years newest first. The totals need no
// update, as the order does not change a sum.
void QKInvoiceBookModule::sortDescriptorsDidChange(int column, Qt::SortOrder order)
{
    // A cleared sort indicator stands for column -1, so this must be accepted quietly and leave
    // the rows as they are.
    if (column < 0 || column >= ColumnCount)
        return;
    for (auto it = _searchResults.begin(); it != _searchResults.end(); ++it) {
        // The sort is stable, so ties keep their earlier order: sorting by text and then by
        // company leaves each company's invoices in text order.
        std::stable_sort(it->begin(), it->end(), [column, order](const QKInvoice *a, const QKInvoice *b) {
            const int compared = compareInvoices(a, b, column);
            // Both tests are strict, as std::stable_sort requires: equal invoices must give false
            // either way. Testing for >= 0 in the descending case would break that rule.
            return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
        });
    }
    _reloadOutline();
}

// Opens the selected invoice in the module for its type. A selected advance bill leads to the
// invoice it belongs to.
void QKInvoiceBookModule::follow(QObject *)
{
    const QModelIndexList selected = _outlineView ? _outlineView->selectionModel()->selectedRows() : QModelIndexList();
    // Without a selection this is a default item, which is the root and carries no invoice, so it
    // ends in the beep below just as a year does.
    const Item item = selected.isEmpty() ? Item() : _outlineModel->itemForIndex(selected.first());
    QKInvoice *invoice = nullptr;
    if (item.kind == Item::Kind::Invoice)
        invoice = item.invoice;
    else if (item.kind == Item::Kind::AdvanceBill)
        invoice = item.advanceBill->invoice();
    if (!invoice) {
        QApplication::beep();
        return;
    }
    QKModuleDelegate *moduleDelegate = delegate();
    if (!moduleDelegate)
        return;
    // The document replaces this module with the invoice's; it is deleted later, not here.
    const QString className = invoice->invoiceType() == QKInvoiceTypeReceived
        ? QStringLiteral("QKReceivedInvoicesModule")
        : QStringLiteral("QKSentInvoicesModule");
    // The module class is looked up by name, so the two strings above must match the class names
    // exactly. The invoice is passed along to tell the delegate which one was meant.
    moduleDelegate->moduleNeedsToSwitchToModuleOfClass(QKModule::moduleClassNamed(className), invoice);
}

// Walks the tree through the same two methods that describe it to the outline, so the result
// follows the current filters and sort, whether or not rows are folded. Years give the order but
// are not in the list: a year with invoice A, its bills a1 and a2, and invoice B gives A, a1, a2,
// B.
QList<QKObject *> QKInvoiceBookModule::shownRows() const
{
    // Years, invoices and their bills in the order the outline shows them.
    QList<QKObject *> rows;
    const Item root;
    for (int y = 0; y < numberOfChildrenOfItem(root); ++y) {
        const Item year = childOfItem(y, root);
        for (int i = 0; i < numberOfChildrenOfItem(year); ++i) {
            const Item invoice = childOfItem(i, year);
            if (invoice.invoice)
                rows.append(invoice.invoice);
            for (int b = 0; b < numberOfChildrenOfItem(invoice); ++b) {
                if (QKAdvanceBill *bill = childOfItem(b, invoice).advanceBill)
                    rows.append(bill);
            }
        }
    }
    return rows;
}

// Fills both objects for the caller, who owns them. The setup is given the address of the shown
// rows, so that object has to stay alive for as long as the setup is used.
void QKInvoiceBookModule::preparePrintSetup(QKPrintSetup &setup, QKInvoicesOverviewPrintSetup &shown) const
{
    shown.setFilteredItems(shownRows());
    setup.setAdditionalContext(&shown);
    setup.setRequiresLandscapePaperOrientation(true);
    setup.setCustomPrintJobTitle(Localized("Invoices Overview"));
    if (QKAccount *account = this->account())
        setup.setPrintTemplate(
            account->printPreferences()->defaultTemplateOfType(QKPrintTemplateType::InvoicesOverview));
}

// Prints the rows shown at this moment. Both setup objects live on the stack until the method
// ends, which covers the call to the printer. Without an account or its invoices there is nothing
// to print and the call returns silently.
void QKInvoiceBookModule::print(QObject *)
{
    QKAccount *account = this->account();
    if (!account || !account->invoices())
        return;
    QKPrintSetup setup(account->invoices());
    QKInvoicesOverviewPrintSetup shown;
    preparePrintSetup(setup, shown);
    const QKError error = QKPrinter::print(setup, setup.printTemplate(), true, viewWindow());
    // Cancelling the print panel is the user's choice, not a failure.
    if (error && error.code() != QKPrinter::CancelledError) {
        QKAlert alert(error);
        alert.beginSheetModal(viewWindow());
    }
}

// The focus can move only once the view is loaded and sits in a window; before that the command
// does nothing.
void QKInvoiceBookModule::selectSearchField(QObject *)
{
    if (isViewLoaded() && viewWindow() && _searchField)
        _searchField->setFocus(Qt::ShortcutFocusReason);
}

QList<std::shared_ptr<QKToolbarItem>> QKInvoiceBookModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    return {QKToolbarItem::printItem(this)};
}
