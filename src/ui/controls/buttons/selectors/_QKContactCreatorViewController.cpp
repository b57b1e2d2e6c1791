/*
 * Shows a form for a new contact, optionally fills part of it from the ARES register, and creates
 * the contact from what the fields hold. The lookup runs on a pool thread and hands its result
 * back to the main thread, where all the widgets are touched. While it runs, m_loading is set, the
 * form is disabled and a progress indicator is shown; finishLookup() undoes all three. Creating
 * adds the contact to the account's address book, assigns it to the entity the form was opened for
 * and notifies the selector button.
 */
#include "ui/controls/buttons/selectors/_QKContactCreatorViewController.h"

#include "FimboCore/contacts/QKARESReader.h"
#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/invoicing/QKEntityWithContact.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDispatch.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKSystemNotificationCenter.h"
#include "QKCoreUI/QKView.h"
#include "QKCoreUI/QKViewAnimation.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonItem.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

// The entity is kept twice: as its own type, for calling it, and as a QObject, which entity()
// tests before handing out the first. If the cast fails, entity() gives null and createContact
// does nothing.
_QKContactCreatorViewController::_QKContactCreatorViewController(
    QKEntityWithContact *contactOwner, QKSelectorButton *button)
    : QKSelectorButtonViewController(button, QStringLiteral("_QKContactCreatorViewController"))
    , m_entity(contactOwner)
    , m_entityObject(dynamic_cast<QObject *>(contactOwner))
{ }

_QKContactCreatorViewController::~_QKContactCreatorViewController()
{
    // The lookup's answer will find no one; the indicator it showed goes with the form.
    if (m_loading)
        QKSystemNotificationCenter::shared().hideProgressIndicator();
}

QKEntityWithContact *_QKContactCreatorViewController::entity() const
{
    return m_entityObject ? m_entity : nullptr;
}

QWidget *_QKContactCreatorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *form = new QFormLayout;
    auto field = [view](const QString &name) {
        auto *edit = new QLineEdit(view);
        edit->setObjectName(name);
        return edit;
    };
    _nameField = field(QStringLiteral("nameField"));
    _nameField->setMinimumWidth(280);
    form->addRow(Localized("Name:"), _nameField);

    auto *icoRow = new QHBoxLayout;
    _ICOField = field(QStringLiteral("ICOField"));
    auto *aresButton = new QPushButton(Localized("Load from ARES"), view);
    aresButton->setObjectName(QStringLiteral("loadFromARESButton"));
    aresButton->setToolTip(Localized("Fill the name, VAT ID and address from the ARES register"));
    icoRow->addWidget(_ICOField, 1);
    icoRow->addWidget(aresButton);
    form->addRow(Localized("Company ID:"), icoRow);

    _DICField = field(QStringLiteral("DICField"));
    form->addRow(Localized("VAT ID:"), _DICField);
    _ICO_VATField = field(QStringLiteral("ICO_VATField"));
    form->addRow(Localized("ICO VAT:"), _ICO_VATField);

    auto *bankRow = new QHBoxLayout;
    _bankCodeField = field(QStringLiteral("bankCodeField"));
    _bankSelectorButton = new QKBankSelectorButton(view);
    _bankSelectorButton->setObjectName(QStringLiteral("bankSelectorButton"));
    _bankSelectorButton->setText(Localized("Choose..."));
    // The chosen bank arrives in bankSelectorButton() below, which only fills the code field; the
    // user can still change it by hand.
    _bankSelectorButton->setDelegate(this);
    bankRow->addWidget(_bankCodeField, 1);
    bankRow->addWidget(_bankSelectorButton);
    form->addRow(Localized("Bank Code:"), bankRow);
    _bankAccountField = field(QStringLiteral("bankAccountField"));
    form->addRow(Localized("Account Number:"), _bankAccountField);
    _contactPersonField = field(QStringLiteral("contactPersonField"));
    form->addRow(Localized("Contact Person:"), _contactPersonField);

    _addressTextView = new QPlainTextEdit(view);
    _addressTextView->setObjectName(QStringLiteral("addressTextView"));
    // Tab moves on to the next control instead of typing a tab into the address.
    _addressTextView->setTabChangesFocus(true);
    // Room for four lines and 12 pixels more: a line spacing of 16 gives a height of 76.
    _addressTextView->setFixedHeight(_addressTextView->fontMetrics().lineSpacing() * 4 + 12);
    form->addRow(Localized("Address:"), _addressTextView);

    _isForeignEntityButton = new QCheckBox(Localized("Foreign entity"), view);
    _isForeignEntityButton->setObjectName(QStringLiteral("isForeignEntityButton"));
    form->addRow(QString(), _isForeignEntityButton);
    layout->addLayout(form);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *createButton = new QPushButton(Localized("Create"), view);
    createButton->setObjectName(QStringLiteral("createButton"));
    createButton->setDefault(true);
    buttons->addWidget(createButton);
    layout->addLayout(buttons);

    // The signal carries a bool while the methods take a QObject pointer, so lambdas stand between
    // them.
    connect(aresButton, &QPushButton::clicked, this, [this] { loadFromARES(); });
    connect(createButton, &QPushButton::clicked, this, [this] { createContact(); });
    return view;
}

