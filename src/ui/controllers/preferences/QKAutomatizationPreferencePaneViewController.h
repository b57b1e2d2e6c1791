#pragma once

#include "ui/controllers/preferences/QKAccountBoundPreferencePaneViewController.h"
#include "ui/controls/popup_buttons/QKEntityPopUpButtonOwner.h"

class QKShippingTypePopUpButton;

// What new documents start with: the variable symbol's format, the days until payment and
// until the date of taxable supply, and the shipping type.
class QKAutomatizationPreferencePaneViewController : public QKAccountBoundPreferencePaneViewController,
                                                     public QKEntityPopUpButtonOwner
{
    Q_OBJECT

public:
    explicit QKAutomatizationPreferencePaneViewController(QObject *parent = nullptr);

    QString paneName() const override;
    QIcon paneIcon() const override;
    QKAccount *account() const override { return QKAccountBoundPreferencePaneViewController::account(); }

    // Whether `format` makes a variable symbol: only the tokens "YYYY", "YY", "MM", a run of "N"
    // (which must be there, or every document of a month would get the same symbol) and digits,
    // together no longer than a variable symbol. The empty format stands for the default.
    static bool isValidVariableSymbolFormat(const QString &format);

protected:
    QWidget *createContentView(QWidget *parent) override;
    void accountDidChange() override;

private:
    QKShippingTypePopUpButton *m_shippingPopUp = nullptr;
};
