/*
 * Maintains an account's sent invoices as a list module: it numbers, dates and stores them, and
 * ties contact, storage and printing to the selected one. New, duplicated and imported invoices
 * pass through separate insertion hooks that end in addSentInvoice, which the order import calls
 * directly. Button callbacks look up the selected invoice when they arrive, and without one they
 * change nothing or return an empty answer. The order import reads the whole file into memory,
 * checks it with a streaming pass and only then builds the document tree from which the invoices
 * are made.
 */
#include "ui/modules/invoices/QKSentInvoicesModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/bank/QKBank.h"
#include "FimboCore/model/bank/QKBankAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKCashflowSubtype.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "FimboCore/model/storage/QKStorageItem.h"
#include "FimboCore/printing/layout/QKPrintContext.h"
#include "FimboCore/printing/qr/QKSKQRCodeCache.h"
#include "FimboCore/printing/render/QKPaymentQRCode.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/Localized.h"
#include "QKCore/QKLocalizationCenter.h"
#include "QKCore/QKToday.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/controls/popup_buttons/QKBankAccountsPopUpButton.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/views/toolbar/QKEETToolbarItem.h"
#include "ui/views/toolbar/QKReceiptPrintingToolbarItem.h"
#include "ui/views/toolbar/QKToolbarItem.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QXmlStreamReader>

namespace {

// Shared by both kinds of import failure: code 0 refuses the file as a whole, code 1 names a
// single order that could not be turned into an invoice.
const QString ImportErrorDomain = QStringLiteral("QKSentInvoicesModuleImportErrorDomain");
// Number of elements that may be open at once in an export. The 64th level is still accepted, the
// 65th is refused.
constexpr int MaximumDepth = 64;

// Wraps a reason in the fixed message for a refused file. Its callers return before any order is
// read, so an error made here means that no invoice was added.
QKError importError(const QString &reason)
{
    return QKError(ImportErrorDomain, 0, Localized("The orders cannot be imported."), reason);
}

} // namespace

QKSentInvoicesModule::QKSentInvoicesModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKSentInvoicesModule"))
{ }

QString QKSentInvoicesModule::moduleName()
{
    return Localized("Sent Invoices");
}

QKBankAccount *QKSentInvoicesModule::bankAccountForNewInvoice(const QKAccount *account)
{
    // A null account is treated like an account without a bank, so callers need no check of their
    // own before asking.
    const QKBank *bank = account ? account->bank() : nullptr;
    if (!bank)
        return nullptr;
    if (QKBankAccount *bankAccount = bank->defaultBankAccount())
        return bankAccount;
    return bank->bankAccounts().isEmpty() ? nullptr : bank->bankAccounts().first();
}

QList<QKSentInvoice *> QKSentInvoicesModule::allEntities() const
{
    return account()->invoices()->sentInvoices();
}

void QKSentInvoicesModule::prepareAndInsert(QKSentInvoice *invoice)
{
    // The dates and the variable symbol are derived here, before the invoice joins the account.
    // Later edits of the sent date no longer touch them.
    invoice->updateDatesAndVariableSymbolFromSentDate(true);
    invoice->setDocumentNumber(invoice->itemID());
    // A bank account the invoice already carries wins; the account's default only fills the gap.
    if (!invoice->bankAccount())
        invoice->setBankAccount(bankAccountForNewInvoice(account()));
    account()->invoices()->addSentInvoice(invoice);
}

void QKSentInvoicesModule::prepareAndInsertDuplicated(QKSentInvoice *invoice)
{
    // Document and delivery note numbers both follow the copy's own item ID, so they do not depend
    // on what the source invoice carried.
    invoice->setDocumentNumber(invoice->itemID());
    invoice->setDeliveryNoteNumber(invoice->itemID());
    const QDate today = QKToday::date();
    // The copy is dated today only when it belongs to the current year. On 5 March 2024 a copy in
    // the year 2024 gets that date, while one in the year 2023 keeps its sent date, so the date is
    // not moved out of the invoice's year. This has to happen before the next call, which derives
    // the other values from the sent date.
    if (invoice->year() == today.year())
        invoice->setSentDate(today);
    invoice->updateDatesAndVariableSymbolFromSentDate(true);
    account()->invoices()->addSentInvoice(invoice);
}

void QKSentInvoicesModule::insertImported(QKSentInvoice *invoice)
{
    // Unlike prepareAndInsert, this derives nothing: an imported invoice keeps the dates, numbers
    // and bank account it arrived with.
    account()->invoices()->addSentInvoice(invoice);
}

