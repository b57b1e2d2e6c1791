/*
 * Shows and edits the stock items of an account and runs the commands that work on the whole list.
 * The items live in the account's storage: the list operations, imports and bulk commands go
 * straight to it, while the detail pane's fields are bound to the selected item through the object
 * controller. An action opens a panel or alert whose callback later runs the step that does the
 * work; file steps hand back a QKError, which showError displays. Pending edits must be committed
 * before such a step: the export and import actions do so before opening their panels, while
 * removeGoodsWithoutStock and _changeVATRate do it themselves.
 */
#include "ui/modules/storage/QKStorageModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorage.h"
#include "FimboCore/model/storage/QKStorageItemChange.h"
#include "FimboCore/storagelists/QKEkonomSystemXMLReader.h"
#include "FimboCore/storagelists/QKStorageListCSV.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDateFormat.h"
#include "QKCore/QKStringHelpers.h"
#include "QKCore/keyvalue/QKSortDescriptor.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controllers/QKStorageOverviewPrintSetupWindowController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/views/toolbar/QKToolbarItem.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableView>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

#include <limits>

namespace {

// A one-line field that also offers the price editor for the same price.
QKPriceEditorButton *priceButton(QWidget *parent, const QString &name, int tag, QKStorageModule *module)
{
    auto *button = new QKPriceEditorButton(parent);
    button->setObjectName(name);
    button->setText(Localized("Price..."));
    // The tag is the only thing that tells the two price buttons apart when they call back; tagOf
    // reads it again in the delegate methods.
    button->setProperty("tag", tag);
    button->setDelegate(module);
    button->setOwner(module);
    return button;
}

// A null button or one without the property gives 0, which equals PurchasePriceTag, so such a call
// is treated as being about the purchase price.
int tagOf(const QKPriceEditorButton *button)
{
    return button ? button->property("tag").toInt() : 0;
}

// Makes the text the VAT alert starts with, such as "21%". VATRateFromText takes the sign off
// again, so the offered text can be confirmed unedited.
QString percentText(const QKDecimal &rate)
{
    return rate.toString() + QLatin1Char('%');
}

} // namespace

QKStorageModule::QKStorageModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKStorageModule"))
{ }

QKStorageModule::~QKStorageModule() = default;

QString QKStorageModule::moduleName()
{
    return Localized("Storage");
}

// The module keeps no list of its own, so a change to the storage needs no second copy brought up
// to date here.
QList<QKStorageItem *> QKStorageModule::allEntities() const
{
    return account()->storage()->items();
}

// New, duplicated and imported items handed to the module all enter the storage here. The file
// imports below do not pass this way: their entries insert themselves into the account.
void QKStorageModule::insertImported(QKStorageItem *item)
{
    account()->storage()->addItem(item);
}

void QKStorageModule::prepareAndInsert(QKStorageItem *item)
{
    insertImported(item);
}

void QKStorageModule::prepareAndInsertDuplicated(QKStorageItem *item)
{
    insertImported(item);
}

void QKStorageModule::remove(QKStorageItem *item)
{
    account()->storage()->removeItem(item);
}

// Puts the successor of the last item's number in front of the base list's suggestions. "0041" is
// read as 41 and gives "0042"; "9999" gives "10000", as the padding only fills up short numbers.
// Last means last in the storage's order, which need not be the highest number. With no items, or
// a last number that is empty or not an integer, the base suggestions are returned alone.
QStringList QKStorageModule::suggestedNumbersForNewItem() const
{
    QStringList suggestions = QKListBasedModule::suggestedNumbersForNewItem();
    const QList<QKStorageItem *> &items = account()->storage()->items();
    if (items.isEmpty() || items.last()->itemID().isEmpty())
        return suggestions;
    // A number beyond 64 bits has no next one to offer.
    const std::optional<qint64> last = integerValue(items.last()->itemID());
    // The largest 64-bit value is turned away as well, because adding 1 to it would overflow a
    // signed integer, which is undefined in C++.
    if (!last || *last == std::numeric_limits<qint64>::max())
        return suggestions;
    QString next = QString::number(*last + 1);
    if (next.size() < 4)
        next.prepend(QString(4 - next.size(), u'0'));
    suggestions.prepend(next);
    return suggestions;
}

