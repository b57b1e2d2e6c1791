/*
 * Drives the printer, its options, the peripheral identifiers and the device manager against fake
 * links, so no hardware takes part. A print run shares one fake link between the test and the
 * printer's transport: the test first sets how the link answers, then starts the print and lets
 * the Qt event loop run until a completion has been counted. Afterwards the same link shows which
 * chunks arrived. The manager test follows the same path for a connection that times out and is
 * then answered by hand.
 */
#include "FakeDeviceLayer.h"
#include "FimboTest.h"

#include "MobilePrintingSupport/MPPrinter.h"

#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A printer on a fake link, printing `data` and keeping what its completion said.
struct PrintRun
{
    // The parameter is moved from before the transport is built, so the transport must take
    // this->link. The bare name would be the emptied parameter.
    explicit PrintRun(std::shared_ptr<FakePrinterLink> link)
        : link(std::move(link))
        , peripheral(QStringLiteral("00:11:22:33:44:55"), QStringLiteral("MTP-II"), false)
        , printer(&peripheral, std::make_unique<FakeTransport>(this->link))
    { }

    void print(const QByteArray &data)
    {
        // Completions are counted rather than flagged, so a second call for the same print shows
        // up. The callback holds this, so the run has to outlive the print.
        printer.print(data, [this](const QKError &error) {
            ++completions;
            result = error;
        });
    }
    bool finished()
    {
        // The wait processes events, which is what lets the print advance. It gives false when
        // patience runs out, so callers assert on it before they read the result.
        return QTest::qWaitFor([this] { return completions > 0; }, FimboTest::patience);
    }

    // Declaration order matters: the printer holds the address of the peripheral, so it is built
    // after it and destroyed before it.
    std::shared_ptr<FakePrinterLink> link;
    MPPeripheral peripheral;
    MPPrinter printer;
    int completions = 0;
    std::optional<QKError> result;
};

TEST(MPPrinter, WritesInChunksOfTheLinkSizeEachAfterTheLastWasTaken)
{
    auto link = std::make_shared<FakePrinterLink>();
    link->chunkSize = 7;
    PrintRun run(link);
    const QByteArray data = QByteArray("\x1b@Receipt of fifty bytes, give or take a few more.", 50);
    run.print(data);
    // Only the first chunk leaves before the device answers.
    EXPECT_EQ(link->chunks.size(), 1);
    EXPECT_TRUE(run.printer.isPrinting());
    ASSERT_TRUE(run.finished());
    EXPECT_TRUE(run.result->isNull());
    EXPECT_EQ(link->received(), data);
    // 50 bytes in chunks of 7 make seven full chunks (49 bytes) and one of a single byte, eight
    // together.
    EXPECT_EQ(link->chunks.size(), 8);
    for (const QByteArray &chunk : link->chunks)
        EXPECT_LE(chunk.size(), 7);
    EXPECT_EQ(run.completions, 1);
    EXPECT_TRUE(run.printer.isConnected());
}

TEST(MPPrinter, AFailureMidReceiptEndsThePrintOnceWithItsErrorAndDropsTheLink)
{
    struct Case
    {
        FakePrinterLink::Answer answer;
        int code;
    };
    for (const Case &c : {Case {FakePrinterLink::Answer::Disconnect, MPPrinter::Disconnected},
             Case {FakePrinterLink::Answer::Refuse, MPPrinter::WriteRefused},
             Case {FakePrinterLink::Answer::Silent, MPPrinter::Timeout}}) {
        auto link = std::make_shared<FakePrinterLink>();
        link->chunkSize = 4;
        link->answer = c.answer;
        // Two chunks are taken and the third meets the failing answer. All 40 bytes would have
        // needed ten chunks of 4, so a count of three shows that sending stopped.
        link->answerFrom = 2;
        PrintRun run(link);
        // The silent link gives no answer at all, so this timeout is what ends that case.
        run.printer.setWriteTimeout(200);
        run.print(QByteArray(40, 'x'));
        ASSERT_TRUE(run.finished()) << c.code;
        EXPECT_EQ(run.result->code(), c.code);
        EXPECT_EQ(run.result->domain(), MPPrinter::errorDomain());
        // Nothing after the failing chunk is sent, and the printer is to be connected anew.
        EXPECT_EQ(link->chunks.size(), 3) << c.code;
        EXPECT_FALSE(run.printer.isConnected()) << c.code;
        // Work still queued gets its chance to run here, so a second completion posted late would
        // be counted before the check.
        ASSERT_TRUE(FimboTest::runQueuedWork());
        EXPECT_EQ(run.completions, 1) << c.code;
    }
}

