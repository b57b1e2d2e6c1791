/*
 * Breaks text into positioned lines, measures them and later draws them from the same positions.
 * The constructor cleans the text, gives each paragraph its own QTextLayout and stacks all lines
 * on one vertical axis that runs on through the paragraphs; heightOfLines and draw rely on that
 * axis. The font functions replace a family the system lacks and remember the choice for the whole
 * process in a table guarded by a mutex.
 */
#include "FimboCore/printing/layout/QKPrintText.h"

#include "FimboCore/printing/model/QKFont.h"
#include "QKCore/QKLog.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QTextLayout>

#include <cmath>

namespace {

Qt::Alignment horizontalAlignment(QKPrintTextAlignment alignment)
{
    switch (alignment) {
    case QKPrintTextAlignment::Center:
        return Qt::AlignHCenter;
    case QKPrintTextAlignment::Right:
        return Qt::AlignRight;
    case QKPrintTextAlignment::Justified:
        return Qt::AlignJustify;
    case QKPrintTextAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

bool isInstalled(const QString &family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

// What prints in place of a family the system lacks: the metric-compatible free face of a
// well-known one (templates made elsewhere name Helvetica or Times), else the DejaVu face of
// its kind.
QStringList substitutesFor(const QString &family)
{
    const QString name = family.toLower();
    auto named = [&](std::initializer_list<const char *> names) {
        for (const char *each : names) {
            if (name.contains(QLatin1String(each)))
                return true;
        }
        return false;
    };
    // The order decides for names that match more than one test. "MS Sans Serif" contains "serif"
    // but also "sans", so it falls through to the sans default at the end.
    if (named({"times", "georgia", "palatino", "serif", "garamond", "cambria", "baskerville"})
        && !name.contains(QLatin1String("sans")))
        return {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")};
    if (named({"courier", "menlo", "monaco", "mono", "consolas"}))
        return {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    if (named({"helvetica", "arial"}))
        return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
}

// The family to print with, looked up once per family: the database query is slow beside the
// layout, and every page asks for the same few.
QString printedFamily(const QString &family)
{
    static QMutex mutex;
    static QHash<QString, QString> known;
    // Held through the lookup and the log call, so two threads asking for the same new family
    // search once and log once.
    const QMutexLocker locker(&mutex);
    auto it = known.constFind(family);
    if (it != known.constEnd())
        return *it;
    QString printed = family;
    if (family.isEmpty() || !isInstalled(family)) {
        const QStringList substitutes = substitutesFor(family);
        // Stands when neither substitute is installed; Qt then picks a face of its own for that
        // name.
        printed = substitutes.constLast();
        for (const QString &substitute : substitutes) {
            if (isInstalled(substitute)) {
                printed = substitute;
                break;
            }
        }
        if (!family.isEmpty())
            QK_LOG(QStringLiteral("The font family \"%1\" is not installed; printing with %2.").arg(family, printed));
    }
    known.insert(family, printed);
    return printed;
}

} // namespace

QKPrintText::QKPrintText(
    const QString &text, const QFont &font, qreal width, QKPrintTextAlignment alignment, bool wraps)
{
    // No layout is made, so isEmpty() holds and the height, width and line count stay 0. A text of
    // one line break differs: it has two empty paragraphs, each with a line of full height.
    if (text.isEmpty())
        return;
    const QFontMetricsF metrics(font, referenceDevice());
    const qreal leading = qMax<qreal>(0, metrics.leading());
    // Left is forced because centred or right-aligned text would land far out in the million-point
    // line.
    if (width <= 0) {
        width = 1e6;
        alignment = QKPrintTextAlignment::Left;
        wraps = false;
    }
    QTextOption option(horizontalAlignment(alignment));
    option.setWrapMode(wraps ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    const QStringList paragraphs = sanitized(text).split(QLatin1Char('\n'));
    qreal y = 0;
    for (int index = 0; index < paragraphs.size(); ++index) {
        const QString &paragraph = paragraphs.at(index);
        auto layout = std::make_unique<QTextLayout>(paragraph, font, const_cast<QPaintDevice *>(referenceDevice()));
        layout->setTextOption(option);
        // Keeps the shaped glyphs after endLayout(), so draw() need not shape the text again.
        layout->setCacheEnabled(true);
        layout->beginLayout();
        while (true) {
            QTextLine line = layout->createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height() + leading;
            m_naturalWidth = qMax(m_naturalWidth, line.naturalTextWidth());
        }
        layout->endLayout();
        m_layouts.push_back(std::move(layout));
    }
    // The loop adds the leading after the last line too, and it is taken off here: in that example
    // y ends at 28 and the height is 26.
    m_height = y - leading;
}

QKPrintText::QKPrintText(QKPrintText &&) noexcept = default;
QKPrintText &QKPrintText::operator=(QKPrintText &&) noexcept = default;
QKPrintText::~QKPrintText() = default;

int QKPrintText::lineCount() const
{
    int count = 0;
    for (const auto &layout : m_layouts)
        count += layout->lineCount();
    return count;
}

qreal QKPrintText::heightOfLines(int lines) const
{
    qreal bottom = 0;
    for (const auto &layout : m_layouts) {
        for (int index = 0; index < layout->lineCount(); ++index) {
            // A count of 0 or less gives 0, and one beyond the last line gives the full height.
            // The result ends at a line's bottom, without the leading after it.
            if (lines-- <= 0)
                return bottom;
            const QTextLine line = layout->lineAt(index);
            bottom = line.y() + line.height();
        }
    }
    return bottom;
}

void QKPrintText::draw(QPainter &painter, const QPointF &topLeft, const QColor &color, qreal maximumHeight) const
{
    painter.save();
    painter.setPen(color);
    // Absorbs rounding, so a limit computed as the exact bottom of a line, as heightOfLines()
    // returns it, still lets that line draw.
    const qreal limit = maximumHeight + 0.01;
    for (const auto &layout : m_layouts) {
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            // Bottoms grow from line to line, so the first line that does not fit ends the drawing
            // and no line is cut through.
            if (line.y() + line.height() > limit) {
                painter.restore();
                return;
            }
            line.draw(&painter, topLeft);
        }
    }
    painter.restore();
}

QFont QKPrintText::font(const QKFont *font, qreal fallbackPointSize)
{
    if (!font)
        return QKPrintText::font(QString(), fallbackPointSize);
    return QKPrintText::font(
        font->family(), font->pointSize() > 0 ? font->pointSize() : fallbackPointSize, font->weight(), font->italic());
}

QFont QKPrintText::font(const QString &family, qreal pointSize, int weight, bool italic)
{
    QFont font;
    font.setFamily(printedFamily(family));
    // setPointSizeF needs a positive size, so a fallback of 0 or less ends up as 10.
    font.setPointSizeF(pointSize > 0 ? pointSize : 10);
    font.setWeight(QFont::Weight(qBound(1, weight, 1000)));
    font.setItalic(italic);
    // Hinting would fit the glyphs to the pixels of one device and shift the lines between
    // the layout and a PDF or a printer.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

qreal QKPrintText::lineHeight(const QFont &font)
{
    return QFontMetricsF(font, referenceDevice()).height();
}

qreal QKPrintText::ascent(const QFont &font)
{
    return QFontMetricsF(font, referenceDevice()).ascent();
}

const QPaintDevice *QKPrintText::referenceDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        // 72 dots per inch are about 2834.6 per meter, rounded to 2835. Qt turns that back into 72
        // dpi, so one pixel of this device is one point.
        const int dotsPerMeter = qRound(72.0 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

QString QKPrintText::sanitized(const QString &text)
{
    QString result = text;
    // Must come before the loop, which would turn the pair into two breaks and so add an empty
    // paragraph.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar &character : result) {
        const char16_t unicode = character.unicode();
        // The Unicode line and paragraph separators become breaks too. Further down, 0x7f to 0x9f
        // turn into spaces, while the no-break space at 0xa0 stays.
        if (unicode == u'\r' || unicode == 0x2028 || unicode == 0x2029)
            character = QLatin1Char('\n');
        else if (unicode == u'\t')
            continue;
        else if (unicode != u'\n' && (unicode < 0x20 || (unicode >= 0x7f && unicode < 0xa0)))
            character = QLatin1Char(' ');
    }
    return result;
}
