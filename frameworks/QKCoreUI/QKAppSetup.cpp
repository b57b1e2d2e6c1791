/*
 * Decides darkness by comparing palette lightness afresh on each call, and debug mode from one
 * process-wide optional that, while set, wins over the NDEBUG choice made at compile time.
 */
#include "QKCoreUI/QKAppSetup.h"

#include <QApplication>
#include <QPalette>

#include <optional>

namespace {

std::optional<bool> &debugOverride()
{
    static std::optional<bool> value;
    return value;
}

} // namespace

bool QKAppSetup::isDarkAppearance()
{
    // Equal lightness counts as light, since the comparison is strict.
    const QPalette palette = QApplication::palette();
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool QKAppSetup::isRunningInDebugMode()
{
    if (debugOverride().has_value())
        return *debugOverride();
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

void QKAppSetup::setRunningInDebugMode(bool debug)
{
    debugOverride() = debug;
}

void QKAppSetup::clearRunningInDebugModeOverride()
{
    debugOverride().reset();
}
