/*
 * Paints and measures the rows of a module list. Painting and sizing both resolve the module class
 * from the index first and leave rows without a valid one to the base delegate. The style draws
 * just the row's background, and the icon and name go on top of it. The insets used while painting
 * are the ones selectedWidthFor() adds up, so the two have to change together.
 */
#include "ui/cells/QKModuleCell.h"

#include "QKCoreUI/QKAppSetup.h"
#include "QKCoreUI/QKImage.h"
#include "ui/modules/abstract/QKModule.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>

QFont QKModuleCell::nameFont(bool selected)
{
    QFont font = QApplication::font();
    font.setPointSizeF(13.0);
    font.setBold(selected);
    return font;
}

QKModuleClass QKModuleCell::moduleClassOf(const QModelIndex &index)
{
    // A class stored in the row wins; the registered name is looked up when there is none.
    const QVariant value = index.data(ModuleClassRole);
    if (value.canConvert<QKModuleClass>())
        return value.value<QKModuleClass>();
    return QKModule::moduleClassNamed(index.data(Qt::UserRole).toString());
}

qreal QKModuleCell::widthFor(const QKModuleClass &moduleClass)
{
    return QFontMetricsF(nameFont(false)).horizontalAdvance(moduleClass.moduleName()) + 32.0 + 45.0;
}

qreal QKModuleCell::selectedWidthFor(const QKModuleClass &moduleClass)
{
    // Left inset, icon, gap and right inset, as paint() lays them out: a bold name 80 wide needs
    // 142.
    return QFontMetricsF(nameFont(true)).horizontalAdvance(moduleClass.moduleName()) + 10.0 + 32.0 + 10.0 + 10.0;
}

void QKModuleCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QKModuleClass moduleClass = moduleClassOf(index);
    if (!moduleClass.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    // Without text and icon the style paints the selection and background alone; otherwise the
    // name would appear twice.
    background.text.clear();
    background.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    // White on the selection and on a dark appearance.
    const bool white = selected || QKAppSetup::isDarkAppearance();
    const QRect inset = option.rect.adjusted(10, 5, -10, -5);
    const QRect iconRect(inset.x(), inset.y(), 32, inset.height());
    QPixmap icon = QKImage::named(moduleClass.moduleIconName()).pixmap(32, 32);
    if (white) {
        QPainter tint(&icon);
        // SourceAtop keeps the icon's own alpha, so its shape turns white and transparent pixels
        // stay transparent.
        tint.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        tint.fillRect(icon.rect(), Qt::white);
    }
    painter->save();
    // Centring needs logical units: a 64-pixel pixmap with a device ratio of 2 counts as 32.
    const QSize logical = icon.deviceIndependentSize().toSize();
    painter->drawPixmap(
        QRect(
            QPoint(iconRect.center().x() - logical.width() / 2, iconRect.center().y() - logical.height() / 2), logical),
        icon);
    const QRect textRect = inset.adjusted(iconRect.width() + 10, 0, 0, 0);
    const QFont font = nameFont(selected);
    painter->setFont(font);
    if (selected) {
        // The selected row's offset grey shadow.
        painter->setPen(QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.5f));
        painter->drawText(textRect.translated(1, 1), Qt::AlignLeft | Qt::AlignVCenter, moduleClass.moduleName());
    }
    painter->setPen(white ? QColor(Qt::white) : option.palette.color(QPalette::Text));
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, moduleClass.moduleName());
    painter->restore();
}

QSize QKModuleCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QKModuleClass moduleClass = moduleClassOf(index);
    if (!moduleClass.isValid())
        return QStyledItemDelegate::sizeHint(option, index);
    // The account window shares its height among the rows (SizeHintRole).
    const QVariant fixed = index.data(Qt::SizeHintRole);
    if (fixed.isValid())
        return fixed.toSize();
    // Rounded up so that a fractional width such as 150.2 gets 151 and the name is not cut.
    return QSize(qCeil(widthFor(moduleClass)), 42);
}
