/*
 * One font dialog is shared by all users of the manager, and its font changes go to one target's
 * action at a time. orderFrontFontPanel() hands the panel to a new target, clearTarget() releases
 * it, and convertFont() applies the panel's choice to a given font.
 */
#include "ui/modules/printeditor/fonts/QKFontManager.h"

#include "QKCore/Localized.h"

#include <QFontDialog>

QKFontManager *QKFontManager::sharedFontManager()
{
    static QKFontManager *manager = new QKFontManager();
    return manager;
}

QFontDialog *QKFontManager::fontPanel(bool create)
{
    // Without `create`, the result is null when there is no panel.
    if (!m_panel && create) {
        m_panel = new QFontDialog();
        m_panel->setObjectName(QStringLiteral("QKFontPanel"));
        m_panel->setWindowTitle(Localized("Fonts"));
        m_panel->setOption(QFontDialog::NoButtons);
        m_panel->setModal(false);
        m_panel->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_panel, &QFontDialog::currentFontChanged, this, [this](const QFont &font) {
            if (m_target && m_action)
                m_action(font);
        });
    }
    return m_panel;
}

void QKFontManager::orderFrontFontPanel(QObject *target, Action action, const std::optional<QFont> &font)
{
    // The target is set after the panel shows the new font, so that showing it sends nothing.
    m_target = nullptr;
    m_action = {};
    QFontDialog *panel = fontPanel();
    // Without a font, the panel keeps showing the one it has.
    if (font)
        panel->setCurrentFont(*font);
    m_target = target;
    m_action = std::move(action);
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void QKFontManager::clearTarget(QObject *target)
{
    // Only the current target can release the panel, so a late call from an earlier one doesn't
    // cut off its successor.
    if (m_target == target) {
        m_target = nullptr;
        m_action = {};
    }
}

QFont QKFontManager::convertFont(const QFont &font) const
{
    if (!m_panel)
        return font;
    // Starting from a copy keeps what isn't set below, such as underline and strikeout.
    QFont converted = font;
    const QFont shown = m_panel->currentFont();
    converted.setFamily(shown.family());
    converted.setPointSizeF(shown.pointSizeF());
    converted.setWeight(shown.weight());
    converted.setItalic(shown.italic());
    return converted;
}
