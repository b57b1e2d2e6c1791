/*
 * Keeps the journeys of one car at a time: the pop-up above the list names the car, and the list,
 * new journeys and printing all take it from selectedCar(). Journeys are chained by mileage, a new
 * one starting where the log ends. Cars are added and edited in a sheet that works on a prototype;
 * confirming it copies the values to the real car and rebuilds the pop-up and then the list. The
 * sheet's controller pointer, together with a flag telling editing from adding, links its opening
 * to its answer. Commands that open a sheet for a car first commit the edit in progress.
 */
#include "ui/modules/drivebook/QKDriveBookModule.h"

#include "FimboCore/model/account/QKAccount.h"
#include "FimboCore/model/drivebook/QKCar.h"
#include "FimboCore/model/drivebook/QKCarPrototype.h"
#include "FimboCore/model/drivebook/QKDriveBook.h"
#include "QKCore/Localized.h"
#include "QKCoreUI/QKAlert.h"
#include "QKCoreUI/QKImage.h"
#include "QKCoreUI/QKWindowController.h"
#include "QKCoreUI/bindings/QKArrayController.h"
#include "QKCoreUI/bindings/QKBinding.h"
#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controllers/QKCarEditorWindowController.h"
#include "ui/controllers/QKJourneyLogPrintSetupWindowController.h"
#include "ui/controls/popup_buttons/QKCarsPopUpButton.h"
#include "ui/modules/abstract/QKDetailPaneForm.h"
#include "ui/views/toolbar/QKToolbarItem.h"
#include "util/QKListBasedModuleTableViewDataSource.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSizePolicy>
#include <QToolButton>
#include <QVBoxLayout>

QKDriveBookModule::QKDriveBookModule(QKAccount *account, QKModuleDelegate *delegate)
    : QKTypedListModule(account, delegate, QStringLiteral("QKDriveBookModule"))
{ }

// An editor that is still open goes with the module; the guarded pointer is null if the controller
// is already gone.
QKDriveBookModule::~QKDriveBookModule()
{
    if (_carEditorWindowController)
        _carEditorWindowController->deleteLater();
}

QString QKDriveBookModule::moduleName()
{
    return Localized("Journey Log");
}

// Null before loadView() has made the pop-up and while no car is chosen, so callers have to test
// it.
QKCar *QKDriveBookModule::selectedCar() const
{
    return m_carsPopUpButton ? m_carsPopUpButton->selectedCar() : nullptr;
}

// The reading a new journey starts from. With journeys 300 to 320 in May and 100 to 150 in June,
// the answer is 320, because the start reading decides and not the date. A car without journeys
// gives its initial mileage, and no car gives 0.
qint32 QKDriveBookModule::startMileage(const QKCar *car)
{
    if (!car)
        return 0;
    // The log ends after the journey that started furthest, whatever its date.
    const QKCarItem *last = nullptr;
    for (const QKCarItem *journey : car->journeys()) {
        if (!last || journey->mileageBefore() > last->mileageBefore())
            last = journey;
    }
    return last ? last->mileageAfter() : car->initialMileage();
}

// Without a car the list is empty rather than showing the journeys of every car.
QList<QKCarItem *> QKDriveBookModule::allEntities() const
{
    const QKCar *car = selectedCar();
    return car ? car->journeys() : QList<QKCarItem *>();
}

// Gives the journey its readings and adds it to the selected car. Without a car it does nothing,
// which is why createListItem() asks for one first.
void QKDriveBookModule::prepareAndInsert(QKCarItem *journey)
{
    QKCar *car = selectedCar();
    if (!car)
        return;
    // Measured before the journey joins the car, so it does not count itself.
    const qint32 start = startMileage(car);
    // Both readings get the same value, so the journey begins with no distance and satisfies the
    // rule that "after" is not below "before". If the log ends at 12050, the new journey reads
    // 12050 and 12050.
    journey->setMileageBefore(start);
    journey->setMileageAfter(start);
    car->addJourney(journey);
}