void QKSentInvoicesModule::remove(QKSentInvoice *invoice)
{
    reportRemovalError(account()->invoices()->removeSentInvoice(invoice));
}

QStringList QKSentInvoicesModule::suggestedNumbersForNewItem() const
{
    QStringList suggestions = QKListBasedModule::suggestedNumbersForNewItem();
    // Today is read once, so the date and the year handed to the variable symbol cannot fall on
    // different sides of midnight.
    const QDate today = QKToday::date();
    const QString format = account()->preferences() ? account()->preferences()->variableSymbolFormat() : QString();
    // The variable symbol is built from the first number the list module suggests and goes last,
    // so the plain numbers stay ahead of it. With no suggestion or no preferences, empty strings
    // are passed instead.
    suggestions.append(QKSentInvoice::variableSymbolWithFormat(
        format, suggestions.isEmpty() ? QString() : suggestions.first(), today, today.year()));
    return suggestions;
}

bool QKSentInvoicesModule::feedsSlovakQRCodeCache(const QString &localizationIdentifier)
{
    return localizationIdentifier == QLatin1String("sk");
}

void QKSentInvoicesModule::addToSlovakQRCodeCache(QKSentInvoice *invoice)
{
    // print() passes the selection on unchecked, so null is an ordinary input here.
    if (!invoice)
        return;
    QKPrintSetup setup(invoice);
    // The language must be set before the context is built from the setup, because the payment
    // details are then read from that context.
    setup.setLanguage(QStringLiteral("sk"));
    const QKPrintContext context(setup, QKPrintTemplateType::Invoice);
    // A code is made only for what a printed invoice asks to be paid by transfer.
    if (QKPaymentQRCode::isPaidByTransfer(context))
        QKSKQRCodeCache::shared().add(QKPaymentQRCode::details(context));
}

QString QKSentInvoicesModule::interfaceLocalizationIdentifier() const
{
    return QKLocalizationCenter::shared().localizationIdentifier();
}

void QKSentInvoicesModule::print(QObject *sender)
{
    // The payment details have to reach the cache before the base class starts printing. The step
    // only prepares the code: whether or not it applies, printing goes on below.
    if (feedsSlovakQRCodeCache(interfaceLocalizationIdentifier()))
        addToSlovakQRCodeCache(selectedEntity());
    QKInvoicesBaseModule::print(sender);
}

QList<std::shared_ptr<QKToolbarItem>> QKSentInvoicesModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    QList<std::shared_ptr<QKToolbarItem>> items {QKToolbarItem::printItem(this)};
    // A prefix test, so both "cs" and a regional form such as "cs_CZ" get the two extra items. The
    // Slovak check in feedsSlovakQRCodeCache compares the whole identifier instead.
    if (QKLocalizationCenter::shared().localizationIdentifier().startsWith(QStringLiteral("cs"))) {
        items.append(std::make_shared<QKEETToolbarItem<QKSentInvoice>>(this));
        items.append(std::make_shared<QKReceiptPrintingToolbarItem<QKSentInvoice>>(this));
    }
    return items;
}

void QKSentInvoicesModule::addInvoiceFields(QFormLayout *form, QWidget *parent)
{
    // Editing the sent date changes only the sent date: the other dates and the variable
    // symbol are derived from it when the invoice is made or duplicated, then they are the
    // user's.
    addDateField(
        form, parent, QStringLiteral("sentDateField"), Localized("Issue Date:"), QStringLiteral("selection.sentDate"));
    auto *bankAccounts = new QKBankAccountsPopUpButton(parent);
    bankAccounts->setObjectName(QStringLiteral("bankAccountPopUpButton"));
    // The owner is this module, which supplies the account through its account() override.
    bankAccounts->setOwner(this);
    bankAccounts->bindSelection(objectController(), QStringLiteral("selection.bankAccount"));
    bankAccounts->awakeFromNib();
    // Without an invoice there is nothing to choose the account for.
    QKDetailPaneForm::enableWithSelection(bankAccounts, objectController());
    form->addRow(Localized("Bank Account:"), bankAccounts);

    auto *button = new QKIncomeSubtypeSelectorButton(parent);
    button->setObjectName(QStringLiteral("incomeSubtypeSelectorButton"));
    // The choice comes back through incomeSubtypeSelectorButton, which writes it to the selected
    // invoice.
    button->setDelegate(this);
    addSubtypeRow(form, parent, button);
}

