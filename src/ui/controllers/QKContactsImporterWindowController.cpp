/*
 * Reads contact cards in the background, lists them with ticks and copies the ticked ones into the
 * account's address book. A path, chosen by the user or remembered from an earlier reading, goes
 * to loadAddressBook(), which reads it on a pool thread and hands the result to
 * addressBookDidLoad() on the main thread. From there, and whenever the group changes,
 * _populateWithPeople() replaces the rows in the array controller that the table, the search field
 * and the import share. Import and Cancel only inform the delegate, which has to end the sheet.
 */
#include "ui/controllers/QKContactsImporterWindowController.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAddressBook.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "QKCore/Localized.h"
#include "QKCore/QKDispatch.h"
#include "QKCore/QKPreferences.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKLayoutBuilder.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"
#include "ui/controllers/QKContactImportCandidate.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

QKContactsImporterWindowController::QKContactsImporterWindowController(QObject *parent)
    : QKWindowController(QStringLiteral("QKContactsImporterWindowController"), parent)
    , m_arrayController(new QKArrayController(this))
{ }

QKContactsImporterWindowController::~QKContactsImporterWindowController() = default;

QKContactsImporterWindowController *QKContactsImporterWindowController::contactsImporterWindowController(
    QKAccount *account)
{
    auto *controller = new QKContactsImporterWindowController;
    controller->setAccount(account);
    return controller;
}

QKContactsImporterWindowControllerDelegate *QKContactsImporterWindowController::delegate() const
{
    // A delegate that was a QObject and is gone reads as null; one that never was a QObject is
    // returned as stored, since its lifetime cannot be watched.
    return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate;
}

void QKContactsImporterWindowController::setDelegate(QKContactsImporterWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    // Null for a delegate whose class does not derive from QObject. Such a delegate has to be
    // reset by its owner before it is destroyed.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

QWidget *QKContactsImporterWindowController::loadWindow()
{
    auto *dialog = new QDialog;
    dialog->setWindowTitle(Localized("Import Contacts"));
    auto *layout = new QVBoxLayout(dialog);
    addSourceRow(layout, dialog);

    // What reading changes is disabled while the files are read.
    m_content = new QWidget(dialog);
    auto *contentLayout = new QVBoxLayout(m_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    addFilterRow(contentLayout);
    addPeopleTable(contentLayout);
    addButtonRow(contentLayout, dialog);
    layout->addWidget(m_content, 1);

    // Escape and the window's close button cancel, as the Cancel button does.
    // Once the delegate was told, the sheet's own ending is no second answer.
    connect(dialog, &QDialog::rejected, this, [this] {
        if (!m_answered)
            cancel();
    });
    return dialog;
}

void QKContactsImporterWindowController::addSourceRow(QVBoxLayout *layout, QWidget *dialog)
{
    auto *sourceRow = new QHBoxLayout;
    m_sourceLabel = new QLabel(dialog);
    m_sourceLabel->setObjectName(QStringLiteral("sourceLabel"));
    m_sourceLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *fileButton = new QPushButton(Localized("Choose File..."), dialog);
    fileButton->setObjectName(QStringLiteral("chooseFileButton"));
    auto *folderButton = new QPushButton(Localized("Choose Folder..."), dialog);
    folderButton->setObjectName(QStringLiteral("chooseFolderButton"));
    sourceRow->addWidget(new QLabel(Localized("Contacts:"), dialog));
    sourceRow->addWidget(m_sourceLabel, 1);
    sourceRow->addWidget(fileButton);
    sourceRow->addWidget(folderButton);
    layout->addLayout(sourceRow);

    connect(fileButton, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(folderButton, &QPushButton::clicked, this, [this] { chooseFolder(); });
}

void QKContactsImporterWindowController::addFilterRow(QVBoxLayout *layout)
{
    auto *filterRow = new QHBoxLayout;
    m_groupsPopUpButton = new QComboBox(m_content);
    m_groupsPopUpButton->setObjectName(QStringLiteral("groupsPopUpButton"));
    m_groupsPopUpButton->setMinimumWidth(180);
    m_searchField = new QLineEdit(m_content);
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(Localized("Search"));
    m_searchField->setClearButtonEnabled(true);
    filterRow->addWidget(new QLabel(Localized("Group:"), m_content));
    filterRow->addWidget(m_groupsPopUpButton);
    filterRow->addStretch();
    filterRow->addWidget(m_searchField);
    layout->addLayout(filterRow);

    // activated fires for the user's choice only, so clearing and refilling the groups in
    // addressBookDidLoad() does not set off changeGroup().
    connect(m_groupsPopUpButton, &QComboBox::activated, this, [this] { changeGroup(); });
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty())
            m_arrayController->setFilterPredicate({});
        else
            m_arrayController->setFilterPredicate([text](const QObject *row) {
                auto *candidate = qobject_cast<const QKContactImportCandidate *>(row);
                return candidate && candidate->name().contains(text, Qt::CaseInsensitive);
            });
    });
}

