#pragma once

#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controllers/QKBasicDocumentPrintSetupWindowController.h"
#include "ui/controllers/QKPrintSetupWindowControllerDelegate.h"
#include "ui/controls/buttons/selectors/QKInvoiceSelectorButtonViewController.h"

#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

class QDateEdit;
class QKArrayControllerModel;
class QLineEdit;
class QVBoxLayout;

// The invoice's advance bills: a list, an editing area for the selected bill, and their
// combined value against the invoice's rounded sum. Bills are edited in place; the total
// follows the edits once a second while the popover is shown, turning red (with one warning
// per crossing) while it is larger than the invoice. One bill at a time prints through the
// basic print-setup sheet, shown on the account window.
class _QKAdvanceBillsEditorViewController : public QKInvoiceSelectorButtonViewController,
                                            public QKPrintSetupWindowControllerDelegate
{
    Q_OBJECT

public:
    _QKAdvanceBillsEditorViewController(QKInvoice *invoice, QKSelectorButton *button);
    ~_QKAdvanceBillsEditorViewController() override;

    QKArrayController *arrayController() const { return _arrayController; }
    QKObjectController *objectController() const { return _objectController; }
    QLabel *totalsField() const { return _totalsField; }
    QTableView *tableView() const { return m_tableView; }
    const QTimer *totalRefreshTimer() const { return _totalRefreshTimer; }

    // A new bill with the proposed value, selected for editing; the total follows at once.
    void addBill(QObject *sender = nullptr);
    // Asks first; acts on the first selected bill.
    void removeBill(QObject *sender = nullptr);
    // The print-setup sheet for the first selected bill; beeps without one.
    void print(QObject *sender = nullptr);
    // The tick of the refresh timer; does nothing while the popover is closed.
    void _refreshTotal();

    void printSetupWindowControllerShouldDismiss(QKPrintSetupWindowController *controller) override;
    QKBasicDocumentPrintSetupWindowController *printSetupWindowController() const
    {
        return _printSetupWindowController;
    }

protected:
    QWidget *loadView() override;
    void viewWillAppear() override;
    void viewDidDisappear() override;

private:
    // The steps of loadView.
    struct BillForm
    {
        QLineEdit *itemID = nullptr;
        QLineEdit *text = nullptr;
        QLineEdit *value = nullptr;
        QDateEdit *dueDate = nullptr;
        QDateEdit *paidDate = nullptr;
    };
    BillForm addBillForm(QVBoxLayout *layout, QWidget *view);
    void addTotalsRow(QVBoxLayout *layout, QWidget *view);
    void setUpBillsTable();
    void bindBillForm(const BillForm &form);

    void tableViewSelectionDidChange();
    QKAdvanceBill *firstSelectedBill() const;

    QPointer<QKArrayController> _arrayController;
    QPointer<QKObjectController> _objectController;
    QPointer<QLabel> _totalsField;
    QPointer<QLabel> m_invoiceSumField;
    QPointer<QTableView> m_tableView;
    QKArrayControllerModel *m_model = nullptr;
    QPalette m_normalTotalsPalette;
    bool _firstTimeOverInvoiceValue = false;
    QTimer *_totalRefreshTimer = nullptr;
    QPointer<QKBasicDocumentPrintSetupWindowController> _printSetupWindowController;
};
