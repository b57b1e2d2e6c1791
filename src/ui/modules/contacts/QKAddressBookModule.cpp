/*
 * Shows the account's contacts, edits the selected one in a two-column pane, and adds contacts
 * from three further sources opened from the item menu. The pane's fields are bound to the object
 * controller's selection, so edits reach the contact without code here. Each source ends with a
 * list refresh: the importer sheet reports back as a delegate, the XML list is read on the spot,
 * and the register lookup runs on a pool thread and finishes on the main one. An open importer
 * sheet and a running lookup each block a second start through a member that is reset when they
 * end.
 */
#include "ui/modules/contacts/QKAddressBookModule.h"

#include "FimboCore/contacts/QKContactListReader.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDispatch.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "QKCoreUI/QKView.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"
#include "ui/modules/abstract/QKCompactablePane.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

QKAddressBookModule::QKAddressBookModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKAddressBookModule"))
{ }

QKAddressBookModule::~QKAddressBookModule()
{
    // A lookup's answer finds no module; the indicator it showed goes with the module.
    if (m_lookingUp)
        QKSystemNotificationCenter::shared().hideProgressIndicator();
    // The pointer is a QPointer, so a controller that has already been destroyed reads as null and
    // is not deleted twice.
    if (_contactsImporterWindowController)
        _contactsImporterWindowController->deleteLater();
}

QString QKAddressBookModule::moduleName()
{
    return Localized("Contacts");
}

// The address book is asked on each call and nothing is cached here, so a contact added to it
// shows up at the next refresh.
QList<QKContact *> QKAddressBookModule::allEntities() const
{
    return account()->addressBook()->contacts();
}

// The shared way in for new, duplicated and imported contacts. No field is given a default here;
// the contact goes in as it was handed over.
void QKAddressBookModule::insertImported(QKContact *contact)
{
    account()->addressBook()->addContact(contact);
}

void QKAddressBookModule::prepareAndInsert(QKContact *contact)
{
    insertImported(contact);
}

void QKAddressBookModule::prepareAndInsertDuplicated(QKContact *contact)
{
    insertImported(contact);
}

// The address book may refuse the removal. It then answers with an error, which tests true and is
// shown; an empty QKError means the contact was removed.
void QKAddressBookModule::remove(QKContact *contact)
{
    if (const QKError error = account()->addressBook()->removeContact(contact)) {
        QKAlert alert(error);
        (void)alert.runModal();
    }
}

// The inherited commands come first and the three imports follow behind a separator, in the order
// of the calls below.
void QKAddressBookModule::populateItemMenu(QMenu *menu)
{
    QKListBasedModule::populateItemMenu(menu);
    menu->addSeparator();
    // With `this` as the connection's context, the action stops calling once the module is
    // destroyed. The import methods ignore their sender, so null is passed. The object name
    // repeats the method's name and stays the same when the title is translated.
    auto add = [this, menu](const QString &name, const QString &title, void (QKAddressBookModule::*action)(QObject *)) {
        QAction *item = menu->addAction(title, this, [this, action] { (this->*action)(nullptr); });
        item->setObjectName(name);
    };
    add(QStringLiteral("importFromOSXContacts"), Localized("Import from Contacts..."),
        &QKAddressBookModule::importFromOSXContacts);
    add(QStringLiteral("importFromAccess"), Localized("Import XML Contact List..."),
        &QKAddressBookModule::importFromAccess);
    add(QStringLiteral("importFromARES"), Localized("Import from ARES..."), &QKAddressBookModule::importFromARES);
}

