#pragma once

#include "FimboCore/contacts/QKARESReader.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "ui/controllers/QKContactsImporterWindowController.h"
#include "ui/controllers/QKContactsImporterWindowControllerDelegate.h"
#include "ui/controls/buttons/selectors/QKBankSelectorButton.h"
#include "ui/modules/abstract/QKTypedItemImportingModule.h"
#include "ui/modules/abstract/QKTypedListModule.h"

#include <QPointer>

class QFormLayout;
class QLineEdit;

// The account's customers and suppliers. Besides the list's own commands, contacts come in
// from the desktop's vCard contacts (a sheet), from an XML contact list and from the ARES
// register by IČO. New contacts are called "Untitled" without asking for a name first.
class QKAddressBookModule : public QKTypedListModule<QKContact>,
                            public QKTypedItemImportingModule<QKContact>,
                            public QKBankSelectorButtonDelegate,
                            public QKContactsImporterWindowControllerDelegate
{
    Q_OBJECT

public:
    QKAddressBookModule(QKAccount *account, QKModuleDelegate *delegate);
    ~QKAddressBookModule() override;

    static QString moduleIconName() { return QStringLiteral("AddressBook"); }
    static QString moduleName();

    QKContactsImporterWindowController *contactsImporterWindowController() const
    {
        return _contactsImporterWindowController;
    }
    // Whether an ARES lookup is under way (the window's commands wait for it).
    bool isLookingUpARES() const { return m_lookingUp; }
    QLineEdit *nameField() const { return m_nameField; }

    // Makes the contact of the register's answer for `ico`, in the background; the list shows
    // it selected when it comes, an alert says why when it does not.
    void _importARESContact(const QString &ico);
    void importFromAccess(QObject *sender = nullptr);
    void importFromARES(QObject *sender = nullptr);
    void importFromOSXContacts(QObject *sender = nullptr);
    // The XML contact list at `path`, all of it or nothing.
    QKError importContactList(const QString &path);

    bool doesNotRevertItemsArray() const override { return true; }
    bool requiresUserSelectedItemID() const override { return false; }

    void bankSelectorButton(QKBankSelectorButton *button, QKSelectorButtonItem *didSelectBank) override;
    void contactsImporterWindowControllerDidCancel(QKContactsImporterWindowController *controller) override;
    void contactsImporterWindowControllerDidImportContacts(QKContactsImporterWindowController *controller) override;

signals:
    // An ARES lookup ended, with a new contact or with its alert shown.
    void aresLookupFinished();

protected:
    QList<QKContact *> allEntities() const override;
    void prepareAndInsert(QKContact *contact) override;
    void prepareAndInsertDuplicated(QKContact *contact) override;
    void remove(QKContact *contact) override;
    void insertImported(QKContact *contact) override;
    QWidget *createDetailView(QWidget *parent) override;
    void populateItemMenu(QMenu *menu) override;

private:
    // The detail pane's parts: who the contact is and how to reach and pay them, where they sit
    // with notes, and the terms they get.
    void addIdentityRows(QFormLayout *form, QWidget *detail);
    void addAddressRows(QFormLayout *form, QWidget *detail);
    void addTermsRows(QFormLayout *form, QWidget *detail);
    void endContactsImporterSheet();
    void aresLookupDidFinish(const QKResult<QKARESReader::ContactPrototype> &result);

    QPointer<QKContactsImporterWindowController> _contactsImporterWindowController;
    QPointer<QLineEdit> m_nameField;
    bool m_lookingUp = false;
};
