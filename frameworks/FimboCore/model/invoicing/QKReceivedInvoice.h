#pragma once

#include "FimboCore/model/invoicing/QKInvoice.h"

#include <QDate>

class QKAccount;
class QKEntityDescription;
class QKInvoices;

Q_MOC_INCLUDE("FimboCore/model/account/QKInvoices.h")

// An invoice the account received from a supplier.
class QKReceivedInvoice : public QKInvoice
{
    Q_OBJECT
    Q_PROPERTY(QDate receivedDate READ receivedDate WRITE setReceivedDate NOTIFY receivedDateChanged)
    Q_PROPERTY(
        QKInvoices *receivedInvoicesContainer READ receivedInvoicesContainer NOTIFY receivedInvoicesContainerChanged)

public:
    explicit QKReceivedInvoice(QKManagedObjectContext *context);
    // A new invoice received today, in no list yet.
    explicit QKReceivedInvoice(QKAccount *account);
    static void describeEntity(QKEntityDescription &entity);
    // However it is made, a new invoice is received today.
    void awakeFromInsert() override;

    int invoiceType() const override { return QKInvoiceTypeReceived; }
    QDate primaryDate() const override { return m_receivedDate; }

    QDate receivedDate() const { return m_receivedDate; }
    // Also moves the invoice to the year of the date.
    void setReceivedDate(const QDate &v);

    QKInvoices *receivedInvoicesContainer() const { return m_container; }

signals:
    void receivedDateChanged();
    void receivedInvoicesContainerChanged();

protected:
    void valueDidChange(const QByteArray &key) override;

private:
    QDate m_receivedDate;
    QKInvoices *m_container = nullptr;
};
