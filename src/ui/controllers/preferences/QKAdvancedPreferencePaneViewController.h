#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"

// How amounts to pay are rounded, the currency the books are kept in, and the settings of this
// computer's work with the account.
class QKAdvancedPreferencePaneViewController : public QKAccountBoundPreferencePaneViewController
{
    Q_OBJECT

public:
    explicit QKAdvancedPreferencePaneViewController(QObject *parent = nullptr);

    QString paneName() const override;
    QIcon paneIcon() const override;

protected:
    QWidget *createContentView(QWidget *parent) override;
};
