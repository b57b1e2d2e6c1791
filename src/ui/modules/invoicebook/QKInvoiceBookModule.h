#pragma once

#include "FimboCore/model/invoicing/QKInvoice.h"
#include "ui/controls/popup_buttons/QKYearPopUpButton.h"
#include "ui/modules/abstract/QKModule.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/modules/invoicebook/_QKInvoiceBookSegmentedControl.h"
#include "ui/tableview/QKModuleOutlineView.h"

#include <QBrush>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

class QHBoxLayout;
class QKAdvanceBill;
class QKInvoiceBookOutlineModel;
class QKInvoicesOverviewPrintSetup;
class QKPrintSetup;
struct QKChangeSet;

// "Invoice Book": every received and sent invoice of the account, read only, grouped by the year
// of its base date (newest first, received before sent), each with its advance bills beneath
// it. A search text, the kind and payment toggles and the year pop-up narrow what is shown; the
// totals line sums it in the account's currency; a double click opens the invoice in its own
// module.
class QKInvoiceBookModule : public QKModule, public QKPrintableModule
{
    Q_OBJECT

public:
    // The outline's columns, by their identifiers.
    enum Column : int {
        IDColumn, // "QKIDColumn"
        IncomeOutcomeColumn, // "QKIncomeOutcomeColumn"
        PaidColumn, // "QKPaidColumn"
        TextColumn, // "QKTextColumn"
        CompanyColumn, // "QKCompanyColumn"
        VATInclColumn, // "QKVATInclColumn"
        VATExclColumn, // "QKVATExclColumn"
        VATColumn, // "QKVATColumn"
        PayDueDateColumn, // "QKPayDueDateColumn"
        ColumnCount
    };
    static QString columnIdentifier(int column);

    // One row of the outline: a year, an invoice or an advance bill; the root has none.
    struct Item
    {
        enum class Kind { Root, Year, Invoice, AdvanceBill };
        Kind kind = Kind::Root;
        int year = 0;
        QKInvoice *invoice = nullptr;
        QKAdvanceBill *advanceBill = nullptr;

        bool isRoot() const { return kind == Kind::Root; }
        bool isYear() const { return kind == Kind::Year; }
        static Item ofYear(int year) { return {Kind::Year, year, nullptr, nullptr}; }
        static Item ofInvoice(QKInvoice *invoice) { return {Kind::Invoice, 0, invoice, nullptr}; }
        static Item ofAdvanceBill(QKAdvanceBill *bill) { return {Kind::AdvanceBill, 0, nullptr, bill}; }
    };

    QKInvoiceBookModule(QKAccount *account, QKModuleDelegate *delegate);
    ~QKInvoiceBookModule() override;

    static QString moduleIconName() { return QStringLiteral("InvoiceBook"); }
    static QString moduleName();

    // The action of the search field and the filters: finds the invoices, shows them with
    // every year expanded and writes the totals line. It also returns to the unsorted order.
    void search(QObject *sender = nullptr);
    // The double click: the selected invoice (or the invoice of the selected advance bill) in
    // its own module; a year row or no selection beeps.
    void follow(QObject *sender = nullptr);
    // The rows shown, year by year in the screen's order, printed landscape as the invoices
    // overview (template type 101) through the print panel.
    void print(QObject *sender) override;
    // The invoices and advance bills the outline shows, in its order.
    QList<QKObject *> shownRows() const;
    // The print of the shown rows: landscape, titled "Invoices Overview", with the account's
    // template for the invoices overview; `shown` must outlive the setup's use.
    void preparePrintSetup(QKPrintSetup &setup, QKInvoicesOverviewPrintSetup &shown) const;
    void selectSearchField(QObject *sender) override;
    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;

    // Sums the shown invoices in the account's currency into the totals line.
    void updateTotalsTextField();

    QLineEdit *searchField() const { return _searchField; }
    _QKInvoiceBookSegmentedControl *receivedSentControl() const { return _receivedSentControl; }
    _QKInvoiceBookSegmentedControl *paidControl() const { return _paidControl; }
    QKYearPopUpButton *yearPopUpButton() const { return _yearPopUpButton; }
    QKModuleOutlineView *outlineView() const { return _outlineView; }
    QLabel *totalsTextField() const { return _totalsTextField; }

    // The years shown, newest first, and the invoices found in one of them, in shown order.
    QList<int> years() const { return _years; }
    QList<QKInvoice *> searchResults(int year) const { return _searchResults.value(year); }

    // The outline's data source and delegate.
    int numberOfChildrenOfItem(const Item &item) const;
    Item childOfItem(int index, const Item &item) const;
    bool isItemExpandable(const Item &item) const;
    bool isGroupItem(const Item &item) const { return item.isYear(); }
    // A year's number, or the value of `column` for an invoice or a bill: text, a decimal, a
    // date or an image name (the two icon columns); nothing for a column without a value.
    QVariant objectValueForColumn(int column, const Item &item) const;
    // Red for an invoice or a bill that is overdue; none (the standard colour) otherwise.
    QBrush textColorForItem(const Item &item) const;
    // Sorts each year's invoices by `column`; a column of -1 leaves the order as it is.
    void sortDescriptorsDidChange(int column, Qt::SortOrder order);

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;

private:
    // The module's view top to bottom: the search and filters, the invoices by year, the totals.
    QHBoxLayout *createFilters(QWidget *view);
    QKModuleOutlineView *createOutlineView(QWidget *view);
    void _searchForInvoices(const QString &text, int paidStatus, int type);
    void _reloadOutline();
    void managedObjectContextDidChangeObjects(const QKChangeSet &changes);

    QPointer<QLineEdit> _searchField;
    QPointer<_QKInvoiceBookSegmentedControl> _receivedSentControl;
    QPointer<_QKInvoiceBookSegmentedControl> _paidControl;
    QPointer<QKYearPopUpButton> _yearPopUpButton;
    QPointer<QKModuleOutlineView> _outlineView;
    QPointer<QLabel> _totalsTextField;
    QKInvoiceBookOutlineModel *_outlineModel = nullptr;
    QHash<int, QList<QKInvoice *>> _searchResults;
    QList<int> _years;
};
