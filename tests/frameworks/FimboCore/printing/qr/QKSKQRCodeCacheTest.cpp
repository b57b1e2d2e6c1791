/*
 * Tests a cache that maps payment details to their finished PAY by square code. Invoices can be
 * fed ahead with add() or encoded on the first call of payload(), and both have to give what the
 * encoder gives directly. The count after each step shows what was stored: equal details share one
 * entry, the capacity holds, and details that cannot be encoded leave nothing behind.
 */
#include "FimboCore/printing/qr/QKSKQRCodeCache.h"
#include "FimboCore/printing/qr/QKPayBySquareEncoder.h"
#include "FimboCore/printing/qr/QKPaymentQRError.h"

#include <gtest/gtest.h>

namespace {

QKPaymentDetails invoice(int number)
{
    QKPaymentDetails details;
    details.account = QStringLiteral("SK9611000000002918599669");
    // The number goes into both the amount and the variable symbol, so different numbers give
    // different keys and different codes. Number 1 is 100.01.
    details.amount = QKDecimal(10000 + number, 2);
    details.currencyCode = QStringLiteral("EUR");
    details.variableSymbol = QString::number(2024000000 + number);
    details.beneficiaryName = QStringLiteral("Firma s.r.o.");
    return details;
}

TEST(QKSKQRCodeCacheTest, FedInvoicesGiveTheEncodersCode)
{
    QKSKQRCodeCache cache;
    cache.add(invoice(1));
    cache.add(invoice(1));
    EXPECT_EQ(cache.count(), 1);
    const QKResult<QString> cached = cache.payload(invoice(1));
    ASSERT_TRUE(cached.ok());
    EXPECT_EQ(*cached, QKPayBySquareEncoder::encode(invoice(1)).valueOr({}));

    // An edited invoice is another key, made on demand without being fed.
    QKPaymentDetails edited = invoice(1);
    edited.dueDate = QDate(2025, 2, 28);
    const QKResult<QString> other = cache.payload(edited);
    ASSERT_TRUE(other.ok());
    EXPECT_NE(*other, *cached);
    EXPECT_EQ(cache.count(), 2);
}

TEST(QKSKQRCodeCacheTest, KeepsTheMostRecentlyUsedWithinItsCapacity)
{
    QKSKQRCodeCache cache(3);
    for (int i = 0; i < 3; ++i)
        cache.add(invoice(i));
    // From oldest to newest the order is now 1, 2, 0, so the next new invoice pushes out 1 rather
    // than 0.
    ASSERT_TRUE(cache.payload(invoice(0)).ok()); // 0 is now the most recent
    cache.add(invoice(3)); // evicts 1
    EXPECT_EQ(cache.count(), 3);
    // Four invoices are read with room for three, so at least one has to be encoded again.
    // Eviction may cost time but must not change a code, nor may reading push the count past the
    // capacity.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cache.payload(invoice(i)).valueOr({}), QKPayBySquareEncoder::encode(invoice(i)).valueOr({}));
    EXPECT_EQ(cache.count(), 3);
}

TEST(QKSKQRCodeCacheTest, InvalidInvoicesAreNotCached)
{
    QKSKQRCodeCache cache;
    QKPaymentDetails broken = invoice(1);
    broken.variableSymbol = QStringLiteral("FA-1");
    cache.add(broken);
    EXPECT_EQ(cache.count(), 0);
    // The failure is reported again on request with its own error code, and asking for it does not
    // store it either.
    const QKResult<QString> payload = cache.payload(broken);
    ASSERT_FALSE(payload.ok());
    EXPECT_EQ(payload.error().code(), QKPaymentQRError::InvalidSymbol);
    EXPECT_EQ(cache.count(), 0);
}

TEST(QKSKQRCodeCacheTest, SharedIsOneCache)
{
    EXPECT_EQ(&QKSKQRCodeCache::shared(), &QKSKQRCodeCache::shared());
    EXPECT_EQ(QKSKQRCodeCache::shared().capacity(), QKSKQRCodeCache::DefaultCapacity);
}

} // namespace
