#pragma once

#include "QKCoreUI/bindings/QKObjectController.h"
#include "ui/controls/buttons/selectors/abstract/QKSelectorButton.h"

#include <QPointer>

// A selector button whose popover edits the content of an object controller (a module's
// selected entity).
class QKObjectControllerRequiringSelectorButton : public QKSelectorButton
{
    Q_OBJECT

public:
    explicit QKObjectControllerRequiringSelectorButton(QWidget *parent = nullptr);

    QKObjectController *objectController() const { return m_objectController; }
    void setObjectController(QKObjectController *controller) { m_objectController = controller; }

    // These editors write into the entity directly and report nothing.
    void callDelegateSelectingItem(const QVariant &item) override;

protected:
    // The content as T, or null (no controller, no content or another kind of content).
    template <typename T> T *contentAs() const
    {
        return m_objectController ? dynamic_cast<T *>(contentObject()) : nullptr;
    }

private:
    QObject *contentObject() const;

    QPointer<QKObjectController> m_objectController;
};
