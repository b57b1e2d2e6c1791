#pragma once

// Facts about how the program runs: whether the interface is drawn dark (read from the
// application palette, so a dark desktop theme counts) and whether this is a debug build.
class QKAppSetup
{
public:
    static bool isDarkAppearance();
    static bool isRunningInDebugMode();
    // For tests and the debug menu: overrides the build's answer until cleared.
    static void setRunningInDebugMode(bool debug);
    static void clearRunningInDebugModeOverride();
};
