/*
 * Walks a widget tree, a menu or a single action and replaces the texts it finds by their
 * translations, with the text itself as the lookup key. A dynamic property on each object records
 * that it is done: markOnce tests and sets it before translating, while markLocalized only sets
 * it. Widgets go through localizeWidget, and menus recurse through their actions and submenus. A
 * menu and its menuAction share one title, so the two are marked together.
 */
#include "QKCoreUI/QKInterfaceLocalization.h"

#include "QKCore/Localized.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace {

const char *const LocalizedProperty = "QKLocalized";

QString localized(const QString &text)
{
    // Blank text is returned as it is, so no lookup is made with an empty key.
    if (text.trimmed().isEmpty())
        return text;
    return Localized(text.toUtf8().constData());
}

// Texts with a mnemonic keep it out of the lookup key: "&Save" is looked up as "Save", and
// the translation gets its mnemonic on its first letter.
QString localizedMnemonic(const QString &text)
{
    if (!text.contains(QLatin1Char('&')))
        return localized(text);
    QString plain = text;
    // A doubled ampersand is a literal one and is parked as \x01 while the mnemonic marks are
    // removed. "&Save && Close" is looked up as "Save & Close", and a translation "X & Y" comes
    // back as "&X && Y".
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    const bool hasMnemonic = plain.contains(QLatin1Char('&'));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    const QString translated = localized(plain);
    // Without a translation the original is kept, so its mnemonic stays on the letter it was on.
    if (translated == plain)
        return text;
    QString escaped = translated;
    escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return hasMnemonic ? QLatin1Char('&') + escaped : escaped;
}

// Tests and sets the mark in one step; true tells the caller that the object is new and must be
// translated now.
bool markOnce(QObject *object)
{
    if (object->property(LocalizedProperty).toBool())
        return false;
    object->setProperty(LocalizedProperty, true);
    return true;
}

void localizeTips(QWidget *widget)
{
    if (!widget->toolTip().isEmpty())
        widget->setToolTip(localized(widget->toolTip()));
    if (!widget->statusTip().isEmpty())
        widget->setStatusTip(localized(widget->statusTip()));
    if (!widget->whatsThis().isEmpty())
        widget->setWhatsThis(localized(widget->whatsThis()));
    if (!widget->accessibleName().isEmpty())
        widget->setAccessibleName(localized(widget->accessibleName()));
}

void localizeWidget(QWidget *widget)
{
    if (!markOnce(widget))
        return;
    localizeTips(widget);
    if (widget->isWindow() && !widget->windowTitle().isEmpty())
        widget->setWindowTitle(localized(widget->windowTitle()));
    if (auto *label = qobject_cast<QLabel *>(widget)) {
        // Entities in rich text contain ampersands, which the mnemonic handling would strip.
        if (label->textFormat() != Qt::RichText && !Qt::mightBeRichText(label->text()))
            label->setText(localizedMnemonic(label->text()));
    } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
        button->setText(localizedMnemonic(button->text()));
    } else if (auto *box = qobject_cast<QGroupBox *>(widget)) {
        box->setTitle(localizedMnemonic(box->title()));
    } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
        // The text of an edit field is data, so only its placeholder is translated.
        field->setPlaceholderText(localized(field->placeholderText()));
    } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
        // Texts are replaced in place, so indexes and item data stay as they were.
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, localized(combo->itemText(i)));
        if (combo->isEditable() && combo->lineEdit())
            combo->lineEdit()->setPlaceholderText(localized(combo->lineEdit()->placeholderText()));
    } else if (auto *tabs = qobject_cast<QTabWidget *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, localizedMnemonic(tabs->tabText(i)));
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(widget)) {
        plain->setPlaceholderText(localized(plain->placeholderText()));
    } else if (auto *text = qobject_cast<QTextEdit *>(widget)) {
        text->setPlaceholderText(localized(text->placeholderText()));
    }
    for (QAction *action : widget->actions())
        QKInterfaceLocalization::localize(action);
}

} // namespace

void QKInterfaceLocalization::localize(QWidget *viewOrWindow)
{
    if (!viewOrWindow)
        return;
    // A menu passed as a plain widget has to reach the menu overload, which also follows its
    // actions into submenus.
    if (auto *menu = qobject_cast<QMenu *>(viewOrWindow)) {
        localize(menu);
        return;
    }
    localizeWidget(viewOrWindow);
    // The search is recursive, so one pass covers the whole tree below the root.
    for (QWidget *child : viewOrWindow->findChildren<QWidget *>()) {
        if (auto *menu = qobject_cast<QMenu *>(child))
            localize(menu);
        else
            localizeWidget(child);
    }
}

void QKInterfaceLocalization::localize(QMenu *menu)
{
    if (!menu)
        return;
    // The title is translated only when neither the menu nor its action was done before. The
    // actions are walked either way, so items added since an earlier pass are still picked up.
    if (markOnce(menu) && markOnce(menu->menuAction())) {
        menu->setTitle(localizedMnemonic(menu->title()));
        localizeTips(menu);
    }
    for (QAction *action : menu->actions())
        localize(action);
}

void QKInterfaceLocalization::localize(QAction *action)
{
    if (!action)
        return;
    QMenu *sub = action->menu();
    if (markOnce(action) && !action->isSeparator()) {
        // Tool tip and icon text follow the text unless they were set on their own.
        const QString bare = QString(action->text()).remove(QLatin1Char('&'));
        // Both tests must run before setText, since an unset tool tip or icon text is derived from
        // the text and changes with it. For "&Open" a tool tip "Open" counts as derived, while
        // "Open a file" is translated on its own.
        const bool ownToolTip = !action->toolTip().isEmpty() && action->toolTip() != bare;
        const bool ownIconText = !action->iconText().isEmpty() && action->iconText() != bare;
        const QString toolTip = action->toolTip();
        const QString iconText = action->iconText();
        // A submenu's title is its action's text.
        action->setText(localizedMnemonic(action->text()));
        if (ownToolTip)
            action->setToolTip(localized(toolTip));
        if (ownIconText)
            action->setIconText(localized(iconText));
        if (!action->statusTip().isEmpty())
            action->setStatusTip(localized(action->statusTip()));
        // The submenu's title has just been translated through this action, so the call below must
        // go on to its items only.
        if (sub)
            sub->setProperty(LocalizedProperty, true);
    }
    if (sub)
        localize(sub);
}

void QKInterfaceLocalization::markLocalized(QObject *object)
{
    if (object)
        object->setProperty(LocalizedProperty, true);
}

void QKInterfaceLocalization::markLocalized(QMenu *menu)
{
    if (!menu)
        return;
    // The cast selects the QObject overload; without it this function would call itself without
    // end.
    markLocalized(static_cast<QObject *>(menu));
    markLocalized(menu->menuAction());
    for (QAction *action : menu->actions()) {
        markLocalized(action);
        if (QMenu *sub = action->menu())
            markLocalized(sub);
    }
}