QKPrintSetupWindowController::Class QKStorageModule::printSetupWindowControllerClass() const
{
    return QKPrintSetupWindowController::classOf<QKStorageOverviewPrintSetupWindowController>();
}

QKPrintableObject *QKStorageModule::printedObject() const
{
    return account()->storage();
}

void QKStorageModule::print(QObject *sender)
{
    QKListBasedModule::print(sender);
}

QList<std::shared_ptr<QKToolbarItem>> QKStorageModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    // The callbacks hold a QPointer rather than a bare this: if a toolbar item outlives the
    // module, the pointer reads null and a click does nothing.
    QPointer<QKStorageModule> self(this);
    auto item = [self](const QString &title, const QString &image, void (QKStorageModule::*action)(QObject *)) {
        return std::make_shared<QKToolbarItem>(
            title, QKImage::named(image), [self, action](QKToolbarItem *, QToolButton *button) {
                if (self)
                    (self.data()->*action)(button);
            });
    };
    // Removing empty items is offered here and not in the item menu, while the two imports are
    // offered in the menu and not here. A new command has to be added to each place where it
    // should appear.
    return {QKToolbarItem::printItem(this),
        item(Localized("Export..."), QStringLiteral("Export"), &QKStorageModule::export_),
        item(Localized("Remove Empty Items..."), QStringLiteral("Trash"), &QKStorageModule::removeEmptyItems),
        item(Localized("Change VAT Rate..."), QStringLiteral("InvestmentAction"), &QKStorageModule::changeVATRate)};
}

void QKStorageModule::populateItemMenu(QMenu *menu)
{
    QKListBasedModule::populateItemMenu(menu);
    menu->addSeparator();
    auto add = [this, menu](const QString &name, const QString &title, void (QKStorageModule::*action)(QObject *)) {
        // Passing this as the context ties the connection to the module, so Qt drops it when the
        // module is destroyed and the bare this in the lambda is not used afterwards.
        QAction *item = menu->addAction(title, this, [this, action] { (this->*action)(nullptr); });
        item->setObjectName(name);
    };
    add(QStringLiteral("export"), Localized("Export..."), &QKStorageModule::export_);
    add(QStringLiteral("importFromCSV"), Localized("Import CSV..."), &QKStorageModule::importFromCSV);
    add(QStringLiteral("importFromEkonomSystemXML"), Localized("Import Ekonom System XML..."),
        &QKStorageModule::importFromEkonomSystemXML);
    add(QStringLiteral("changeVATRate"), Localized("Change VAT Rate..."), &QKStorageModule::changeVATRate);
}