void QKDriveBookModule::prepareAndInsertDuplicated(QKCarItem *journey)
{
    // A copy starts where the log ends, like a new journey, not where its original did.
    prepareAndInsert(journey);
}

void QKDriveBookModule::remove(QKCarItem *journey)
{
    // Asks the journey for its car instead of taking the pop-up's choice, so it leaves the car it
    // belongs to. A journey without a car is left alone.
    if (QKCar *car = journey->car())
        car->removeJourney(journey);
}

void QKDriveBookModule::createListItem(QObject *sender)
{
    // A journey needs a car to belong to, so the set-up question takes the place of creating one.
    if (!selectedCar()) {
        askToSetUpCar();
        return;
    }
    QKTypedListModule::createListItem(sender);
}

// The whole car is printed, not the selected journey; null when no car is chosen.
QKPrintableObject *QKDriveBookModule::printedObject() const
{
    return selectedCar();
}

QKPrintSetupWindowController::Class QKDriveBookModule::printSetupWindowControllerClass() const
{
    return QKPrintSetupWindowController::classOf<QKJourneyLogPrintSetupWindowController>();
}

void QKDriveBookModule::print(QObject *sender)
{
    QKListBasedModule::print(sender);
}

QList<std::shared_ptr<QKToolbarItem>> QKDriveBookModule::toolbarItemsForToolbarView(QKToolbarView *)
{
    // The toolbar shares ownership of the items, so they may outlast the module. Each click tests
    // this pointer before calling the action.
    QPointer<QKDriveBookModule> self(this);
    // Makes an item whose click calls the given method with the clicked button as sender; the
    // three vehicle commands ignore that sender.
    auto item = [self](const QString &title, const QString &image, void (QKDriveBookModule::*action)(QObject *)) {
        return std::make_shared<QKToolbarItem>(
            title, QKImage::named(image), [self, action](QKToolbarItem *, QToolButton *button) {
                if (self)
                    (self.data()->*action)(button);
            });
    };
    return {QKToolbarItem::printItem(this), QKToolbarItem::separatorItem(),
        item(Localized("Add Vehicle..."), QStringLiteral("AddCar"), &QKDriveBookModule::addCar),
        item(Localized("Edit Vehicle..."), QStringLiteral("EditCar"), &QKDriveBookModule::editCar),
        item(Localized("Remove Vehicle..."), QStringLiteral("RemoveCar"), &QKDriveBookModule::removeCar)};
}

QWidget *QKDriveBookModule::loadView()
{
    // The pop-up decides what the list holds, so it exists before the list is first filled.
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("carsHeader"));
    auto *headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    m_carsPopUpButton = new QKCarsPopUpButton(header);
    m_carsPopUpButton->setObjectName(QStringLiteral("carsPopUpButton"));
    // The name and owner are set before awakeFromNib(), which is called by hand here.
    m_carsPopUpButton->setOwner(this);
    m_carsPopUpButton->awakeFromNib();
    headerLayout->addWidget(m_carsPopUpButton);
    headerLayout->addStretch();

    // Above the list and the detail both: the title with the mileage needs the width.
    QWidget *view = QKListBasedModule::loadView();
    header->setParent(view);
    // The header is put first, above everything else, when the view has a vertical layout. Its
    // fixed vertical policy leaves the extra height to the list and the detail.
    if (auto *viewLayout = qobject_cast<QVBoxLayout *>(view->layout())) {
        header->setContentsMargins(6, 6, 6, 0);
        header->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewLayout->insertWidget(0, header);
    }
    // The pop-up also rebuilds when a mileage changes; only another car rebuilds the list, so
    // the journey being edited stays selected.
    auto shownCar = std::make_shared<QPointer<QKCar>>(m_carsPopUpButton->selectedCar());
    // The holder is shared with the handler and remembers the car last listed between calls. It is
    // a guarded pointer, so a destroyed car reads as null and is not mistaken for another.
    connect(m_carsPopUpButton, &QKPopUpButton::selectionChanged, this, [this, shownCar] {
        QKCar *car = selectedCar();
        if (car == shownCar->data())
            return;
        *shownCar = car;
        // An edit that cannot be committed only causes a beep. The list is reloaded all the same,
        // because the pop-up already shows the other car.
        if (!commitEditing())
            QApplication::beep();
        reloadItems(m_carsPopUpButton);
    });
    return view;
}

