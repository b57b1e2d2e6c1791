#pragma once

#include "ui/controls/popup_buttons/QKEntityPopUpButton.h"

#include <QString>

class QAction;
class QKCar;

// The owner account's cars, each titled with its name and, smaller and greyed, its current
// mileage; "No Cars Set Up" (disabled, no car) while there is none.
class QKCarsPopUpButton : public QKEntityPopUpButton
{
    Q_OBJECT

public:
    // The two parts of an item's title, drawn in two sizes by the pop-up's own menu style.
    struct Title
    {
        QString name; // the car's name followed by " - "
        QString mileage; // "Current mileage: …"
    };

    explicit QKCarsPopUpButton(QWidget *parent = nullptr);

    // None when the selected item is no car.
    QKCar *selectedCar() const;
    // Selects the item of `car`; none listed leaves the selection as it is.
    void selectCar(QKCar *car);

    void reloadItems() override;
    QString reloadNotificationName() const override;

    // The item's two-part title (empty for an item without one).
    static Title titleOfItem(const QAction *item);
    // Both parts in one line, as a screen reader or a test reads them.
    static QString plainTitleOfItem(const QAction *item);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
