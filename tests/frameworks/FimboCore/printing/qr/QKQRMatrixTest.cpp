/*
 * Checks QR matrices at three levels: painted codes are read back by an external scanner, painted
 * pixels are compared with the modules of the matrix, and encoding is tried at different error
 * correction levels and with text that cannot fit. The payload makers supply realistic text, which
 * goes through QKQRMatrix::encode and then onto an image through rendered(). The pixel test relies
 * on the geometry chosen in rendered(), so its scale, margin and quiet zone have to change
 * together with it.
 */
#include "FimboCore/printing/qr/QKQRMatrix.h"
#include "FimboCore/printing/qr/QKEPCPayload.h"
#include "FimboCore/printing/qr/QKPayBySquareEncoder.h"
#include "FimboCore/printing/qr/QKSPDPayload.h"

#include "FimboTest.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A whole number of pixels per module puts the module edges on pixel edges, which the exact colour
// comparison below needs.
constexpr int pixelsPerModule = 4;

QImage rendered(const QKQRMatrix &matrix)
{
    // The quiet zone lies on both sides of the code, hence twice its width.
    const int side = (matrix.size() + 2 * QKQRMatrix::StandardQuietZone) * pixelsPerModule;
    // A wider image than the code: the code is centred in it, its quiet zone inside.
    QImage image(side + 40, side, QImage::Format_RGB32);
    // Gray is neither of the two colours of the code, so pixels that paint() leaves alone can be
    // told from light modules.
    image.fill(Qt::gray);
    QPainter painter(&image);
    matrix.paint(painter, QRectF(0, 0, image.width(), image.height()));
    painter.end();
    return image;
}

// What zbarimg reads from the image, or nothing when it cannot.
std::optional<QByteArray> scanned(const QString &path)
{
    QProcess zbar;
    zbar.start(QStandardPaths::findExecutable(QStringLiteral("zbarimg")),
        {QStringLiteral("--raw"), QStringLiteral("--quiet"), QStringLiteral("-Sbinary"), path});
    // A scanner that does not finish in time counts as a failed read, just like an exit code other
    // than zero.
    if (!zbar.waitForFinished(FimboTest::patience) || zbar.exitCode() != 0)
        return std::nullopt;
    return zbar.readAllStandardOutput();
}

QKPaymentDetails payment()
{
    QKPaymentDetails details;
    details.account = QStringLiteral("19-2000145399/0800");
    details.amount = QKDecimal(1234550, 2);
    details.currencyCode = QStringLiteral("CZK");
    details.variableSymbol = QStringLiteral("2024000015");
    details.constantSymbol = QStringLiteral("0308");
    details.dueDate = QDate(2025, 1, 31);
    // The asterisk separates the fields of the SPD format, so this message also shows that its
    // escaped form survives the scan.
    details.message = QStringLiteral("Faktura 2024000015 *web*");
    details.beneficiaryName = QStringLiteral("Jiří Novák");
    return details;
}

TEST(QKQRMatrixTest, PaintedCodesScanBackToTheirPayloads)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";

    // The other two formats need an IBAN and euros, so the Czech payment is adapted for them; the
    // amount, symbols, due date and message stay the same.
    QKPaymentDetails euro = payment();
    euro.account = QStringLiteral("SK9611000000002918599669");
    euro.currencyCode = QStringLiteral("EUR");
    euro.beneficiaryName = QStringLiteral("Štefan Ďurovič s.r.o.");
    // The payloads are made while the array is filled, but whether they succeeded is checked in
    // the loop, under the trace of the file they belong to.
    const struct
    {
        const char *file;
        QKResult<QString> payload;
        QKQRMatrix::ErrorCorrection level;
    } codes[] = {
        {"qr-spd.png", QKSPDPayload::make(payment()), QKSPDPayload::errorCorrection},
        {"qr-pay-by-square.png", QKPayBySquareEncoder::encode(euro), QKPayBySquareEncoder::errorCorrection},
        {"qr-epc.png", QKEPCPayload::make(euro), QKEPCPayload::errorCorrection},
    };
    for (const auto &code : codes) {
        SCOPED_TRACE(code.file);
        ASSERT_TRUE(code.payload.ok()) << qPrintable(code.payload.error().debugDescription());
        const QKResult<QKQRMatrix> matrix = QKQRMatrix::encode(*code.payload, code.level);
        ASSERT_TRUE(matrix.ok());
        const QString path = QDir(FimboTest::screenshotDirectory()).filePath(QString::fromLatin1(code.file));
        ASSERT_TRUE(rendered(*matrix).save(path));
        const std::optional<QByteArray> text = scanned(path);
        ASSERT_TRUE(text.has_value());
        // The scanner may end its output with a line feed that is not part of the code, so at most
        // one is cut off before comparing.
        EXPECT_EQ(QString::fromUtf8(*text).chopped(text->endsWith('\n') ? 1 : 0), *code.payload);
    }
}

