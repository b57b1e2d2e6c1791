#pragma once

#include <QMetaType>
#include <QString>

#include <functional>
#include <type_traits>

class QKAccount;
class QKListBasedModule;
class QKModule;
class QKModuleDelegate;

// A module class as a value: what the module list shows of it without creating it, and how to
// create it for an account.
class QKModuleClass
{
public:
    using Factory = std::function<QKModule *(QKAccount *account, QKModuleDelegate *delegate)>;

    QKModuleClass() = default;
    QKModuleClass(const QString &className, std::function<QString()> moduleName, const QString &moduleIconName,
        bool isListBased, Factory factory, const QString &moduleNibName = QString());

    // The class `Module` itself: its name from its meta-object, list-based when it is a
    // QKListBasedModule, its name and icon from its static moduleName() and moduleIconName().
    template <typename Module> static QKModuleClass of()
    {
        static_assert(std::is_base_of_v<QKModule, Module>, "a module class is a QKModule");
        return QKModuleClass(
            QString::fromLatin1(Module::staticMetaObject.className()), [] { return Module::moduleName(); },
            Module::moduleIconName(), std::is_base_of_v<QKListBasedModule, Module>,
            [](QKAccount *account, QKModuleDelegate *delegate) -> QKModule * { return new Module(account, delegate); });
    }
    // A module whose pane is not built yet: listed with its name and icon, it shows an empty state.
    static QKModuleClass placeholder(
        const QString &className, std::function<QString()> moduleName, const QString &moduleIconName, bool isListBased);

    bool isValid() const { return !m_className.isEmpty(); }
    QString className() const { return m_className; }
    // Localised at the moment of asking.
    QString moduleName() const;
    QString moduleIconName() const;
    // The class's own name unless the class names another view.
    QString moduleNibName() const { return m_moduleNibName; }
    bool isListBased() const { return m_isListBased; }

    QKModule *create(QKAccount *account, QKModuleDelegate *delegate) const;

    bool operator==(const QKModuleClass &other) const { return m_className == other.m_className; }

private:
    QString m_className;
    std::function<QString()> m_moduleName;
    QString m_moduleIconName;
    QString m_moduleNibName;
    bool m_isListBased = false;
    Factory m_factory;
};

Q_DECLARE_METATYPE(QKModuleClass)
