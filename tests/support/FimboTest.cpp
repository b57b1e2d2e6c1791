#include "FimboTest.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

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

bool runQueuedWork(int timeout)
{
    // A queued call runs after the events and calls posted before it; from there a zero-delay
    // timer runs after the timers started before it. Both stages cover both kinds of work.
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        qApp,
        [reached] {
            auto *timer = new QTimer(qApp);
            timer->setSingleShot(true);
            QObject::connect(timer, &QTimer::timeout, timer, [reached, timer] {
                *reached = true;
                timer->deleteLater();
            });
            timer->start(0);
        },
        Qt::QueuedConnection);
    return QTest::qWaitFor([reached] { return *reached; }, timeout);
}

void saveScreenshot(QWidget *widget, const QString &fileName)
{
    QApplication::sendPostedEvents();
    widget->grab().save(screenshotDirectory() + QLatin1Char('/') + fileName);
}

void chooseFile(QFileDialog *panel, const QString &path)
{
    panel->selectFile(path);
    if (auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(path);
    QMetaObject::invokeMethod(panel, "accept");
}

} // namespace FimboTest
