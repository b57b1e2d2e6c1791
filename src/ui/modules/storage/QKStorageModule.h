#pragma once

#include "FimboCore/model/storage/QKStorageItem.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKError.h"
#include "ui/controls/buttons/selectors/QKContactSelectorButton.h"
#include "ui/controls/buttons/selectors/QKPriceEditorButton.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/modules/abstract/QKTypedItemImportingModule.h"
#include "ui/modules/abstract/QKTypedListModule.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class QBoxLayout;
class QFormLayout;
class QLineEdit;
class QTableView;
class QVBoxLayout;
class QWidget;

// The account's stock list: goods and services with their number, texts, supplier, both prices
// and, for goods, the count in stock with its history. Besides the list's own commands it prints
// the storage overview, moves the whole list out to CSV and in from CSV or the Ekonom System's
// XML export, removes goods that ran out and sets one VAT rate on every item.
class QKStorageModule : public QKTypedListModule<QKStorageItem>,
                        public QKTypedItemImportingModule<QKStorageItem>,
                        public QKPrintableModule,
                        public QKContactSelectorButtonDelegate,
                        public QKPriceEditorButtonDelegate
{
    Q_OBJECT

public:
    // The price editor buttons' tags.
    enum PriceTag { PurchasePriceTag = 0, SellPriceTag = 1 };

    QKStorageModule(QKAccount *account, QKModuleDelegate *delegate);
    ~QKStorageModule() override;

    static QString moduleIconName() { return QStringLiteral("Storage"); }
    static QString moduleName();

    QKAccount *account() const override { return QKModule::account(); }

    // The next number after the last item's, padded to four digits, before the list's own.
    QStringList suggestedNumbersForNewItem() const override;

    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;
    // The storage overview, with or without a selected item.
    void print(QObject *sender) override;
    QKPrintSetupWindowController::Class printSetupWindowControllerClass() const override;
    QKPrintableObject *printedObject() const override;

    // Actions.
    void export_(QObject *sender = nullptr);
    void importFromCSV(QObject *sender = nullptr);
    void importFromEkonomSystemXML(QObject *sender = nullptr);
    void removeEmptyItems(QObject *sender = nullptr);
    void changeVATRate(QObject *sender = nullptr);

    // The steps behind the panels, for the actions and for tests.
    // Writes every item to `path` (replaced whole, or left as it was when writing fails).
    [[nodiscard]] QKError exportToCSV(const QString &path) const;
    // Adds the file's items and tells how many came; a file refused whole adds nothing.
    [[nodiscard]] QKError importCSV(const QString &path);
    // Adds the complete entries; the error counts the incomplete ones, which were left out.
    [[nodiscard]] QKError _importEkonomSystemXML(const QString &path);
    // Removes goods whose count is exactly zero; every other item stays.
    void removeGoodsWithoutStock();
    // The rate typed in the Change VAT Rate alert ("15 %", "12,5", "21%"): none for a text that
    // is no number or a rate outside 0 to 100.
    static std::optional<QKDecimal> VATRateFromText(const QString &text);
    // Both rates of every item, prices unchanged.
    void _changeVATRate(const QKDecimal &rate);

    void contactSelectorButton(QKContactSelectorButton *button, QKSelectorButtonItem *didSelectContact) override;
    QKPrice originalPriceForPriceEditorButton(QKPriceEditorButton *button) override;
    void priceEditorButton(QKPriceEditorButton *button, const QKPrice &didSelectPrice) override;

    QTableView *changesTableView() const { return m_changesTableView; }

protected:
    QList<QKStorageItem *> allEntities() const override;
    void prepareAndInsert(QKStorageItem *item) override;
    void prepareAndInsertDuplicated(QKStorageItem *item) override;
    void remove(QKStorageItem *item) override;
    void insertImported(QKStorageItem *item) override;
    QWidget *createDetailView(QWidget *parent) override;
    void populateItemMenu(QMenu *menu) override;

private:
    // The pane's parts: what the item is and who supplies it, its kind and count, a price with
    // its VAT rate and editor, and the item's history.
    struct PriceRow
    {
        QString label;
        QString name;
        QString priceKey;
        QString rateKey;
        QString buttonName;
        int tag;
    };
    void addDescriptionRows(QFormLayout *form, QWidget *detail);
    void addStockRows(QFormLayout *form, QWidget *detail);
    // The row of a price; its editor button goes under the price when the row stacks.
    QBoxLayout *addPriceRow(QFormLayout *form, QWidget *detail, const PriceRow &shown);
    void addHistoryTable(QVBoxLayout *layout, QWidget *detail);
    // Asks for the rate; a refused text is shown again, marked, with the reason.
    void askForVATRate(const QString &text, bool refused);
    void confirmVATRate(const QKDecimal &rate);
    void showError(const QKError &error);

    QPointer<QTableView> m_changesTableView;
};