void QKSentInvoicesModule::addItemButtons(QHBoxLayout *buttons, QWidget *parent)
{
    auto *button = new QKStorageItemSelectorButton(parent);
    button->setObjectName(QStringLiteral("storageItemSelectorButton"));
    button->setText(Localized("From Storage..."));
    // The button has two links to this module: the owner, and the delegate that is asked for the
    // related invoice and the reference text and then receives the picked goods.
    button->setOwner(this);
    button->setStorageItemSelectorDelegate(this);
    // The picker takes the goods out of stock before the line is made: no invoice, no pick.
    QKDetailPaneForm::enableWithSelection(button, objectController());
    buttons->addWidget(button);
}

void QKSentInvoicesModule::populateItemMenu(QMenu *menu)
{
    // The base class fills the menu first, so the order import stands below the common entries,
    // after a separator.
    QKInvoicesBaseModule::populateItemMenu(menu);
    menu->addSeparator();
    QAction *import
        = menu->addAction(Localized("Import Orders from E-shop..."), this, [this] { importFromEshopRychle(); });
    import->setObjectName(QStringLiteral("importFromEshopRychle"));
}

// Null is accepted, because an invoice may have no contact and a selector item may represent none.
static bool defaultDiscountApplies(const QKContact *contact)
{
    return contact && contact->usesDefaultSale();
}

// Gives a newly added line the contact's default discount. The line must already belong to an
// invoice, since the contact is reached through it; a line without an invoice, or an invoice
// without a contact, is left as it is.
void QKSentInvoicesModule::didAddInvoiceItem(QKInvoiceItem *item)
{
    QKInvoice *invoice = item ? item->invoice() : nullptr;
    if (invoice && defaultDiscountApplies(invoice->contact()))
        item->setSale(invoice->contact()->makeSaleFromDefaultDiscount());
}

void QKSentInvoicesModule::contactSelectorButton(QKContactSelectorButton *, QKSelectorButtonItem *didSelectContact)
{
    QKInvoice *invoice = selectedInvoice();
    if (!invoice || !didSelectContact)
        return;
    auto *contact = didSelectContact->representedObjectAs<QKContact>();
    // The contact is set before the discount is looked at, so a contact without a default
    // discount, or a null one, still takes effect. In that case the lines keep whatever discount
    // they had.
    invoice->setContact(contact);
    if (!defaultDiscountApplies(contact))
        return;
    // Replaces the discount on every line, including one set by hand. The sale is made anew for
    // each line rather than made once and handed to all of them.
    for (QKInvoiceItem *item : invoice->items())
        item->setSale(contact->makeSaleFromDefaultDiscount());
}

void QKSentInvoicesModule::incomeSubtypeSelectorButton(
    QKIncomeSubtypeSelectorButton *, QKSelectorButtonItem *didSelectIncomeSubtype)
{
    QKInvoice *invoice = selectedInvoice();
    if (!invoice || !didSelectIncomeSubtype)
        return;
    invoice->setSubtype(didSelectIncomeSubtype->representedObjectAs<QKCashflowSubtype>());
}

QKObject *QKSentInvoicesModule::relatedObjectForStorageItemChangeCreatedByStorageItemSelectorButton(
    QKStorageItemSelectorButton *)
{
    // Ties the stock change to the invoice the goods go to; null when nothing is selected.
    return selectedInvoice();
}

QString QKSentInvoicesModule::referenceStringForStorageItemChangeCreatedByStorageItemSelectorButton(
    QKStorageItemSelectorButton *)
{
    QKInvoice *invoice = selectedInvoice();
    if (!invoice)
        return QString();
    // Gives the stock change a readable origin: item ID 00012 in the year 2024 reads "Invoice
    // 00012/2024" in English.
    return Localized("Invoice %@/%i", invoice->itemID(), qint32(invoice->year()));
}

void QKSentInvoicesModule::storageItemSelectorButton(
    QKStorageItemSelectorButton *, QKStorageItem *didSelectStorageItem, const QKDecimal &count)
{
    QKInvoice *invoice = selectedInvoice();
    if (!invoice || !didSelectStorageItem)
        return;
    // The line copies text, selling price and VAT rate from the storage item and also keeps a link
    // to it. Only the count comes from the picker.
    auto *item = new QKInvoiceItem(account());
    item->setStorageItem(didSelectStorageItem);
    item->setText(didSelectStorageItem->text());
    item->setUnitCount(count);
    item->setUnitPriceType(1);
    item->setUnitPrice(didSelectStorageItem->sellPrice());
    item->setVATPercentage(didSelectStorageItem->sellVATPercentage());
    // A field that cannot be stored only causes a beep here. The line is added all the same,
    // because the goods have already left the stock and would otherwise appear on no invoice.
    if (!commitEditing())
        QApplication::beep();
    invoice->addInvoiceItem(item);
}

