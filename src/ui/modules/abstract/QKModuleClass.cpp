#include "ui/modules/abstract/QKModuleClass.h"

#include "QKCore/QKFatalError.h"

QKModuleClass::QKModuleClass(const QString &className, std::function<QString()> moduleName,
    const QString &moduleIconName, bool isListBased, Factory factory, const QString &moduleNibName)
    : m_className(className)
    , m_moduleName(std::move(moduleName))
    , m_moduleIconName(moduleIconName)
    , m_moduleNibName(moduleNibName.isEmpty() ? className : moduleNibName)
    , m_isListBased(isListBased)
    , m_factory(std::move(factory))
{ }

QString QKModuleClass::moduleName() const
{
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