// Identity goes in the left form, address and terms in the right one. Both forms have stretch 1
// and share the width equally. Rows appear in the order of the calls, so the terms end up below
// the notes.
QWidget *QKAddressBookModule::createDetailView(QWidget *parent)
{
    auto *detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("detailView"));
    auto *layout = new QVBoxLayout(detail);
    auto *columns = new QHBoxLayout;
    auto *who = new QFormLayout;
    auto *where = new QFormLayout;
    columns->addLayout(who, 1);
    columns->addSpacing(12);
    columns->addLayout(where, 1);
    layout->addLayout(columns);
    // Takes up the spare height, which keeps the rows at the top of a tall pane.
    layout->addStretch();
    addIdentityRows(who, detail);
    addAddressRows(where, detail);
    addTermsRows(where, detail);
    // In a small window the columns and the labels stack.
    new QKCompactablePane(detail, QKCompactablePane::stacking({columns}, {who, where}));
    return detail;
}

void QKAddressBookModule::addIdentityRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    // Prefixes the property with the controller's selection: "ico" is bound as "selection.ico" and
    // so follows whichever contact is selected.
    auto text = [&](const QString &label, const QString &name, const QString &key) {
        return QKDetailPaneForm::addTextFieldRow(
            form, detail, controller, label, name, QStringLiteral("selection.") + key);
    };
    // The one field kept in a member, because nameField() hands it out.
    m_nameField = text(Localized("Name:"), QStringLiteral("nameField"), QStringLiteral("name"));
    text(Localized("Company ID:"), QStringLiteral("icoField"), QStringLiteral("ico"));
    text(Localized("VAT ID:"), QStringLiteral("dicField"), QStringLiteral("dic"));
    text(Localized("ICO VAT:"), QStringLiteral("icoVATField"), QStringLiteral("icoVAT"));
    // The bank code can be typed in the field or picked with this button. A pick comes back
    // through bankSelectorButton(), which sets the same `bankID` the field is bound to.
    auto *bankButton = new QKBankSelectorButton(detail);
    bankButton->setObjectName(QStringLiteral("bankSelectorButton"));
    bankButton->setDelegate(this);
    QKDetailPaneForm::addFieldWithSelectorRow(form, detail, controller, Localized("Bank Code:"),
        QStringLiteral("bankIDField"), QStringLiteral("selection.bankID"), bankButton, this);
    text(Localized("Account Number:"), QStringLiteral("bankAccountNumberField"), QStringLiteral("bankAccountNumber"));
    text(Localized("Contact Person:"), QStringLiteral("contactPersonField"), QStringLiteral("contactPerson"));
    text(Localized("E-mail:"), QStringLiteral("emailField"), QStringLiteral("email"));
    text(Localized("Phone:"), QStringLiteral("phoneField"), QStringLiteral("phone"));
    text(Localized("Fax:"), QStringLiteral("faxField"), QStringLiteral("fax"));
}

void QKAddressBookModule::addAddressRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    // Builds one bound multi-line editor with a height fixed in text lines, and adds it as a row
    // of the form.
    auto multiLine = [&](const QString &label, const QString &name, const QString &key, int lines) {
        auto *edit = new QPlainTextEdit(detail);
        edit->setObjectName(name);
        // Tab moves on to the next field, as in the single-line ones, instead of being typed into
        // the text.
        edit->setTabChangesFocus(true);
        // The height follows the font, plus 12 pixels for the frame and margins. With a line
        // spacing of 16, four lines give 4 * 16 + 12 = 76 pixels and three give 60.
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 12);
        QKBinding::bind(
            edit, QKBinding::Binding::Value, controller, QStringLiteral("selection.") + key, enabledWithSelection);
        form->addRow(label, edit);
        return edit;
    };
    multiLine(Localized("Address:"), QStringLiteral("addressField"), QStringLiteral("address"), 4);
    // Kept apart from the postal address above: a register lookup fills this one and leaves the
    // other alone.
    multiLine(Localized("Registered Office:"), QStringLiteral("residenceField"), QStringLiteral("residence"), 4);
    multiLine(Localized("Notes:"), QStringLiteral("notesField"), QStringLiteral("notes"), 3);
}

