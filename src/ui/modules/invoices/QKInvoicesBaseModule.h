#pragma once

#include "QKCore/QKError.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/buttons/selectors/QKConstantSymbolSelectorButton.h"
#include "ui/controls/buttons/selectors/QKContactSelectorButton.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/modules/abstract/QKListBasedModule.h"

#include <QPointer>

class QBoxLayout;
class QDateEdit;
class QFormLayout;
class QHBoxLayout;
class QKArrayControllerModel;
class QKInvoice;
class QKInvoiceItem;
class QKPopover;
class QLabel;
class QTableView;
class QVBoxLayout;

// What the sent- and received-invoice modules share: the invoice's detail pane with its lines
// (add, duplicate with the stock rule, remove after a question, the price and discount
// popovers per line), the contact and constant-symbol answers and the invoice search.
class QKInvoicesBaseModule : public QKListBasedModule,
                             public QKContactSelectorButtonDelegate,
                             public QKConstantSymbolSelectorButtonDelegate,
                             public QKPopoverDelegate
{
    Q_OBJECT

public:
    // The columns of the lines table.
    enum ItemColumn {
        IndexColumn = 0,
        TextColumn = 1,
        UnitCountColumn = 2,
        UnitPriceColumn = 3,
        VATPercentageColumn = 4,
        SaleColumn = 5,
        TotalColumn = 6,
    };

    QKInvoicesBaseModule(QKAccount *account, QKModuleDelegate *delegate, const QString &moduleNibName);
    ~QKInvoicesBaseModule() override;

    QKArrayController *itemsArrayController() const { return m_itemsArrayController; }
    QTableView *itemsTableView() const { return m_itemsTableView; }
    QLineEdit *textField() const { return m_textField; }
    QLineEdit *totalVATExclusiveField() const { return m_totalVATExclusiveField; }
    QLineEdit *totalVATField() const { return m_totalVATField; }
    QLineEdit *totalVATInclusiveField() const { return m_totalVATInclusiveField; }
    QKPopover *priceEditorPopover() const { return _priceEditorPopover; }
    QKPopover *saleEditorPopover() const { return _saleEditorPopover; }
    QKInvoiceItem *editedInvoiceItem() const { return _editedInvoiceItem; }

    QKInvoice *selectedInvoice() const;
    QKInvoiceItem *selectedInvoiceItem() const;

    // Actions.
    void createInvoiceItem(QObject *sender = nullptr);
    void duplicateInvoiceItem(QObject *sender = nullptr);
    void removeInvoiceItem(QObject *sender = nullptr);
    // The line at `row` of the lines table; the popover points at the cell (row, column).
    void editInvoiceItemPrice(int row, int column);
    void editInvoiceItemSale(int row, int column);
    void didToggleInvoiceItemDiscount(int row, int column);

    void contactSelectorButton(QKContactSelectorButton *button, QKSelectorButtonItem *didSelectContact) override;
    void constantSymbolSelectorButton(
        QKConstantSymbolSelectorButton *button, QKSelectorButtonItem *didSelectConstantSymbol) override;
    void popoverDidClose(QKPopover *popover) override;
    bool popoverCommitEditing(QKPopover *popover) override;

    std::optional<QKPredicate> customSearchPredicate(const QString &searchString) const override;
    bool isYearBased() const override { return true; }
    void didCreateListItem(QKObject *entity) override;
    // What an invoice needs before it is printed, in the order it is checked: its text, its
    // lines and its contact.
    ValidationKeyPaths validatingKeyPathsForPrinting(const QKObject *entity) const override;

protected:
    QWidget *createDetailView(QWidget *parent) override;
    void viewDidLoad() override;
    // Called after createInvoiceItem() added a line; copies are not announced.
    virtual void didAddInvoiceItem(QKInvoiceItem *item);
    // Rows of the invoice's own (its primary date, the subtype selector) go into the form,
    // before the rows both kinds share.
    virtual void addInvoiceFields(QFormLayout *form, QWidget *parent);
    // A calendar-day field bound to `keyPath` of the object controller, added as a row.
    QDateEdit *addDateField(
        QFormLayout *form, QWidget *parent, const QString &name, const QString &label, const QString &keyPath);
    // The subtype row: the chosen subtype's name, or "No Subtype", and the button that chooses it.
    void addSubtypeRow(QFormLayout *form, QWidget *parent, QKSelectorButton *button);
    // Commands of a module's own under the lines table.
    virtual void addItemButtons(QHBoxLayout *buttons, QWidget *parent);
    // The line at a row of the lines table, or null.
    QKInvoiceItem *invoiceItemAtRow(int row) const;
    // The line a command acts on, with what is being typed committed first; null (after a beep
    // where the row holds no line or an edit cannot be committed) when the command cannot run.
    QKInvoiceItem *invoiceItemForCommand(int row);
    // Tells the user why an invoice could not be removed.
    void reportRemovalError(const QKError &error) const;
    QRect cellRect(int row, int column) const;

private:
    // The detail pane's parts, top to bottom: who and which symbol, how it is paid, the
    // advance-bill, cancellation and alarm editors, the lines with their commands, the totals.
    // Those returning a row return it for the pane's compact arrangement: the contact's, the
    // editors', the lines' commands and the totals.
    QBoxLayout *addPartyRows(QFormLayout *form, QWidget *detail);
    void addPaymentRows(QFormLayout *form, QWidget *detail);
    QBoxLayout *addEditorsRow(QFormLayout *form, QWidget *detail);
    QBoxLayout *addItemsTable(QVBoxLayout *layout, QWidget *detail);
    void addItemCommands(const QKDetailPaneForm::LinesTable &lines, QWidget *detail);
    QBoxLayout *addTotalsRow(QVBoxLayout *layout, QWidget *detail);
    void itemsTableDoubleClicked(const QModelIndex &index);
    // The price editor's price onto the line it edits, when it differs.
    void _takeEditedPrice();

    QPointer<QKArrayController> m_itemsArrayController;
    QPointer<QKArrayControllerModel> m_itemsModel;
    QPointer<QTableView> m_itemsTableView;
    QPointer<QLineEdit> m_textField;
    QPointer<QLineEdit> m_totalVATExclusiveField;
    QPointer<QLineEdit> m_totalVATField;
    QPointer<QLineEdit> m_totalVATInclusiveField;
    QPointer<QLabel> m_contactLabel;
    QPointer<QKInvoiceItem> _editedInvoiceItem;
    QPointer<QKPopover> _priceEditorPopover;
    QPointer<QKPopover> _saleEditorPopover;
};
