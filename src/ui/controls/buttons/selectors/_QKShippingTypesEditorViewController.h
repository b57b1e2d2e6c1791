#pragma once

#include "QKCore/keyvalue/QKSortDescriptor.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButtonViewController.h"

#include <QPointer>
#include <QPushButton>
#include <QTableView>

class QKAccount;
class QKArrayControllerModel;

// The account's shipping types: custom ones are added, renamed and removed here; built-in
// ones stay. Changes reach the preferences at once.
class _QKShippingTypesEditorViewController : public QKSelectorButtonViewController
{
    Q_OBJECT

public:
    explicit _QKShippingTypesEditorViewController(QKSelectorButton *button);

    static QList<QKSortDescriptor> sortDescriptors();
    QKArrayController *arrayController() const { return _arrayController; }
    QTableView *tableView() const { return m_tableView; }

    void addShippingType(QObject *sender = nullptr);
    // Asks first; only the first selected type is considered.
    void removeShippingType(QObject *sender = nullptr);

protected:
    QWidget *loadView() override;

private:
    QKAccount *account() const;
    void reloadContent();

    QPointer<QKArrayController> _arrayController;
    QPointer<QTableView> m_tableView;
    QKArrayControllerModel *m_model = nullptr;
};