// Builds the pane as two columns, description on the left and stock and prices on the right, with
// the history table below. The row layouts are kept in variables because the compact arrangement
// at the end has to stack them one by one.
QWidget *QKStorageModule::createDetailView(QWidget *parent)
{
    auto *detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("detailView"));
    auto *layout = new QVBoxLayout(detail);
    auto *columns = new QHBoxLayout;
    auto *what = new QFormLayout;
    auto *prices = new QFormLayout;
    columns->addLayout(what, 3);
    columns->addSpacing(12);
    columns->addLayout(prices, 2);
    layout->addLayout(columns);

    // The supplier must stay the last row this adds. The next statement takes the final row's
    // field layout as the supplier's; a row holding a plain widget there would have no layout and
    // leave supplierRow null.
    addDescriptionRows(what, detail);
    // The supplier's row, the last: its name and chooser.
    auto *supplierRow
        = qobject_cast<QBoxLayout *>(what->itemAt(what->rowCount() - 1, QFormLayout::FieldRole)->layout());
    addStockRows(prices, detail);
    QBoxLayout *purchaseRow = addPriceRow(prices, detail,
        {Localized("Purchase Price:"), QStringLiteral("purchasePriceField"), QStringLiteral("purchasePrice"),
            QStringLiteral("purchaseVATPercentage"), QStringLiteral("purchasePriceEditorButton"), PurchasePriceTag});
    QBoxLayout *sellRow = addPriceRow(prices, detail,
        {Localized("Sell Price:"), QStringLiteral("sellPriceField"), QStringLiteral("sellPrice"),
            QStringLiteral("sellVATPercentage"), QStringLiteral("sellPriceEditorButton"), SellPriceTag});
    addHistoryTable(layout, detail);
    // In a small window the columns and the labels stack; the pane scrolls down then, and a few
    // movements stay in view.
    new QKCompactablePane(detail,
        QKCompactablePane::stacking({columns, supplierRow, purchaseRow, sellRow}, {what, prices}, [this](bool compact) {
            // In compact form the table keeps a floor of six text heights, so the scrolling pane
            // cannot squeeze it away; 0 lifts the floor again when there is room. The pointer is a
            // QPointer, hence the check for a table already destroyed.
            if (m_changesTableView)
                m_changesTableView->setMinimumHeight(compact ? 6 * m_changesTableView->fontMetrics().height() : 0);
        }));
    return detail;
}

void QKStorageModule::addDescriptionRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    QKDetailPaneForm::addNumberRow(form, detail, controller);
    QKDetailPaneForm::addTextFieldRow(
        form, detail, controller, Localized("Text:"), QStringLiteral("textField"), QStringLiteral("selection.text"));
    auto *info = new QPlainTextEdit(detail);
    info->setObjectName(QStringLiteral("infoField"));
    // Without this, Tab would type a tab character into the text instead of moving on to the next
    // field.
    info->setTabChangesFocus(true);
    info->setFixedHeight(info->fontMetrics().lineSpacing() * 3 + 12);
    QKBinding::bind(
        info, QKBinding::Binding::Value, controller, QStringLiteral("selection.info"), enabledWithSelection);
    form->addRow(Localized("Info:"), info);
    auto *contactButton = new QKContactSelectorButton(detail);
    contactButton->setObjectName(QStringLiteral("contactSelectorButton"));
    // The chosen contact comes back through contactSelectorButton, which writes it to the selected
    // item.
    contactButton->setDelegate(this);
    QKDetailPaneForm::addSelectorRow(form, detail, controller, Localized("Supplier:"), QStringLiteral("contactField"),
        QStringLiteral("selection.contact.name"), Localized("No supplier"), contactButton, this);
}

void QKStorageModule::addStockRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    auto *type = new QComboBox(detail);
    type->setObjectName(QStringLiteral("storageItemTypeField"));
    // The binding below carries the row index, not the text, so the order of these entries has to
    // match the numbering of the item's storageItemType. Reordering them would show and store the
    // wrong type.
    type->addItems({Localized("Goods"), Localized("Service"), Localized("Other")});
    QKBinding::bind(type, QKBinding::Binding::CurrentIndex, controller, QStringLiteral("selection.storageItemType"),
        enabledWithSelection);
    form->addRow(Localized("Type:"), type);
    auto *count = new QLineEdit(detail);
    count->setObjectName(QStringLiteral("numberOfItemsField"));
    count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QKBinding::bind(
        count, QKBinding::Binding::Value, controller, QStringLiteral("selection.numberOfItems"), enabledWithSelection);
    // Only goods keep a count.
    QKBinding::bind(count, QKBinding::Binding::Enabled, controller, QStringLiteral("selection.isGoods"));
    form->addRow(Localized("In Stock:"), count);
}