void QKDriveBookModule::viewDidLoad()
{
    QKTypedListModule::viewDidLoad();
    // Earliest date first. The casts rely on the list holding only journeys, as allEntities()
    // returns them. The comparison is strict, as sorting needs: two journeys on the same date are
    // not "less" either way.
    tableViewDataSource()->setSortingClosure([](const QKObject *a, const QKObject *b) {
        return static_cast<const QKCarItem *>(a)->date() < static_cast<const QKCarItem *>(b)->date();
    });
    // Fills the list again now that the date order is set.
    tableViewDataSource()->refreshAndSelectItem(nullptr);
}

void QKDriveBookModule::viewDidAppear()
{
    QKTypedListModule::viewDidAppear();
    // Asked whenever the module appears without a car; askToSetUpCar() sees to it that no second
    // question is stacked on the first.
    if (!selectedCar())
        askToSetUpCar();
}

QWidget *QKDriveBookModule::createDetailView(QWidget *parent)
{
    auto *detail = new QWidget(parent);
    detail->setObjectName(QStringLiteral("detailView"));
    auto *layout = new QVBoxLayout(detail);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    layout->addStretch();
    QKObjectController *controller = objectController();

    QKDetailPaneForm::addDateRow(
        form, detail, controller, Localized("Date:"), QStringLiteral("dateField"), QStringLiteral("selection.date"));
    // Adds a text row bound to the selected journey: "from" becomes "selection.from".
    auto text = [&](const QString &label, const QString &name, const QString &key) {
        return QKDetailPaneForm::addTextFieldRow(
            form, detail, controller, label, name, QStringLiteral("selection.") + key);
    };
    text(Localized("From:"), QStringLiteral("fromField"), QStringLiteral("from"));
    text(Localized("To:"), QStringLiteral("toField"), QStringLiteral("to"));
    text(Localized("Purpose:"), QStringLiteral("purposeField"), QStringLiteral("purpose"));
    text(Localized("Driver:"), QStringLiteral("driverField"), QStringLiteral("driver"));

    // A reading that is no 32-bit number is refused by the binding; an "after" below the
    // "before" by these checks, with the reason on the marked field.
    const QString belowBefore = Localized("The mileage after the journey cannot be lower than the mileage before it.");
    // Builds a right-aligned mileage field with its own check. The check returns the reason for a
    // refusal, or an empty string to accept the value.
    auto mileage = [&](const QString &label, const QString &name, const QString &key,
                       std::function<QString(QObject *, const QVariant &)> check) {
        auto *edit = new QLineEdit(detail);
        edit->setObjectName(name);
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QKBindingOptions options;
        options.conditionallySetsEnabled = true;
        options.validator = std::move(check);
        QKBinding::bind(edit, QKBinding::Binding::Value, controller, QStringLiteral("selection.") + key, options);
        form->addRow(label, edit);
        return edit;
    };
    // Each field is checked against the other's stored value, and equal readings pass. To move a
    // journey from 100-150 to 200-250, "after" has to be raised first: entering 200 as "before"
    // while "after" is still 150 is refused.
    mileage(Localized("Mileage Before:"), QStringLiteral("mileageBeforeField"), QStringLiteral("mileageBefore"),
        [belowBefore](QObject *object, const QVariant &value) {
            const auto *journey = qobject_cast<const QKCarItem *>(object);
            // Compared as 64-bit numbers, so a large entry is not cut down before the test. An
            // object that is not a journey passes.
            return journey && value.toLongLong() > journey->mileageAfter() ? belowBefore : QString();
        });
    mileage(Localized("Mileage After:"), QStringLiteral("mileageAfterField"), QStringLiteral("mileageAfter"),
        [belowBefore](QObject *object, const QVariant &value) {
            const auto *journey = qobject_cast<const QKCarItem *>(object);
            return journey && value.toLongLong() < journey->mileageBefore() ? belowBefore : QString();
        });
    // A label and not a field: the distance is shown from the journey's `miles` and cannot be
    // typed.
    auto *distance = new QLabel(detail);
    distance->setObjectName(QStringLiteral("distanceLabel"));
    QKBinding::bind(distance, QKBinding::Binding::Title, controller, QStringLiteral("selection.miles"));
    form->addRow(Localized("Distance:"), distance);

    auto *isPrivate = new QCheckBox(Localized("Private journey"), detail);
    isPrivate->setObjectName(QStringLiteral("isPrivateField"));
    QKBindingOptions enabledWithSelection;
    enabledWithSelection.conditionallySetsEnabled = true;
    QKBinding::bind(isPrivate, QKBinding::Binding::Checked, controller, QStringLiteral("selection.isPrivate"),
        enabledWithSelection);
    form->addRow(QString(), isPrivate);
    return detail;
}

