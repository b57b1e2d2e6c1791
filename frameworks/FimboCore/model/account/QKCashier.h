#pragma once

#include "FimboCore/store/QKObject.h"
#include "QKCore/QKError.h"

#include <QList>
#include <QString>

class QKCashierBalanceCache;
class QKCashierDocument;
class QKEntityDescription;

Q_MOC_INCLUDE("FimboCore/model/cash/QKCashierDocument.h")

// The cash register: income and expense documents, each list in the order documents were
// added. Adding and removing posts QKCashierDocumentsDidChange with the cash register as object.
class QKCashier : public QKObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKCashierDocument *> incomeDocuments READ incomeDocuments NOTIFY incomeDocumentsChanged)
    Q_PROPERTY(QList<QKCashierDocument *> expenseDocuments READ expenseDocuments NOTIFY expenseDocumentsChanged)

public:
    static const QString DidChangeNotification; // "QKCashierDocumentsDidChange"

    explicit QKCashier(QKManagedObjectContext *context);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override;

    QList<QKCashierDocument *> incomeDocuments() const { return m_incomeDocuments; }
    QList<QKCashierDocument *> expenseDocuments() const { return m_expenseDocuments; }
    // Expense documents first, then income documents.
    QList<QKCashierDocument *> allDocuments() const;

    // Adds the document to the list and marks it income (0) or expense (1); a document in the
    // other list moves.
    void addIncomeDocument(QKCashierDocument *document);
    void addExpenseDocument(QKCashierDocument *document);
    // Deletes the document with its lines.
    QKError removeDocument(QKCashierDocument *document);

    // The register's figures per year, kept for its balances (made on first use).
    QKCashierBalanceCache *balanceCache() const;

signals:
    void incomeDocumentsChanged();
    void expenseDocumentsChanged();

private:
    QList<QKCashierDocument *> m_incomeDocuments;
    QList<QKCashierDocument *> m_expenseDocuments;
    mutable QKCashierBalanceCache *m_balanceCache = nullptr;
};
