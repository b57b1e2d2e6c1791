#pragma once

#include "QKCoreUI/QKApplication.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAction;
class QKError;
class QKPopUpButton;
class QLineEdit;
class QMessageBox;
class QPushButton;
class QWidget;

// An alert over QMessageBox with AppKit's contract: a message and informative text, buttons
// in the order added (the first is the default and answers Return, one titled "Cancel"
// answers Escape; the first sits rightmost), responses 1000, 1001, 1002... for the first,
// second, third button, an optional accessory view, and a run either application-modal or
// as a window-modal sheet whose completion runs once, after the alert is hidden.
// The alert's state is shared with a running sheet, so an alert may go out of scope once
// its sheet has begun.
class QKAlert
{
public:
    enum class Style { Warning, Informational, Critical };

    static constexpr int FirstButtonReturn = QKApplication::AlertFirstButtonReturn;
    static constexpr int SecondButtonReturn = QKApplication::AlertSecondButtonReturn;
    static constexpr int ThirdButtonReturn = QKApplication::AlertThirdButtonReturn;

    QKAlert();
    // The alert for an error: its description as message, its failure reason as
    // informative text, one OK button.
    explicit QKAlert(const QKError &error);
    ~QKAlert();
    QKAlert(QKAlert &&other) noexcept;
    QKAlert &operator=(QKAlert &&other) noexcept;
    QKAlert(const QKAlert &) = delete;
    QKAlert &operator=(const QKAlert &) = delete;

    QString messageText() const;
    void setMessageText(const QString &text);
    QString informativeText() const;
    void setInformativeText(const QString &text);
    Style alertStyle() const;
    void setAlertStyle(Style style);
    void setIcon(const QIcon &icon);

    QPushButton *addButton(const QString &title);
    // Localized("OK") and Localized("Cancel"); the Cancel button answers Escape.
    QPushButton *addOKButton();
    QPushButton *addCancelButton();
    QList<QPushButton *> buttons() const;

    // Red text, as AppKit marks the button of an action that cannot be undone.
    static void setHasDestructiveAction(QPushButton *button, bool destructive = true);
    static bool hasDestructiveAction(const QPushButton *button);

    QWidget *accessoryView() const;
    // The alert takes ownership.
    void setAccessoryView(QWidget *view);
    // A pop-up button of the given items as the accessory view.
    QKPopUpButton *createAccessoryPopUpButton(const QList<QAction *> &menuItems);
    // The text field of the last run with a text field.
    QLineEdit *textField() const;

    int runModal();
    void beginSheetModal(QWidget *window, std::function<void(int response)> completion = {});

    // With a text field holding `text` (dots when secure): the entered text when the first
    // button ends the alert, nothing otherwise.
    std::optional<QString> runModal(const QString &text, bool secure);
    void beginSheetModal(const QString &text, bool isSecure, QWidget *window,
        std::function<void(std::optional<QString> text)> completion = {});

    // The message box itself (tests, screenshots).
    QMessageBox *window() const;

    struct Private;

private:
    std::shared_ptr<Private> d;
};
