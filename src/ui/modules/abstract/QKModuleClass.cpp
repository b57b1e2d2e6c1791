/*
 * Describes module classes as values that can be listed before a module exists and turned into one
 * through a stored factory. A placeholder class gets a factory that builds an empty-state module
 * instead. A missing name function, icon name or factory is reported as a fatal error when it is
 * asked for, not at construction.
 */
#include "ui/modules/abstract/QKModuleClass.h"

#include "QKCore/QKFatalError.h"
#include "ui/modules/abstract/QKPlaceholderModule.h"

// An empty nib name falls back to the class name, so moduleNibName() is empty only when both are.
QKModuleClass::QKModuleClass(const QString &className, std::function<QString()> moduleName,
    const QString &moduleIconName, bool isListBased, Factory factory, const QString &moduleNibName)
    : m_className(className)
    , m_moduleName(std::move(moduleName))
    , m_moduleIconName(moduleIconName)
    , m_moduleNibName(moduleNibName.isEmpty() ? className : moduleNibName)
    , m_isListBased(isListBased)
    , m_factory(std::move(factory))
{ }

QKModuleClass QKModuleClass::placeholder(
    const QString &className, std::function<QString()> moduleName, const QString &moduleIconName, bool isListBased)
{
    // The module shows the class's name and icon, taken from a copy without a factory: a factory
    // that held its own class value would keep it alive for ever.
    const QKModuleClass shown(className, moduleName, moduleIconName, isListBased, {});
    // The copy above has to be made first, because moduleName is moved from here.
    return QKModuleClass(className, std::move(moduleName), moduleIconName, isListBased,
        [shown](QKAccount *account, QKModuleDelegate *delegate) -> QKModule * {
            return new QKPlaceholderModule(shown, account, delegate);
        });
}

QString QKModuleClass::moduleName() const
{
    // The function is called on each request, so a change of language shows in the next answer.
    if (!m_moduleName)
        ::QKFatalError(QString(), __FILE__, __LINE__, "moduleName");
    return m_moduleName();
}

QString QKModuleClass::moduleIconName() const
{
    if (m_moduleIconName.isEmpty())
        ::QKFatalError(QString(), __FILE__, __LINE__, "moduleIconName");
    return m_moduleIconName;
}

QKModule *QKModuleClass::create(QKAccount *account, QKModuleDelegate *delegate) const
{
    if (!m_factory)
        ::QKFatalError(QStringLiteral("No factory for %1").arg(m_className), __FILE__, __LINE__, "create");
    return m_factory(account, delegate);
}