// Lays out one price from its PriceRow, so both prices share the same code and differ only in
// label, keys, object names and tag. Price, rate and percent sign sit in an inner layout of their
// own: when the returned outer row stacks, they stay on one line and only the button moves.
QBoxLayout *QKStorageModule::addPriceRow(QFormLayout *form, QWidget *detail, const PriceRow &shown)
{
    QKObjectController *controller = objectController();
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    auto *row = new QHBoxLayout;
    auto *priceAndRate = new QHBoxLayout;
    auto *price = new QLineEdit(detail);
    price->setObjectName(shown.name);
    price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    price->setMinimumWidth(price->fontMetrics().horizontalAdvance(QStringLiteral("000 000,00")) + 16);
    // Prices show as money with every decimal they have (three are common for small parts): a
    // field that rounded them would write the rounded price back on the next edit.
    QKBindingOptions money = enabledWithSelection;
    // Two is a lower bound, not a limit: 12.5 shows two decimals, while 0.125 keeps its three.
    money.minimumDecimals = 2;
    QKBinding::bind(price, QKBinding::Binding::Value, controller, QStringLiteral("selection.") + shown.priceKey, money);
    // The rate is a label, so it can be read but not typed in this row. The percent sign is a
    // separate label, which leaves the bound text a plain number.
    auto *rate = new QLabel(detail);
    rate->setObjectName(shown.name + QStringLiteral("VAT"));
    QKBinding::Options percent;
    percent.decimals = -1;
    QKBinding::bind(rate, QKBinding::Binding::Title, controller, QStringLiteral("selection.") + shown.rateKey, percent);
    QKPriceEditorButton *button = priceButton(detail, shown.buttonName, shown.tag, this);
    QKDetailPaneForm::enableWithSelection(button, controller);
    priceAndRate->addWidget(price, 1);
    priceAndRate->addWidget(rate);
    priceAndRate->addWidget(new QLabel(QStringLiteral("%"), detail));
    row->addLayout(priceAndRate, 1);
    row->addWidget(button);
    form->addRow(shown.label, row);
    return row;
}

void QKStorageModule::addHistoryTable(QVBoxLayout *layout, QWidget *detail)
{
    // The history of the selected item, newest first, read-only.
    auto *historyTitle = new QLabel(Localized("History:"), detail);
    layout->addWidget(historyTitle);
    // The controller and the model below belong to the module, while the table belongs to the
    // pane.
    auto *changes = new QKArrayController(this);
    changes->setObjectName(QStringLiteral("changesArrayController"));
    // Bound through the selection, so the table follows whichever item is selected without any
    // code here reacting to the change.
    changes->bindContent(objectController(), QStringLiteral("selection.changes"));
    changes->setSortDescriptors({QKSortDescriptor(QStringLiteral("date"), false)});
    changes->setAutomaticallyRearrangesObjects(true);
    auto *model = new QKArrayControllerModel(changes, this);
    QKArrayControllerModel::Column date;
    date.keyPath = QStringLiteral("date");
    date.title = Localized("Date");
    // Only the displayed text is formatted. The sort descriptor works on the date itself, so the
    // order does not depend on how the locale writes dates.
    date.displayFormatter
        = [](const QVariant &value) -> QVariant { return QKDateFormat::shortText(value.toDateTime()); };
    QKArrayControllerModel::Column text;
    text.keyPath = QStringLiteral("text");
    text.title = Localized("Movement");
    model->setColumns({date, text});
    m_changesTableView = new QTableView(detail);
    QKLayoutBuilder::setUpRowTable(m_changesTableView, QStringLiteral("changesTableView"));
    m_changesTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model has to be attached before the resize mode of column 0 is set, because a header has
    // no sections until its view has a model.
    model->attachView(m_changesTableView);
    m_changesTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_changesTableView->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_changesTableView, 1);
}

// Delegate call from the supplier's button. With no item selected the choice is dropped.
void QKStorageModule::contactSelectorButton(QKContactSelectorButton *, QKSelectorButtonItem *didSelectContact)
{
    QKStorageItem *item = selectedEntity();
    if (!item)
        return;
    // An entry that carries no contact clears the supplier.
    item->setContact(didSelectContact ? didSelectContact->representedObjectAs<QKContact>() : nullptr);
}