TEST(MPPrinter, ASecondPrintWhileOneRunsIsRefusedAndTheFirstCompletes)
{
    auto link = std::make_shared<FakePrinterLink>();
    PrintRun run(link);
    run.print(QByteArray(50, 'a'));
    std::optional<QKError> second;
    run.printer.print(QByteArray("b"), [&second](const QKError &error) { second = error; });
    // No event loop has run since the call, so the refusal must be reported from inside print()
    // itself.
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->code(), MPPrinter::Busy);
    ASSERT_TRUE(run.finished());
    EXPECT_TRUE(run.result->isNull());
    EXPECT_EQ(link->received(), QByteArray(50, 'a'));
}

TEST(MPPrinterOptions, AreKeptPerPrinterAndReadBackByTheNextOptions)
{
    MPPeripheral first(QStringLiteral("aa:bb:cc:00:00:01"), QString(), true);
    MPPeripheral second(QStringLiteral("AA:BB:CC:00:00:02"), QString(), true);
    MPPrinter::Options options(&first);
    options.setEncoding(MPPrinter::Encoding::Latin2);
    options.setLineWidth(48);

    // Each check builds new options for the peripheral, so the values must be kept outside the
    // options object that set them.
    EXPECT_EQ(MPPrinter::Options(&first).encoding(), MPPrinter::Encoding::Latin2);
    EXPECT_EQ(MPPrinter::Options(&first).lineWidth(), 48);
    EXPECT_EQ(MPPrinter::Options(&second).encoding(), MPPrinter::Encoding::ASCII);
    EXPECT_EQ(MPPrinter::Options(&second).lineWidth(), MPPrinter::Options::DefaultLineWidth);

    // A width of 2 lies under the minimum and is raised to it, not refused or stored as given.
    MPPrinter::Options(&second).setLineWidth(2);
    EXPECT_EQ(MPPrinter::Options(&second).lineWidth(), MPPrinter::Options::MinimumLineWidth);
}

TEST(MPPeripheral, IdentifierIsStableForAnAddressWhateverItsCase)
{
    const QUuid identifier = MPPeripheral::identifierForAddress(QStringLiteral("00:1a:7d:da:71:13"));
    EXPECT_FALSE(identifier.isNull());
    EXPECT_EQ(identifier, MPPeripheral::identifierForAddress(QStringLiteral("00:1A:7D:DA:71:13")));
    EXPECT_NE(identifier, MPPeripheral::identifierForAddress(QStringLiteral("00:1A:7D:DA:71:14")));
}

TEST(MPDeviceManager, AConnectionReportsOnceAndATimeoutCancelsItAndDropsALateAnswer)
{
    FakeDeviceManager manager;
    // With a device that stays silent, the 100 ms timeout is the one thing that can end the
    // attempt.
    manager.connection = FakeDeviceManager::Connection::NeverAnswer;
    manager.setConnectionTimeout(100);
    MPPeripheral *peripheral = manager.discover(QStringLiteral("00:00:00:00:00:01"));
    int reports = 0;
    QKError reported;
    bool gotPrinter = false;
    manager.connectToPeripheral(peripheral, [&](std::unique_ptr<MPPrinter> printer, const QKError &error) {
        ++reports;
        gotPrinter = printer != nullptr;
        reported = error;
    });
    EXPECT_TRUE(manager.isConnecting(peripheral));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reports > 0; }, FimboTest::patience));
    EXPECT_FALSE(gotPrinter);
    EXPECT_EQ(reported.code(), MPPrinter::Timeout);
    EXPECT_EQ(manager.cancelledConnections, 1);

    // The device answers after all: nobody is told, and its link is closed.
    manager.succeed(peripheral);
    // A second report would arrive through queued work, so that work is run before the count is
    // checked again.
    ASSERT_TRUE(FimboTest::runQueuedWork());
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(manager.link->closed);
}

} // namespace
