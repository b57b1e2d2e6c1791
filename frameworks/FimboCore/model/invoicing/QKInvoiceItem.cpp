/*
 * Turns an invoice line's count, unit price, price type, VAT rate and discount into money amounts,
 * kept until something they depend on changes. The amount setters store through the object store
 * and then report an edit to the invoice, while valueDidChange() drops the kept amounts and passes
 * the change up to the invoice's totals. amounts() recomputes on the next read, taking the base
 * date from the invoice and the payer setting from the account. A discount reports its own changes
 * through signal connections that the line renews whenever it points to another one.
 */
#include "FimboCore/model/invoicing/QKInvoiceItem.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/contacts/QKContact.h"
#include "FimboCore/model/investments/QKInvestmentItem.h"
#include "FimboCore/model/invoicing/QKInvoice.h"
#include "FimboCore/model/invoicing/QKSale.h"
#include "FimboCore/store/QKEntityDescription.h"
#include "FimboCore/store/QKManagedObjectContext.h"

#include "FimboCore/model/storage/QKStorageItem.h"
#include "QKCore/QKSoftAssert.h"

QKInvoiceItem::QKInvoiceItem(QKManagedObjectContext *context)
    : QKObject(context)
{ }

QKInvoiceItem::QKInvoiceItem(QKAccount *account)
    : QKInvoiceItem(account->managedObjectContext())
{
    // The constructor taking only a context does not do this, so a line built that way keeps its
    // initial VAT rate until awakeFromInsert() is called on it.
    awakeFromInsert();
}

// The key strings here must match those in the setters and in valueDidChange(), which picks its
// reaction by key.
void QKInvoiceItem::describeEntity(QKEntityDescription &entity)
{
    entity.attribute("text", &QKInvoiceItem::m_text).setOptional();
    entity.attribute("unitCount", &QKInvoiceItem::m_unitCount);
    entity.attribute("unitPrice", &QKInvoiceItem::m_unitPrice);
    entity.attribute("unitPriceType", &QKInvoiceItem::m_unitPriceType).setDefaultValue(0).setAllowedValues({0, 1});
    entity.attribute("VATPercentage", &QKInvoiceItem::m_VATPercentage)
        .setDefaultValue(QVariant::fromValue(QKDecimal()));
    entity.attribute("index", &QKInvoiceItem::m_index).setDefaultValue(0);
    entity.attribute("isInvestment", &QKInvoiceItem::m_isInvestment).setDefaultValue(false);
    entity.attribute("excludeFromVATSummary", &QKInvoiceItem::m_excludeFromVATSummary).setDefaultValue(false);
    entity.toOne("invoice", &QKInvoiceItem::m_invoice).setInverse("items");
    entity.toOne("investment", &QKInvoiceItem::m_investment).setInverse("invoiceItems");
    // Cascade deletes the discount along with the line; a discount that is merely replaced is
    // deleted by setSale() instead.
    entity.toOne("sale", &QKInvoiceItem::m_sale).setDeleteRule(QKDeleteRule::Cascade);
    entity.toOne("storageItem", &QKInvoiceItem::m_storageItem);
    entity.setSearchableKeys({QStringLiteral("text")});
}

void QKInvoiceItem::awakeFromInsert()
{
    QKAccount *owner = account();
    if (owner && owner->paysVAT())
        m_VATPercentage = owner->vatPercentage();
}

QString QKInvoiceItem::subtitle() const
{
    return VATInclusive().toString(2);
}

void QKInvoiceItem::setUnitCount(const QKDecimal &v)
{
    // An equal value returns before userEdited(), so writing the same count again is not reported
    // to the invoice as an edit of its lines. The other amount setters do the same.
    if (m_unitCount == v)
        return;
    setAttribute(m_unitCount, v, "unitCount");
    userEdited();
}

void QKInvoiceItem::setUnitPrice(const QKDecimal &v)
{
    if (m_unitPrice == v)
        return;
    setAttribute(m_unitPrice, v, "unitPrice");
    userEdited();
}

void QKInvoiceItem::setUnitPriceType(int v)
{
    if (m_unitPriceType == qint16(v))
        return;
    setAttribute(m_unitPriceType, qint16(v), "unitPriceType");
    userEdited();
}

void QKInvoiceItem::setVATPercentage(const QKDecimal &v)
{
    if (m_VATPercentage == v)
        return;
    setAttribute(m_VATPercentage, v, "VATPercentage");
    userEdited();
}

void QKInvoiceItem::setSale(QKSale *sale)
{
    QKSale *previous = m_sale;
    if (previous == sale)
        return;
    // The line lets go of the old discount before that is deleted, so it never points to a deleted
    // object.
    setToOne("sale", sale);
    if (previous && managedObjectContext())
        QK_SOFT_CHECK(managedObjectContext()->deleteObject(previous));
    userEdited();
}

