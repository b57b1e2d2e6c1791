#pragma once

#include "FimboCore/printing/model/QKPrintTextAlignment.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextLayout>

#include <limits>
#include <memory>
#include <vector>

class QKFont;
class QPainter;
class QPaintDevice;

// A piece of user text laid out for print: always plain text (never rich text or HTML), broken
// into lines at its line breaks and to `width`, measured in points. Layout and drawing use the
// same 72-dpi metrics, so what the pagination measured is what the page shows on any device.
class QKPrintText
{
public:
    QKPrintText() = default;
    // Aligned within `width`; lines longer than that wrap unless `wraps` is false. A `width` of
    // 0 or less gives one left-aligned line per paragraph.
    QKPrintText(const QString &text, const QFont &font, qreal width,
        QKPrintTextAlignment alignment = QKPrintTextAlignment::Left, bool wraps = true);
    QKPrintText(QKPrintText &&) noexcept;
    QKPrintText &operator=(QKPrintText &&) noexcept;
    ~QKPrintText();

    bool isEmpty() const { return m_layouts.empty(); }
    qreal height() const { return m_height; }
    // The widest line.
    qreal naturalWidth() const { return m_naturalWidth; }
    // The height of the first `lines` lines (what fits of a text cut short).
    qreal heightOfLines(int lines) const;
    int lineCount() const;

    // Draws the lines whose bottoms lie within `maximumHeight` of `topLeft`, in the painter's
    // coordinates (points), the text in `color`.
    void draw(QPainter &painter, const QPointF &topLeft, const QColor &color = Qt::black,
        qreal maximumHeight = std::numeric_limits<qreal>::max()) const;

    // The platform font of a template font; a family the system lacks falls back to the
    // default sans serif, said once in the log.
    static QFont font(const QKFont *font, qreal fallbackPointSize = 10);
    static QFont font(const QString &family, qreal pointSize, int weight = QFont::Normal, bool italic = false);
    // The height of one line of `font`.
    static qreal lineHeight(const QFont &font);
    // How far the first line's baseline lies below its top.
    static qreal ascent(const QFont &font);
    // The 72-dpi device that all print text is measured on.
    static const QPaintDevice *referenceDevice();
    // The text with control characters other than line breaks and tabs as spaces, and "\r\n"
    // and "\r" as line breaks.
    static QString sanitized(const QString &text);

private:
    std::vector<std::unique_ptr<QTextLayout>> m_layouts;
    qreal m_height = 0;
    qreal m_naturalWidth = 0;
};
