#include "QKCore/QKSoftAssert.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

// One main for every test program: widgets run on the offscreen platform, and HOME and the
// XDG folders point into a temporary folder so that no test touches a real user's files.
int main(int argc, char **argv)
{
    QTemporaryDir root(QDir::tempPath() + QStringLiteral("/fimbo-test-XXXXXX"));
    if (!root.isValid())
        return 2;
    const QString base = root.path();
    const auto point = [&base](const char *variable, const char *folder) {
        const QString path = base + QLatin1Char('/') + QLatin1String(folder);
        QDir().mkpath(path);
        qputenv(variable, path.toUtf8());
    };
    point("HOME", "home");
    point("XDG_DATA_HOME", "home/.local/share");
    point("XDG_CONFIG_HOME", "home/.config");
    point("XDG_STATE_HOME", "home/.local/state");
    point("XDG_CACHE_HOME", "home/.cache");
    point("XDG_RUNTIME_DIR", "runtime");
    QFile::setPermissions(
        base + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("FIMBO_TEST_ROOT", base.toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fimbo"));
    QApplication::setOrganizationName(QStringLiteral("Fimbo"));

    // A soft assertion recovers in the program, but in a test it is a fault to be seen.
    QKSetSoftAssertHandler([](const QString &message) { ADD_FAILURE() << message.toStdString(); });

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
