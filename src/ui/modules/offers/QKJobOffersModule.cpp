/*
 * Manages job offers and turns an offer into a sent invoice. An offer that already has an invoice
 * leads straight to it; otherwise a sheet proposes a number, the module validates what the user
 * enters, and the accepted number is used to build, store and link the invoice before the document
 * switches to it. The offer being converted is remembered while the sheet is open, so the result
 * goes to that offer and not to whatever is selected later. Invoice numbers are compared within
 * the years an offer may be invoiced in.
 */
#include "ui/modules/offers/QKJobOffersModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKInvoices.h"
#include "FimboCore/model/account/QKJobOffers.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKCurrency.h"
#include "FimboCore/model/invoicing/QKInvoiceItem.h"
#include "FimboCore/model/invoicing/QKJobOffer.h"
#include "FimboCore/model/invoicing/QKSentInvoice.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"
#include "QKCore/QKStringHelpers.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKDateField.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controllers/QKComboBoxWindowController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/modules/abstract/QKModuleDelegate.h"
#include "ui/modules/invoices/QKSentInvoicesModule.h"
#include "ui/views/QKElidingLabel.h"
#include "ui/views/toolbar/QKToolbarItem.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace {

// The sheet may be let go from inside its own Done or Cancel handler: the event loop deletes it.
void disposeController(QKComboBoxWindowController *controller)
{
    if (!controller)
        return;
    // The window is touched only if it was loaded, so discarding an unused controller does not ask
    // for one. Hiding it at once matters because the deletion itself waits for the event loop.
    if (controller->isWindowLoaded())
        controller->window()->hide();
    controller->deleteLater();
}

} // namespace

// The controller pointer starts empty and carries disposeController as its deleter, so replacing
// it or destroying the module hides the sheet and defers its deletion.
QKJobOffersModule::QKJobOffersModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKJobOffersModule"))
    , _comboBoxWindowController(nullptr, &disposeController)
{ }

QKJobOffersModule::~QKJobOffersModule() = default;

QString QKJobOffersModule::moduleName()
{
    return Localized("Job Offers");
}

void QKJobOffersModule::setComboBoxWindowController(QKComboBoxWindowController *controller)
{
    // Takes ownership of the new controller and disposes of the previous one. Passing null just
    // lets the current sheet go.
    _comboBoxWindowController.reset(controller);
}

QKJobOffer *QKJobOffersModule::selectedJobOffer() const
{
    return selectedEntity();
}

QList<QKJobOffer *> QKJobOffersModule::allEntities() const
{
    return account()->jobOffers()->jobOffers();
}

void QKJobOffersModule::insertImported(QKJobOffer *offer)
{
    account()->jobOffers()->addJobOffer(offer);
}

void QKJobOffersModule::prepareAndInsertDuplicated(QKJobOffer *offer)
{
    // A duplicated offer is stored as it comes: no dates or numbers are derived for it here,
    // unlike for a duplicated sent invoice.
    insertImported(offer);
}

void QKJobOffersModule::prepareAndInsert(QKJobOffer *offer)
{
    insertImported(offer);
}

void QKJobOffersModule::remove(QKJobOffer *offer)
{
    // The invoice made from the offer stays: it only loses the offer that pointed to it.
    if (const QKError error = account()->jobOffers()->removeJobOffer(offer)) {
        QKAlert alert(error);
        alert.runModal();
    }
}

void QKJobOffersModule::print(QObject *sender)
{
    QKListBasedModule::print(sender);
}

QList<std::shared_ptr<QKToolbarItem>> QKJobOffersModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    return {QKToolbarItem::printItem(this)};
}

// Years whose invoices count when a number is proposed or checked. An offer of the year 2023 dated
// 2 January 2024 gives 2023 and 2024; if both agree, or the date is invalid, the set holds one
// year.
QSet<int> QKJobOffersModule::invoiceYearsOf(const QKJobOffer *offer)
{
    QSet<int> years {offer->year()};
    if (offer->initialDate().isValid())
        years.insert(offer->initialDate().year());
    return years;
}

