#pragma once

#include <QUrl>

// Takes the URLs of one or more schemes from QKURLHandlingCenter. A handler leaves every
// centre's registry when it is destroyed, so the centre never calls a dead handler.
class QKURLHandler
{
public:
    virtual ~QKURLHandler();

    // True when the handler took the URL.
    virtual bool handleURL(const QUrl &url) = 0;
};
