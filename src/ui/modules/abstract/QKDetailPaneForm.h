#pragma once

#include <QString>

class QFormLayout;
class QKElidingLabel;
class QKObjectController;
class QKSelectorButton;
class QKSelectorButtonOwner;
class QLabel;
class QLineEdit;
class QWidget;

// Rows the detail panes of the list modules share, bound to the module's object controller;
// what can be edited is enabled only while an entity is selected.
class QKDetailPaneForm
{
public:
    QKDetailPaneForm() = delete;

    // "Number:" and the selected entity's number.
    static QLabel *addNumberRow(QFormLayout *form, QWidget *parent, QKObjectController *controller);
    // A text field named `name` bound to `keyPath`.
    static QLineEdit *addTextFieldRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
        const QString &label, const QString &name, const QString &keyPath);
    // `widget` is enabled only while the controller has an entity.
    static void enableWithSelection(QWidget *widget, QKObjectController *controller);
    // The name at `keyPath` (`placeholder` when there is none), ending in "…" rather than
    // widening the pane, and beside it `button`, titled "Choose..." and owned by `owner`, that
    // chooses it; the button waits for an entity.
    static QKElidingLabel *addSelectorRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
        const QString &label, const QString &name, const QString &keyPath, const QString &placeholder,
        QKSelectorButton *button, QKSelectorButtonOwner *owner);
};
