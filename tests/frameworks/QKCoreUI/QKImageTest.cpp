#include "QKCoreUI/QKImage.h"
#include "QKCore/QKLog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace {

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
        const QIcon icon = QKImage::named(QString::fromLatin1(name));
        EXPECT_FALSE(icon.isNull()) << name;
        EXPECT_TRUE(hasVisiblePixels(icon)) << name;
        EXPECT_EQ(QKImage::resourcePath(QString::fromLatin1(name)),
            QStringLiteral(":/images/%1.svg").arg(QLatin1String(name)));
    }
}

TEST(QKImage, AMissingImageIsNullAndLoggedOnce)
{
    const QString name = QStringLiteral("NoSuchImageAnywhere");
    EXPECT_TRUE(QKImage::named(name).isNull());
    EXPECT_TRUE(QKImage::named(name).isNull());
    EXPECT_EQ(logLinesContaining(QStringLiteral("No image named \"NoSuchImageAnywhere\"")), 1);
    EXPECT_TRUE(QKImage::resourcePath(QStringLiteral("../images/Printing")).isEmpty()) << "a name is not a path";
}
