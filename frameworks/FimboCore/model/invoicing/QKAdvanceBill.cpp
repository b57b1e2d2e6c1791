#include "FimboCore/model/invoicing/QKAdvanceBill.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/money/QKObjectState.h"
#include "FimboCore/printing/model/QKPrintableFieldValues.h"
#include "FimboCore/store/QKEntityDescription.h"

QKAdvanceBill::QKAdvanceBill(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKAdvanceBill::QKAdvanceBill(QKAccount *account)
    : QKAdvanceBill(account->managedObjectContext())
{
    awakeFromInsert();
}

void QKAdvanceBill::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("itemID", &QKAdvanceBill::m_itemID).setOptional();
    entity.attribute("text", &QKAdvanceBill::m_text).setOptional();
    entity.attribute("value", &QKAdvanceBill::m_value);
    entity.attribute("paidDate", &QKAdvanceBill::m_paidDate).setOptional();
    entity.attribute("payDueDate", &QKAdvanceBill::m_payDueDate).setOptional();
    entity.toOne("invoice", &QKAdvanceBill::m_invoice).setInverse("advanceBills");
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("text")});
}

int QKAdvanceBill::state() const
{
    return stateOnDate(QKInvoice::today());
}

int QKAdvanceBill::stateOnDate(const QDate &today) const
{
    return QKObjectState::advanceBillState(m_paidDate, m_payDueDate, today);
}

void QKAdvanceBill::valueDidChange(const QByteArray &key)
{
    if (key == "itemID") {
        emit titleChanged();
    } else if (key == "value") {
        emit subtitleChanged();
        if (m_invoice)
            m_invoice->advanceBillsDidChange();
    } else if (key == "paidDate" || key == "payDueDate") {
        emit stateChanged();
        if (m_invoice)
            m_invoice->advanceBillsDidChange();
    }
}

QVariant QKAdvanceBill::valueForPrintableField(QKPrintableDocumentField field, const QKPrintSetup *context) const
{
    return QKPrintableFieldValues::ofAdvanceBill(this, field, context);
}
