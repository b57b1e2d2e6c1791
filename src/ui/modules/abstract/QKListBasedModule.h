#pragma once

#include "FimboCore/store/QKPredicate.h"
#include "ui/controllers/QKPrintSetupWindowController.h"
#include "ui/controllers/QKPrintSetupWindowControllerDelegate.h"
#include "ui/modules/abstract/QKModule.h"

#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <memory>
#include <optional>
#include <utility>

class QKListBasedModuleTableViewDataSource;
class QKObject;
class QKPrintableObject;
struct QKChangeSet;
class QKPotentialInvestmentItem;

class QSplitter;
class _QKComboBoxWindowControllerDelegate;
class _QKInvestmentMakerControllerDelegate;

// A module over the account's entities of one type: a searchable table whose selected entity is
// the object controller's content, and the life of a list item (create under an identifier
// asked in a sheet, duplicate, renumber, remove after a confirmation). Subclasses say which
// entities there are and how one is completed, inserted and deleted.
class QKListBasedModule : public QKModule, public QKPrintSetupWindowControllerDelegate
{
    Q_OBJECT

public:
    // A named check of an entity before it is printed; the name (localised by the module that
    // makes the check) is what the user is told is missing.
    class ValidationKeyPath
    {
    public:
        explicit ValidationKeyPath(QString name)
            : m_name(std::move(name))
        { }
        virtual ~ValidationKeyPath() = default;
        QString name() const { return m_name; }
        // Whether the entity has what the check asks for.
        virtual bool validate(const QKObject *entity) const = 0;

    private:
        QString m_name;
    };
    // A list (or text) at the key path that is not empty.
    class CollectionValidationKeyPath : public ValidationKeyPath
    {
    public:
        CollectionValidationKeyPath(QString name, QString keyPath)
            : ValidationKeyPath(std::move(name))
            , m_keyPath(std::move(keyPath))
        { }
        QString keyPath() const { return m_keyPath; }
        bool validate(const QKObject *entity) const override;

    private:
        QString m_keyPath;
    };
    // A text that is not empty; blanks count as text.
    class StringValidationKeyPath : public CollectionValidationKeyPath
    {
    public:
        using CollectionValidationKeyPath::CollectionValidationKeyPath;
        bool validate(const QKObject *entity) const override;
    };
    // A value that is present: an object that is set, a date or an amount that is not unset.
    class OptionalValidationKeyPath : public ValidationKeyPath
    {
    public:
        OptionalValidationKeyPath(QString name, QString keyPath)
            : ValidationKeyPath(std::move(name))
            , m_keyPath(std::move(keyPath))
        { }
        QString keyPath() const { return m_keyPath; }
        bool validate(const QKObject *entity) const override;

    private:
        QString m_keyPath;
    };
    // A text that is present and not empty.
    class OptionalStringValidationKeyPath : public OptionalValidationKeyPath
    {
    public:
        using OptionalValidationKeyPath::OptionalValidationKeyPath;
        bool validate(const QKObject *entity) const override;
    };
    using ValidationKeyPaths = QList<std::shared_ptr<const ValidationKeyPath>>;

    QKListBasedModule(QKAccount *account, QKModuleDelegate *delegate, const QString &moduleNibName);
    ~QKListBasedModule() override;

    // The entity class the module lists (a QKObject subclass).
    virtual const QMetaObject *entityClass() const = 0;

    QLineEdit *searchField() const { return m_searchField; }
    QTableView *tableView() const { return m_tableView; }
    QKListBasedModuleTableViewDataSource *tableViewDataSource() const { return m_tableViewDataSource.get(); }
    std::optional<QString> searchString() const { return m_searchString; }
    void setSearchString(const std::optional<QString> &searchString) { m_searchString = searchString; }

    // Every entity of the module in the account.
    virtual QList<QKObject *> allItems() const = 0;
    // A predicate given here replaces the entity class's own search rule.
    virtual std::optional<QKPredicate> customSearchPredicate(const QString &searchString) const;
    virtual bool isYearBased() const { return false; }
    virtual bool requiresUserSelectedItemID() const { return true; }
    virtual bool doesNotRevertItemsArray() const { return false; }
    virtual void didCreateListItem(QKObject *entity);
    virtual void didSelectEntity(QKObject *entity);
    // Complete a new entity, or a copy (its itemID set), and insert it into the account.
    virtual void prepareAndInsertEntity(QKObject *entity) = 0;
    virtual void prepareAndInsertDuplicatedEntity(QKObject *entity) = 0;
    virtual void removeEntity(QKObject *entity) = 0;

