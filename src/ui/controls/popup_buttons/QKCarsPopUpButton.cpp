/*
 * Lists the owner's cars with a title in two font sizes, which a plain QAction text can't hold.
 * reloadItems stores both parts as dynamic properties on each action, and titleOfItem reads them
 * back for everyone else. The menu draws them through its own proxy style, the closed button
 * through paintEvent; both use drawTitle and titleWidth, so they look and measure alike. An empty
 * name part marks an item as ordinary, and the base classes then draw it from its text.
 */
#include "ui/controls/popup_buttons/QKCarsPopUpButton.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "QKCore/Localized.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QMenu>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionButton>
#include <QStyleOptionMenuItem>
#include <QStylePainter>

namespace {

// Property keys shared by reloadItems, which writes them, and titleOfItem, which reads them.
const char *NamePart = "qkCarTitleName";
const char *MileagePart = "qkCarTitleMileage";

QFont titleFont(const QFont &base, qreal pointSize)
{
    QFont font = base;
    font.setPointSizeF(pointSize);
    return font;
}

// Widths of the two parts side by side.
int titleWidth(const QKCarsPopUpButton::Title &title, const QFont &base)
{
    return QFontMetrics(titleFont(base, 13)).horizontalAdvance(title.name)
        + QFontMetrics(titleFont(base, 11)).horizontalAdvance(title.mileage);
}

// Draws `title` left-aligned in `rect`, vertically centred: the name in the text colour at
// 13 points, the mileage in the disabled text colour at 11 points, on one baseline.
void drawTitle(QPainter *painter, const QRect &rect, const QKCarsPopUpButton::Title &title, const QPalette &palette,
    const QFont &base, bool highlighted)
{
    const QFont nameFont = titleFont(base, 13);
    const QFont mileageFont = titleFont(base, 11);
    const QFontMetrics nameMetrics(nameFont);
    // Centres the name's ascent and descent in the rectangle. With top 0, height 30, ascent 12 and
    // descent 4, the baseline is (30 + 12 - 4) / 2 = 19, so the text spans 7 to 23 with 7 pixels
    // free on either side.
    const int baseline = rect.top() + (rect.height() + nameMetrics.ascent() - nameMetrics.descent()) / 2;
    painter->save();
    painter->setFont(nameFont);
    painter->setPen(palette.color(highlighted ? QPalette::HighlightedText : QPalette::ButtonText));
    // The name is shortened first and may use the full width; the mileage gets what remains.
    const QString name = nameMetrics.elidedText(title.name, Qt::ElideRight, rect.width());
    painter->drawText(rect.left(), baseline, name);
    const int x = rect.left() + nameMetrics.horizontalAdvance(name);
    painter->setFont(mileageFont);
    painter->setPen(highlighted ? palette.color(QPalette::HighlightedText)
                                : palette.color(QPalette::Disabled, QPalette::ButtonText));
    // A name that fills the rectangle can put x beyond its right edge, so the remaining width is
    // held at 0 or more.
    painter->drawText(x, baseline,
        QFontMetrics(mileageFont).elidedText(title.mileage, Qt::ElideRight, std::max(0, rect.right() - x)));
    painter->restore();
}

// The menu's items carry their title as two parts (QAction has one plain text): this style
// measures and draws them; every other item is drawn as the base style draws it.
class CarTitleMenuStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawControl(
        ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        const QKCarsPopUpButton::Title title = item ? titleAt(widget, item->rect) : QKCarsPopUpButton::Title();
        if (element != CE_MenuItem || title.name.isEmpty()) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The base style draws the item without its text, which keeps its background and icon, and
        // the two-part title goes on top. The option is const, hence the copy.
        QStyleOptionMenuItem blank = *item;
        blank.text.clear();
        QProxyStyle::drawControl(element, &blank, painter, widget);
        const bool highlighted = item->state & State_Selected;
        drawTitle(painter, item->rect.adjusted(item->maxIconWidth + 8, 0, -8, 0), title, item->palette, item->font,
            highlighted);
    }

    QSize sizeFromContents(
        ContentsType type, const QStyleOption *option, const QSize &size, const QWidget *widget) const override
    {
        QSize result = QProxyStyle::sizeFromContents(type, option, size, widget);
        if (type != CT_MenuItem)
            return result;
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        const auto *menu = qobject_cast<const QMenu *>(widget);
        if (!item || !menu)
            return result;
        // The option names no action: the widest car title widens every item, which is what
        // the menu's width follows anyway.
        int widest = 0;
        // Items without a two-part title count as 0 wide, so the base style's own width still
        // holds for them.
        for (const QAction *action : menu->actions())
            widest = std::max(widest, titleWidth(QKCarsPopUpButton::titleOfItem(action), item->font));
        const int height = QFontMetrics(titleFont(item->font, 13)).height() + 8;
        // The extra 24 pixels cover the insets of 8 left and 8 right that drawControl uses and
        // leave 8 spare. A widest title of 180 with an icon column of 20 asks for at least 224.
        return QSize(std::max(result.width(), widest + item->maxIconWidth + 24), std::max(result.height(), height));
    }

private:
    // Finds the action by the centre of its rectangle, as the style option doesn't name it. No
    // action at that point gives an empty title.
    static QKCarsPopUpButton::Title titleAt(const QWidget *widget, const QRect &rect)
    {
        const auto *menu = qobject_cast<const QMenu *>(widget);
        return menu ? QKCarsPopUpButton::titleOfItem(menu->actionAt(rect.center())) : QKCarsPopUpButton::Title();
    }
};

} // namespace

