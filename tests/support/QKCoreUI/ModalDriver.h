#pragma once

#include "FimboTest.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QWidget;

// Drives the modal windows of a test; lives for the test's scope. It works in one of two ways:
// - given `act`, it waits for the next modal window and runs `act` on it once. Should the window
//   not appear, or stay open after `act`, the driver closes every modal window after the timeout
//   and fails the test, so a test never hangs;
// - given a button title, it answers every application-modal message box while it lives, noting
//   what each said: types `fieldText` into the box's line edit when it has one, then presses the
//   button titled `button` (the first button when no button has that title).
class ModalDriver : public QObject
{
public:
    explicit ModalDriver(std::function<void(QWidget *modal)> act, int timeoutMilliseconds = FimboTest::patience);
    explicit ModalDriver(QString button = QString(), std::optional<QString> fieldText = std::nullopt);
    ~ModalDriver() override;

    bool acted() const { return m_acted; }

    // What the answered message boxes said, in order.
    QStringList messages;
    QStringList informativeTexts;

private:
    void poll();
    void rescue();
    void answerAlert();

    std::function<void(QWidget *)> m_act;
    QString m_button;
    std::optional<QString> m_fieldText;
    QDeadlineTimer m_deadline;
    QTimer m_poll;
    QTimer m_safety;
    bool m_acted = false;
};
