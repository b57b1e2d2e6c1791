#pragma once

#include "QKCoreUI/QKViewController.h"

#include <QIcon>
#include <QString>

// One pane of a preference-panes window. The window calls loadPreferences() before it
// shows the pane and savePreferences() when it leaves the pane or the window closes.
class QKPreferencePaneViewController : public QKViewController
{
    Q_OBJECT

public:
    explicit QKPreferencePaneViewController(const QString &nibName = QString(), QObject *parent = nullptr);
    ~QKPreferencePaneViewController() override;

    // The name under the pane's icon and in the window title; the base answers the title.
    virtual QString paneName() const;
    virtual QIcon paneIcon() const;

    virtual void loadPreferences() { }
    virtual void savePreferences() { }
};
