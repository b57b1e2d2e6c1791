#pragma once

class QKDocument;

// What an account window asks of the document it shows. The document implements it, so the
// window knows nothing of the document's class.
class QKAccountWindowControllerDelegate
{
public:
    virtual ~QKAccountWindowControllerDelegate() = default;

    // Password-protected and not unlocked yet: the window passes no command on.
    virtual bool isLocked() const = 0;
    // Asked before the user's close takes effect.
    virtual bool windowShouldClose() = 0;
    virtual void windowWillClose() = 0;
    // The window's content changed its size.
    virtual void windowDidResize() = 0;
};