// Proposes one more than the greatest whole number among the sent invoices of the offer's years,
// padded with zeros to five digits. With 00007 and 00012 present the proposal is 00013, with none
// it is 00001. Gaps are not filled.
QString QKJobOffersModule::proposedInvoiceNumber(const QKJobOffer *offer) const
{
    if (!offer)
        return QString();
    const QSet<int> years = invoiceYearsOf(offer);
    // An empty year starts at 1; numbers below zero never lead the count.
    qint64 greatest = 0;
    for (const QKSentInvoice *invoice : account()->invoices()->sentInvoices()) {
        if (!years.contains(invoice->year()))
            continue;
        // An item ID that yields no integer is passed over, so numbers with other text in them do
        // not disturb the count.
        const std::optional<qint64> number = integerValue(invoice->itemID());
        if (number && *number > greatest)
            greatest = *number;
    }
    // A number at the very top of 64 bits has no next one: it is offered, refused, and the user
    // types another.
    const qint64 next = greatest == std::numeric_limits<qint64>::max() ? greatest : greatest + 1;
    const QString digits = QString::number(next);
    // Padding only widens: 99999 is followed by 100000, which keeps its six digits.
    return digits.size() < 5 ? QString(5 - digits.size(), u'0') + digits : digits;
}

// Compares trimmed text, not numeric value, so " 12" equals "12" but "00012" does not. Only
// invoices of the offer's years count; the same number in another year is free.
bool QKJobOffersModule::isInvoiceNumberTaken(const QKJobOffer *offer, const QString &number) const
{
    const QSet<int> years = invoiceYearsOf(offer);
    const QString trimmed = number.trimmed();
    for (const QKSentInvoice *invoice : account()->invoices()->sentInvoices()) {
        if (years.contains(invoice->year()) && invoice->itemID().trimmed() == trimmed)
            return true;
    }
    return false;
}

void QKJobOffersModule::createOrSelectInvoice(QObject *)
{
    QKJobOffer *offer = selectedJobOffer();
    if (!offer)
        return;
    // The invoice takes what is still being typed into the offer; a field that cannot be stored
    // stays marked and nothing is made.
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    // An existing invoice ends the matter here: it is shown, and no number is asked for.
    if (QKSentInvoice *invoice = offer->invoice()) {
        showInvoice(invoice);
        return;
    }
    // Remembered before the sheet opens, because validation reads it and the selection may change
    // while the sheet is up.
    m_convertedOffer = offer;
    auto *controller = new QKComboBoxWindowController(QStringLiteral("QKComboBoxWindowController"));
    // The proposal is the only option offered; any other number the user enters goes through the
    // same validation.
    controller->setOptions({proposedInvoiceNumber(offer)});
    // Ownership passes to the module here, which also disposes of a controller left from an
    // earlier conversion. The delegate is set before the sheet begins, so its callbacks have
    // somewhere to go.
    setComboBoxWindowController(controller);
    controller->setDelegate(this);
    controller->beginSheet(view()->window());
}

bool QKJobOffersModule::comboBoxWindowControllerValidateString(QKComboBoxWindowController *, const QString &string)
{
    const QKJobOffer *offer = m_convertedOffer;
    // The offer can be removed while the sheet is open. Then no number is valid, and nothing can
    // be created for it.
    if (!offer || offer->isDeleted())
        return false;
    // Checked trimmed, so " 12" cannot stand beside "12"; a blank number is no number.
    return !string.trimmed().isEmpty() && !isInvoiceNumberTaken(offer, string);
}

void QKJobOffersModule::comboBoxWindowControllerDidSelectString(QKComboBoxWindowController *, const QString &string)
{
    QPointer<QKJobOffer> offer = m_convertedOffer;
    // Cleared before anything else, so each conversion is used once and every early return below
    // leaves no offer remembered.
    m_convertedOffer = nullptr;
    if (!offer || offer->isDeleted())
        return;
    // An invoice made meanwhile (another window, a synchronisation) is shown, not doubled.
    QKSentInvoice *invoice = offer->invoice();
    if (!invoice) {
        // The number is checked again although the sheet validated it, because an invoice with
        // that number may have been added in the meantime.
        if (isInvoiceNumberTaken(offer, string)) {
            QApplication::beep();
            return;
        }
        // The number is stored trimmed, the same form in which it was compared.
        invoice = makeInvoice(offer, string.trimmed());
    }
    showInvoice(invoice);
}

void QKJobOffersModule::comboBoxWindowControllerDidCancel(QKComboBoxWindowController *)
{
    // Cancelling forgets the offer and lets the sheet go. Nothing has to be undone, because the
    // invoice is made only after a number is accepted.
    m_convertedOffer = nullptr;
    setComboBoxWindowController(nullptr);
}

