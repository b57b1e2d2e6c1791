#pragma once

#include "FimboCore/printing/model/QKPrintableObject.h"
#include "FimboCore/store/QKObject.h"
#include "QKCore/QKError.h"

#include <QList>
#include <QString>

class QKAccount;
class QKEntityDescription;
class QKReceivedInvoice;
class QKSentInvoice;

Q_MOC_INCLUDE("FimboCore/model/invoicing/QKReceivedInvoice.h")
Q_MOC_INCLUDE("FimboCore/model/invoicing/QKSentInvoice.h")

// The account's sent and received invoices, in the order they were added. Adding and removing
// posts QKInvoicesDidChange with the container as object.
class QKInvoices : public QKObject, public QKPrintableObject
{
    Q_OBJECT
    Q_PROPERTY(QList<QKSentInvoice *> sentInvoices READ sentInvoices NOTIFY sentInvoicesChanged)
    Q_PROPERTY(QList<QKReceivedInvoice *> receivedInvoices READ receivedInvoices NOTIFY receivedInvoicesChanged)

public:
    static const QString DidChangeNotification; // "QKInvoicesDidChange"

    explicit QKInvoices(QKManagedObjectContext *context);
    static void describeEntity(QKEntityDescription &entity);

    QString title() const override;

    QList<QKSentInvoice *> sentInvoices() const { return m_sentInvoices; }
    QList<QKReceivedInvoice *> receivedInvoices() const { return m_receivedInvoices; }

    void addSentInvoice(QKSentInvoice *invoice);
    // Deletes the invoice with its lines, advance bills and currency.
    QKError removeSentInvoice(QKSentInvoice *invoice);
    void addReceivedInvoice(QKReceivedInvoice *invoice);
    QKError removeReceivedInvoice(QKReceivedInvoice *invoice);
    // Tells every invoice that the account's payer setting or rounded-sum rule changed.
    void accountTotalsRuleDidChange();

    // Printed as the invoices overview (type 101); its rows are the sent, then the received
    // invoices (the invoice book hands its own choice in the overview's setup).
    QString itemID() const override { return QKObject::itemID(); }
    QKAccount *account() const override { return QKObject::account(); }
    QVariant valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const override;
    QList<const QKPrintedObjectItem *> printedItems() const override;
    QList<QKPrintTemplateType> allowedPrintTemplateTypes() const override
    {
        return {QKPrintTemplateType::InvoicesOverview};
    }

signals:
    void sentInvoicesChanged();
    void receivedInvoicesChanged();

private:
    void postDidChange();

    QList<QKSentInvoice *> m_sentInvoices;
    QList<QKReceivedInvoice *> m_receivedInvoices;
};
