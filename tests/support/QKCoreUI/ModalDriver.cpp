/*
 * Reacts to modal windows from timers, which keep firing while a window's nested event loop holds
 * up the test. The action mode polls until a window shows, acts once and leaves a second timer to
 * close whatever is still open at the timeout. The answering mode keeps polling and has no such
 * timeout.
 */
#include "ModalDriver.h"

#include "QKCoreUI/QKApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QWidget>

ModalDriver::ModalDriver(std::function<void(QWidget *modal)> act, int timeoutMilliseconds)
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

ModalDriver::ModalDriver(QString button, std::optional<QString> fieldText)
    : m_button(std::move(button))
    , m_fieldText(std::move(fieldText))
{
    connect(&m_poll, &QTimer::timeout, this, &ModalDriver::answerAlert);
    m_poll.start(5);
}

ModalDriver::~ModalDriver()
{
    m_poll.stop();
    m_safety.stop();
}

void ModalDriver::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    // Stopped before acting, because `act` may run an event loop of its own, in which the poll
    // would fire again.
    m_poll.stop();
    m_acted = true;
    m_act(modal);
}

void ModalDriver::rescue()
{
    m_poll.stop();
    bool closed = false;
    // Closing one window can uncover another; the bound ends the loop should a window refuse to
    // close.
    for (int round = 0; round < 10 && QApplication::activeModalWidget(); ++round) {
        QWidget *modal = QApplication::activeModalWidget();
        closed = true;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->hide();
    }
    QKApplication::abortModal();
    // Fails when a window was still open, even after acting, or when none was ever acted on.
    if (closed || !m_acted)
        ADD_FAILURE() << "the modal window was not handled in time";
}

void ModalDriver::answerAlert()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || box->buttons().isEmpty())
        return;
    m_acted = true;
    messages << box->text();
    informativeTexts << box->informativeText();
    if (auto *field = box->findChild<QLineEdit *>(); field && m_fieldText)
        field->setText(*m_fieldText);
    QAbstractButton *choice = box->buttons().constFirst();
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == m_button)
            choice = button;
    }
    choice->click();
}