// Builds the invoice from the offer, adds it to the account and links it to the offer. The caller
// must have checked that the number is free and that the offer has no invoice yet, since neither
// is tested here.
QKSentInvoice *QKJobOffersModule::makeInvoice(QKJobOffer *offer, const QString &number)
{
    auto *invoice = new QKSentInvoice(account());
    invoice->setText(offer->text());
    invoice->setItemID(number);
    invoice->setContact(offer->contact());
    // The invoice gets its own copy of the currency, so it does not share the offer's object. An
    // offer without a currency leaves the invoice without one too.
    invoice->setCurrency(offer->currency() ? offer->currency()->copyAs<QKCurrency>() : nullptr);
    invoice->setPaidDate(QDate());
    const QDate initialDate = offer->initialDate();
    // Both periods are counted from the offer's date: with 14 days until payment, 20 March gives 3
    // April. Without a valid date these three dates are not set here.
    if (initialDate.isValid()) {
        invoice->setSentDate(initialDate);
        // Calendar days: a due date never slips by an hour's worth across a clock change.
        invoice->setPayDueDate(initialDate.addDays(account()->automaticPayDueDays()));
        invoice->setDateOfTaxableSupply(initialDate.addDays(account()->automaticTaxDueDays()));
    }
    invoice->setDocumentNumber(number);
    invoice->setBankAccount(QKSentInvoicesModule::bankAccountForNewInvoice(account()));
    // Runs after the number and the sent date are in place, as the derived values build on the
    // sent date.
    invoice->updateDatesAndVariableSymbolFromSentDate(true);

    // The whole offer becomes a single line: one unit with the offer's text at its preliminary
    // price. An offer priced at 5,000 gives one line of 1 x 5,000.
    auto *item = new QKInvoiceItem(account());
    item->setUnitCount(QKDecimal(1));
    item->setText(offer->text());
    item->setUnitPrice(offer->preliminaryPrice());
    invoice->addInvoiceItem(item);

    account()->invoices()->addSentInvoice(invoice);
    // This link makes the next click on the invoice button show the invoice instead of asking for
    // another number.
    offer->setInvoice(invoice);
    return invoice;
}

void QKJobOffersModule::showInvoice(QKSentInvoice *invoice)
{
    // Without a delegate there is no document to switch modules, so the call does nothing; an
    // invoice made just before is still stored and linked.
    QKModuleDelegate *moduleDelegate = delegate();
    if (!moduleDelegate || !invoice)
        return;
    // The document replaces this module with the sent invoices; it is deleted later, not here.
    moduleDelegate->moduleNeedsToSwitchToModuleOfClass(
        QKModule::moduleClassNamed(QStringLiteral("QKSentInvoicesModule")), invoice);
}

void QKJobOffersModule::contactSelectorButton(QKContactSelectorButton *, QKSelectorButtonItem *didSelectContact)
{
    QKJobOffer *offer = selectedJobOffer();
    if (!offer || !didSelectContact)
        return;
    // Only the offer changes. An invoice already made from it keeps the contact it was given then.
    offer->setContact(didSelectContact->representedObjectAs<QKContact>());
}

QWidget *QKJobOffersModule::createDetailView(QWidget *parent)
{
    // The helpers add their rows to the same form, so the order of these calls is the order on
    // screen. The detail widget is the parent of the controls, which therefore go away with it.
    auto *detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("detailView"));
    auto *layout = new QVBoxLayout(detail);
    auto *form = new QFormLayout();
    layout->addLayout(form);
    addPartyRows(form, detail);
    addDateRow(form, detail);
    addPriceRow(form, detail);
    addInvoiceRow(form, detail);
    // Takes up the spare height, so the form stays at the top of a tall pane.
    layout->addStretch(1);
    // In a small window the labels go above their fields.
    new QKCompactablePane(detail, QKCompactablePane::stacking({}, {form}));
    return detail;
}

void QKJobOffersModule::addPartyRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QKDetailPaneForm::addNumberRow(form, detail, controller);
    m_textField = QKDetailPaneForm::addTextFieldRow(
        form, detail, controller, Localized("Text:"), QStringLiteral("textField"), QStringLiteral("selection.text"));
    auto *contactButton = new QKContactSelectorButton(detail);
    contactButton->setObjectName(QStringLiteral("contactSelectorButton"));
    // A chosen contact comes back through contactSelectorButton, which writes it to the selected
    // offer.
    contactButton->setDelegate(this);
    QKDetailPaneForm::addSelectorRow(form, detail, controller, Localized("Contact:"), QStringLiteral("contactLabel"),
        QStringLiteral("selection.contact.name"), Localized("No Contact"), contactButton, this);
    // A contact that is not in the address book yet is made right here, beside the chooser.
    QKDetailPaneForm::addContactCreator(form, detail, controller, this);
}

