/*
 * Builds a small welcome view in code, with a title, a text and two buttons. loadView() writes the
 * English texts, and viewDidLoad() has them localised afterwards. Done ends the modal session and
 * closes the window; the other button passes the address kept in the preferences to the desktop to
 * open.
 */
#include "app/PalvoroBetaViewController.h"

#include "QKCore/QKPreferences.h"
#include "QKCore/QKSettings.h"
#include "QKCoreUI/QKApplication.h"
#include "QKCoreUI/QKInterfaceLocalization.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

PalvoroBetaViewController::PalvoroBetaViewController(QObject *parent)
    : QKViewController(QStringLiteral("PalvoroBeta"), parent)
{ }

PalvoroBetaViewController::~PalvoroBetaViewController() = default;

QUrl PalvoroBetaViewController::releaseInformationURL()
{
    return QUrl(QKPreferences::shared().string(QKSettings::ReleaseInformationURL));
}

QWidget *PalvoroBetaViewController::loadView()
{
    // English texts: the view is localised once it has loaded.
    auto *view = new QWidget;
    auto *title = new QLabel(QStringLiteral("Welcome to Fimbo"), view);
    QFont font = title->font();
    font.setBold(true);
    // Scaled from the label's own font, so a default of 10 points gives a title of 15.
    font.setPointSizeF(font.pointSizeF() * 1.5);
    title->setFont(font);
    auto *text = new QLabel(QStringLiteral("Your accounts are kept on this computer, each in its own folder. "
                                           "Back them up from the account chooser."),
        view);
    text->setWordWrap(true);
    auto *more = new QPushButton(QStringLiteral("More Information..."), view);
    more->setObjectName(QStringLiteral("moreInformationButton"));
    auto *done = new QPushButton(QStringLiteral("Done"), view);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    // The lambda hands the button on as the sender, which clicked() does not carry; with `this` as
    // context the connection ends with the controller.
    connect(more, &QPushButton::clicked, this, [this, more] { moreInformation(more); });
    connect(done, &QPushButton::clicked, this, [this, done] { this->done(done); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(more);
    // The stretch takes the spare width and so keeps the two buttons at opposite edges.
    buttons->addStretch();
    buttons->addWidget(done);
    auto *layout = new QVBoxLayout(view);
    layout->addWidget(title);
    layout->addWidget(text);
    layout->addLayout(buttons);
    view->setMinimumWidth(460);
    return view;
}

void PalvoroBetaViewController::viewDidLoad()
{
    QKInterfaceLocalization::localize(view());
}

void PalvoroBetaViewController::done(QObject *sender)
{
    // The modal session is stopped even when the view is in no window and there is nothing to
    // close.
    Q_UNUSED(sender)
    QKApplication::stopModal();
    if (QWidget *window = viewWindow())
        window->close();
}

void PalvoroBetaViewController::moreInformation(QObject *sender)
{
    Q_UNUSED(sender)
    QDesktopServices::openUrl(releaseInformationURL());
}
