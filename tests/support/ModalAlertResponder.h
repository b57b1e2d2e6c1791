#pragma once

#include <QStringList>
#include <QTimer>

#include <optional>

class QMessageBox;

// Answers every application-modal message box while it lives, noting what each said: types
// `fieldText` into the box's line edit when it has one, then presses the button titled `button`
// (the first button when no button has that title).
class ModalAlertResponder
{
public:
    explicit ModalAlertResponder(QString button = QString(), std::optional<QString> fieldText = std::nullopt);

    QStringList messages;
    QStringList informativeTexts;

private:
    void answer();

    QString m_button;
    std::optional<QString> m_fieldText;
    QTimer m_timer;
};
