#pragma once

#include <QString>

class QKComboBoxWindowController;

// Judges the texts of an item-ID sheet and receives its result.
class QKComboBoxWindowControllerDelegate
{
public:
    virtual ~QKComboBoxWindowControllerDelegate() = default;
    virtual void comboBoxWindowControllerDidSelectString(QKComboBoxWindowController *controller, const QString &string)
        = 0;
    virtual bool comboBoxWindowControllerValidateString(QKComboBoxWindowController *controller, const QString &string)
        = 0;
    virtual void comboBoxWindowControllerDidCancel(QKComboBoxWindowController *) { }
};
