#pragma once

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QKPrintableModule;
class QToolButton;

// One command of the vertical toolbar strip: a caption under an icon, and what pressing it does.
// The button is built on first use and belongs to the item.
class QKToolbarItem : public QObject
{
    Q_OBJECT

public:
    using ActionHandler = std::function<void(QKToolbarItem *item, QToolButton *button)>;

    QKToolbarItem(const std::optional<QString> &title, const std::optional<QIcon> &icon, ActionHandler actionHandler);
    ~QKToolbarItem() override;

    // "Print..." with the "Printing" image, calling the module's print with the button.
    static std::shared_ptr<QKToolbarItem> printItem(QKPrintableModule *module);
    // An empty item that only takes room: no title, icon or handler.
    static std::shared_ptr<QKToolbarItem> separatorItem(const std::optional<qreal> &height = std::nullopt);

    QToolButton *button();
    std::optional<QString> title() const { return m_title; }
    void setTitle(const std::optional<QString> &title) { m_title = title; }
    std::optional<QIcon> icon() const { return m_icon; }
    void setIcon(const std::optional<QIcon> &icon) { m_icon = icon; }
    ActionHandler actionHandler() const { return m_actionHandler; }
    void setActionHandler(ActionHandler handler) { m_actionHandler = std::move(handler); }
    std::optional<qreal> forcedHeight() const { return m_forcedHeight; }

    // Runs the handler with this item and the button; subclasses change what the press does.
    virtual void performAction(QToolButton *button);

private:
    ActionHandler m_actionHandler;
    QPointer<QToolButton> m_button;
    std::optional<qreal> m_forcedHeight;
    std::optional<QIcon> m_icon;
    std::optional<QString> m_title;
};
