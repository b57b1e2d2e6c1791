/*
 * Builds the sheet around an editable combo box and passes its outcome to a delegate. The delegate
 * judges the text when the window loads and again on Done, and without a delegate no text is
 * accepted. Done and Cancel both run close(), which takes the window away before the delegate is
 * told. Escape takes another way, through the dialog's rejected signal, so close() has to cut that
 * signal off to keep one ending from being reported twice.
 */
#include "ui/controllers/QKComboBoxWindowController.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "ui/controllers/QKComboBoxWindowControllerDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

QKComboBoxWindowController::QKComboBoxWindowController(const QString &windowNibName, QObject *parent)
    : QKWindowController(windowNibName, parent)
{ }

QKComboBoxWindowController::~QKComboBoxWindowController() = default;

QKComboBoxWindowControllerDelegate *QKComboBoxWindowController::delegate() const
{
    // A destroyed QObject delegate has cleared the guard while the flag still tells that there was
    // one, so the raw pointer is dangling and null is returned instead.
    if (m_delegateGuarded && m_delegateGuard.isNull())
        return nullptr;
    return m_delegate;
}

void QKComboBoxWindowController::setDelegate(QKComboBoxWindowControllerDelegate *delegate)
{
    m_delegate = delegate;
    // The cast gives null when the delegate's class does not also derive from QObject. The flag
    // then stays false and the pointer is used unguarded, so such a delegate must outlive this
    // controller or be taken away with setDelegate(nullptr).
    m_delegateGuard = dynamic_cast<QObject *>(delegate);
    m_delegateGuarded = !m_delegateGuard.isNull();
}

QWidget *QKComboBoxWindowController::loadWindow()
{
    auto *dialog = new QDialog();
    auto *layout = new QVBoxLayout(dialog);
    layout->addWidget(new QLabel(Localized("Enter the number of the item:"), dialog));

    m_comboBox = new QComboBox(dialog);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setEditable(true);
    // With another policy, Return in the field would add the typed text to the suggestions.
    m_comboBox->setInsertPolicy(QComboBox::NoInsert);
    m_comboBox->setMinimumWidth(240);
    layout->addWidget(m_comboBox);

    m_warningView = new QWidget(dialog);
    m_warningView->setObjectName(QStringLiteral("warningView"));
    auto *warningLayout = new QHBoxLayout(m_warningView);
    warningLayout->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(m_warningView);
    icon->setPixmap(dialog->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(16, 16));
    warningLayout->addWidget(icon);
    warningLayout->addWidget(new QLabel(Localized("Enter a number that no other item has."), m_warningView), 1);
    layout->addWidget(m_warningView);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch();
    auto *cancelButton = new QPushButton(Localized("Cancel"), dialog);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    auto *doneButton = new QPushButton(Localized("Done"), dialog);
    doneButton->setObjectName(QStringLiteral("doneButton"));
    doneButton->setDefault(true);
    buttons->addWidget(cancelButton);
    buttons->addWidget(doneButton);
    layout->addLayout(buttons);

    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(doneButton, &QPushButton::clicked, this, [this] { done(); });
    // Escape cancels through our own path, so the delegate hears of it.
    connect(dialog, &QDialog::rejected, this, [this] {
        if (delegate())
            delegate()->comboBoxWindowControllerDidCancel(this);
    });
    return dialog;
}

void QKComboBoxWindowController::windowDidLoad()
{
    QKWindowController::windowDidLoad();
    QKInterfaceLocalization::localize(window());
    m_comboBox->clear();
    m_comboBox->addItems(m_options);
    // Must come before revalidate(), which judges whatever text the field holds at that moment.
    m_comboBox->setEditText(m_options.isEmpty() ? QString() : m_options.first());
    revalidate();
}

QString QKComboBoxWindowController::currentText() const
{
    return m_comboBox ? m_comboBox->currentText() : QString();
}

bool QKComboBoxWindowController::revalidate()
{
    QKComboBoxWindowControllerDelegate *d = delegate();
    // A missing delegate counts as a rejection: the warning shows and done() goes no further.
    const bool accepted = d && d->comboBoxWindowControllerValidateString(this, currentText());
    if (m_warningView)
        m_warningView->setVisible(!accepted);
    return accepted;
}

void QKComboBoxWindowController::done(QObject *)
{
    if (!revalidate()) {
        QApplication::beep();
        return;
    }
    // Taken before the window closes, so the delegate receives the text that was just accepted.
    const QString text = currentText();
    close();
    if (QKComboBoxWindowControllerDelegate *d = delegate())
        d->comboBoxWindowControllerDidSelectString(this, text);
}

void QKComboBoxWindowController::cancel(QObject *)
{
    close();
    if (QKComboBoxWindowControllerDelegate *d = delegate())
        d->comboBoxWindowControllerDidCancel(this);
}

void QKComboBoxWindowController::close()
{
    QWidget *sheet = window();
    // Ended with Done/Cancel ourselves: the dialog's own rejected signal must not report again.
    if (auto *dialog = qobject_cast<QDialog *>(sheet))
        dialog->disconnect(this);
    // Only a window running as a sheet has a sheet session to end; hiding is needed in both cases.
    if (isSheet(sheet))
        endSheet(0);
    sheet->hide();
}
