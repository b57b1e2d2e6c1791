/*
 * Lists the built-in template styles in the order QKBuiltInTemplateStyleAllValues() gives them;
 * each item carries the style's integer as its raw value, which ties a choice back to the
 * enumeration.
 */
#include "ui/controls/popup_buttons/QKBuiltInTemplateStylesPopUpButton.h"

#include "FimboCore/printing/model/QKBuiltInTemplateStyle.h"
#include "QKCoreUI/QKImage.h"

#include <QAction>

QKBuiltInTemplateStylesPopUpButton::QKBuiltInTemplateStylesPopUpButton(QWidget *parent)
    : QKRawValuePopUpButton(parent)
{ }

void QKBuiltInTemplateStylesPopUpButton::reloadItems()
{
    QList<QAction *> items;
    for (QKBuiltInTemplateStyle style : QKBuiltInTemplateStyleAllValues()) {
        QAction *item = rawValueItem(QKBuiltInTemplateStyleLocalizedName(style), int(style));
        item->setIcon(QKImage::named(QKBuiltInTemplateStylePreviewImage(style)));
        items.append(item);
    }
    setItems(items);
}
