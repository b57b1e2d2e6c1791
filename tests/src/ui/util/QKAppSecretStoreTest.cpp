/*
 * Checks how a secret store that wraps a service chooses between that service, a prompt to the
 * user and its own memory. Both tests hand the store a stub service with one fixed status and a
 * prompt callback that notes its use, then read through the store. NoBackendAvailable leads to the
 * prompt, whose answer is kept in memory, while Success and EntryNotFound are passed on without a
 * prompt.
 */
#include "ui/util/QKAppSecretStore.h"

#include <gtest/gtest.h>

namespace {

// A Secret Service that answers every call with one status.
class AnsweringService : public QKSecretStore
{
public:
    explicit AnsweringService(qint32 status)
        : m_status(status)
    { }
    ReadResult readSecret(const QString &) override
    {
        ++calls;
        // Text comes with Success alone, so "typed" in a result can't have come from the service.
        return {m_status, m_status == Success ? QStringLiteral("from the service") : QString()};
    }
    qint32 writeSecret(const QString &, const QString &) override
    {
        ++calls;
        return m_status;
    }
    qint32 deleteSecret(const QString &) override { return m_status; }
    int calls = 0;

private:
    qint32 m_status;
};

} // namespace

TEST(QKAppSecretStore, WithoutASecretServiceTheSecretIsAskedForOnceAndKeptInMemory)
{
    auto service = std::make_unique<AnsweringService>(QKSecretStore::NoBackendAvailable);
    QStringList asked;
    QKAppSecretStore store(std::move(service), [&](const QString &key) {
        asked.append(key);
        return std::optional<QString>(QStringLiteral("typed"));
    });
    const QKSecretStore::ReadResult first = store.readSecret(QStringLiteral("k"));
    EXPECT_EQ(first.status, QKSecretStore::Success);
    EXPECT_EQ(first.secret, QStringLiteral("typed"));
    EXPECT_TRUE(store.usesMemoryOnly());
    // The service still answers NoBackendAvailable, so this read must come from memory; a second
    // prompt would put "k" in the list twice.
    EXPECT_EQ(store.readSecret(QStringLiteral("k")).secret, QStringLiteral("typed"));
    EXPECT_EQ(asked, QStringList {QStringLiteral("k")});

    // What the user loads is kept for this run; nothing asks again.
    EXPECT_EQ(store.writeSecret(QStringLiteral("loaded"), QStringLiteral("pw")), QKSecretStore::Success);
    EXPECT_EQ(store.readSecret(QStringLiteral("loaded")).secret, QStringLiteral("pw"));
    EXPECT_EQ(asked.size(), 1);
}

TEST(QKAppSecretStore, ARunningServiceAnswersAndACancelledPromptGivesNoSecret)
{
    // Shared by the three stores below, so it has to be still false when the last one is read, or
    // its EXPECT_TRUE would prove nothing.
    bool asked = false;
    QKAppSecretStore running(std::make_unique<AnsweringService>(QKSecretStore::Success), [&](const QString &) {
        asked = true;
        return std::optional<QString>();
    });
    EXPECT_EQ(running.readSecret(QStringLiteral("k")).secret, QStringLiteral("from the service"));
    EXPECT_FALSE(running.usesMemoryOnly());
    EXPECT_FALSE(asked);

    // A missing entry is the service's answer, not a reason to ask.
    QKAppSecretStore missing(std::make_unique<AnsweringService>(QKSecretStore::EntryNotFound), [&](const QString &) {
        asked = true;
        return std::optional<QString>();
    });
    EXPECT_EQ(missing.readSecret(QStringLiteral("k")).status, QKSecretStore::EntryNotFound);
    EXPECT_FALSE(asked);

    QKAppSecretStore cancelled(
        std::make_unique<AnsweringService>(QKSecretStore::NoBackendAvailable), [&](const QString &) {
            asked = true;
            return std::optional<QString>();
        });
    const QKSecretStore::ReadResult none = cancelled.readSecret(QStringLiteral("k"));
    EXPECT_TRUE(asked);
    // Any status but Success will do here; the test doesn't fix which one a cancelled prompt
    // gives.
    EXPECT_NE(none.status, QKSecretStore::Success);
    EXPECT_TRUE(none.secret.isEmpty());
}
