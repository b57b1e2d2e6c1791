// Building and signing one EET message (PKP, BKP, the envelope and its WS-Security signature)
// next to the one raw RSA-2048 signature it cannot do without. Target: at most 5 ms a message.
#include "FimboCore/eet/QKEETCommunicator.h"
#include "FimboCore/eet/QKEETIdentity.h"
#include "FimboCore/secrets/QKMemorySecretStore.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QUuid>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Signs the same message again and again, then makes an equal number of bare signatures with a key
// from the same certificate file, and reports both means and their ratio as counters. Fixture
// loads that certificate once, on the first call of fixture(), into a communicator for whole
// messages and an identity for bare signatures. That first call happens while the benchmarks run,
// so main() must have made the application object by then.
struct Fixture
{
    QKMemorySecretStore secrets;
    std::unique_ptr<QKEETCommunicator> communicator;
    std::optional<QKEETIdentity> identity;
    QKEETCommunicator::PaymentCommand command;

    Fixture()
    {
        using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;
        QFile file(QStringLiteral(FIMBO_REALDATA_DIR "/eet/CZ00000019.p12"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no playground certificate\n");
            std::exit(1);
        }
        const QByteArray bytes = file.readAll();
        QKCzechLocaleSpecificPreferencesData::EET settings;
        settings.certificate = Certificate::fromRawData(bytes, QStringLiteral("eet")).value();
        settings.shopID = QStringLiteral("273");
        settings.cashRegisterID = QStringLiteral("/5546/RO24");
        // The password is stored under the certificate's own key before create() is handed the
        // store.
        secrets.writeSecret(QKEETCommunicator::secretKey(*settings.certificate), QStringLiteral("eet"));
        auto creation = QKEETCommunicator::create(settings, true, secrets);
        // std::get throws if create() returned its other alternative, so a failed setup ends here
        // and not inside a measurement.
        communicator = std::move(std::get<std::unique_ptr<QKEETCommunicator>>(creation));
        identity = QKEETIdentity::fromPKCS12(bytes, QStringLiteral("eet")).value();

        command.uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        command.documentNumber = QStringLiteral("0/6460/ZQ42");
        command.date = QDateTime::currentDateTime();
        // Amounts are whole numbers with two decimals: 3411300 is 34113.00, the total in the
        // plaintext below. In each VAT pair the second is the tax on the first, e.g. 21% of
        // -820.92 is -172.39.
        command.total = QKDecimal(3411300, 2);
        command.vat21 = {QKDecimal(-82092, 2), QKDecimal(-17239, 2)};
        command.vat15 = {QKDecimal(-353820, 2), QKDecimal(-53073, 2)};
        command.vat10 = {QKDecimal(975646, 2), QKDecimal(97565, 2)};
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

double millisecondsPerSignature(std::int64_t iterations)
{
    const QByteArray plaintext("CZ00000019|273|/5546/RO24|0/6460/ZQ42|2016-08-05T00:30:12+02:00|34113.00");
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < iterations; ++i)
        benchmark::DoNotOptimize(fixture().identity->sign(plaintext));
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count() / double(iterations);
}

void BM_BuildAndSignMessage(benchmark::State &state)
{
    // Fetched before the clock starts, so loading the certificate is not timed.
    Fixture &f = fixture();
    const QDateTime now = QDateTime::currentDateTime();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        auto message = f.communicator->signedMessage(f.command, false, now);
        if (!message)
            state.SkipWithError("the message was not signed");
        benchmark::DoNotOptimize(message);
    }
    const auto end = std::chrono::steady_clock::now();
    const double messageMs
        = std::chrono::duration<double, std::milli>(end - start).count() / double(state.iterations());
    // Run after the timed loop and with its iteration count, so both means rest on equally many
    // samples.
    const double rawMs = millisecondsPerSignature(std::int64_t(state.iterations()));
    state.counters["message_ms"] = messageMs;
    state.counters["raw_rsa_ms"] = rawMs;
    state.counters["ratio"] = rawMs > 0 ? messageMs / rawMs : 0;
}
BENCHMARK(BM_BuildAndSignMessage)->Unit(benchmark::kMillisecond);

} // namespace

// The certificate's Qt side (its TLS back end) expects an application object, as in the program.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