void QKAddressBookModule::addTermsRows(QFormLayout *form, QWidget *detail)
{
    QKObjectController *controller = objectController();
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    auto *foreign = new QCheckBox(Localized("Foreign entity"), detail);
    foreign->setObjectName(QStringLiteral("isForeignEntityField"));
    QKBinding::bind(foreign, QKBinding::Binding::Checked, controller, QStringLiteral("selection.isForeignEntity"),
        enabledWithSelection);
    // The empty label puts the box in the field column, in line with the editors above it.
    form->addRow(QString(), foreign);
    auto *saleRow = new QHBoxLayout;
    // The box and the percentage are bound to two separate properties, and nothing here derives
    // one from the other.
    auto *usesSale = new QCheckBox(Localized("Default discount:"), detail);
    usesSale->setObjectName(QStringLiteral("usesDefaultSaleField"));
    QKBinding::bind(usesSale, QKBinding::Binding::Checked, controller, QStringLiteral("selection.usesDefaultSale"),
        enabledWithSelection);
    auto *percentage = new QLineEdit(detail);
    percentage->setObjectName(QStringLiteral("defaultSalePercentageField"));
    percentage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Limits the field to about the width of "000,00 %" in its own font, so it does not stretch
    // across the column.
    percentage->setMaximumWidth(percentage->fontMetrics().horizontalAdvance(QStringLiteral("000,00 %")) + 16);
    // A copy of the shared options, so that the two decimals apply to the percentage alone.
    QKBindingOptions percent = enabledWithSelection;
    percent.decimals = 2;
    QKBinding::bind(
        percentage, QKBinding::Binding::Value, controller, QStringLiteral("selection.defaultSalePercentage"), percent);
    saleRow->addWidget(usesSale);
    saleRow->addWidget(percentage);
    saleRow->addWidget(new QLabel(QStringLiteral("%"), detail));
    saleRow->addStretch();
    form->addRow(QString(), saleRow);
}

// Stores the picked item's string value as the contact's bank code. Without a selected contact or
// a picked item nothing changes.
void QKAddressBookModule::bankSelectorButton(QKBankSelectorButton *, QKSelectorButtonItem *didSelectBank)
{
    QKContact *contact = selectedEntity();
    if (!contact || !didSelectBank)
        return;
    contact->setBankID(didSelectBank->stringValue());
}

void QKAddressBookModule::importFromOSXContacts(QObject *)
{
    // The pointer is set for as long as the sheet is open, so a second call opens no second sheet.
    if (_contactsImporterWindowController)
        return;
    auto *controller = QKContactsImporterWindowController::contactsImporterWindowController(account());
    _contactsImporterWindowController = controller;
    // Set before the sheet begins, so that its cancel or import report finds the module.
    controller->setDelegate(this);
    controller->beginSheet(view()->window());
}

void QKAddressBookModule::endContactsImporterSheet()
{
    // The member is cleared before the sheet is ended. Should ending it lead back here, the second
    // call finds null and returns.
    QKContactsImporterWindowController *controller = _contactsImporterWindowController;
    _contactsImporterWindowController = nullptr;
    if (!controller)
        return;
    controller->endSheet(0);
    controller->close();
    // The sheet may be ending from inside its own button's handler.
    controller->deleteLater();
}

void QKAddressBookModule::contactsImporterWindowControllerDidCancel(QKContactsImporterWindowController *)
{
    endContactsImporterSheet();
}

void QKAddressBookModule::contactsImporterWindowControllerDidImportContacts(QKContactsImporterWindowController *)
{
    endContactsImporterSheet();
    // The report carries no contacts, so the whole list is read again from the address book.
    tableViewDataSource()->refreshAndSelectItem(nullptr);
}