TEST(QKQRMatrixTest, PaintsEachModuleWithFewShapes)
{
    // If the payload could not be made, the text would be empty, which encode() refuses, so the
    // check below stops the test.
    const QKResult<QKQRMatrix> matrix
        = QKQRMatrix::encode(QKSPDPayload::make(payment()).valueOr({}), QKQRMatrix::ErrorCorrection::Medium);
    ASSERT_TRUE(matrix.ok());
    const QImage image = rendered(*matrix);
    // The image is 40 pixels wider than the square, so a centred code starts 20 pixels in, and its
    // first module follows after the quiet zone.
    const int left = 20 + QKQRMatrix::StandardQuietZone * pixelsPerModule;
    const int top = QKQRMatrix::StandardQuietZone * pixelsPerModule;
    int dark = 0;
    for (int y = 0; y < matrix->size(); ++y) {
        for (int x = 0; x < matrix->size(); ++x) {
            // The bool counts as 0 or 1, so this adds up the dark modules for the comparison at
            // the end.
            dark += matrix->isDark(x, y);
            // Both corners of the module: the merged rectangles neither leave gaps nor spill.
            for (const QPoint offset : {QPoint(0, 0), QPoint(pixelsPerModule - 1, pixelsPerModule - 1)}) {
                const QPoint pixel(left + x * pixelsPerModule + offset.x(), top + y * pixelsPerModule + offset.y());
                ASSERT_EQ(image.pixel(pixel), matrix->isDark(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255))
                    << "module " << x << "," << y;
            }
        }
    }
    // The quiet zone is light on all sides, the margin beside the square untouched.
    EXPECT_EQ(image.pixel(20, 0), qRgb(255, 255, 255));
    // The square covers the columns from 20 to width - 21, so this is its last pixel at the bottom
    // right; column 19 below is the first one outside it.
    EXPECT_EQ(image.pixel(image.width() - 21, image.height() - 1), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(19, 0), QColor(Qt::gray).rgb());

    // Each rectangle is a move and four lines; merged runs make far fewer than the dark modules.
    const int rectangles = matrix->path(QRectF(0, 0, 100, 100)).elementCount() / 5;
    // Asks for fewer than one rectangle per two dark modules, which a path with one rectangle per
    // module would miss by far.
    EXPECT_LT(rectangles * 2, dark);
}

TEST(QKQRMatrixTest, PicksTheErrorCorrectionAndRefusesWhatDoesNotFit)
{
    const QString text = QKSPDPayload::make(payment()).valueOr({});
    // The size is the number of modules along one side. More error correction leaves less room for
    // data, so the same text needs a larger code at level H than at level L.
    const int low = QKQRMatrix::encode(text, QKQRMatrix::ErrorCorrection::Low)->size();
    const int high = QKQRMatrix::encode(text, QKQRMatrix::ErrorCorrection::High)->size();
    EXPECT_LT(low, high);

    EXPECT_FALSE(QKQRMatrix::encode(QString(), QKQRMatrix::ErrorCorrection::Medium).ok());
    // Beyond version 40 at level H (1273 bytes).
    EXPECT_FALSE(QKQRMatrix::encode(QString(3000, QLatin1Char('a')), QKQRMatrix::ErrorCorrection::High).ok());
}

} // namespace
