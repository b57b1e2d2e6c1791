#include "ui/modules/abstract/QKDetailPaneForm.h"

#include "QKCore/Localized.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButton.h"
#include "ui/views/QKElidingLabel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

QLabel *QKDetailPaneForm::addNumberRow(QFormLayout *form, QWidget *parent, QKObjectController *controller)
{
    auto *number = new QLabel(parent);
    number->setObjectName(QStringLiteral("itemIDLabel"));
    QKBinding::bind(number, QKBinding::Binding::Title, controller, QStringLiteral("selection.itemID"));
    form->addRow(Localized("Number:"), number);
    return number;
}

QLineEdit *QKDetailPaneForm::addTextFieldRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
    const QString &label, const QString &name, const QString &keyPath)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    QKBinding::bind(field, QKBinding::Binding::Value, controller, keyPath, enabledWithSelection);
    form->addRow(label, field);
    return field;
}

void QKDetailPaneForm::enableWithSelection(QWidget *widget, QKObjectController *controller)
{
    auto update = [widget, controller] { widget->setEnabled(controller->content() != nullptr); };
    QObject::connect(controller, &QKObjectController::contentChanged, widget, update);
    update();
}

QKElidingLabel *QKDetailPaneForm::addSelectorRow(QFormLayout *form, QWidget *parent, QKObjectController *controller,
    const QString &label, const QString &name, const QString &keyPath, const QString &placeholder,
    QKSelectorButton *button, QKSelectorButtonOwner *owner)
{
    auto *row = new QHBoxLayout();
    auto *shown = new QKElidingLabel(parent);
    shown->setObjectName(name);
    // Room for the placeholder and a short name stays.
    shown->setMinimumWidth(shown->fontMetrics().horizontalAdvance(placeholder + QStringLiteral(" XX")));
    QKBindingOptions none;
    none.nullPlaceholder = placeholder;
    QKBinding::bind(shown, QKBinding::Binding::Title, controller, keyPath, none);
    button->setText(Localized("Choose..."));
    button->setOwner(owner);
    enableWithSelection(button, controller);
    row->addWidget(shown, 1);
    row->addWidget(button);
    form->addRow(label, row);
    return shown;
}
