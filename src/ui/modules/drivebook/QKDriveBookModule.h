#pragma once

#include "FimboCore/model/drivebook/QKCarItem.h"
#include "ui/controllers/QKCarEditorWindowController.h"
#include "ui/controllers/QKCarEditorWindowControllerDelegate.h"
#include "ui/controls/popup_buttons/QKCarsPopUpButton.h"
#include "ui/controls/popup_buttons/QKEntityPopUpButtonOwner.h"
#include "ui/modules/abstract/QKPrintableModule.h"
#include "ui/modules/abstract/QKTypedListModule.h"

#include <QPointer>

class QKCar;

// The journey log of the account's vehicles: the journeys of the car chosen in the pop-up above
// the list, grouped by year, newest first. A new journey starts where the car's log ends. The
// vehicles are added, edited and removed from the toolbar; the log prints per car.
class QKDriveBookModule : public QKTypedListModule<QKCarItem>,
                          public QKPrintableModule,
                          public QKCarEditorWindowControllerDelegate,
                          public QKEntityPopUpButtonOwner
{
    Q_OBJECT

public:
    QKDriveBookModule(QKAccount *account, QKModuleDelegate *delegate);
    ~QKDriveBookModule() override;

    static QString moduleIconName() { return QStringLiteral("DriveBook"); }
    static QString moduleName();

    QKAccount *account() const override { return QKModule::account(); }

    QKCarsPopUpButton *carsPopUpButton() const { return m_carsPopUpButton; }
    QKCarEditorWindowController *carEditorWindowController() const { return _carEditorWindowController; }
    bool isEditingCar() const { return _editingCar; }
    // Whether the question to set up a vehicle is open.
    bool isAskingToSetUpCar() const { return m_askingToSetUpCar; }

    // The mileage a new journey of `car` starts at: the mileage after of its journey with the
    // largest mileage before, or its initial mileage when it has none.
    static qint32 startMileage(const QKCar *car);

    void addCar(QObject *sender = nullptr);
    void editCar(QObject *sender = nullptr);
    void removeCar(QObject *sender = nullptr);
    // Without a chosen car, asks to set one up instead.
    void createListItem(QObject *sender = nullptr) override;

    bool isYearBased() const override { return true; }
    bool requiresUserSelectedItemID() const override { return false; }
    QKPrintableObject *printedObject() const override;
    QKPrintSetupWindowController::Class printSetupWindowControllerClass() const override;
    void print(QObject *sender) override;
    QList<std::shared_ptr<QKToolbarItem>> toolbarItemsForToolbarView(QKToolbarView *toolbarView) override;

    void carEditorWindowControllerDidCancel(QKCarEditorWindowController *controller) override;
    void carEditorWindowControllerDidConfirmChanges(QKCarEditorWindowController *controller) override;

signals:
    // The set-up question or the removal question was answered.
    void questionAnswered();

protected:
    QWidget *loadView() override;
    void viewDidLoad() override;
    void viewDidAppear() override;
    QWidget *createDetailView(QWidget *parent) override;

    QList<QKCarItem *> allEntities() const override;
    void prepareAndInsert(QKCarItem *journey) override;
    void prepareAndInsertDuplicated(QKCarItem *journey) override;
    void remove(QKCarItem *journey) override;

private:
    QKCar *selectedCar() const;
    void askToSetUpCar();
    void beginCarEditor(QObject *carLikeObject, bool editing);
    void endCarEditor();
    void reloadCars(QKCar *selecting);

    QPointer<QKCarsPopUpButton> m_carsPopUpButton;
    QPointer<QKCarEditorWindowController> _carEditorWindowController;
    bool _editingCar = false;
    bool m_askingToSetUpCar = false;
};
