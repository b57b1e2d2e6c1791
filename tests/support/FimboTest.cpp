#include "FimboTest.h"

#include <QDir>

namespace FimboTest {

QString temporaryRoot()
{
    return qEnvironmentVariable("FIMBO_TEST_ROOT");
}

QString screenshotDirectory()
{
    const QString dir = QStringLiteral(FIMBO_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    return dir;
}

QString realDataDirectory()
{
    return QStringLiteral(FIMBO_REALDATA_DIR);
}

QString testDataDirectory()
{
    return QStringLiteral(FIMBO_TEST_DATA_DIR);
}

} // namespace FimboTest