void QKJobOffersModule::addDateRow(QFormLayout *form, QWidget *detail)
{
    QKBindingOptions enabledWithSelection;
    // Ties the field's enabled state to the selection, so a date cannot be entered when there is
    // no offer to hold it.
    enabledWithSelection.conditionallySetsEnabled = true;
    // The offer's date is always set: the field has no empty state. With no offer it shows no
    // date, as the other panes' date fields do.
    enabledWithSelection.noSelectionPlaceholder = QStringLiteral("\u2014");
    auto *dateField = new QKDateField(detail);
    dateField->setObjectName(QStringLiteral("initialDateField"));
    dateField->setCalendarPopup(true);
    QKBinding::bind(dateField, QKBinding::Binding::Value, objectController(), QStringLiteral("selection.initialDate"),
        enabledWithSelection);
    auto *dateRow = new QHBoxLayout();
    dateRow->addWidget(dateField);
    // The stretch takes the remaining width, so the date field keeps its natural size.
    dateRow->addStretch();
    form->addRow(Localized("Date:"), dateRow);
}

void QKJobOffersModule::addPriceRow(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    m_preliminaryPriceField = new QLineEdit(detail);
    m_preliminaryPriceField->setObjectName(QStringLiteral("preliminaryPriceField"));
    m_preliminaryPriceField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The minimum width is measured from a sample amount in the field's own font, plus 16 pixels
    // of room, so it follows the font size instead of being a fixed number.
    m_preliminaryPriceField->setMinimumWidth(
        m_preliminaryPriceField->fontMetrics().horizontalAdvance(QStringLiteral("000,000,000.00")) + 16);
    QKBindingOptions money;
    money.conditionallySetsEnabled = true;
    // Amounts are shown with two decimals.
    money.decimals = 2;
    QKBinding::bind(m_preliminaryPriceField, QKBinding::Binding::Value, controller,
        QStringLiteral("selection.preliminaryPrice"), money);
    // The offer's own currency, else the one the account keeps its books in.
    auto *currencyLabel = new QLabel(detail);
    currencyLabel->setObjectName(QStringLiteral("currencyLabel"));
    QKBindingOptions homeCurrency;
    // Used when the offer has no currency. It is read once, when the pane is built, and stays
    // empty if the account has no preferences.
    homeCurrency.nullPlaceholder
        = account()->preferences() ? account()->preferences()->homeCurrencyAbbreviation() : QString();
    QKBinding::bind(currencyLabel, QKBinding::Binding::Title, controller,
        QStringLiteral("selection.currency.abbreviation"), homeCurrency);
    auto *priceRow = new QHBoxLayout();
    priceRow->addWidget(m_preliminaryPriceField);
    priceRow->addWidget(currencyLabel);
    priceRow->addStretch();
    form->addRow(Localized("Preliminary Price:"), priceRow);
}

void QKJobOffersModule::addInvoiceRow(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    auto *invoiceRow = new QHBoxLayout();
    m_invoiceButton = new QPushButton(detail);
    m_invoiceButton->setObjectName(QStringLiteral("invoiceButton"));
    QKBindingOptions title;
    // The title is computed from the offer's invoice by the named transformer, so it follows the
    // binding and no code here sets it.
    title.valueTransformerName = QStringLiteral("QKJobOfferNonNilInvoiceButtonTitleTransformer");
    QKBinding::bind(m_invoiceButton, QKBinding::Binding::Title, controller, QStringLiteral("selection.invoice"), title);
    auto *invoiceLabel = new QLabel(detail);
    invoiceLabel->setObjectName(QStringLiteral("invoiceLabel"));
    QKBindingOptions noInvoice;
    // An offer without an invoice shows an empty label next to the button.
    noInvoice.nullPlaceholder = QString();
    QKBinding::bind(
        invoiceLabel, QKBinding::Binding::Title, controller, QStringLiteral("selection.invoice.itemID"), noInvoice);
    invoiceRow->addWidget(m_invoiceButton);
    invoiceRow->addWidget(invoiceLabel, 1);
    form->addRow(Localized("Invoice:"), invoiceRow);
    // One handler serves both cases: createOrSelectInvoice decides at the click whether to show
    // the existing invoice or ask for a number.
    connect(m_invoiceButton, &QPushButton::clicked, this, [this] { createOrSelectInvoice(m_invoiceButton); });
    // Without an offer there is nothing to invoice.
    QKDetailPaneForm::enableWithSelection(m_invoiceButton, controller);
}