void QKSentInvoicesModule::importFromEshopRychle(QObject *)
{
    // Pending edits are stored before the dialog opens. If one is refused, the import does not
    // start, so the user can correct the field first.
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    const QString path = QFileDialog::getOpenFileName(
        view() ? view()->window() : nullptr, Localized("Import Orders"), QString(), Localized("XML files (*.xml)"));
    // An empty path means the dialog was cancelled, which is not an error.
    if (path.isEmpty())
        return;
    const QKError error = importEshopOrdersFromFile(path);
    if (error) {
        QKAlert alert(error);
        alert.runModal();
    }
}

QKError QKSentInvoicesModule::importEshopOrdersFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return importError(file.errorString());
    // The limit is 32 * 1024 * 1024 = 33,554,432 bytes, and a file of exactly that size passes.
    // Checking the reported size first avoids reading a huge file at all.
    if (file.size() > MaximumEshopExportSize)
        return importError(Localized("The file is too large."));
    // The reported size can be out of date, or zero for something that is not a regular file, so
    // the read is capped as well. Asking for one byte over the limit shows that there was more,
    // without reading the rest.
    const QByteArray bytes = file.read(MaximumEshopExportSize + 1);
    if (bytes.size() > MaximumEshopExportSize)
        return importError(Localized("The file is too large."));

    // A first pass refuses what the import never needs and could be abused: a document type
    // declaration (entities, external references) and unbounded nesting.
    QXmlStreamReader reader(bytes);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference)
            return importError(Localized("The file declares a document type, which is not accepted."));
        // Depth grows on each start tag and shrinks on each end tag, so siblings do not add up: a
        // thousand orders side by side stay at the same level.
        if (token == QXmlStreamReader::StartElement && ++depth > MaximumDepth)
            return importError(Localized("The file is nested too deeply."));
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    // The loop also ends on malformed input, because atEnd() turns true after an error. Only this
    // check tells a complete document from a broken one.
    if (reader.hasError())
        return importError(
            Localized("The file is not valid XML (line %i): %@", qint32(reader.lineNumber()), reader.errorString()));

    QDomDocument document;
    // The first reader is used up, so the tree is built by a second one over the same bytes.
    // Parsing the bytes already checked, and not the file again, keeps the check valid for what is
    // imported.
    QXmlStreamReader domReader(bytes);
    QString message;
    if (!document.setContent(&domReader, false, &message))
        return importError(message);
    const QDomElement root = document.documentElement();
    // Namespace processing is off, so the tag name is compared as written: a prefixed root such as
    // "x:orders" is refused.
    if (root.tagName() != QStringLiteral("orders"))
        return importError(Localized("The file is not an export of orders."));

    // Only direct children named "order" are visited; other elements under the root are skipped. A
    // root without orders adds nothing and counts as success.
    for (QDomElement order = root.firstChildElement(QStringLiteral("order")); !order.isNull();
         order = order.nextSiblingElement(QStringLiteral("order"))) {
        const QKResult<QKSentInvoice *> invoice
            = QKSentInvoice::invoiceWithEshopRychleOrderXMLElement(account(), order);
        if (!invoice) {
            // The number is read straight from the XML, since no invoice exists to ask. A missing
            // or blank element gives an empty string and the fallback wording.
            const QString number = order.firstChildElement(QStringLiteral("number")).text().trimmed();
            const QString name = number.isEmpty() ? Localized("without a number") : number;
            return QKError(ImportErrorDomain, 1, Localized("The order %@ cannot be imported.", name),
                invoice.error().localizedDescription() + QStringLiteral(" ") + invoice.error().localizedFailureReason(),
                invoice.error());
        }
        account()->invoices()->addSentInvoice(invoice.value());
    }
    // The table is refreshed once, after the last order, and no particular row is asked for. A
    // module without a data source skips this.
    if (tableViewDataSource())
        tableViewDataSource()->refreshAndSelectItem(nullptr);
    return QKError();
}