QKCarsPopUpButton::QKCarsPopUpButton(QWidget *parent)
    : QKEntityPopUpButton(parent)
{
    auto *style = new CarTitleMenuStyle;
    // QWidget::setStyle doesn't take ownership, so the menu is made the style's parent and
    // destroys it.
    style->setParent(popUpMenu());
    popUpMenu()->setStyle(style);
    // The size hint and the painting both depend on the selected item's title, so a new selection
    // needs a new layout and a repaint.
    connect(this, &QKPopUpButton::selectionChanged, this, [this] {
        updateGeometry();
        update();
    });
}

QString QKCarsPopUpButton::reloadNotificationName() const
{
    return QKDriveBookCarsDidChange;
}

QKCar *QKCarsPopUpButton::selectedCar() const
{
    return qobject_cast<QKCar *>(entityOfItem(selectedItem()));
}

void QKCarsPopUpButton::selectCar(QKCar *car)
{
    if (!car)
        return;
    for (QAction *item : itemArray()) {
        if (entityOfItem(item) == car) {
            selectItem(item);
            return;
        }
    }
}

void QKCarsPopUpButton::reloadItems()
{
    QKEntityPopUpButtonOwner *owner = this->owner();
    if (!owner)
        return;
    QKAccount *account = owner->account();
    QKDriveBook *driveBook = account ? account->driveBook() : nullptr;
    const QList<QKCar *> cars = driveBook ? driveBook->cars() : QList<QKCar *>();
    QList<QAction *> items;
    items.reserve(cars.size() + 1);
    for (QKCar *car : cars) {
        // The plain title stays empty: the two parts are the title.
        QAction *item = newItem(QString(), QVariant::fromValue<QObject *>(car));
        // The added " - " keeps this part non-empty even for a car without a name; the drawing
        // code relies on that to recognise a two-part title.
        item->setProperty(NamePart, car->name() + QStringLiteral(" - "));
        item->setProperty(MileagePart, Localized("Current mileage: %li", car->currentMileage()));
        items.append(item);
    }
    if (cars.isEmpty()) {
        // The placeholder gets no title properties, so it is drawn from its plain text.
        QAction *placeholder = newItem(Localized("No Cars Set Up"), QVariant());
        placeholder->setEnabled(false);
        items.append(placeholder);
    }
    setItems(items);
    // The first car is chosen even when the menu's first item is the disabled placeholder.
    if (!selectedItem() && !items.isEmpty())
        selectItem(items.first());
}

QKCarsPopUpButton::Title QKCarsPopUpButton::titleOfItem(const QAction *item)
{
    if (!item)
        return {};
    // A property that was never set reads as an empty string, which is how separators and
    // placeholders end up with an empty title.
    return {item->property(NamePart).toString(), item->property(MileagePart).toString()};
}

QString QKCarsPopUpButton::plainTitleOfItem(const QAction *item)
{
    const Title title = titleOfItem(item);
    // For a car "Van" at 1200 the English result is "Van - Current mileage: 1200"; items without
    // parts fall back to their text.
    if (title.name.isEmpty() && title.mileage.isEmpty())
        return item ? item->text() : QString();
    return title.name + title.mileage;
}

QSize QKCarsPopUpButton::sizeHint() const
{
    QSize hint = QKEntityPopUpButton::sizeHint();
    const Title title = titleOfItem(selectedItem());
    // The base hint can't account for the car's title, because the item's text is empty. Of the 48
    // pixels added, 24 are the insets paintEvent takes (4 left, 20 right); the rest is for the
    // button's frame.
    if (!title.name.isEmpty())
        hint.setWidth(std::max(hint.width(), titleWidth(title, font()) + 48));
    return hint;
}

void QKCarsPopUpButton::paintEvent(QPaintEvent *event)
{
    const Title title = titleOfItem(selectedItem());
    if (title.name.isEmpty()) {
        QKEntityPopUpButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Without its text the style draws just the button itself, and drawTitle then fills the
    // contents area.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // Room at the right for the menu indicator the style draws.
    drawTitle(&painter, contents.adjusted(4, 0, -20, 0), title, palette(), font(), false);
}
