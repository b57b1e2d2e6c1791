#pragma once

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/account/QKAccountStore.h"
#include "FimboCore/store/QKManagedObjectContext.h"
#include "QKCore/QKNotificationCenter.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A new English account in a context without a store.
class AccountTest : public ::testing::Test
{
protected:
    AccountTest()
        : context(std::make_unique<QKManagedObjectContext>(&QKAccountStore::model()))
        , account(QKAccountStore::insertNewAccount(context.get(), QStringLiteral("en")))
    { }

    template <typename T> int countOf() const { return int(context->fetchObjects<T>().size()); }

    std::unique_ptr<QKManagedObjectContext> context;
    QKAccount *account;
};

// Records the names of the notifications posted while it lives.
class NotificationRecorder : public QObject
{
public:
    NotificationRecorder()
    {
        QKNotificationCenter::defaultCenter().addObserver(
            this, QString(), [this](const QKNotification &notification) { names.append(notification.name); });
    }
    QStringList names;
};
