/*
 * Builds a support page with a text of program and system facts above a row of action buttons.
 * Each button calls one of the public slots, which hand the work to the desktop services, the
 * clipboard or the update provider. The address and the provider may be set before or after the
 * view is built, because the slots read them when clicked and the mail button's visibility is
 * updated in both cases.
 */
#include "QKCoreUI/ZVGenericSupportViewController.h"

#include "QKCore/Localized.h"
#include "QKCore/QKLog.h"
#include "QKCoreUI/ZVUpdateProvider.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>

ZVGenericSupportViewController::ZVGenericSupportViewController(QObject *parent)
    : QKViewController(QStringLiteral("ZVGenericSupportViewController"), parent)
{
    setTitle(Localized("Support"));
}

ZVGenericSupportViewController::~ZVGenericSupportViewController() = default;

void ZVGenericSupportViewController::setSupportEmailAddress(const QString &address)
{
    // Trimming makes an address of spaces count as empty. Before loadView() has run there is no
    // button yet, and loadView() applies the stored address itself.
    m_email = address.trimmed();
    if (m_emailButton)
        m_emailButton->setVisible(!m_email.isEmpty());
}

QString ZVGenericSupportViewController::diagnosticInformation()
{
    // Four lines joined by newlines, without a trailing one. qVersion() names the Qt library
    // loaded at run time, which can differ from the one compiled against.
    const QString version = QApplication::applicationVersion();
    return QStringList {
        QApplication::applicationDisplayName() + QLatin1Char(' ') + version,
        QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
        QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::currentCpuArchitecture() + QLatin1Char(')'),
        QStringLiteral("Log: ") + QKLogFilePath(),
    }
        .join(QLatin1Char('\n'));
}

void ZVGenericSupportViewController::checkForUpdates(QObject *sender)
{
    // The provider is a plain pointer that this page never deletes, so it must outlive the page or
    // be reset to null; with null the command does nothing.
    if (m_updateProvider)
        m_updateProvider->checkForUpdates(sender);
}

void ZVGenericSupportViewController::copyDiagnosticInformation(QObject *)
{
    QApplication::clipboard()->setText(diagnosticInformation());
}

void ZVGenericSupportViewController::openLogFolder(QObject *)
{
    // Opens the directory, not the file: a log at /tmp/logs/app.log opens /tmp/logs.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(QKLogFilePath()).absolutePath()));
}

void ZVGenericSupportViewController::writeToSupport(QObject *)
{
    // The slot is public and can be called without the button, so hiding the button does not
    // replace this check.
    if (m_email.isEmpty())
        return;
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(m_email);
    QDesktopServices::openUrl(mail);
}

QWidget *ZVGenericSupportViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *intro = new QLabel(Localized("Questions or problems? Write to us and include the information below."), view);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto *facts = new QLabel(diagnosticInformation(), view);
    facts->setObjectName(QStringLiteral("ZVDiagnosticInformation"));
    // Without this QLabel guesses the format, and a path or name containing markup could be
    // rendered instead of shown literally.
    facts->setTextFormat(Qt::PlainText);
    facts->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(facts);

    auto *buttons = new QHBoxLayout;
    // The outer lambda captures by reference and is used only while loadView() runs. The inner one
    // outlives it, so it copies the slot and button pointers; having `this` as context ends the
    // connection when the controller is destroyed.
    const auto add
        = [&](const QString &title, const char *name, void (ZVGenericSupportViewController::*slot)(QObject *)) {
              auto *button = new QPushButton(title, view);
              button->setObjectName(QLatin1String(name));
              connect(button, &QPushButton::clicked, this, [this, slot, button] { (this->*slot)(button); });
              buttons->addWidget(button);
              return button;
          };
    m_emailButton
        = add(Localized("Write to Support..."), "ZVWriteToSupport", &ZVGenericSupportViewController::writeToSupport);
    // Covers an address set, or left empty, before the view existed; later changes go through
    // setSupportEmailAddress().
    m_emailButton->setVisible(!m_email.isEmpty());
    add(Localized("Copy Diagnostic Information"), "ZVCopyDiagnostics",
        &ZVGenericSupportViewController::copyDiagnosticInformation);
    add(Localized("Open Log Folder"), "ZVOpenLogFolder", &ZVGenericSupportViewController::openLogFolder);
    add(Localized("Check for Updates..."), "ZVCheckForUpdates", &ZVGenericSupportViewController::checkForUpdates);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return view;
}
