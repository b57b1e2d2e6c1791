#pragma once

#include <QString>

#include <functional>

// Runs a block and hands an exception raised in it to a handler instead of letting it
// travel further (exceptions never cross a layer boundary).
class QKExceptionCatcher
{
public:
    // True when the block finished normally; otherwise `catchHandler` got the exception's
    // description ("std::runtime_error: disk full") and the answer is false.
    static bool performBlock(
        const std::function<void()> &block, const std::function<void(const QString &description)> &catchHandler);
};
