/*
 * Declares the object that runs a list module's identifier sheet, one controller at a time. The
 * controller and both callbacks belong to the current run and are dropped together when it ends.
 */
#pragma once

#include "ui/controllers/QKComboBoxWindowControllerDelegate.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QKComboBoxWindowController;
class QKListBasedModule;

// Runs a list module's item-ID sheet and hands the accepted identifier to a completion.
class _QKComboBoxWindowControllerDelegate : public QObject, public QKComboBoxWindowControllerDelegate
{
    Q_OBJECT

public:
    explicit _QKComboBoxWindowControllerDelegate(QKListBasedModule *module);
    ~_QKComboBoxWindowControllerDelegate() override;

    void runWithOptions(const QStringList &options, std::function<bool(const QString &)> stringValidator,
        std::function<void(const QString &)> completionHandler);

    void comboBoxWindowControllerDidSelectString(
        QKComboBoxWindowController *controller, const QString &string) override;
    bool comboBoxWindowControllerValidateString(QKComboBoxWindowController *controller, const QString &string) override;
    void comboBoxWindowControllerDidCancel(QKComboBoxWindowController *controller) override;

private:
    // Ends the run: clears both callbacks and disposes of the controller. Calling it with nothing
    // open changes nothing.
    void release();

    // The deleter is a plain function pointer, so the constructor must supply it, and the
    // controller can stay an incomplete type here.
    std::unique_ptr<QKComboBoxWindowController, void (*)(QKComboBoxWindowController *)> m_comboBoxWindowController;
    std::function<void(const QString &)> m_completionHandler;
    std::function<bool(const QString &)> m_stringValidator;
    // Becomes null by itself when the module is destroyed.
    QPointer<QKListBasedModule> m_module;
};
