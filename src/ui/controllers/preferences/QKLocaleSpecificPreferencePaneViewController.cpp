/*
 * Gives the panes of country settings their shared name and icon, and hands them the settings
 * object held by the account's preferences, or null when there are no preferences.
 */
#include "ui/controllers/preferences/QKLocaleSpecificPreferencePaneViewController.h"

#include "FimboCore/model/preferences/QKLocaleSpecificPreferencesData.h"
#include "FimboCore/model/preferences/QKPreferences.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKImage.h"

QKLocaleSpecificPreferencePaneViewController::QKLocaleSpecificPreferencePaneViewController(
    const QString &nibName, QObject *parent)
    : QKAccountBoundPreferencePaneViewController(nibName, parent)
{ }

QString QKLocaleSpecificPreferencePaneViewController::paneName() const
{
    return Localized("Locale Specific");
}

QIcon QKLocaleSpecificPreferencePaneViewController::paneIcon() const
{
    return QKImage::named(QStringLiteral("LocaleSpecificPreferences"));
}

QKLocaleSpecificPreferencesData *QKLocaleSpecificPreferencePaneViewController::localeSpecificData() const
{
    // Looked up afresh on each call, so after a change of account the result belongs to the new
    // one and no pointer to the old settings is kept here.
    return preferences() ? preferences()->localeSpecificData() : nullptr;
}
