/*
 * Ties the contact's stored names to its members; the setters in the header pass the same names as
 * keys.
 */
#include "support/BenchContact.h"

#include "support/BenchInvoice.h"

void BenchContact::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("name", &BenchContact::m_name);
    entity.attribute("ico", &BenchContact::m_ico);
    entity.attribute("dic", &BenchContact::m_dic);
    entity.attribute("street", &BenchContact::m_street);
    entity.attribute("city", &BenchContact::m_city);
    entity.attribute("zip", &BenchContact::m_zip);
    entity.attribute("email", &BenchContact::m_email);
    entity.attribute("phone", &BenchContact::m_phone);
    // Pairs with `contact` in BenchInvoice, which names `invoices` back, so renaming either
    // relationship means changing both descriptions.
    entity.toMany("invoices", &BenchContact::m_invoices).setInverse("contact");
    entity.setSearchableKeys({QStringLiteral("name"), QStringLiteral("ico"), QStringLiteral("email")});
}
