#pragma once

#include "FimboCore/contacts/QKVCardAddressBook.h"
#include "QKCore/QKSettings.h"
#include "QKCoreUI/QKWindowController.h"
#include "ui/controllers/QKContactsImporterWindowControllerDelegate.h"

#include "FimboCore/model/account/QKAccount.h"
#include "QKCoreUI/bindings/QKArrayController.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <optional>

class QKArrayControllerModel;
class QLabel;
class QVBoxLayout;

// The sheet that copies people of the desktop's contacts (a vCard file or a folder of them,
// chosen here and remembered) into the account's address book: everyone or one group, each
// with a tick. The files are read off the main thread; the sheet never ends itself.
class QKContactsImporterWindowController : public QKWindowController
{
    Q_OBJECT

public:
    static QString sourcePathPreferenceKey() { return QKSettings::ContactsImporterSourcePath.name(); }

    explicit QKContactsImporterWindowController(QObject *parent = nullptr);
    ~QKContactsImporterWindowController() override;
    static QKContactsImporterWindowController *contactsImporterWindowController(QKAccount *account);

    QKAccount *account() const { return m_account; }
    void setAccount(QKAccount *account) { m_account = account; }
    QKContactsImporterWindowControllerDelegate *delegate() const;
    void setDelegate(QKContactsImporterWindowControllerDelegate *delegate);

    QKArrayController *arrayController() const { return m_arrayController; }
    QComboBox *groupsPopUpButton() const { return m_groupsPopUpButton; }
    QLineEdit *searchField() const { return m_searchField; }
    QTableView *tableView() const { return m_tableView; }
    // The address book read last, or none yet.
    const std::optional<QKVCardAddressBook> &addressBook() const { return _addressBook; }
    bool isReading() const { return m_reading; }

    // Reads the contacts at `path` (a .vcf file or a folder) in the background and remembers it.
    void loadAddressBook(const QString &path);

    void cancel(QObject *sender = nullptr);
    void changeGroup(QObject *sender = nullptr);
    void import(QObject *sender = nullptr);
    void selectAll(QObject *sender = nullptr);
    void selectNone(QObject *sender = nullptr);
    void chooseFile(QObject *sender = nullptr);
    void chooseFolder(QObject *sender = nullptr);

signals:
    // The people of a read address book are listed (or the reading failed and was shown).
    void addressBookLoaded();

protected:
    QWidget *loadWindow() override;
    void windowDidLoad() override;

private:
    // The steps of loadWindow.
    void addSourceRow(QVBoxLayout *layout, QWidget *dialog);
    void addFilterRow(QVBoxLayout *layout);
    void addPeopleTable(QVBoxLayout *layout);
    void addButtonRow(QVBoxLayout *layout, QWidget *dialog);

    void addressBookDidLoad(const QString &path, const QKResult<QKVCardAddressBook> &book);
    void _populateWithPeople(const QList<QKVCard> &people);
    void setReading(bool reading);

    QPointer<QKAccount> m_account;
    QKContactsImporterWindowControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QKArrayController *m_arrayController = nullptr;
    QKArrayControllerModel *m_model = nullptr;
    QPointer<QComboBox> m_groupsPopUpButton;
    QPointer<QLineEdit> m_searchField;
    QPointer<QTableView> m_tableView;
    QPointer<QLabel> m_sourceLabel;
    QPointer<QWidget> m_content;
    std::optional<QKVCardAddressBook> _addressBook;
    int _group = -1; // the chosen group's index, or -1 for everyone
    bool m_reading = false;
    bool m_answered = false;
};
