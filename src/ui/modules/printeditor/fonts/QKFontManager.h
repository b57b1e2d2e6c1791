#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>

#include <functional>

class QFontDialog;

// The one font panel of the editor: a non-modal font dialog whose changes go to whichever
// object last opened it (a settings panel or the font substitution sheet). Each change is the
// panel's conversion of the font the target gave when it opened the panel, so changing the
// size twice gives the last size, never a sum.
class QKFontManager : public QObject
{
    Q_OBJECT

public:
    using Action = std::function<void(const QFont &converted)>;

    static QKFontManager *sharedFontManager();

    // Makes `target` the receiver of the panel's changes and shows the panel with `font`
    // (none: the panel's current font stays).
    void orderFrontFontPanel(QObject *target, Action action, const std::optional<QFont> &font = std::nullopt);
    QObject *target() const { return m_target; }
    // Drops the target when it is `target`.
    void clearTarget(QObject *target);
    QFontDialog *fontPanel(bool create = true);
    // The font as the panel shows it now.
    QFont convertFont(const QFont &font) const;

private:
    QKFontManager() = default;

    QPointer<QObject> m_target;
    Action m_action;
    QPointer<QFontDialog> m_panel;
};
