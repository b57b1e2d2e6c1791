/*
 * Paints a row in layers: the style draws the background and selection, then the state icons, the
 * title and the subtitle are placed over it by fixed offsets. The entity comes from the model's
 * ObjectRole, and its state bits decide both the icons and the title colour. Keyboard focus
 * matters too: a selected row in a focused view gets white icons and, unless the title is red, a
 * white title.
 */
#include "ui/document/QKDocumentCell.h"

#include "FimboCore/store/QKObject.h"
#include "QKCoreUI/QKImage.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QPainter>

namespace {

constexpr int PaidBit = 8;
constexpr int PartiallyPaidBit = 4;
constexpr int UnpaidBit = 1;
constexpr int OverdueBit = 2;
constexpr int IconSize = 14;

} // namespace

QStringList QKDocumentCell::stateIconNames(int state)
{
    // The bits are tested independently, so several icons can appear: state 3 (1 + 2) gives the
    // unpaid and the overdue icon.
    QStringList names;
    if (state & PaidBit)
        names << QStringLiteral("PaidState");
    if (state & PartiallyPaidBit)
        names << QStringLiteral("PartiallyPaidState");
    if (state & UnpaidBit)
        names << QStringLiteral("UnpaidState");
    if (state & OverdueBit)
        names << QStringLiteral("UnpaidOverdueState");
    return names;
}

QColor QKDocumentCell::titleColor(int state, bool emphasised, const QColor &textColor)
{
    // The mask is 3, so a state of 4 or 8 alone keeps the row's normal colour, while 5 (4 + 1) is
    // red.
    if (state & (UnpaidBit | OverdueBit))
        return Qt::red;
    return emphasised ? QColor(Qt::white) : textColor;
}

void QKDocumentCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    auto *entity
        = qobject_cast<QKObject *>(index.data(QKListBasedModuleTableViewDataSource::ObjectRole).value<QObject *>());
    if (!entity) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Cleared after initStyleOption, which fills in the model's text; otherwise the style would
    // draw that text beneath the two lines painted below.
    background.text.clear();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const bool emphasised = selected && widget && widget->hasFocus();
    const QRect frame = option.rect;
    // Clip, font and pen are changed from here on; the matching restore hands the painter back to
    // the view as it was.
    painter->save();
    painter->setClipRect(frame);

    // Offset from the row's left edge. Each icon moves it by 16 (14 + 2), so the title starts at 5
    // without icons and at 37 after two.
    qreal x = 5.0;
    for (const QString &name : stateIconNames(entity->state())) {
        QPixmap pixmap = QKImage::named(name).pixmap(IconSize, IconSize);
        if (emphasised) {
            // Every opaque pixel white, transparency kept.
            QPainter tint(&pixmap);
            tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            tint.fillRect(pixmap.rect(), Qt::white);
        }
        painter->drawPixmap(QPointF(frame.x() + x, frame.y() + 2.5), pixmap);
        x += IconSize + 2.0;
    }

    QFont titleFont = option.font;
    titleFont.setBold(true);
    // The cell's geometry is laid out in device-independent pixels, so its fonts are too: a
    // point size grows with the screen's resolution and would run out of the row.
    titleFont.setPixelSize(13);
    painter->setFont(titleFont);
    const QColor textColor
        = selected ? option.palette.color(QPalette::HighlightedText) : option.palette.color(QPalette::Text);
    painter->setPen(titleColor(entity->state(), emphasised, textColor));
    const QFontMetricsF titleMetrics(titleFont);
    // drawText takes the baseline, so adding the ascent puts the top of the text at the top of the
    // row. The title is cut to what is left of the icons with a margin of 5: in a row 200 wide
    // with one icon, 200 - 21 - 5 = 174.
    painter->drawText(QPointF(frame.x() + x, frame.y() + titleMetrics.ascent()),
        titleMetrics.elidedText(entity->title(), Qt::ElideRight, frame.width() - x - 5.0));

    QFont subtitleFont = option.font;
    subtitleFont.setPixelSize(11);
    painter->setFont(subtitleFont);
    QColor secondary = option.palette.color(QPalette::PlaceholderText);
    painter->setPen(secondary);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    // The subtitle is measured from the bottom, so it stays there whatever the row's height: in a
    // row 40 high its top is at 25.
    painter->drawText(QPointF(frame.x() + 5.0, frame.y() + frame.height() - 15.0 + subtitleMetrics.ascent()),
        subtitleMetrics.elidedText(entity->subtitle(), Qt::ElideRight, frame.width() - 10.0));
    painter->restore();
}

QSize QKDocumentCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant size = index.data(Qt::SizeHintRole);
    // A size given by the model decides the height.
    if (size.isValid())
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), size.toSize().height());
    return QStyledItemDelegate::sizeHint(option, index);
}
