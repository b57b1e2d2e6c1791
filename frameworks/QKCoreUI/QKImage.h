#pragma once

#include <QIcon>
#include <QString>

// Images by name, as the program's code names them ("Printing", "PaidState"): the SVG (or
// PNG) under the resources' images folder, else an icon of the desktop theme. A name that
// exists nowhere gives a null icon and one log line, never a crash.
class QKImage
{
public:
    static QIcon named(const QString &name);
    static bool exists(const QString &name);
    // The resource path of a named image, empty when there is none.
    static QString resourcePath(const QString &name);
};
