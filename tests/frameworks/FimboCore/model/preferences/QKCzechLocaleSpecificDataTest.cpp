/*
 * Writes the registration data to its stored representation and reads it back, comparing fields,
 * registered state and description. Data without a registration must survive the same trip, while
 * malformed input has to give an empty optional.
 */
#include "FimboCore/model/preferences/QKCzechLocaleSpecificData.h"

#include <gtest/gtest.h>

// The registration of the service's sample answer survives the stored form exactly.
TEST(QKCzechLocaleSpecificData, RegistrationRoundTripAndDescription)
{
    QKCzechLocaleSpecificData data;
    EXPECT_FALSE(data.isRegistered());
    const QKCzechLocaleSpecificData::EET eet(QStringLiteral("e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff"),
        QStringLiteral("6E641682-28C7AAFE-6DC214F9-7955D85C-1087402B"),
        QDateTime::fromString(QStringLiteral("2016-09-12T14:09:53+02:00"), Qt::ISODate),
        QStringLiteral("f582b3e5-51c3-4a6d-aaac-5dc25a0cb7b4"), true);
    data.setEet(eet);

    const std::optional<QKCzechLocaleSpecificData> restored
        = QKCzechLocaleSpecificData::fromRepresentation(data.representation());
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->isRegistered());
    EXPECT_EQ(*restored, data);
    // Compared as seconds since the epoch, the check covers the instant itself: 14:09:53 at +02:00
    // equals 12:09:53 UTC.
    EXPECT_EQ(restored->eet()->receivedDate().toSecsSinceEpoch(), eet.receivedDate().toSecsSinceEpoch());
    EXPECT_TRUE(restored->description().contains(QStringLiteral("FIK: e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff")));
    EXPECT_TRUE(restored->description().contains(QStringLiteral("ověřovací")));

    const std::optional<QKCzechLocaleSpecificData> empty
        = QKCzechLocaleSpecificData::fromRepresentation(QKCzechLocaleSpecificData().representation());
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->isRegistered());
    // "{" is broken JSON, "[]" is valid JSON but no object, and the last one is a well-formed
    // object with a locale other than Czech. Each must be refused, not read as unregistered data.
    for (const char *bad : {"", "{", "[]", "{\"locale\":\"sk\"}"})
        EXPECT_FALSE(QKCzechLocaleSpecificData::fromRepresentation(QByteArray(bad))) << bad;
}