void QKAddressBookModule::importFromAccess(QObject *)
{
    auto *panel = new QFileDialog(view()->window(), Localized("Import XML Contact List"));
    panel->setObjectName(QStringLiteral("xmlContactListPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setNameFilter(Localized("XML Files (*.xml *.XML)"));
    // The panel deletes itself once closed; nothing here keeps a pointer to it.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    const QPointer<QKAddressBookModule> self(this);
    connect(panel, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (!self)
            return;
        if (const QKError error = self->importContactList(path)) {
            QKAlert alert(error);
            (void)alert.runModal();
        }
    });
    // Returns at once. The chosen path arrives later through fileSelected, and a cancelled panel
    // never emits it.
    panel->open();
}

QKError QKAddressBookModule::importContactList(const QString &path)
{
    // Read whole first: a damaged file makes no contact at all.
    const QKResult<QList<QKContactListRecord>> records = QKContactListReader::readFile(path);
    // The only way to fail lies before the loop, so an error leaves the address book as it was.
    if (!records)
        return records.error();
    // Each contact is filled before it joins the address book, and the list is refreshed once at
    // the end: three records give three contacts and one refresh. Records are not compared with
    // existing contacts here. An empty list adds nothing and still counts as success.
    for (const QKContactListRecord &record : *records) {
        auto *contact = new QKContact(account());
        QKContactListReader::fillContact(record, contact);
        account()->addressBook()->addContact(contact);
    }
    tableViewDataSource()->refreshAndSelectItem(nullptr);
    return QKError();
}

void QKAddressBookModule::importFromARES(QObject *)
{
    if (m_lookingUp)
        return;
    QKAlert alert;
    alert.setMessageText(Localized("Enter personal ID:"));
    alert.addButton(Localized("Search..."));
    alert.addButton(Localized("Cancel"));
    const QPointer<QKAddressBookModule> self(this);
    // The answer comes later, perhaps after the module is gone, hence the guarded pointer. An
    // answer without text starts no lookup.
    alert.beginSheetModal(QString(), false, view()->window(), [self](std::optional<QString> text) {
        if (self && text)
            self->_importARESContact(*text);
    });
}

void QKAddressBookModule::_importARESContact(const QString &ico)
{
    // Checked here as well, since this method is public and a lookup may have started while the
    // question was open.
    if (m_lookingUp)
        return;
    // The lookup leaves the main thread: the window would otherwise freeze until the register
    // answered. Its commands wait meanwhile.
    m_lookingUp = true;
    QKView::setDeepEnabled(view(), false);
    QKSystemNotificationCenter::shared().showProgressIndicator();
    // Shared with the worker, which keeps the reader alive until the lookup is done, even if the
    // module goes first.
    auto reader = std::make_shared<QKARESReader>(ico);
    const QPointer<QKAddressBookModule> self(this);
    // The worker uses only the reader and merely carries the guarded pointer along. The module is
    // tested and called on the main thread, where it lives, so it cannot vanish between the test
    // and the call.
    QThreadPool::globalInstance()->start([reader, self] {
        auto result = std::make_shared<QKResult<QKARESReader::ContactPrototype>>(reader->loadARESContact());
        QKDispatch::onMainAsync([self, result] {
            if (self)
                self->aresLookupDidFinish(*result);
        });
    });
}

void QKAddressBookModule::aresLookupDidFinish(const QKResult<QKARESReader::ContactPrototype> &result)
{
    // Undone first and for both outcomes; an early return before these three steps would leave the
    // view disabled and the indicator showing.
    m_lookingUp = false;
    QKView::setDeepEnabled(view(), true);
    QKSystemNotificationCenter::shared().hideProgressIndicator();
    if (!result) {
        // The alert runs its own event loop, during which the module may be destroyed. That is why
        // the pointer is tested before the signal is emitted.
        const QPointer<QKAddressBookModule> self(this);
        QKAlert alert(result.error());
        (void)alert.runModal();
        if (self)
            emit aresLookupFinished();
        return;
    }
    auto *contact = new QKContact(account());
    account()->addressBook()->addContact(contact);
    contact->setName(result->name);
    contact->setIco(result->ico);
    contact->setDic(result->dic);
    // The register's seat is the registered office; the postal address stays the user's.
    contact->setResidence(result->residence);
    // The refresh brings the new contact into the list, and only then can it be selected there.
    tableViewDataSource()->refreshAndSelectItem(nullptr);
    selectItem(contact);
    emit aresLookupFinished();
}
