/*
 * Builds a menu of years around the current date and reads the chosen year back from the item's
 * data. allowsEmptySelection is read only while the menu is built, so it has to be set before
 * awakeFromNib.
 */
#include "ui/controls/popup_buttons/QKYearPopUpButton.h"

#include "QKCore/Localized.h"
#include "QKCore/QKToday.h"

#include <QAction>
#include <QDate>
#include <QFont>

QKYearPopUpButton::QKYearPopUpButton(QWidget *parent)
    : QKPopUpButton(parent)
{ }

int QKYearPopUpButton::selectedYear() const
{
    const QAction *item = selectedItem();
    if (!item)
        return 0;
    // "Any Year" carries no data, so the conversion fails and the result is 0.
    bool ok = false;
    const int year = item->data().toInt(&ok);
    return ok ? year : 0;
}

void QKYearPopUpButton::awakeFromNib()
{
    buildMenu(QKToday::date().year());
}

void QKYearPopUpButton::buildMenu(int currentYear)
{
    const QList<QAction *> old = itemArray();
    QList<QAction *> items;
    if (m_allowsEmptySelection) {
        items.append(new QAction(Localized("Any Year"), this));
        auto *separator = new QAction(this);
        separator->setSeparator(true);
        items.append(separator);
    }
    // With 2025 as the current year this lists 2010 to 2027, 18 items.
    for (int year = FirstYear; year <= currentYear + 2; ++year) {
        auto *item = new QAction(QString::number(year), this);
        item->setData(year);
        if (year == currentYear) {
            QFont bold = item->font();
            bold.setBold(true);
            bold.setPointSizeF(13.0);
            item->setFont(bold);
        }
        items.append(item);
    }
    setItems(items);
    // The former items are deleted only after setItems has put the new ones in their place.
    qDeleteAll(old);
    selectItem(nullptr);
}
