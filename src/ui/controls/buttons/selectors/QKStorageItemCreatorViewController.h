#pragma once

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "QKCoreUI/QKViewController.h"
#include "ui/views/QKVATHidingViewDelegate.h"
#include "ui/views/QKVATInclusiveTextFieldDelegate.h"

#include <QList>
#include <QPointer>

class QCheckBox;
class QKArrayController;
class QKArrayControllerModel;
class QKDecimal;
class QKStorageItem;
class QKStorageItemCreatorViewController;
class QKVATHidingView;
class QKVATInclusiveTextField;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;
class QVBoxLayout;

class QKStorageItemCreatorViewControllerDelegate
{
public:
    virtual ~QKStorageItemCreatorViewControllerDelegate() = default;
    // `didCreateStorageItem` was made from the line or received its pieces.
    virtual void storageItemCreatorViewController(
        QKStorageItemCreatorViewController *creator, QKStorageItem *didCreateStorageItem)
        = 0;
};

// Puts the goods of one received-invoice line into storage: as a new storage item made from
// the line, or added to an existing item (optionally averaging its purchase price). Every
// change of stock or price is recorded on the item with the line as its related object.
// Shown in a popover by its owner, which closes it when told of the item.
class QKStorageItemCreatorViewController : public QKViewController,
                                           public QKVATHidingViewDelegate,
                                           public QKVATInclusiveTextFieldDelegate
{
    Q_OBJECT

public:
    QKStorageItemCreatorViewController(QKInvoiceItem *invoiceItem, QKAccount *account);
    ~QKStorageItemCreatorViewController() override;

    QKAccount *account() const { return m_account; }
    QKInvoiceItem *invoiceItem() const { return m_invoiceItem; }
    QKStorageItemCreatorViewControllerDelegate *delegate() const;
    void setDelegate(QKStorageItemCreatorViewControllerDelegate *delegate);

    QKArrayController *existingStorageItemsArrayController() const { return m_existingStorageItemsArrayController; }
    QTableView *existingTableView() const { return m_existingTableView; }
    QCheckBox *makeAveragePriceButton() const { return m_makeAveragePriceButton; }
    QLineEdit *sellingPriceTextField() const { return m_sellingPriceTextField; }
    QLineEdit *sellingPriceVATPercentageTextField() const { return m_sellingPriceVATPercentageTextField; }
    QTabWidget *tabView() const { return m_tabView; }
    QLineEdit *textTextField() const { return m_textTextField; }

    // Makes the new item, or adds the line to the selected existing one, as the tab shows.
    void create(QObject *sender = nullptr);
    void filter(QLineEdit *searchField);
    void tabView(QTabWidget *tabView, int didSelect);

    bool VATHidingViewUserPaysVAT(QKVATHidingView *view) override;
    FimboCore::QKPreferences *vatPreferencesForVATHidingView(QKVATHidingView *view) override;
    bool VATInclusiveTextFieldUserPaysVAT(QKVATInclusiveTextField *field) override;
    FimboCore::QKPreferences *vatPreferencesForVATInclusiveTextField(QKVATInclusiveTextField *field) override;

    // The next storage number: the greatest number read as an integer, plus one, in at least
    // five digits ("00001" for an empty storage).
    static QString nextStorageItemID(const QList<QKStorageItem *> &items);
    // What the line cost per unit, VAT included.
    static QKDecimal purchasePriceWithVAT(const QKInvoiceItem *invoiceItem);

protected:
    QWidget *loadView() override;

private:
    // The steps of loadView.
    struct NewItemTab
    {
        QList<QLabel *> labels;
        QKVATHidingView *vatView = nullptr;
        QKVATInclusiveTextField *inclusiveLabel = nullptr;
    };
    QWidget *addExistingItemTab(QTabWidget *tabs);
    NewItemTab addNewItemTab(QTabWidget *tabs);
    void addCreateRow(QVBoxLayout *layout, QWidget *view);
    // What the line proposes for the new item: its price per unit, the usual rate and its text.
    void proposeNewItemValues();
    void setUpExistingItemsTable();

    bool _isAddItemsToExistingStorageItemTabSelected() const;
    QKStorageItem *createNewStorageItem();
    QKStorageItem *addToExistingStorageItem();
    void recordChange(QKStorageItem *item, const QString &text);
    // The typed number of a field, or NaN with the field marked.
    static QKDecimal readNumber(QLineEdit *field);

    QPointer<QKAccount> m_account;
    QKStorageItemCreatorViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateGuard;
    bool m_delegateGuarded = false;
    QPointer<QKInvoiceItem> m_invoiceItem;

    QPointer<QKArrayController> m_existingStorageItemsArrayController;
    QKArrayControllerModel *m_existingModel = nullptr;
    QPointer<QTableView> m_existingTableView;
    QPointer<QCheckBox> m_makeAveragePriceButton;
    QPointer<QLineEdit> m_sellingPriceTextField;
    QPointer<QLineEdit> m_sellingPriceVATPercentageTextField;
    QPointer<QTabWidget> m_tabView;
    QPointer<QLineEdit> m_textTextField;
};
