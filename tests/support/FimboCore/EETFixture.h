#pragma once

#include "FimboCore/eet/QKEETCommunicator.h"
#include "FimboCore/secrets/QKMemorySecretStore.h"
#include "FimboTest.h"

#include <QFile>

#include <gtest/gtest.h>

// One of the published playground files (password "eet").
inline QByteArray realPKCS12(const QString &name)
{
    QFile file(FimboTest::realDataDirectory() + QStringLiteral("/eet/") + name + QStringLiteral(".p12"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Settings of the official samples (premises 273, register "/5546/RO24") with the certificate of
// `taxpayer`, whose password `secrets` then holds.
inline QKCzechLocaleSpecificPreferencesData::EET sampleSettings(const QString &taxpayer, QKSecretStore &secrets)
{
    using Certificate = QKCzechLocaleSpecificPreferencesData::EET::Certificate;
    QKCzechLocaleSpecificPreferencesData::EET settings;
    QKResult<Certificate> certificate = Certificate::fromRawData(realPKCS12(taxpayer), QStringLiteral("eet"));
    EXPECT_TRUE(certificate.ok()) << certificate.error().debugDescription().toStdString();
    if (certificate) {
        settings.certificate = certificate.value();
        secrets.writeSecret(QKEETCommunicator::secretKey(certificate.value()), QStringLiteral("eet"));
    }
    settings.shopID = QStringLiteral("273");
    settings.cashRegisterID = QStringLiteral("/5546/RO24");
    return settings;
}

// The communicator, or a test failure with the reason.
inline std::unique_ptr<QKEETCommunicator> communicatorFor(
    const QKCzechLocaleSpecificPreferencesData::EET &settings, QKSecretStore &secrets, bool paysVAT = true)
{
    QKEETCommunicator::Creation creation = QKEETCommunicator::create(settings, paysVAT, secrets);
    if (auto *error = std::get_if<QKEETCommunicator::InitializationError>(&creation)) {
        ADD_FAILURE() << error->localizedDescription().toStdString();
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<QKEETCommunicator>>(creation));
}

// The sale of the official samples: 34113.00 CZK on 5 August 2016, with VAT at all three rates.
inline QKEETCommunicator::PaymentCommand sampleCommand()
{
    QKEETCommunicator::PaymentCommand command;
    command.uuid = QStringLiteral("2da635a5-d712-459d-9674-c12f335c39f7");
    command.documentNumber = QStringLiteral("0/6460/ZQ42");
    command.date = QDateTime::fromString(QStringLiteral("2016-08-05T00:30:12+02:00"), Qt::ISODate);
    command.total = QKDecimal::fromString(u"34113.00");
    command.vat21 = {QKDecimal::fromString(u"-820.92"), QKDecimal::fromString(u"-172.39")};
    command.vat15 = {QKDecimal::fromString(u"-3538.20"), QKDecimal::fromString(u"-530.73")};
    command.vat10 = {QKDecimal::fromString(u"9756.46"), QKDecimal::fromString(u"975.65")};
    return command;
}
