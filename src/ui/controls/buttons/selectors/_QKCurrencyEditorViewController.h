#pragma once

#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonViewController.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>

class QKObjectWithCurrency;

// Edits a document's currency in place: whether it has a foreign one, its abbreviation,
// exchange rate and amount. Only the user's edits write.
class _QKCurrencyEditorViewController : public QKSelectorButtonViewController
{
    Q_OBJECT
    Q_PROPERTY(QObject *currencyOwner READ currencyOwnerObject CONSTANT)

public:
    _QKCurrencyEditorViewController(QKObjectWithCurrency *currencyOwner, QKSelectorButton *button);

    QKObjectWithCurrency *currencyOwner() const;
    QObject *currencyOwnerObject() const { return m_currencyOwner; }

protected:
    QWidget *loadView() override;

private:
    void foreignCurrencyToggled(bool foreign);
    void updateEnabled();

    QPointer<QObject> m_currencyOwner;
    QKObjectController *m_controller = nullptr;
    QPointer<QCheckBox> m_foreign;
    QPointer<QLineEdit> m_abbreviation;
    QPointer<QLineEdit> m_exchangeRate;
    QPointer<QLineEdit> m_amount;
};
