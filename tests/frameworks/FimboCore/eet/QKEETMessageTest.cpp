/*
 * Builds and signs EET sale messages through a communicator, then has the tests' own peer check
 * them, and reads answers back with QKEETAnswer. Outgoing tests share a path: a secret store is
 * filled through the sample settings, the communicator signs the sample command, and the result
 * pairs the message bytes with its PKP and BKP codes. Incoming tests start from an envelope, real
 * or produced by the peer, and look at the parsed answer or at the error that refuses it.
 */
#include "EETFixture.h"
#include "EETTestPeer.h"

#include "FimboCore/eet/QKEETAnswer.h"
#include "FimboCore/eet/QKEETMessage.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// One expected result: the taxpayer selects which sample settings are used, and the two codes are
// what signing the sample command must give for that taxpayer.
struct Vector
{
    const char *taxpayer;
    const char *pkp;
    const char *bkp;
};

// The two published vectors: the PKP and BKP must come out of their files exactly.
const Vector vectors[] = {
    {"CZ00000019",
        "hdBqjqCTaEfJ6JI06H+c4OLvRGtntcwLlG0fucEkla++g9RLxP55jYlPLFf6Sdpm5jPC+"
        "hpBHry98zsPBlbwkcFiWdmgT2VBCtXxrwfRmJQOHNR"
        "dWhItDsHC4p45G+KmtC4uJCFAqFNL+E999wevPaS6Q02WktmvWI5+XUZnN75hR+G94oznpJS8T140850/"
        "FsYDlvPw0ZVWJwDMBzVrOWWxPSN3SB"
        "wa40TjD3dVIMlMC1Bo0NccnFp0y7GxNMSfIzDhF5R4S2Rmawe85znZ0PiHXMkPDhXLLpPx1pNiMsTwfeoEnhEMSU/"
        "PjjmLpbUzaRfLwZzgf+7Bl"
        "0ZX+/lsqA==",
        "F049C3F1-165CDCDA-2E35BC3A-FCB5C660-4B84D0B7"},
    {"CZ683555118",
        "cunvTtcuESCZK0sCTDboY8/"
        "7+cIKlKuKAInvfVHqO+zlZbnNxoxdXduC0qPOsRl8kHVmWEWku8+m2tnLTtbBF04v53imLPiWOWxzFHJUAVfhLf9"
        "05t3h18RBW/c3hZApCunaQy2Ak7gOPAVlRZuVBlUuNrp2ZRViLgorQfNzvAXES7blkRCriDz+lDUOOf68ubZ+qj/WHO/omvJ80EyqJJI36/"
        "3yIJ"
        "Gj5DYmqaluaDUb1OZDZHaOWXujs1OCwr4l117C9KQ4gNZz8mkOqvsJvTfdmQZPazJ5FDUQGdrjJ+0Z78Ei7JS30UsG8STyHiyvEefsfX+"
        "aM43fhW"
        "vY/luCNQ==",
        "29397034-32967103-4F1710A3-E761C04C-334D684F"},
};

} // namespace

// The current time is passed in on every run while the expected codes are constants, so the PKP
// and BKP must not depend on the moment of signing, only on the taxpayer's key and the sale.
TEST(QKEETMessageTest, PublishedVectorsComeOutOfTheirFilesInASignedValidMessage)
{
    for (const Vector &vector : vectors) {
        SCOPED_TRACE(vector.taxpayer);
        // The same store goes to the settings and to the communicator. Declared first, it is
        // destroyed last and so outlives the communicator that was given it.
        QKMemorySecretStore secrets;
        const auto communicator
            = communicatorFor(sampleSettings(QString::fromLatin1(vector.taxpayer), secrets), secrets);
        ASSERT_TRUE(communicator);
        const auto message = communicator->signedMessage(sampleCommand(), false, QDateTime::currentDateTime());
        ASSERT_TRUE(message.ok()) << message.error().debugDescription().toStdString();
        EXPECT_EQ(message->second.pkp.toStdString(), vector.pkp);
        EXPECT_EQ(message->second.bkp.toStdString(), vector.bkp);

        const EETTestPeer::Request request = EETTestPeer::check(message->first);
        EXPECT_TRUE(request.failure.isEmpty()) << request.failure.toStdString();
        // The sale's own date is expected here, not the current time handed to signedMessage().
        EXPECT_EQ(request.data.value(QStringLiteral("dat_trzby")), QStringLiteral("2016-08-05T00:30:12+02:00"));
        EXPECT_EQ(request.data.value(QStringLiteral("zakl_dan2")), QStringLiteral("-3538.20"));
        EXPECT_EQ(request.data.value(QStringLiteral("dan3")), QStringLiteral("975.65"));
        // With false as the second argument the header marks a first sending and leaves out the
        // overeni attribute altogether, rather than writing it as false.
        EXPECT_EQ(request.header.value(QStringLiteral("prvni_zaslani")), QStringLiteral("true"));
        EXPECT_FALSE(request.header.contains(QStringLiteral("overeni")));
    }
}

