/*
 * Calls a block inside a try and turns whatever it throws into a readable text with the
 * exception's type name.
 */
#include "QKCore/QKExceptionCatcher.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

namespace {

QString typeName(const std::type_info &type)
{
    int status = 0;
    // The demangler allocates with malloc, so the buffer needs free, not delete.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return QString::fromUtf8(status == 0 && demangled ? demangled.get() : type.name());
}

} // namespace

bool QKExceptionCatcher::performBlock(
    const std::function<void()> &block, const std::function<void(const QString &description)> &catchHandler)
{
    QString description;
    try {
        if (block)
            block();
        return true;
    } catch (const std::exception &exception) {
        // typeid on the reference gives the thrown type, not std::exception.
        description = typeName(typeid(exception)) + QStringLiteral(": ") + QString::fromUtf8(exception.what());
    } catch (...) {
        const std::type_info *type = abi::__cxa_current_exception_type();
        description
            = type ? QStringLiteral("Exception of type ") + typeName(*type) : QStringLiteral("Unknown exception");
    }
    // Outside the try: an exception thrown by the handler reaches the caller.
    if (catchHandler)
        catchHandler(description);
    return false;
}