void QKInvoiceItem::setHasSale(bool hasSale)
{
    if (hasSale == this->hasSale())
        return;
    if (!hasSale) {
        setSale(nullptr);
        return;
    }
    // Without a contact that uses a default discount, a blank one is inserted. With no context
    // either, sale stays null and setSale() returns without a change.
    QKContact *contact = m_invoice ? m_invoice->contact() : nullptr;
    QKSale *sale = nullptr;
    if (contact && contact->usesDefaultSale())
        sale = contact->makeSaleFromDefaultDiscount();
    else if (managedObjectContext())
        sale = managedObjectContext()->insertNewObject<QKSale>();
    setSale(sale);
}

void QKInvoiceItem::setStorageItem(QKStorageItem *item)
{
    setToOne("storageItem", item);
}

QDate QKInvoiceItem::baseDate() const
{
    return m_invoice ? m_invoice->baseDate() : QDate();
}

bool QKInvoiceItem::paysVAT() const
{
    QKAccount *owner = account();
    // A line without an account is reckoned as a VAT payer's.
    return owner ? owner->paysVAT() : true;
}

QKPrice QKInvoiceItem::price() const
{
    if (m_unitPriceType == int(QKUnitPriceType::VATInclusive))
        return QKPrice::fromVATInclusive(m_unitPrice, m_VATPercentage, baseDate());
    return QKPrice::fromVATExclusive(m_unitPrice, m_VATPercentage, baseDate());
}

void QKInvoiceItem::setPrice(const QKPrice &price)
{
    // The held amount is taken over unconverted: a price held as 121 VAT-inclusive at 21 % gives
    // type 1 and unit price 121, so no rounding creeps in.
    setVATPercentage(price.vatPercentage());
    if (price.isHeldVATInclusive()) {
        setUnitPriceType(int(QKUnitPriceType::VATInclusive));
        setUnitPrice(price.VATInclusive());
    } else {
        setUnitPriceType(int(QKUnitPriceType::VATExclusive));
        setUnitPrice(price.VATExclusive());
    }
}

const QKLineAmounts &QKInvoiceItem::amounts() const
{
    return amounts(baseDate(), paysVAT());
}

const QKLineAmounts &QKInvoiceItem::amounts(const QDate &date, bool payer) const
{
    // Comes before the lookup, so that kept amounts are not returned while the current discount
    // goes unobserved.
    observeSale();
    // Only the date and payer setting are compared here, so a change of either misses by itself;
    // changes of the line's own fields have to go through invalidateAmounts().
    if (const QKLineAmounts *kept = m_amounts.find(date, payer))
        return *kept;
    QKLineInput input;
    input.unitCount = m_unitCount;
    input.unitPrice = m_unitPrice;
    input.unitPriceType = QKLineAmounts::unitPriceTypeFromInt(m_unitPriceType).value_or(QKUnitPriceType::VATExclusive);
    input.vatPercentage = m_VATPercentage;
    input.baseDate = date;
    input.paysVAT = payer;
    if (m_sale)
        input.discount = m_sale->lineDiscount();
    return m_amounts.store(QKLineAmounts::compute(input), date, payer);
}

void QKInvoiceItem::prefetchAmounts() const
{
    // Relies on declaration order: the fields amounts() reads must stay between m_observedSale and
    // m_amounts. One prefetch is issued per 64 bytes, so a 200-byte span gets them at offsets 0,
    // 64, 128 and 192.
    const char *first = reinterpret_cast<const char *>(&m_observedSale);
    const char *last = reinterpret_cast<const char *>(&m_amounts + 1);
    for (const char *p = first; p < last; p += 64)
        __builtin_prefetch(p);
}

// The discount is not an inverse relationship of the line, so the line listens to it.
void QKInvoiceItem::observeSale() const
{
    if (m_observedSale == m_sale)
        return;
    QObject::disconnect(m_saleConnection);
    QObject::disconnect(m_saleDestroyedConnection);
    m_observedSale = m_sale;
    if (m_sale) {
        // The connections need a non-const receiver, though the const amounts() leads here. With
        // the line as context object, they end when the line is destroyed.
        auto *self = const_cast<QKInvoiceItem *>(this);
        m_saleConnection = connect(m_sale, &QKSale::saleChanged, self, [self] {
            self->invalidateAmounts();
            self->userEdited();
        });
        m_saleDestroyedConnection
            = connect(m_sale, &QObject::destroyed, self, [self] { self->m_observedSale = nullptr; });
    }
}

void QKInvoiceItem::invalidateAmounts()
{
    // Emptied before the signals, so a handler that reads the amounts gets recomputed ones.
    m_amounts.invalidate();
    emit amountsChanged();
    emit subtitleChanged();
    if (m_invoice)
        m_invoice->itemAmountsDidChange();
}

void QKInvoiceItem::userEdited()
{
    if (m_invoice)
        m_invoice->linesWereEdited();
}

void QKInvoiceItem::valueDidChange(const QByteArray &key)
{
    if (key == "text") {
        emit titleChanged();
    } else if (key == "unitCount" || key == "unitPrice" || key == "unitPriceType" || key == "VATPercentage"
        || key == "sale") {
        // Switches the connections to the new discount before observers hear of the change.
        if (key == "sale")
            observeSale();
        invalidateAmounts();
    } else if (key == "invoice") {
        // The base date comes from the invoice, so joining or leaving one can change the amounts.
        invalidateAmounts();
    }
}
