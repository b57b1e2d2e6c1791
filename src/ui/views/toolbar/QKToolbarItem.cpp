/*
 * Makes toolbar items and, on first demand, the button of each. A click runs the virtual
 * performAction, which calls the stored handler unless a subclass replaces it. The item owns its
 * button even while a strip is the button's parent.
 */
#include "ui/views/toolbar/QKToolbarItem.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKImage.h"
#include "ui/modules/abstract/QKPrintableModule.h"

#include <QToolButton>

QKToolbarItem::QKToolbarItem(
    const std::optional<QString> &title, const std::optional<QIcon> &icon, ActionHandler actionHandler)
    : m_actionHandler(std::move(actionHandler))
    , m_icon(icon)
    , m_title(title)
{ }

QKToolbarItem::~QKToolbarItem()
{
    // The strip only borrows the button; it goes with its item.
    delete m_button.data();
}

std::shared_ptr<QKToolbarItem> QKToolbarItem::printItem(QKPrintableModule *module)
{
    // The module may go before a strip that still shows the item: then the press does nothing.
    QPointer<QObject> guard = dynamic_cast<QObject *>(module);
    // Recorded now because a null guard is ambiguous later: it could mean a destroyed module or
    // one that was never a QObject.
    const bool guarded = !guard.isNull();
    return std::make_shared<QKToolbarItem>(Localized("Print..."), QKImage::named(QStringLiteral("Printing")),
        [module, guard, guarded](QKToolbarItem *, QToolButton *button) {
            if (guarded && guard.isNull())
                return;
            module->print(button);
        });
}

std::shared_ptr<QKToolbarItem> QKToolbarItem::separatorItem(const std::optional<qreal> &height)
{
    // With neither title nor icon, QKToolbarView gives the item no width, only height.
    auto item = std::make_shared<QKToolbarItem>(std::nullopt, std::nullopt, ActionHandler());
    item->m_forcedHeight = height;
    return item;
}

QToolButton *QKToolbarItem::button()
{
    // The pointer clears itself if the button is destroyed elsewhere, and the next call builds a
    // new one.
    if (m_button)
        return m_button;
    auto *button = new QToolButton();
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    // Icon, title and height are read only here, so values set after the first call do not reach
    // the built button.
    if (m_icon)
        button->setIcon(*m_icon);
    button->setText(m_title.value_or(QString()));
    QFont font = button->font();
    font.setPointSizeF(11.0);
    button->setFont(font);
    if (m_forcedHeight)
        button->setFixedHeight(qRound(*m_forcedHeight));
    connect(button, &QToolButton::clicked, this, [this] { performAction(m_button); });
    m_button = button;
    return button;
}

void QKToolbarItem::performAction(QToolButton *button)
{
    if (m_actionHandler)
        m_actionHandler(this, button);
}