void QKDriveBookModule::askToSetUpCar()
{
    // One sheet at a time: not while the question or the editor is shown, nor over another
    // sheet of the window.
    QWidget *window = view()->window();
    if (m_askingToSetUpCar || _carEditorWindowController || QKWindowController::attachedSheet(window))
        return;
    // Set before the sheet begins and cleared by its answer, so that the module appearing again
    // meanwhile does not ask twice.
    m_askingToSetUpCar = true;
    QKAlert alert;
    alert.setMessageText(Localized("You don't have any vehicles set up. Would you like to set one up now?"));
    alert.addButton(Localized("Add..."));
    alert.addButton(Localized("Cancel"));
    QPointer<QKDriveBookModule> self(this);
    alert.beginSheetModal(window, [self](int response) {
        if (!self)
            return;
        self->m_askingToSetUpCar = false;
        // The first button added is "Add...", so this answer opens the editor. removeCar() adds
        // "Cancel" first, and its confirming answer is therefore the second button.
        if (response == QKAlert::FirstButtonReturn)
            self->addCar(nullptr);
        // Emitted for either answer, after the editor has been opened if it was asked for.
        emit self->questionAnswered();
    });
}

// Opens the editor sheet on a prototype. `editing` is remembered until the sheet is confirmed,
// where it decides between changing the selected car and making a new one. The delegate is set
// before the sheet begins, so its answer is not missed.
void QKDriveBookModule::beginCarEditor(QObject *carLikeObject, bool editing)
{
    auto *controller = new QKCarEditorWindowController(this);
    controller->setCarLikeObjectValue(carLikeObject);
    controller->setDelegate(this);
    _editingCar = editing;
    _carEditorWindowController = controller;
    controller->beginSheet(view()->window());
}

void QKDriveBookModule::addCar(QObject *)
{
    if (_carEditorWindowController)
        return;
    // While an edit in the detail pane cannot be committed, the sheet stays closed and the user
    // can correct the field first.
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    beginCarEditor(new QKCarPrototype, false);
}

void QKDriveBookModule::editCar(QObject *)
{
    QKCar *car = selectedCar();
    // Editing needs a car and no other editor open; otherwise the user hears a beep.
    if (!car || _carEditorWindowController) {
        QApplication::beep();
        return;
    }
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    // The car itself is untouched until Done.
    beginCarEditor(new QKCarPrototype(car), true);
}

