/*
 * Puts the units of an invoice line into storage, either by raising the count of an existing item
 * or by creating a new one, with a tab for each way. loadView() builds the tabs, proposes values
 * from the line and the account's preferences, and drops the first tab when there is nothing to
 * add to. Both buttons and double clicks end in create(), which picks the way by the current tab,
 * fills in a missing line text and tells the delegate last. Stored purchase prices include VAT,
 * which the averaging relies on.
 */
#include "ui/controls/buttons/selectors/QKStorageItemCreatorViewController.h"

#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/preferences/QKLocalPreferences.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDecimal.h"
#include "QKCore/QKDictionarySearch.h"
#include "QKCore/QKStringHelpers.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "ui/views/QKVATHidingView.h"
#include "ui/views/QKVATInclusiveTextField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const char *InvalidProperty = "qkInvalidValue";

// An unset property reads as false, so a field that was never marked is left alone until its first
// invalid input. Clearing the mark sets an empty style sheet.
void markInvalid(QLineEdit *field, bool invalid)
{
    if (field->property(InvalidProperty).toBool() == invalid)
        return;
    field->setProperty(InvalidProperty, invalid);
    field->setStyleSheet(invalid ? QStringLiteral("QLineEdit { border: 1px solid #d0021b; }") : QString());
}

QKDecimal hundred()
{
    return QKDecimal(100);
}

// As wide as the widest of them, so that fields in separate forms line up.
void giveEqualWidths(const QList<QLabel *> &labels)
{
    int width = 0;
    for (const QLabel *label : labels)
        width = std::max(width, label->sizeHint().width());
    for (QLabel *label : labels)
        label->setMinimumWidth(width);
}
} // namespace

QKStorageItemCreatorViewController::QKStorageItemCreatorViewController(QKInvoiceItem *invoiceItem, QKAccount *account)
    : QKViewController(QStringLiteral("QKStorageItemCreatorViewController"))
    , m_account(account)
    , m_invoiceItem(invoiceItem)
{ }

QKStorageItemCreatorViewController::~QKStorageItemCreatorViewController() = default;

QKStorageItemCreatorViewControllerDelegate *QKStorageItemCreatorViewController::delegate() const
{
    // A delegate that is also a QObject is watched by the guard, and once it is destroyed this
    // returns null instead of a dangling pointer. Any other delegate has no guard and must stay
    // alive for as long as it is set.
    return m_delegateGuarded && !m_delegateGuard ? nullptr : m_delegate;
}

void QKStorageItemCreatorViewController::setDelegate(QKStorageItemCreatorViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    // This is a cast across to an unrelated base, which works because the interface is
    // polymorphic. It gives null when the delegate is no QObject, and m_delegateGuarded then
    // records that there is nothing to watch.
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateGuarded = m_delegateGuard != nullptr;
}

QWidget *QKStorageItemCreatorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(10, 10, 10, 10);

    m_tabView = new QTabWidget(view);
    m_tabView->setObjectName(QStringLiteral("tabView"));
    layout->addWidget(m_tabView);
    // The order of these two calls fixes the tab indexes: 0 for the existing items and 1 for the
    // new item. The tab check and the removal below depend on it.
    QWidget *existing = addExistingItemTab(m_tabView);
    const NewItemTab created = addNewItemTab(m_tabView);
    addCreateRow(layout, view);

    QKInterfaceLocalization::localize(view);
    // Widths are measured after localize(), because translated labels can be wider or narrower
    // than the original ones.
    giveEqualWidths(created.labels);
    created.vatView->setDelegate(this);
    created.vatView->awakeFromNib();
    created.inclusiveLabel->setVATDelegate(this);
    created.inclusiveLabel->awakeFromNib();
    // The proposals are filled in after localize() has gone over the view, so the line's own text
    // is not among the texts it meets.
    proposeNewItemValues();

    connect(m_tabView, &QTabWidget::currentChanged, this, [this](int index) { tabView(m_tabView, index); });
    // This creates the array controller that the next check reads, so it cannot move below it.
    setUpExistingItemsTable();
    if (m_existingStorageItemsArrayController->arrangedObjects().isEmpty()) {
        // The new-item tab is selected before the first one goes, and it then moves to index 0.
        // removeTab() does not delete the page, hence the explicit deleteLater().
        m_tabView->setCurrentIndex(1);
        m_tabView->removeTab(0);
        existing->deleteLater();
    }
    // currentChanged fires only on a change, so the checkbox's visibility for the starting tab is
    // set by a direct call.
    tabView(m_tabView, m_tabView->currentIndex());

    QKLocalPreferences *local = m_account ? m_account->localPreferences() : nullptr;
    // Without an account or its local preferences, averaging starts switched off.
    m_makeAveragePriceButton->setChecked(local && local->makeAveragePriceWhenAddingItemsToStorage());
    return view;
}

