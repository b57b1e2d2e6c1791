#pragma once

#include "FimboCore/printing/model/QKOverviewPrintSetup.h"

#include <QList>
#include <QPointer>

class QKObject;

// The invoice book's print (template type 101): the rows it shows, in its order.
class QKInvoicesOverviewPrintSetup : public QKOverviewPrintSetup
{
    Q_OBJECT

public:
    explicit QKInvoicesOverviewPrintSetup(QObject *parent = nullptr);

    // Invoices and advance bills (QKPrintedObjectItem objects); rows deleted since are left out.
    QList<QKObject *> filteredItems() const;
    void setFilteredItems(const QList<QKObject *> &items);

signals:
    void changed();

private:
    QList<QPointer<QKObject>> m_filteredItems;
};
