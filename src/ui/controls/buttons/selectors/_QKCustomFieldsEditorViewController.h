/*
 * Declares the popover content for editing custom-field values; the array controller, model and
 * table come into being in loadView, so their accessors return null before the view is loaded.
 */
#pragma once

#include "QKCore/keyvalue/QKSortDescriptor.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonViewController.h"

#include <QPointer>
#include <QTableView>

class QKArrayControllerModel;
class QKEntityWithCustomFieldValues;

// Edits an entity's custom-field values in place, one row per custom field of the account.
class _QKCustomFieldsEditorViewController : public QKSelectorButtonViewController
{
    Q_OBJECT
    Q_PROPERTY(QObject *customFieldsOwner READ customFieldsOwnerObject CONSTANT)

public:
    _QKCustomFieldsEditorViewController(QKEntityWithCustomFieldValues *customFieldsOwner, QKSelectorButton *button);

    QKEntityWithCustomFieldValues *customFieldsOwner() const;
    QObject *customFieldsOwnerObject() const { return m_customFieldsOwner; }
    // The values in their fields' order.
    static QList<QKSortDescriptor> sortDescriptors();

    QKArrayController *arrayController() const { return m_arrayController; }
    QTableView *tableView() const { return m_tableView; }

protected:
    QWidget *loadView() override;

private:
    // Kept as a QObject because QPointer can't track a plain interface; customFieldsOwner() casts
    // it back.
    QPointer<QObject> m_customFieldsOwner;
    // Created with this view controller as parent, which therefore owns it; the pointer here is
    // only a weak reference.
    QPointer<QKArrayController> m_arrayController;
    QPointer<QTableView> m_tableView;
    QKArrayControllerModel *m_model = nullptr;
};
