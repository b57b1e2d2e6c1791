#pragma once

class QAction;
class QMenu;
class QObject;
class QWidget;

// Localises a view, window or menu built with English texts: every text (labels, buttons,
// group boxes, tabs, combo-box items, placeholders, tool tips, window titles, actions and
// menu titles) is replaced by Localized() of itself. Each widget and action is localised
// once, so a second call never translates a translation.
class QKInterfaceLocalization
{
public:
    static void localize(QWidget *viewOrWindow);
    static void localize(QMenu *menu);
    static void localize(QAction *action);
    // Marks a widget, menu or action whose texts were built localised, so a later pass over
    // its window or menu leaves them alone.
    static void markLocalized(QObject *object);
    static void markLocalized(QMenu *menu);
};
