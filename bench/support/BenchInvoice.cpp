/*
 * Describes the invoice to the store and routes its relationship changes through the base class,
 * so that contact and lines are set by relationship name and not by writing the members.
 */
#include "support/BenchInvoice.h"

#include "support/BenchContact.h"
#include "support/BenchInvoiceLine.h"

void BenchInvoice::describeEntity(QKEntityDescription &entity)
{
    // The year belongs to the base class, which adds its own part of the description.
    QKYearBasedObject::describeYear(entity);
    entity.attribute("itemID", &BenchInvoice::m_itemID);
    entity.attribute("text", &BenchInvoice::m_text);
    entity.attribute("variableSymbol", &BenchInvoice::m_variableSymbol);
    entity.attribute("constantSymbol", &BenchInvoice::m_constantSymbol);
    entity.attribute("note", &BenchInvoice::m_note).setOptional();
    entity.attribute("paymentType", &BenchInvoice::m_paymentType);
    entity.attribute("isCanceled", &BenchInvoice::m_isCanceled);
    entity.attribute("sentDate", &BenchInvoice::m_sentDate);
    entity.attribute("payDueDate", &BenchInvoice::m_payDueDate);
    entity.attribute("dateOfTaxableSupply", &BenchInvoice::m_dateOfTaxableSupply);
    // Optional because an unpaid invoice has no such date.
    entity.attribute("paidDate", &BenchInvoice::m_paidDate).setOptional();
    entity.attribute("VATExclusive", &BenchInvoice::m_VATExclusive);
    entity.attribute("VAT", &BenchInvoice::m_VAT);
    entity.attribute("VATInclusive", &BenchInvoice::m_VATInclusive);
    entity.attribute("roundedSum", &BenchInvoice::m_roundedSum).setOptional();
    entity.toOne("contact", &BenchInvoice::m_contact).setInverse("invoices");
    // Cascade makes deleting an invoice delete its lines too; the contact above gets no such rule
    // here.
    entity.toMany("lines", &BenchInvoice::m_lines).setInverse("invoice").setDeleteRule(QKDeleteRule::Cascade);
    // The last key reaches through the relationship, so an invoice can be found by its contact's
    // name.
    entity.setSearchableKeys({QStringLiteral("itemID"), QStringLiteral("text"), QStringLiteral("contact.name")});
}

void BenchInvoice::setContact(BenchContact *contact)
{
    setToOne("contact", contact);
}

void BenchInvoice::addLine(BenchInvoiceLine *line)
{
    insertIntoToMany("lines", line);
}
