/*
 * Builds one item per value of the paper size enumeration, titled and tagged with its number,
 * which the base class matches against the stored one.
 */
#include "ui/controls/popup_buttons/QKPaperSizesPopUpButton.h"

#include "FimboCore/printing/model/QKPaperSizeType.h"

#include <QAction>

QKPaperSizesPopUpButton::QKPaperSizesPopUpButton(QWidget *parent)
    : QKRawValuePopUpButton(parent)
{ }

void QKPaperSizesPopUpButton::reloadItems()
{
    QList<QAction *> items;
    for (QKPaperSizeType type : QKPaperSizeTypeAllValues())
        items.append(rawValueItem(QKPaperSizeTypeTitle(type), int(type)));
    setItems(items);
}
