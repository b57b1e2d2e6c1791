#pragma once

#include "FimboTest.h"
#include "QKCoreUI/QKApplication.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Drives the next modal window of a test: once one is active, `act` runs on it. Should the
// window not appear, or stay open after `act`, the driver closes every modal window after
// the timeout and fails the test, so a test never hangs. Lives for the test's scope.
class ModalDriver : public QObject
{
public:
    explicit ModalDriver(std::function<void(QWidget *modal)> act, int timeoutMilliseconds = FimboTest::patience)
        : m_act(std::move(act))
        , m_deadline(timeoutMilliseconds)
    {
        m_poll.setInterval(10);
        connect(&m_poll, &QTimer::timeout, this, &ModalDriver::poll);
        m_poll.start();
        m_safety.setSingleShot(true);
        connect(&m_safety, &QTimer::timeout, this, &ModalDriver::rescue);
        m_safety.start(timeoutMilliseconds);
    }

    ~ModalDriver() override
    {
        m_poll.stop();
        m_safety.stop();
    }

    bool acted() const { return m_acted; }

private:
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        m_poll.stop();
        m_acted = true;
        m_act(modal);
    }

    void rescue()
    {
        m_poll.stop();
        bool closed = false;
        for (int round = 0; round < 10 && QApplication::activeModalWidget(); ++round) {
            QWidget *modal = QApplication::activeModalWidget();
            closed = true;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(QDialog::Rejected);
            else
                modal->hide();
        }
        QKApplication::abortModal();
        if (closed || !m_acted)
            ADD_FAILURE() << "the modal window was not handled in time";
    }

    std::function<void(QWidget *)> m_act;
    QDeadlineTimer m_deadline;
    QTimer m_poll;
    QTimer m_safety;
    bool m_acted = false;
};
