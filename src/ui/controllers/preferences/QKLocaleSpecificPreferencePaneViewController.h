#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"

class QKLocaleSpecificPreferencesData;

// The base of the panes of one country's settings (the preferences' localeSpecificData). The
// preferences keep one live object of those settings in step with what they store, so the
// pane's fields bind to that object and a saved pane needs no copy of it.
class QKLocaleSpecificPreferencePaneViewController : public QKAccountBoundPreferencePaneViewController
{
    Q_OBJECT

public:
    explicit QKLocaleSpecificPreferencePaneViewController(const QString &nibName, QObject *parent = nullptr);

    QString paneName() const override;
    QIcon paneIcon() const override;

    // The edited settings, or none (no account, or the account has none).
    QKLocaleSpecificPreferencesData *localeSpecificData() const;
};