// Gives the price editor the price to start from, or an empty QKPrice when nothing is selected.
// The tag test must stay the same as in priceEditorButton, or the editor would open one price and
// overwrite the other.
QKPrice QKStorageModule::originalPriceForPriceEditorButton(QKPriceEditorButton *button)
{
    QKStorageItem *item = selectedEntity();
    if (!item)
        return QKPrice();
    return tagOf(button) == PurchasePriceTag ? item->purchasePriceObject() : item->sellPriceObject();
}

// Stores the edited price on the item selected at the moment of the call. Every tag other than
// PurchasePriceTag means the sell price.
void QKStorageModule::priceEditorButton(QKPriceEditorButton *button, const QKPrice &didSelectPrice)
{
    QKStorageItem *item = selectedEntity();
    if (!item)
        return;
    if (tagOf(button) == PurchasePriceTag)
        item->setPurchasePriceObject(didSelectPrice);
    else
        item->setSellPriceObject(didSelectPrice);
}

// A null error stands for success and shows nothing, which lets callers pass a step's result on
// without testing it.
void QKStorageModule::showError(const QKError &error)
{
    if (error.isNull())
        return;
    QKAlert alert(error);
    (void)alert.runModal();
}

// The underscore is needed because export is a reserved word in C++.
void QKStorageModule::export_(QObject *)
{
    // A value still being typed goes into the item first, so the file contains it; if the commit
    // fails, no panel opens.
    if (!commitEditing())
        return;
    auto *panel = new QFileDialog(view()->window(), Localized("Export"));
    panel->setObjectName(QStringLiteral("storageExportPanel"));
    panel->setAcceptMode(QFileDialog::AcceptSave);
    panel->setNameFilter(Localized("CSV Files (*.csv)"));
    panel->setDefaultSuffix(QStringLiteral("csv"));
    panel->selectFile(Localized("Storage") + QStringLiteral(".csv"));
    // The panel is opened without waiting for an answer, so it has to delete itself once closed.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QKStorageModule> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (self)
            self->showError(self->exportToCSV(path));
    });
    panel->open();
}

// Turns all items into one CSV text in UTF-8 and writes it in a single go. The returned error is
// null on success and otherwise carries the path and the file's own reason.
QKError QKStorageModule::exportToCSV(const QString &path) const
{
    const QKCSVDocument document
        = QKStorageListCSV::document(account()->storage()->items(), QKStorageListCSV::columnSeparator());
    const QByteArray bytes = document.stringRepresentation().toUtf8();
    QSaveFile file(path);
    // The order matters: QSaveFile collects the data apart from the target and replaces it only in
    // commit. A failed open or a write shorter than the data stops the chain before that, and the
    // uncommitted data is discarded.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return QKError();
    return QKError(QStringLiteral("QKStorageModuleExportErrorDomain"), 1,
        Localized("The storage could not be exported."),
        Localized("“%@” could not be written: %@", path, file.errorString()));
}

void QKStorageModule::importFromCSV(QObject *)
{
    if (!commitEditing())
        return;
    auto *panel = new QFileDialog(view()->window(), Localized("Import CSV"));
    panel->setObjectName(QStringLiteral("storageCSVImportPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(Localized("CSV Files (*.csv)"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QKStorageModule> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (self)
            self->showError(self->importCSV(path));
    });
    panel->open();
}

