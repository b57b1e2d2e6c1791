/*
 * Asks for an identifier in a sheet and hands the accepted one to a completion. A run stores both
 * callbacks and makes a new controller, which calls back here to validate, select or cancel.
 * Selecting and cancelling both end in release, which forgets the callbacks and disposes of the
 * controller.
 */
#include "ui/modules/abstract/_QKComboBoxWindowControllerDelegate.h"

#include "QKCore/QKSequenceHelpers.h"
#include "ui/controllers/QKComboBoxWindowController.h"
#include "ui/modules/abstract/QKListBasedModule.h"

#include <QWidget>

namespace {

// The controller may be released from inside its own Done handler: let the event loop delete it.
void disposeController(QKComboBoxWindowController *controller)
{
    if (!controller)
        return;
    if (controller->isWindowLoaded())
        controller->window()->hide();
    controller->deleteLater();
}

} // namespace

_QKComboBoxWindowControllerDelegate::_QKComboBoxWindowControllerDelegate(QKListBasedModule *module)
    : m_comboBoxWindowController(nullptr, &disposeController)
    , m_module(module)
{ }

_QKComboBoxWindowControllerDelegate::~_QKComboBoxWindowControllerDelegate() = default;

void _QKComboBoxWindowControllerDelegate::runWithOptions(const QStringList &options,
    std::function<bool(const QString &)> stringValidator, std::function<void(const QString &)> completionHandler)
{
    m_stringValidator = std::move(stringValidator);
    m_completionHandler = std::move(completionHandler);
    // Starting a run while another is open disposes of the earlier controller; its completion has
    // been replaced above and is not called.
    m_comboBoxWindowController.reset(new QKComboBoxWindowController(QStringLiteral("QKComboBoxWindowController")));
    m_comboBoxWindowController->setOptions(distinct(options));
    m_comboBoxWindowController->setDelegate(this);
    QWidget *parentWindow = m_module ? m_module->view()->window() : nullptr;
    m_comboBoxWindowController->beginSheet(parentWindow);
}

void _QKComboBoxWindowControllerDelegate::comboBoxWindowControllerDidSelectString(
    QKComboBoxWindowController *, const QString &string)
{
    // Moved to a local because release clears the member. The completion runs last, so it may
    // start another run without release wiping that run's callbacks.
    const auto completion = std::move(m_completionHandler);
    release();
    if (completion)
        completion(string);
}

bool _QKComboBoxWindowControllerDelegate::comboBoxWindowControllerValidateString(
    QKComboBoxWindowController *, const QString &string)
{
    // Without a validator every string is refused.
    return m_stringValidator && m_stringValidator(string);
}

void _QKComboBoxWindowControllerDelegate::comboBoxWindowControllerDidCancel(QKComboBoxWindowController *)
{
    release();
}

void _QKComboBoxWindowControllerDelegate::release()
{
    m_completionHandler = {};
    m_stringValidator = {};
    m_comboBoxWindowController.reset();
}