TEST(QKEETMessageTest, ATamperedMessageFailsThePeersChecks)
{
    // The checks of the tests' service are real: a signed amount, the signed codes or the
    // schema's shape changed after signing are each caught. (The official sample request
    // cannot serve here: its Body no longer matches its signature's digest.)
    QKMemorySecretStore secrets;
    const auto communicator = communicatorFor(sampleSettings(QStringLiteral("CZ00000019"), secrets), secrets);
    ASSERT_TRUE(communicator);
    const auto message = communicator->signedMessage(sampleCommand(), false, QDateTime::currentDateTime());
    ASSERT_TRUE(message.ok());
    const QByteArray signedMessage = message->first;
    // The unchanged message has to pass first; otherwise the failures below could have another
    // cause than the tampering.
    ASSERT_EQ(EETTestPeer::check(signedMessage).failure, QString());

    // Works on a copy, so the changes do not add up. The check that the text occurs catches a
    // replacement that would silently change nothing after the message's format has moved.
    const auto tampered = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray bytes = signedMessage;
        EXPECT_TRUE(bytes.contains(from)) << from.constData();
        return EETTestPeer::check(bytes.replace(from, to)).failure;
    };
    // 975.66 is still a well-formed amount, so the schema accepts it and only the signature can
    // reveal the change.
    EXPECT_EQ(
        tampered("dan3=\"975.65\"", "dan3=\"975.66\""), QStringLiteral("the WS-Security signature does not verify"));
    // This edit breaks the signature as well, yet the schema failure is the one expected: the peer
    // has to report the schema before the signature.
    EXPECT_EQ(tampered("rezim=\"0\"", "rezim=\"2\""), QStringLiteral("Trzba fails the schema"));
    EXPECT_EQ(tampered("F049C3F1-", "F049C3F2-"), QStringLiteral("the WS-Security signature does not verify"));
}

TEST(QKEETMessageTest, DatesInPragueTimeAndAmountsWithTwoDecimals)
{
    const QTimeZone utc = QTimeZone::utc();
    // Summer and winter offsets; fractions of a second are dropped.
    EXPECT_EQ(QKEETMessage::formatDate(QDateTime(QDate(2016, 8, 4), QTime(22, 30, 12, 345), utc)),
        QStringLiteral("2016-08-05T00:30:12+02:00"));
    EXPECT_EQ(QKEETMessage::formatDate(QDateTime(QDate(2016, 12, 19), QTime(7, 46, 41), utc)),
        QStringLiteral("2016-12-19T08:46:41+01:00"));

    // Halves round away from zero: -172.385 gives -172.39 and 0.005 gives 0.01, where rounding
    // half to even would give -172.38 and 0.00. The fractions are made from text because a double
    // cannot hold them exactly.
    const QList<QPair<QKDecimal, QString>> amounts {
        {QKDecimal(34113), QStringLiteral("34113.00")},
        {QKDecimal(0), QStringLiteral("0.00")},
        {QKDecimal::fromString(u"-172.385"), QStringLiteral("-172.39")},
        {QKDecimal::fromString(u"0.005"), QStringLiteral("0.01")},
    };
    for (const auto &[amount, text] : amounts)
        EXPECT_EQ(QKEETMessage::formatAmount(amount), text) << text.toStdString();
}

