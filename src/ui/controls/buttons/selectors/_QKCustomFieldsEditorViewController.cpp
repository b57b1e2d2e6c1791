/*
 * Shows an entity's custom-field values in a table fed by a sorted array controller, or a label in
 * its place when there are none. loadView wires table, model and controller first, then has the
 * entity update its values, and only then reads them and fills the list. The entity is held weakly
 * and may be missing, which is treated like an entity without values.
 */
#include "ui/controls/buttons/selectors/_QKCustomFieldsEditorViewController.h"

#include "FimboCore/model/invoicing/QKCustomFieldValue.h"
#include "FimboCore/model/invoicing/QKEntityWithCustomFieldValues.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKInterfaceLocalization.h"
#include "QKCoreUI/bindings/QKArrayControllerModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

_QKCustomFieldsEditorViewController::_QKCustomFieldsEditorViewController(
    QKEntityWithCustomFieldValues *customFieldsOwner, QKSelectorButton *button)
    : QKSelectorButtonViewController(button, QStringLiteral("_QKCustomFieldsEditorViewController"))
    , m_customFieldsOwner(dynamic_cast<QObject *>(customFieldsOwner))
{ }

QKEntityWithCustomFieldValues *_QKCustomFieldsEditorViewController::customFieldsOwner() const
{
    // Null when the entity is destroyed or was no QObject at construction, since only the QObject
    // side is tracked.
    return dynamic_cast<QKEntityWithCustomFieldValues *>(m_customFieldsOwner.data());
}

QList<QKSortDescriptor> _QKCustomFieldsEditorViewController::sortDescriptors()
{
    // A value's place is its field's.
    return {QKSortDescriptor(QStringLiteral("field.index"), true)};
}

QWidget *_QKCustomFieldsEditorViewController::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *table = new QTableView(view);
    table->setObjectName(QStringLiteral("tableView"));
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setMinimumSize(320, 180);
    layout->addWidget(table);
    auto *empty = new QLabel(QStringLiteral("No Custom Fields Set Up"), view);
    empty->setObjectName(QStringLiteral("emptyLabel"));
    layout->addWidget(empty);

    m_arrayController = new QKArrayController(this);
    m_arrayController->setSortDescriptors(sortDescriptors());
    m_model = new QKArrayControllerModel(m_arrayController, this);
    m_model->addColumn(QStringLiteral("fieldName"), Localized("Field"));
    m_model->addColumn(QStringLiteral("value"), Localized("Value"), true);
    m_model->attachView(table);
    m_tableView = table;

    // The values follow the account's fields, once the list is in place.
    QKEntityWithCustomFieldValues *owner = customFieldsOwner();
    // Must come before customFieldValues() is read below, or the table would be filled with the
    // list as it was before the update.
    if (owner)
        owner->updateCustomFieldValues();
    QKInterfaceLocalization::localize(view);

    const QList<QKCustomFieldValue *> values = owner ? owner->customFieldValues() : QList<QKCustomFieldValue *>();
    m_arrayController->setContent(values);
    // Exactly one of the two widgets is left visible: three values show the table, an empty list
    // or a missing owner shows the label. This is decided once per load, not as the list changes
    // later.
    empty->setVisible(values.isEmpty());
    table->setVisible(!values.isEmpty());
    return view;
}