void _QKContactCreatorViewController::bankSelectorButton(QKBankSelectorButton *, QKSelectorButtonItem *didSelectBank)
{
    if (didSelectBank && _bankCodeField)
        _bankCodeField->setText(didSelectBank->stringValue());
}

void _QKContactCreatorViewController::loadFromARES(QObject *)
{
    // One lookup at a time: a second call returns until finishLookup() has cleared the flag.
    if (m_loading || !_ICOField)
        return;
    const QString ico = _ICOField->text();
    // Blanks count: only a field with nothing in it is refused here.
    if (ico.isEmpty()) {
        QKViewAnimation::animation(_ICOField)->wobble();
        _ICOField->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The destructor reads this flag too, to know whether an indicator is still to be hidden.
    m_loading = true;
    // Disabling the form keeps the user from typing into fields the answer will overwrite, and
    // from pressing Create halfway through.
    QKView::setDeepEnabled(view(), false);
    QKSystemNotificationCenter::shared().showProgressIndicator();

    // Made here: the reader takes its settings on the main thread.
    auto reader = std::make_shared<QKARESReader>(ico);
    // The worker only carries this pointer along. It is tested in the main-thread part, since the
    // controller can be destroyed while the request is running.
    const QPointer<_QKContactCreatorViewController> self(this);
    QThreadPool::globalInstance()->start([reader, self] {
        // The worker uses the reader and nothing of the form. Shared pointers keep the reader and
        // the result alive across the threads, however long the popover lasts.
        auto result = std::make_shared<QKResult<QKARESReader::ContactPrototype>>(reader->loadARESContact());
        QKDispatch::onMainAsync([self, result] {
            // The popover closed meanwhile: nobody is waiting for the answer.
            if (!self)
                return;
            // Comes before the error check, so the form is usable again and the indicator gone
            // whether or not the lookup succeeded, and before an alert appears.
            self->finishLookup();
            if (!result->ok()) {
                // The alert runs its own event loop, in which the controller may go away, so self
                // is not used after it.
                QKAlert alert(result->error());
                (void)alert.runModal();
                return;
            }
            const QKARESReader::ContactPrototype &contact = result->value();
            // Name, address and VAT ID are replaced by the register's values, even where something
            // was typed; the other fields keep their contents.
            if (self->_nameField)
                self->_nameField->setText(contact.name);
            if (self->_addressTextView)
                self->_addressTextView->setPlainText(contact.residence);
            if (self->_DICField)
                self->_DICField->setText(contact.dic);
        });
    });
}

void _QKContactCreatorViewController::finishLookup()
{
    m_loading = false;
    QKView::setDeepEnabled(view(), true);
    QKSystemNotificationCenter::shared().hideProgressIndicator();
}

void _QKContactCreatorViewController::createContact(QObject *)
{
    QKEntityWithContact *owner = entity();
    QKAccount *account = owner ? owner->account() : nullptr;
    // The name field stands for the whole form: loadView makes all the fields together, so if it
    // is missing there is nothing to read.
    if (!account || !_nameField)
        return;
    auto *contact = new QKContact(account);
    // The texts go over just as they stand in the fields, with no trimming.
    contact->setName(_nameField->text());
    contact->setIco(_ICOField->text());
    contact->setIcoVAT(_ICO_VATField->text());
    contact->setDic(_DICField->text());
    contact->setBankID(_bankCodeField->text());
    contact->setBankAccountNumber(_bankAccountField->text());
    contact->setContactPerson(_contactPersonField->text());
    contact->setAddress(_addressTextView->toPlainText());
    contact->setIsForeignEntity(_isForeignEntityButton->isChecked());
    // The contact enters the address book first, so the owner is given one that already belongs
    // there.
    account->addressBook()->addContact(contact);
    owner->setContact(contact);
    // The contact is already set on the owner, so the button is told of the choice with an empty
    // value.
    if (QKSelectorButton *button = selectorButton())
        button->didSelectItem(QVariant());
}