    // Actions. A module whose new items need something first (a chosen car) asks for it here.
    virtual void createListItem(QObject *sender = nullptr);
    void duplicate(QObject *sender = nullptr);
    void changeItemID(QObject *sender = nullptr);
    void removeSelectedItem(QObject *sender = nullptr);
    void search(QObject *sender = nullptr);
    void reloadItems(QObject *sender = nullptr);
    // The selected item to a single-item file ("fbq"), and such a file back as a new item; import
    // is offered only by modules that are also a QKItemImportingModule.
    void exportItem(QObject *sender = nullptr);
    void importItem(QObject *sender = nullptr);
    void selectSearchField(QObject *sender) override;

    void investWithItems(const QList<QKPotentialInvestmentItem *> &items, const QDate &date,
        const QString &suggestedText, QWidget *sender);

    virtual bool selectItem(QKObject *entity);
    QKObject *selectedItem() const;
    virtual QStringList suggestedNumbersForNewItem() const;

    // Printing: the printed object is checked (when it is one of the module's entities), then
    // shown in the print-setup sheet of printSetupWindowControllerClass(); nothing to print
    // beeps, and an object no template type prints is refused with an alert.
    virtual void print(QObject *sender);
    virtual QKPrintSetupWindowController::Class printSetupWindowControllerClass() const;
    // The selected entity when it is printable; the overview modules print something else.
    virtual QKPrintableObject *printedObject() const;
    void printSetupWindowControllerShouldDismiss(QKPrintSetupWindowController *controller) override;
    // The checks `entity` fails, in their order; empty when it passes them all.
    ValidationKeyPaths validateObjectForPrinting(const QKObject *entity) const;
    virtual ValidationKeyPaths validatingKeyPathsForPrinting(const QKObject *entity) const;
    // The sheet shown now, from print until it is dismissed.
    QKPrintSetupWindowController *printSetupWindowController() const { return _printSetupWindowController; }

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The pane beside the list, bound to the object controller; none by default.
    virtual QWidget *createDetailView(QWidget *parent);
    // The commands of the list's action button and context menu; a module that cannot create
    // items leaves that out (import is there only for a QKItemImportingModule).
    virtual void populateItemMenu(QMenu *menu);

private:
    void createListItemWithItemID(const QString &itemID);
    void duplicateListItemWithItemID(QKObject *original, const QString &itemID);
    void managedObjectContextDidChangeObjects(const QKChangeSet &changes);
    void synchronizationChangesWereApplied();
    int yearOf(const QKObject *entity) const;
    // Whether `candidate` may be the identifier of an item of `year` (the current year for a new
    // item); not year-based modules ignore the year.
    bool isValidItemID(const QString &candidate, int year) const;
    // What the user is still typing goes to the entity before an action changes the selection
    // or the content; false (after a beep) when a field holds text that cannot be stored.
    bool commitPendingEdits();
    QString askForItemFile(bool save, const QString &proposedName);
    // Narrows the list toward its minimum before the pane beside it has less than it needs side
    // by side, and gives it back its width once there is room again; otherwise the splitter
    // shares out the width as it always does.
    void fitListPane();

    QPointer<QLineEdit> m_searchField;
    QPointer<QTableView> m_tableView;
    QPointer<QMenu> m_itemMenu;
    QPointer<QSplitter> m_splitter;
    // The list's width before it was narrowed for the pane beside it; 0 when it was not.
    int m_listWidthBeforeFitting = 0;
    bool m_fittingListPane = false;
    std::unique_ptr<QKListBasedModuleTableViewDataSource> m_tableViewDataSource;
    std::unique_ptr<_QKComboBoxWindowControllerDelegate> m_comboBoxWindowControllerDelegate;
    std::unique_ptr<_QKInvestmentMakerControllerDelegate> m_investmentMakerControllerDelegate;
    std::optional<QString> m_searchString;
    QPointer<QKPrintSetupWindowController> _printSetupWindowController;
};