QWidget *QKStorageItemCreatorViewController::addExistingItemTab(QTabWidget *tabs)
{
    auto *existing = new QWidget;
    auto *existingLayout = new QVBoxLayout(existing);
    auto *search = new QLineEdit(existing);
    search->setObjectName(QStringLiteral("searchField"));
    search->setPlaceholderText(QStringLiteral("Search"));
    search->setClearButtonEnabled(true);
    existingLayout->addWidget(search);
    auto *table = new QTableView(existing);
    QKLayoutBuilder::setUpRowTable(table, QStringLiteral("existingTableView"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setMinimumSize(380, 200);
    existingLayout->addWidget(table);
    tabs->addTab(existing, QStringLiteral("Add to Existing Item"));
    m_existingTableView = table;

    // A double click on a row does the same as the Create button. create() ignores its sender and
    // works from the current tab and the selection.
    connect(table, &QAbstractItemView::doubleClicked, this, [this, table](const QModelIndex &) { create(table); });
    connect(search, &QLineEdit::textChanged, this, [this, search] { filter(search); });
    return existing;
}

// Fields that are read later are kept as members. The returned struct carries the labels and VAT
// views that loadView() still has to set up once the texts are localized.
QKStorageItemCreatorViewController::NewItemTab QKStorageItemCreatorViewController::addNewItemTab(QTabWidget *tabs)
{
    auto *created = new QWidget;
    auto *form = new QFormLayout(created);
    auto *textLabel = new QLabel(QStringLiteral("Text:"), created);
    auto *text = new QLineEdit(created);
    text->setObjectName(QStringLiteral("textTextField"));
    form->addRow(textLabel, text);
    auto *priceLabel = new QLabel(QStringLiteral("Selling Price:"), created);
    auto *price = new QLineEdit(created);
    price->setObjectName(QStringLiteral("sellingPriceTextField"));
    auto *inclusiveLabel = new QKVATInclusiveTextField(created);
    inclusiveLabel->setObjectName(QStringLiteral("sellingPriceVATInclusiveLabel"));
    auto *priceRow = new QHBoxLayout;
    priceRow->addWidget(price);
    priceRow->addWidget(inclusiveLabel);
    form->addRow(priceLabel, priceRow);
    // The rate row collapses for a non-payer, so it lives in its own form inside the hiding
    // view; equal label widths keep its field in line with the others.
    auto *vatView = new QKVATHidingView(created);
    vatView->setObjectName(QStringLiteral("VATHidingView"));
    auto *vatForm = new QFormLayout(vatView);
    vatForm->setContentsMargins(0, 0, 0, 0);
    auto *vatLabel = new QLabel(QStringLiteral("VAT:"), vatView);
    auto *vat = new QLineEdit(vatView);
    vat->setObjectName(QStringLiteral("sellingPriceVATPercentageTextField"));
    auto *vatRow = new QHBoxLayout;
    vatRow->addWidget(vat);
    vatRow->addWidget(new QLabel(QStringLiteral("%"), vatView));
    vatForm->addRow(vatLabel, vatRow);
    form->addRow(vatView);
    tabs->addTab(created, QStringLiteral("New Item"));

    m_textTextField = text;
    m_sellingPriceTextField = price;
    m_sellingPriceVATPercentageTextField = vat;
    return {{textLabel, priceLabel, vatLabel}, vatView, inclusiveLabel};
}

void QKStorageItemCreatorViewController::addCreateRow(QVBoxLayout *layout, QWidget *view)
{
    auto *bottom = new QHBoxLayout;
    auto *average = new QCheckBox(QStringLiteral("Make average purchase price"), view);
    average->setObjectName(QStringLiteral("makeAveragePriceButton"));
    bottom->addWidget(average);
    bottom->addStretch();
    auto *createButton = new QPushButton(QStringLiteral("Create"), view);
    createButton->setObjectName(QStringLiteral("createButton"));
    createButton->setDefault(true);
    bottom->addWidget(createButton);
    layout->addLayout(bottom);
    m_makeAveragePriceButton = average;

    connect(createButton, &QPushButton::clicked, this, [this, createButton] { create(createButton); });
}

void QKStorageItemCreatorViewController::proposeNewItemValues()
{
    // The proposal for the selling price is what the line cost per unit, rounded to cents.
    if (m_invoiceItem && !m_invoiceItem->unitCount().isZero()) {
        // The zero check above keeps this from dividing by zero. A line total of 100 for 3 units
        // proposes 33.33; a line with no units proposes nothing.
        const QKDecimal perUnit
            = (m_invoiceItem->lineTotal() / m_invoiceItem->unitCount()).rounded(2, QKDecimal::RoundingMode::Plain);
        m_sellingPriceTextField->setText(perUnit.toLocaleString(2));
    }
    if (FimboCore::QKPreferences *preferences = m_account ? m_account->preferences() : nullptr) {
        const QKDecimal rate = preferences->vatPercentage();
        // The rate shows just the decimals it has, and the floor of 0 keeps a negative scale out.
        m_sellingPriceVATPercentageTextField->setText(rate.toLocaleString(std::max(0, rate.scale())));
    }
    if (m_invoiceItem && !m_invoiceItem->text().isEmpty())
        m_textTextField->setText(m_invoiceItem->text());
}

void QKStorageItemCreatorViewController::setUpExistingItemsTable()
{
    m_existingStorageItemsArrayController = new QKArrayController(this);
    QKStorage *storage = m_account ? m_account->storage() : nullptr;
    // Without an account or storage the list is empty, and loadView() then removes this tab.
    m_existingStorageItemsArrayController->setContent(storage ? storage->items() : QList<QKStorageItem *>());
    m_existingModel = new QKArrayControllerModel(m_existingStorageItemsArrayController, this);
    m_existingModel->addColumn(QStringLiteral("itemID"), Localized("Number"));
    m_existingModel->addColumn(QStringLiteral("text"), Localized("Text"));
    m_existingModel->addColumn(QStringLiteral("numberOfItems"), Localized("In Stock"));
    QTableView *table = m_existingTableView;
    m_existingModel->attachView(table);
    // The Text column takes the spare width. Stretching the last section as well would widen In
    // Stock beyond its set 70 pixels.
    table->horizontalHeader()->setStretchLastSection(false);
    // A resize mode can only be set for a section that exists, so the columns and the attached
    // view have to come first.
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setColumnWidth(0, 70);
    table->setColumnWidth(2, 70);
}

bool QKStorageItemCreatorViewController::_isAddItemsToExistingStorageItemTabSelected() const
{
    // Once the first tab has been removed, the new-item tab has index 0. The count check keeps it
    // from being taken for the existing-items tab.
    if (!m_tabView || m_tabView->count() < 2)
        return false;
    return m_tabView->currentIndex() == 0;
}

void QKStorageItemCreatorViewController::tabView(QTabWidget *, int)
{
    // Averaging concerns existing items only. Hiding the checkbox leaves its state alone, so the
    // choice is still there after switching tabs back and forth.
    if (m_makeAveragePriceButton)
        m_makeAveragePriceButton->setHidden(!_isAddItemsToExistingStorageItemTabSelected());
}

void QKStorageItemCreatorViewController::filter(QLineEdit *searchField)
{
    if (!m_existingStorageItemsArrayController || !searchField)
        return;
    const QString text = searchField->text().trimmed();
    if (text.isEmpty()) {
        // Text made up of spaces only is trimmed to nothing and clears the filter too.
        m_existingStorageItemsArrayController->setFilterPredicate({});
        return;
    }
    // The text is captured by value because the predicate is kept by the controller and outlives
    // this call. It searches the item's dictionary representation, not the three columns of the
    // table.
    m_existingStorageItemsArrayController->setFilterPredicate([text](const QObject *object) {
        const auto *item = qobject_cast<const QKStorageItem *>(object);
        return item && QKDictionarySearch::search(item->dictionaryRepresentation(), text).has_value();
    });
}

void QKStorageItemCreatorViewController::create(QObject *)
{
    // The two helpers below use the account, the line and the storage without checking them again,
    // so all three must be established here.
    if (!m_account || !m_invoiceItem || !m_account->storage()) {
        QApplication::beep();
        return;
    }
    QKStorageItem *item
        = _isAddItemsToExistingStorageItemTabSelected() ? addToExistingStorageItem() : createNewStorageItem();
    // Null means that the helper has already beeped or shown an alert. The line keeps its text and
    // the delegate hears nothing.
    if (!item)
        return;
    const QString lineText = m_invoiceItem->text();
    // The localized word "Item" counts as a placeholder, like an empty text, and is replaced by
    // the storage item's text. A line with any other text keeps it.
    if (lineText.isEmpty() || lineText == Localized("Item"))
        m_invoiceItem->setText(item->text());
    // The delegate comes last, so it sees the item and the line in their final state.
    if (QKStorageItemCreatorViewControllerDelegate *target = delegate())
        target->storageItemCreatorViewController(this, item);
}

QKStorageItem *QKStorageItemCreatorViewController::createNewStorageItem()
{
    // Both fields are read before either result is tested, so two bad inputs are marked in one go.
    // Nothing has been created yet, so a refusal leaves the storage unchanged.
    const QKDecimal sellPrice = readNumber(m_sellingPriceTextField);
    const QKDecimal sellVAT = readNumber(m_sellingPriceVATPercentageTextField);
    if (sellPrice.isNaN() || sellVAT.isNaN()) {
        QApplication::beep();
        return nullptr;
    }
    QKStorage *storage = m_account->storage();
    auto *item = new QKStorageItem(m_account.data());
    // The number is worked out from the items already in storage, before the new one joins them.
    item->setItemID(nextStorageItemID(storage->items()));
    item->setNumberOfItems(m_invoiceItem->unitCount());
    item->setText(m_textTextField ? m_textTextField->text() : QString());
    item->setSellPrice(sellPrice);
    item->setSellVATPercentage(sellVAT);
    // The price is stored with VAT and the line's rate beside it. addToExistingStorageItem() later
    // compares that rate before it averages.
    item->setPurchasePrice(purchasePriceWithVAT(m_invoiceItem));
    item->setPurchaseVATPercentage(m_invoiceItem->VATPercentage());
    storage->addItem(item);

    const QKInvoice *invoice = m_invoiceItem->invoice();
    // A line without an invoice is still recorded, with an empty invoice number and the year 0.
    recordChange(item,
        Localized("Created with %@ items from invoice item %@ in invoice %@/%i.", m_invoiceItem->unitCount().toString(),
            m_invoiceItem->text(), invoice ? invoice->itemID() : QString(), invoice ? invoice->year() : 0));
    return item;
}

QKStorageItem *QKStorageItemCreatorViewController::addToExistingStorageItem()
{
    const QList<QObject *> selected = m_existingStorageItemsArrayController
        ? m_existingStorageItemsArrayController->selectedObjects()
        : QList<QObject *>();
    // Only the first selected row is used, even if several are selected.
    auto *item = selected.isEmpty() ? nullptr : qobject_cast<QKStorageItem *>(selected.first());
    if (!item) {
        QApplication::beep();
        return nullptr;
    }
    const bool averaging = m_makeAveragePriceButton && m_makeAveragePriceButton->isChecked();
    // Stored prices include VAT, so an average is taken only between equal rates. The check comes
    // before any change, so a refusal leaves the item as it was. Without averaging, a different
    // rate is accepted and the item keeps its own price and rate.
    if (averaging && item->purchaseVATPercentage() != m_invoiceItem->VATPercentage()) {
        QKAlert alert;
        alert.setMessageText(
            Localized("Can't add storage items from this invoice item since each is under different VAT rate."));
        alert.setInformativeText(Localized(
            "In order to add invoice items to an existing storage item, both need to be udner the same VAT rate."));
        alert.addOKButton();
        alert.runModal();
        return nullptr;
    }

    // The old count has to be read before setNumberOfItems(), because it is also the weight of the
    // old price in the average below.
    const QKDecimal held = item->numberOfItems();
    const QKDecimal added = m_invoiceItem->unitCount();
    const QKDecimal total = held + added;
    item->setNumberOfItems(total);
    const QKInvoice *invoice = m_invoiceItem->invoice();
    const QString invoiceID = invoice ? invoice->itemID() : QString();
    const int year = invoice ? invoice->year() : 0;
    recordChange(item,
        Localized("Adding %@ items from invoice item %@ in invoice %@/%i.", added.toString(), m_invoiceItem->text(),
            invoiceID, year));

    // Nothing to average over when the item ends up empty: its price stays.
    if (averaging && !total.isZero()) {
        // The total can be zero when counts cancel out, such as 3 held and a line of -3, and the
        // division below could not take that.
        const QKDecimal oldPrice = item->purchasePrice();
        // This is the average weighted by count: 10 held at 5.00 and 5 added at 8.00 give (50 +
        // 40) / 15 = 6.00. The result is not rounded here; the two decimals below apply to the
        // recorded text only.
        const QKDecimal averaged = (held * oldPrice + added * purchasePriceWithVAT(m_invoiceItem)) / total;
        if (averaged != oldPrice) {
            item->setPurchasePrice(averaged);
            recordChange(item,
                Localized(
                    "Changing price from %@ to %@ due to averaging.", oldPrice.toString(2), averaged.toString(2)));
        }
    }
    return item;
}

void QKStorageItemCreatorViewController::recordChange(QKStorageItem *item, const QString &text)
{
    // Each entry in the item's history is recorded together with the invoice line it came from.
    item->addChange(text, m_invoiceItem.data());
}

// Gives the greatest number in use plus one, so gaps are not filled: items 00001, 00002 and 00007
// lead to 00008.
QString QKStorageItemCreatorViewController::nextStorageItemID(const QList<QKStorageItem *> &items)
{
    // Starting from 0 makes the first item of an empty storage 00001. An ID that is not an integer
    // counts as 0, and negative ones never win.
    qint64 greatest = 0;
    for (const QKStorageItem *item : items)
        greatest = std::max(greatest, integerValue(item->itemID()).value_or(0));
    // Decimal arithmetic: a number at the top of the 64-bit range still gets its successor.
    const QString next = (QKDecimal(static_cast<long long>(greatest)) + QKDecimal(1)).toString();
    // Padding only lengthens: 43 becomes 00043, while a number of six or more digits stays whole.
    return next.rightJustified(5, QLatin1Char('0'));
}

QKDecimal QKStorageItemCreatorViewController::purchasePriceWithVAT(const QKInvoiceItem *invoiceItem)
{
    const QKDecimal unitPrice = invoiceItem->unitPrice();
    // A unit price typed with its VAT already holds it.
    if (invoiceItem->unitPriceType() == 1)
        return unitPrice;
    // The percentage is turned into a fraction first: a unit price of 100 at 21% gives 100 + 100 *
    // 0.21 = 121.
    return unitPrice + unitPrice * (invoiceItem->VATPercentage() / hundred());
}

QKDecimal QKStorageItemCreatorViewController::readNumber(QLineEdit *field)
{
    // A missing field gives the same result as unreadable text, so createNewStorageItem() refuses
    // in both cases.
    if (!field)
        return QKDecimal::notANumber();
    const QKDecimal number = QKDecimal::fromLocaleString(field->text().trimmed());
    markInvalid(field, number.isNaN());
    return number;
}

bool QKStorageItemCreatorViewController::VATHidingViewUserPaysVAT(QKVATHidingView *)
{
    // Without an account or its preferences the user counts as not paying VAT.
    FimboCore::QKPreferences *preferences = m_account ? m_account->preferences() : nullptr;
    return preferences && preferences->paysVAT();
}

FimboCore::QKPreferences *QKStorageItemCreatorViewController::vatPreferencesForVATHidingView(QKVATHidingView *)
{
    return m_account ? m_account->preferences() : nullptr;
}

bool QKStorageItemCreatorViewController::VATInclusiveTextFieldUserPaysVAT(QKVATInclusiveTextField *)
{
    // The label and the hiding view get their answer from the same place, so the two cannot
    // disagree about whether the user pays VAT.
    return VATHidingViewUserPaysVAT(nullptr);
}

FimboCore::QKPreferences *QKStorageItemCreatorViewController::vatPreferencesForVATInclusiveTextField(
    QKVATInclusiveTextField *)
{
    return vatPreferencesForVATHidingView(nullptr);
}