void QKDriveBookModule::endCarEditor()
{
    // The member is cleared before the sheet ends, so a call made while it is closing finds null
    // and returns. It also lets the next editor open.
    QKCarEditorWindowController *controller = _carEditorWindowController;
    _carEditorWindowController = nullptr;
    if (!controller)
        return;
    controller->endSheet(0);
    controller->close();
    // Ending from inside the sheet's own button.
    controller->deleteLater();
}

void QKDriveBookModule::carEditorWindowControllerDidCancel(QKCarEditorWindowController *controller)
{
    // A report from a controller other than the current one is ignored, so it cannot close a newer
    // sheet.
    if (controller == _carEditorWindowController)
        endCarEditor();
}

void QKDriveBookModule::carEditorWindowControllerDidConfirmChanges(QKCarEditorWindowController *controller)
{
    // The same test as on cancel; in addition, an editor with no car-like object has nothing to
    // copy, and its sheet stays open.
    if (controller != _carEditorWindowController || !controller->carLikeObject())
        return;
    const QKCarLikeObject *edited = controller->carLikeObject();
    // When editing, the target is whatever car is selected now. If none is left, the sheet is
    // closed and the values are dropped.
    QKCar *car = _editingCar ? selectedCar() : new QKCar(account());
    if (!car) {
        endCarEditor();
        return;
    }
    // Copied while the sheet is still open, because `edited` comes from the controller that
    // endCarEditor() is about to release.
    car->setName(edited->name());
    car->setLicenseNumber(edited->licenseNumber());
    // Counts for new journeys only while the car has none: with 50000 here, the first journey
    // starts at 50000, and later ones follow the log.
    car->setInitialMileage(edited->initialMileage());
    // Read before the sheet ends, since the member is overwritten as soon as another editor
    // begins.
    const bool added = !_editingCar;
    endCarEditor();
    // A new car joins the drive book only now, with its name, licence number and mileage already
    // set. An edited car is in it already.
    if (added)
        account()->driveBook()->addCar(car);
    reloadCars(car);
}

void QKDriveBookModule::removeCar(QObject *)
{
    QKCar *car = selectedCar();
    if (!car) {
        QApplication::beep();
        return;
    }
    if (!commitEditing()) {
        QApplication::beep();
        return;
    }
    QKAlert alert;
    alert.setMessageText(Localized("Do you really want to remove '%@'?", car->name()));
    alert.setInformativeText(Localized("This action cannot be undone."));
    alert.addButton(Localized("Cancel"));
    // "Cancel" was added first, which makes "Remove" the second button, the one tested in the
    // answer.
    QKAlert::setHasDestructiveAction(alert.addButton(Localized("Remove")));
    // The answer removes the car the question named, whatever was chosen meanwhile.
    QPointer<QKCar> captured(car);
    QPointer<QKDriveBookModule> self(this);
    alert.beginSheetModal(view()->window(), [self, captured](int response) {
        if (!self)
            return;
        // The guarded pointer covers a car destroyed while the question was open, and isDeleted()
        // one that still exists but is marked as deleted. In both cases nothing is removed.
        if (response == QKAlert::SecondButtonReturn && captured && !captured->isDeleted()) {
            self->account()->driveBook()->removeCar(captured);
            // No car is named, so the choice is left to the rebuilt pop-up.
            self->reloadCars(nullptr);
        }
        emit self->questionAnswered();
    });
}

// The order matters: the pop-up is rebuilt first so that a new car is there to select, and the
// list comes last because it reads the selected car.
void QKDriveBookModule::reloadCars(QKCar *selecting)
{
    if (!m_carsPopUpButton)
        return;
    m_carsPopUpButton->_reloadItems();
    if (selecting)
        m_carsPopUpButton->selectCar(selecting);
    // Called directly because the pop-up's handler reloads only for a different car; after an edit
    // the same car is still chosen.
    reloadItems(m_carsPopUpButton);
}