TEST(QKEETMessageTest, TheRealAnswerIsRead)
{
    QFile file(FimboTest::realDataDirectory() + QStringLiteral("/eet/odpoved.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QKResult<QKEETAnswer> answer = QKEETAnswer::fromEnvelope(file.readAll());
    ASSERT_TRUE(answer.ok()) << answer.error().debugDescription().toStdString();
    EXPECT_EQ(answer->fik(), QStringLiteral("e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff"));
    EXPECT_EQ(answer->messageUUID(), QStringLiteral("f582b3e5-51c3-4a6d-aaac-5dc25a0cb7b4"));
    EXPECT_EQ(answer->bkp(), QStringLiteral("6E641682-28C7AAFE-6DC214F9-7955D85C-1087402B"));
    // QDateTime compares instants, so the answer's date may be held in another time zone and still
    // be equal.
    EXPECT_EQ(answer->date(), QDateTime::fromString(QStringLiteral("2016-09-12T14:09:53+02:00"), Qt::ISODate));
    EXPECT_TRUE(answer->isPlayground());
    EXPECT_FALSE(answer->error());
}

TEST(QKEETMessageTest, BadAnswersAreRefusedClearly)
{
    const QByteArray good = EETTestPeer::confirmation(QStringLiteral("f582b3e5-51c3-4a6d-aaac-5dc25a0cb7b4"),
        QStringLiteral("6E641682-28C7AAFE-6DC214F9-7955D85C-1087402B"),
        QStringLiteral("e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff"));
    // The untouched envelope must be accepted, so that each refusal below comes from the one
    // change made to it.
    ASSERT_TRUE(QKEETAnswer::fromEnvelope(good).ok());

    // The entity b expands to five times ten letters, 50 in all, and stands where the FIK belongs.
    // The declaration has to follow the XML declaration, hence the replacement of its closing
    // mark.
    QByteArray entityLaden = good;
    entityLaden.replace("?>", "?><!DOCTYPE x [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;\">]>");
    entityLaden.replace("fik=\"e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff\"", "fik=\"&b;\"");
    QByteArray external = good;
    external.replace("?>", "?><!DOCTYPE x SYSTEM \"file:///etc/passwd\">");
    // The padding alone is as long as MaximumSize, so the whole envelope exceeds the limit while
    // remaining well-formed XML.
    QByteArray huge = good;
    huge.replace(
        "<soapenv:Header/>", "<soapenv:Header>" + QByteArray(QKEETAnswer::MaximumSize, ' ') + "</soapenv:Header>");
    QByteArray deep = good;
    deep.replace("<soapenv:Header/>", "<soapenv:Header>" + QByteArray("<a>").repeated(5000) + "</soapenv:Header>");
    // A refusal is added beside the confirmation: an answer with both outcomes must not be read as
    // either.
    QByteArray twoOutcomes = good;
    twoOutcomes.replace("</eet:Odpoved>", "<eet:Chyba kod=\"4\">x</eet:Chyba></eet:Odpoved>");
    QByteArray noFik = good;
    noFik.replace(" fik=\"e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff\"", "");
    // Swaps only the FIK's value, leaving the attribute in place, unlike noFik, which removes the
    // attribute.
    const auto withFik = [&good](const QByteArray &fik) {
        QByteArray bytes = good;
        return bytes.replace("e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff", fik);
    };

    // The line break is written as a character reference because a parser turns a literal one in
    // an attribute into a space; the reference survives as a real line break. In the version case
    // the third group starts with 3 instead of 4.
    const QList<QPair<const char *, QByteArray>> cases {
        {"entity-laden", entityLaden},
        {"external DTD", external},
        {"huge", huge},
        {"malformed", good.left(good.size() / 2)},
        {"too deep", deep},
        {"not SOAP", "<Odpoved xmlns=\"http://fs.mfcr.cz/eet/schema/v3\"/>"},
        {"confirmation and refusal", twoOutcomes},
        {"confirmation without FIK", noFik},
        {"FIK of another form", withFik("fik")},
        {"FIK with a line of its own", withFik("e8f8a3aa-e97f-4f7c-bd56-29fb80038d4f-ff&#10;Zaplaceno")},
        {"FIK not of version 4", withFik("e8f8a3aa-e97f-3f7c-bd56-29fb80038d4f-ff")},
        {"NUL", good.left(40) + '\0' + good.mid(40)},
    };
    for (const auto &[name, bytes] : cases) {
        const QKResult<QKEETAnswer> answer = QKEETAnswer::fromEnvelope(bytes);
        ASSERT_FALSE(answer.ok()) << name;
        // A refusal must also carry a reason that can be shown to the user.
        EXPECT_FALSE(answer.error().localizedFailureReason().isEmpty()) << name;
    }
}
