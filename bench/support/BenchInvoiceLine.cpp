/*
 * Describes an invoice line to the store and sets its invoice through the relationship, not the
 * member.
 */
#include "support/BenchInvoiceLine.h"

#include "support/BenchInvoice.h"

void BenchInvoiceLine::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("text", &BenchInvoiceLine::m_text);
    entity.attribute("unit", &BenchInvoiceLine::m_unit);
    entity.attribute("unitCount", &BenchInvoiceLine::m_unitCount);
    entity.attribute("unitPrice", &BenchInvoiceLine::m_unitPrice);
    entity.attribute("VATPercentage", &BenchInvoiceLine::m_VATPercentage);
    entity.attribute("VATExclusive", &BenchInvoiceLine::m_VATExclusive);
    entity.attribute("unitPriceType", &BenchInvoiceLine::m_unitPriceType);
    entity.attribute("isInvestment", &BenchInvoiceLine::m_isInvestment);
    // The other end is the invoice's `lines`, which carries the cascade rule; the two names must
    // keep matching.
    entity.toOne("invoice", &BenchInvoiceLine::m_invoice).setInverse("lines");
}

void BenchInvoiceLine::setInvoice(BenchInvoice *invoice)
{
    setToOne("invoice", invoice);
}