void QKContactsImporterWindowController::addPeopleTable(QVBoxLayout *layout)
{
    m_model = new QKArrayControllerModel(m_arrayController, this);
    QKArrayControllerModel::Column tick;
    // The key paths name properties of QKContactImportCandidate, so renaming a property there
    // means changing it here too.
    tick.keyPath = QStringLiteral("isEnabled");
    tick.checkable = true;
    tick.editable = true;
    QKArrayControllerModel::Column name;
    name.keyPath = QStringLiteral("name");
    name.title = Localized("Name");
    m_model->setColumns({tick, name});
    m_tableView = new QTableView(m_content);
    m_tableView->setModel(m_model);
    QKLayoutBuilder::setUpRowTable(m_tableView, QStringLiteral("tableView"), QAbstractItemView::ExtendedSelection);
    // Section 0 is the tick column, kept as narrow as its content while the name takes the
    // remaining width.
    m_tableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tableView->horizontalHeader()->setStretchLastSection(true);
    m_tableView->setMinimumSize(420, 300);
    layout->addWidget(m_tableView, 1);
}

void QKContactsImporterWindowController::addButtonRow(QVBoxLayout *layout, QWidget *dialog)
{
    auto *buttons = new QHBoxLayout;
    QPushButton *allButton
        = QKLayoutBuilder::addButton(buttons, m_content, QStringLiteral("selectAllButton"), Localized("Select All"));
    QPushButton *noneButton
        = QKLayoutBuilder::addButton(buttons, m_content, QStringLiteral("selectNoneButton"), Localized("Select None"));
    buttons->addStretch();
    QPushButton *cancelButton
        = QKLayoutBuilder::addButton(buttons, dialog, QStringLiteral("cancelButton"), Localized("Cancel"));
    QPushButton *importButton
        = QKLayoutBuilder::addButton(buttons, m_content, QStringLiteral("importButton"), Localized("Import"));
    importButton->setDefault(true);
    layout->addLayout(buttons);

    connect(allButton, &QPushButton::clicked, this, [this] { selectAll(); });
    connect(noneButton, &QPushButton::clicked, this, [this] { selectNone(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(importButton, &QPushButton::clicked, this, [this] { import(); });
}

void QKContactsImporterWindowController::windowDidLoad()
{
    m_groupsPopUpButton->clear();
    // The item's data is the group index that changeGroup() reads back, with -1 for everyone.
    m_groupsPopUpButton->addItem(Localized("All"), -1);
    m_sourceLabel->setText(Localized("None chosen"));
    const QString remembered = QKPreferences::shared().string(sourcePathPreferenceKey());
    // A remembered path that has since been moved or deleted is passed over quietly, so opening
    // the sheet does not start with an error.
    if (!remembered.isEmpty() && QFileInfo::exists(remembered))
        loadAddressBook(remembered);
}

void QKContactsImporterWindowController::chooseFile(QObject *)
{
    const QString start = QKPreferences::shared().string(sourcePathPreferenceKey(), QDir::homePath());
    const QString path = QFileDialog::getOpenFileName(
        window(), Localized("Choose Contacts"), start, Localized("vCard Files (*.vcf *.VCF)"));
    // The path is empty when the user dismisses the file dialog; the present list then stays.
    if (!path.isEmpty())
        loadAddressBook(path);
}

void QKContactsImporterWindowController::chooseFolder(QObject *)
{
    const QString start = QKPreferences::shared().string(sourcePathPreferenceKey(), QDir::homePath());
    const QString path = QFileDialog::getExistingDirectory(window(), Localized("Choose Contacts"), start);
    if (!path.isEmpty())
        loadAddressBook(path);
}

void QKContactsImporterWindowController::setReading(bool reading)
{
    m_reading = reading;
    if (m_content)
        m_content->setEnabled(!reading);
}

void QKContactsImporterWindowController::loadAddressBook(const QString &path)
{
    // The file and folder buttons lie outside the disabled content, so a second request can arrive
    // during a reading. It is dropped, not queued.
    if (m_reading)
        return;
    (void)window();
    setReading(true);
    m_sourceLabel->setText(Localized("Reading %@…", QDir::toNativeSeparators(path)));
    // The worker only carries this guarded pointer along; it is tested and used on the main
    // thread, where the controller may have been deleted by then.
    const QPointer<QKContactsImporterWindowController> self(this);
    QThreadPool::globalInstance()->start([self, path] {
        // Shared so that the result outlives the worker's function and reaches the main thread
        // without the address book being copied for the trip.
        auto book = std::make_shared<QKResult<QKVCardAddressBook>>(QKVCardAddressBook::load(path));
        QKDispatch::onMainAsync([self, path, book] {
            // The sheet closed meanwhile: its reading is not wanted.
            if (self)
                self->addressBookDidLoad(path, *book);
        });
    });
}

void QKContactsImporterWindowController::addressBookDidLoad(
    const QString &path, const QKResult<QKVCardAddressBook> &book)
{
    setReading(false);
    if (!book) {
        // The label shows "Reading…" by now. The tooltip is changed only after a successful
        // reading, so it still holds the path of the list on display, which a failure leaves in
        // place.
        m_sourceLabel->setText(_addressBook ? m_sourceLabel->toolTip() : Localized("None chosen"));
        QKAlert alert(book.error());
        (void)alert.runModal();
        emit addressBookLoaded();
        return;
    }
    // Stored only once the reading has succeeded, so a path that cannot be read never replaces a
    // good one.
    QKPreferences::shared().setValue(path, sourcePathPreferenceKey());
    (void)QKPreferences::shared().synchronize();
    m_sourceLabel->setText(QDir::toNativeSeparators(path));
    m_sourceLabel->setToolTip(QDir::toNativeSeparators(path));
    _addressBook = *book;
    _group = -1;
    m_groupsPopUpButton->clear();
    m_groupsPopUpButton->addItem(Localized("All"), -1);
    m_groupsPopUpButton->insertSeparator(1);
    // Each item carries its group's index, because the rows are shifted by "All" and the
    // separator: group 0 stands in row 2, group 1 in row 3.
    for (int i = 0; i < _addressBook->groups().size(); ++i)
        m_groupsPopUpButton->addItem(_addressBook->groups().at(i).name, i);
    _populateWithPeople(_addressBook->people());
    emit addressBookLoaded();
}

void QKContactsImporterWindowController::changeGroup(QObject *)
{
    if (!_addressBook)
        return;
    const QVariant group = m_groupsPopUpButton->currentData();
    // An item without data gives an invalid variant, which toInt() would turn into 0, the first
    // group; it is taken as everyone instead.
    _group = group.isValid() ? group.toInt() : -1;
    _populateWithPeople(_group >= 0 ? _addressBook->membersOfGroup(_group) : _addressBook->people());
}

// Makes new candidates on each call, so ticks set before a change of group are lost.
void QKContactsImporterWindowController::_populateWithPeople(const QList<QKVCard> &people)
{
    struct Row
    {
        QKContactImportCandidate *candidate;
        QList<uint> key;
    };
    QList<Row> rows;
    for (const QKVCard &person : people) {
        auto *candidate = new QKContactImportCandidate(person, m_arrayController);
        // The key is worked out once per row, not in each comparison. It uses whole code points,
        // since UTF-16 units would put a surrogate pair such as D83D DE00 before U+FF21.
        rows.append(Row {candidate, candidate->name().toUcs4()});
    }
    // Plain code-point order, not the user's locale: upper case before lower case.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.key < b.key; });
    // The old rows are deleted only after setContent() has put the new ones in their place;
    // deleting them earlier would leave the controller and its table with dangling pointers.
    const QList<QObject *> old = m_arrayController->content();
    QList<QObject *> content;
    for (const Row &row : rows)
        content.append(row.candidate);
    m_arrayController->setContent(content);
    qDeleteAll(old);
}

void QKContactsImporterWindowController::selectAll(QObject *)
{
    // Goes through the same arranged rows that import() reads. Rows already ticked emit nothing,
    // as setIsEnabled() ignores an unchanged value.
    for (auto *row : m_arrayController->arrangedObjectsOf<QKContactImportCandidate>())
        row->setIsEnabled(true);
}

void QKContactsImporterWindowController::selectNone(QObject *)
{
    for (auto *row : m_arrayController->arrangedObjectsOf<QKContactImportCandidate>())
        row->setIsEnabled(false);
}

void QKContactsImporterWindowController::import(QObject *)
{
    if (m_account) {
        for (auto *row : m_arrayController->arrangedObjectsOf<QKContactImportCandidate>()) {
            if (!row->isEnabled())
                continue;
            const QKVCard &person = row->person();
            auto *contact = new QKContact(m_account.data());
            m_account->addressBook()->addContact(contact);
            // The name is the one shown in the list, so a card without a personal name is stored
            // under its organisation or the next substitute.
            contact->setName(row->name());
            // value(0) gives an empty default when the card has no entry, where at(0) would
            // assert. Further e-mails and phones are not copied.
            contact->setEmail(person.emails.value(0));
            contact->setPhone(person.phones.value(0));
            contact->setNotes(person.note);
            if (!person.addresses.isEmpty()) {
                const QKVCardAddress &address = person.addresses.first();
                // Two lines, with the postal code before the town: "Main Street 1", "12345" and
                // "Springfield" become "Main Street 1", a line break and "12345 Springfield".
                contact->setAddress(
                    address.street + QLatin1Char('\n') + address.postalCode + QLatin1Char(' ') + address.locality);
            }
        }
    }
    // Set before the delegate is called, because it may end the sheet from within that call; the
    // rejected signal would otherwise report a cancel after the import.
    m_answered = true;
    if (QKContactsImporterWindowControllerDelegate *target = delegate())
        target->contactsImporterWindowControllerDidImportContacts(this);
}

void QKContactsImporterWindowController::cancel(QObject *)
{
    // Set first for the same reason as in import(): ending the sheet from the delegate would
    // otherwise lead back into this method.
    m_answered = true;
    if (QKContactsImporterWindowControllerDelegate *target = delegate())
        target->contactsImporterWindowControllerDidCancel(this);
}