// An error does not have to mean that nothing was added. A file that cannot be read returns before
// any change, but refused entries are reported only after the others went in: with 10 entries read
// and 2 refused, 10 items are added and the error speaks of 2.
QKError QKStorageModule::importCSV(const QString &path)
{
    // The whole file is read and checked before the first item is made.
    const QKResult<QKStorageListCSV::Result> read
        = QKStorageListCSV::readFile(path, QKStorageListCSV::columnSeparator());
    if (!read)
        return read.error();
    // Suppliers are matched by exact name through a table built once for all entries. If two
    // contacts share a name, the first in the address book wins. Nameless contacts are left out,
    // so an entry with no contact name, or an unknown one, finds a null pointer and is inserted
    // without a supplier.
    QHash<QString, QKContact *> contacts;
    for (QKContact *contact : account()->addressBook()->contacts())
        if (!contact->name().isEmpty() && !contacts.contains(contact->name()))
            contacts.insert(contact->name(), contact);
    for (const QKStorageListEntry &entry : read->entries)
        entry.insertInto(account(), contacts.value(entry.contactName));
    QKSystemNotificationCenter::shared().showNotification(Localized("%i items added", int(read->entries.size())),
        QString(), QUuid::createUuid().toString(QUuid::WithoutBraces));
    // Refreshes the table once, after all insertions, and names no item to select.
    tableViewDataSource()->refreshAndSelectItem(nullptr);
    if (read->refusedCount > 0)
        return QKEkonomSystemXMLReader::incompleteEntriesError(read->refusedCount);
    return QKError();
}

void QKStorageModule::importFromEkonomSystemXML(QObject *)
{
    if (!commitEditing())
        return;
    auto *panel = new QFileDialog(view()->window(), Localized("Import Ekonom System XML"));
    panel->setObjectName(QStringLiteral("ekonomSystemXMLImportPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(Localized("XML Files (*.xml *.XML)"));
    panel->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QKStorageModule> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (self)
            self->showError(self->_importEkonomSystemXML(path));
    });
    panel->open();
}

// Works like importCSV, with three differences: no supplier is looked up, the sell VAT rate comes
// from the account's preferences, and no notification is shown. Here too the error about
// incomplete entries comes after the complete ones were added.
QKError QKStorageModule::_importEkonomSystemXML(const QString &path)
{
    const QKResult<QKEkonomSystemXMLReader::Result> read = QKEkonomSystemXMLReader::readFile(path);
    if (!read)
        return read.error();
    const FimboCore::QKPreferences *preferences = account()->preferences();
    // Taken by value because the read result is const and the sell rate is replaced before
    // inserting. The purchase rate stays as it was read, and without preferences so does the sell
    // rate.
    for (QKStorageListEntry entry : read->entries) {
        if (preferences)
            entry.sellVATPercentage = preferences->vatPercentage();
        entry.insertInto(account(), nullptr);
    }
    tableViewDataSource()->refreshAndSelectItem(nullptr);
    if (read->incompleteCount > 0)
        return QKEkonomSystemXMLReader::incompleteEntriesError(read->incompleteCount);
    return QKError();
}

// Only asks; removeGoodsWithoutStock does the work once the user agrees.
void QKStorageModule::removeEmptyItems(QObject *)
{
    QKAlert alert;
    alert.setMessageText(Localized("This will remove all items whose type is Goods and count is 0."));
    alert.setInformativeText(Localized("This action cannot be undone."));
    // The order of the buttons decides the response codes. Cancel comes first, so Remove answers
    // with SecondButtonReturn; swapping the two calls would make Cancel delete the items.
    alert.addButton(Localized("Cancel"));
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Remove")));
    const QPointer<QKStorageModule> self(this);
    alert.beginSheetModal(view()->window(), [self](int response) {
        if (self && response == QKAlert::SecondButtonReturn)
            self->removeGoodsWithoutStock();
    });
}

void QKStorageModule::removeGoodsWithoutStock()
{
    // Committed after the confirmation, so a count just changed in the pane is judged by its new
    // value.
    if (!commitEditing())
        return;
    // The loop runs over its own copy of the list, because removeItem changes the storage's list
    // while items are being visited.
    const QList<QKStorageItem *> items = account()->storage()->items();
    for (QKStorageItem *item : items)
        if (item->storageItemType() == QKStorageItem::Goods && item->numberOfItems().isZero())
            account()->storage()->removeItem(item);
    tableViewDataSource()->refreshAndSelectItem(nullptr);
}

