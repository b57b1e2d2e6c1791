#pragma once

#include "FimboCore/store/QKPredicate.h"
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

class QKListBasedModuleTableViewDataSource;
class QKObject;
struct QKChangeSet;
class QKPotentialInvestmentItem;

class QSplitter;
class _QKComboBoxWindowControllerDelegate;
class _QKInvestmentMakerControllerDelegate;

// A module over the account's entities of one type: a searchable table whose selected entity is
// the object controller's content, and the life of a list item (create under an identifier
// asked in a sheet, duplicate, renumber, remove after a confirmation). Subclasses say which
// entities there are and how one is completed, inserted and deleted.
class QKListBasedModule : public QKModule
{
    Q_OBJECT

public:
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

    // Actions.
    void createListItem(QObject *sender = nullptr);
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
    QStringList suggestedNumbersForNewItem() const;

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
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

    QPointer<QLineEdit> m_searchField;
    QPointer<QTableView> m_tableView;
    QPointer<QMenu> m_itemMenu;
    std::unique_ptr<QKListBasedModuleTableViewDataSource> m_tableViewDataSource;
    std::unique_ptr<_QKComboBoxWindowControllerDelegate> m_comboBoxWindowControllerDelegate;
    std::unique_ptr<_QKInvestmentMakerControllerDelegate> m_investmentMakerControllerDelegate;
    std::optional<QString> m_searchString;
};
