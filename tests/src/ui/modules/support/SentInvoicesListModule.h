#pragma once

#include "ui/modules/abstract/QKItemImportingModule.h"
#include "ui/modules/abstract/QKListBasedModule.h"

#include <QTemporaryDir>

#include <memory>

class QKManagedObjectContext;
class QKSentInvoice;

// A year-based list module over the sent invoices of a new account in a temporary store; the
// real sent-invoices module builds on the same frame.
class SentInvoicesListModule : public QKListBasedModule, public QKItemImportingModule
{
public:
    explicit SentInvoicesListModule(QKAccount *account, bool yearBased = true);

    const QMetaObject *entityClass() const override;
    QList<QKObject *> allItems() const override;
    bool isYearBased() const override { return m_yearBased; }
    void prepareAndInsertEntity(QKObject *entity) override;
    void prepareAndInsertDuplicatedEntity(QKObject *entity) override;
    void removeEntity(QKObject *entity) override;
    void insertImportedEntity(QKObject *entity) override;
    void didCreateListItem(QKObject *entity) override { created.append(entity); }
    void didSelectEntity(QKObject *entity) override { selections.append(entity); }

    QList<QKObject *> created;
    QList<QKObject *> selections;

private:
    bool m_yearBased;
};

class ModuleTestAccount
{
public:
    ModuleTestAccount();
    ~ModuleTestAccount();

    QKAccount *account() const { return m_account; }
    QKManagedObjectContext *context() const { return m_context.get(); }
    // A sent invoice in the account's list (not through any module).
    QKSentInvoice *addInvoice(
        const QString &itemID, int year, const QString &text = QString(), const QDate &sentDate = QDate());

private:
    QTemporaryDir m_folder;
    std::unique_ptr<QKManagedObjectContext> m_context;
    QKAccount *m_account = nullptr;
};
