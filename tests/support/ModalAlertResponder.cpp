/*
 * Polls for the active modal message box from a timer, which keeps firing inside the box's own
 * event loop, and answers the box it finds.
 */
#include "ModalAlertResponder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

ModalAlertResponder::ModalAlertResponder(QString button, std::optional<QString> fieldText)
    : m_button(std::move(button))
    , m_fieldText(std::move(fieldText))
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
    m_timer.start(5);
}

void ModalAlertResponder::answer()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    // Nothing to answer yet; the next tick looks again.
    if (!box || !box->isVisible() || box->buttons().isEmpty())
        return;
    messages << box->text();
    informativeTexts << box->informativeText();
    if (auto *field = box->findChild<QLineEdit *>(); field && m_fieldText)
        field->setText(*m_fieldText);
    // The first button stands unless a title matches; among equal titles the last one wins.
    QAbstractButton *choice = box->buttons().constFirst();
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == m_button)
            choice = button;
    }
    choice->click();
}
