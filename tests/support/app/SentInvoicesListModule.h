#pragma once

#include "ControlsTestAccount.h"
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

// The module tests' account is the controls tests' one.
using ModuleTestAccount = ControlsTestAccount;
