#pragma once

#include "ui/controls/buttons/selectors/QKIncomeSubtypeSelectorButton.h"
#include "ui/controls/buttons/selectors/QKStorageItemSelectorButton.h"
#include "ui/controls/popup_buttons/QKEntityPopUpButtonOwner.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/modules/abstract/QKTypedItemImportingModule.h"
#include "ui/modules/abstract/QKTypedListModule.h"
#include "ui/modules/invoices/QKInvoicesBaseModule.h"

#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "QKCore/QKError.h"

class QKBankAccount;

// The account's sent invoices: numbering and dates from the sent date, the contact's default
// discount on the lines, the income subtype, lines taken from storage and the import of an
// e-shop's order export.
class QKSentInvoicesModule : public QKTypedListModule<QKSentInvoice, QKInvoicesBaseModule>,
                             public QKTypedItemImportingModule<QKSentInvoice>,
                             public QKPrintableModule,
                             public QKIncomeSubtypeSelectorButtonDelegate,
                             public QKStorageItemSelectorButtonDelegate,
                             public QKEntityPopUpButtonOwner
{
    Q_OBJECT

public:
    QKSentInvoicesModule(QKAccount *account, QKModuleDelegate *delegate);

    static QString moduleIconName() { return QStringLiteral("SentInvoices"); }
    static QString moduleName();

    QKAccount *account() const override { return QKModule::account(); }
    // The one a new invoice is paid to: the account's default, else its first, else none.
    static QKBankAccount *bankAccountForNewInvoice(const QKAccount *account);

    QStringList suggestedNumbersForNewItem() const override;

    // In a Slovak interface the selected invoice's payment code is started first, so it is
    // ready when the sheet prints; then the list module's print.
    void print(QObject *sender) override;
    // Only the identifier "sk" itself, not one that merely starts with it.
    static bool feedsSlovakQRCodeCache(const QString &localizationIdentifier);
    static void addToSlovakQRCodeCache(QKSentInvoice *invoice);
    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;

    void contactSelectorButton(QKContactSelectorButton *button, QKSelectorButtonItem *didSelectContact) override;
    void incomeSubtypeSelectorButton(
        QKIncomeSubtypeSelectorButton *button, QKSelectorButtonItem *didSelectIncomeSubtype) override;
    QKObject *relatedObjectForStorageItemChangeCreatedByStorageItemSelectorButton(
        QKStorageItemSelectorButton *button) override;
    QString referenceStringForStorageItemChangeCreatedByStorageItemSelectorButton(
        QKStorageItemSelectorButton *button) override;
    void storageItemSelectorButton(
        QKStorageItemSelectorButton *button, QKStorageItem *didSelectStorageItem, const QKDecimal &count) override;

    // Asks for an order export and imports it.
    void importFromEshopRychle(QObject *sender = nullptr);
    // One sent invoice per order of the export, in document order. Stops at the first order
    // that cannot be read, with an error naming it; the invoices made before it stay.
    [[nodiscard]] QKError importEshopOrdersFromFile(const QString &path);

    // Larger exports are refused unread.
    static constexpr qint64 MaximumEshopExportSize = 32 * 1024 * 1024;

protected:
    QList<QKSentInvoice *> allEntities() const override;
    void prepareAndInsert(QKSentInvoice *invoice) override;
    void prepareAndInsertDuplicated(QKSentInvoice *invoice) override;
    void insertImported(QKSentInvoice *invoice) override;
    void remove(QKSentInvoice *invoice) override;
    // The interface language of this launch, which print() asks.
    virtual QString interfaceLocalizationIdentifier() const;
    void didAddInvoiceItem(QKInvoiceItem *item) override;
    void addInvoiceFields(QFormLayout *form, QWidget *parent) override;
    void addItemButtons(QHBoxLayout *buttons, QWidget *parent) override;
    void populateItemMenu(QMenu *menu) override;
};