std::optional<QKDecimal> QKStorageModule::VATRateFromText(const QString &text)
{
    // A rate as the locale writes it or with ".", a "%" after it allowed; never through double.
    QString number = text.trimmed();
    if (number.endsWith(u'%'))
        number.chop(1);
    // The second trim removes a space that stood before the percent sign: "15 %" becomes "15 " and
    // then "15".
    number = number.trimmed();
    QKDecimal rate = QKDecimal::fromLocaleString(number);
    // The plain form is tried only when the locale's form fails, so where a comma is the decimal
    // sign "12,5" is settled by the first attempt.
    if (rate.isNaN())
        rate = QKDecimal::fromString(number);
    // Both ends are allowed, so 0 and 100 pass, while -1 and 100.5 give no rate. Empty text is
    // refused explicitly and does not depend on what the parsers make of it.
    if (number.isEmpty() || rate.isNaN() || rate < QKDecimal(0) || rate > QKDecimal(100))
        return std::nullopt;
    return rate;
}

// First of three stages: this offers the account's own rate, askForVATRate repeats until it gets a
// valid one, and confirmVATRate asks once more before _changeVATRate touches the items.
void QKStorageModule::changeVATRate(QObject *)
{
    const FimboCore::QKPreferences *preferences = account()->preferences();
    askForVATRate(percentText(preferences ? preferences->vatPercentage() : QKDecimal()), false);
}

void QKStorageModule::askForVATRate(const QString &text, bool refused)
{
    QKAlert alert;
    alert.setMessageText(Localized("Please, enter the VAT rate you would like to change all the items to:"));
    alert.setInformativeText(refused
            ? Localized("“%@” is no VAT rate. Enter a number from 0 to 100, for example 21 or 12.5.", text)
            : Localized("All item prices will be changed to this VAT rate."));
    alert.addOKButton();
    alert.addCancelButton();
    const QPointer<QKStorageModule> self(this);
    // The callback calls askForVATRate again with the refused text, so each wrong entry opens a
    // new alert. The chain ends with a valid rate or when no text comes back.
    alert.beginSheetModal(text, false, view()->window(), [self](std::optional<QString> typed) {
        if (!self || !typed)
            return;
        if (const std::optional<QKDecimal> rate = VATRateFromText(*typed))
            self->confirmVATRate(*rate);
        else
            self->askForVATRate(*typed, true);
    });
    // The refused text stays, marked, for the user to mend.
    if (QLineEdit *field = alert.textField(); field && refused) {
        field->setProperty("qkInvalidValue", true);
        field->setToolTip(Localized("Enter a number from 0 to 100, for example 21 or 12.5."));
        field->setStyleSheet(QStringLiteral("border: 1px solid #d0021b;"));
    }
}

void QKStorageModule::confirmVATRate(const QKDecimal &rate)
{
    QKAlert alert;
    // The message shows the whole percent; the items get the rate as typed.
    alert.setMessageText(
        Localized("Please, confirm change of VAT rate of all item prices to %i%%.", int(rate.toLongLong())));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addButton(Localized("Change"));
    alert.addCancelButton();
    const QPointer<QKStorageModule> self(this);
    // The rate is captured by value, because the callback runs after this method has returned and
    // its reference parameter may be gone by then. Change was added first here, so it answers with
    // FirstButtonReturn, unlike Remove in removeEmptyItems.
    alert.beginSheetModal(view()->window(), [self, rate](int response) {
        if (self && response == QKAlert::FirstButtonReturn)
            self->_changeVATRate(rate);
    });
}

void QKStorageModule::_changeVATRate(const QKDecimal &rate)
{
    // If the pending edit cannot be committed, no item is changed and no notification appears.
    if (!commitEditing())
        return;
    // Goes through every item whatever its type, so services and goods without stock get the new
    // rate too.
    for (QKStorageItem *item : account()->storage()->items()) {
        item->setSellVATPercentage(rate);
        item->setPurchaseVATPercentage(rate);
    }
    QKSystemNotificationCenter::shared().showNotification(
        Localized("VAT Rate Changed"), QString(), QUuid::createUuid().toString(QUuid::WithoutBraces));
}
