/*
 * Checks images that are looked up by a bare name: the name leads to an SVG under :/images, the
 * icon must show something, and an unknown name gives a null icon and a single log entry. The
 * sheet of all images is only saved for a person to look at.
 */
#include "QKCoreUI/QKImage.h"
#include "FimboTest.h"
#include "QKCore/QKLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {

// Stops at the first pixel that is not fully transparent. A null icon gives an image of height 0,
// so the loops do not run and the answer is false.
bool hasVisiblePixels(const QIcon &icon)
{
    const QImage image = icon.pixmap(32, 32).toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
        }
    }
    return false;
}

// Counts occurrences of the text in the whole log file. An unreadable log counts as 0, so a caller
// that expects 1 fails then as well.
int logLinesContaining(const QString &text)
{
    QFile log(QKLogFilePath());
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    return int(QString::fromUtf8(log.readAll()).count(text));
}

} // namespace

TEST(QKImage, NamedImagesComeFromTheResourcesAndDraw)
{
    for (const char *name :
        {"Printing", "PaidState", "PartiallyPaidState", "UnpaidState", "UnpaidOverdueState", "AppIcon"}) {
        EXPECT_EQ(QKImage::resourcePath(QString::fromLatin1(name)),
            QStringLiteral(":/images/%1.svg").arg(QLatin1String(name)));
    }
    // Every image in the resources draws something; a sheet of them all is saved for a look.
    const QStringList files = QDir(QStringLiteral(":/images")).entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    // Cells are 40 pixels wide, eight to a row, with the rows rounded up: 9 files give (9 + 7) / 8
    // = 2 rows and a sheet of 320 by 80. The ninth, with i = 8, is drawn at (4, 44).
    QImage sheet(QSize(40 * 8, 40 * int((files.size() + 7) / 8)), QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (int i = 0; i < files.size(); ++i) {
        const QString name = QFileInfo(files.at(i)).completeBaseName();
        const QIcon icon = QKImage::named(name);
        EXPECT_FALSE(icon.isNull()) << name.toStdString();
        EXPECT_TRUE(hasVisiblePixels(icon)) << name.toStdString();
        painter.drawPixmap(QPoint(40 * (i % 8) + 4, 40 * (i / 8) + 4), icon.pixmap(32, 32));
    }
    painter.end();
    sheet.save(FimboTest::screenshotDirectory() + QStringLiteral("/QKImages.png"));
}

TEST(QKImage, AMissingImageIsNullAndLoggedOnce)
{
    const QString name = QStringLiteral("NoSuchImageAnywhere");
    EXPECT_TRUE(QKImage::named(name).isNull());
    EXPECT_TRUE(QKImage::named(name).isNull());
    EXPECT_EQ(logLinesContaining(QStringLiteral("No image named \"NoSuchImageAnywhere\"")), 1);
    EXPECT_TRUE(QKImage::resourcePath(QStringLiteral("../images/Printing")).isEmpty()) << "a name is not a path";
}
