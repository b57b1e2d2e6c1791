/*
 * Resolves a name to an icon in a fixed order, resource first and desktop theme second, and keeps
 * each outcome in a cache shared by the whole process. A later request for the same name is
 * answered from the cache without any file or theme check.
 */
#include "QKCoreUI/QKImage.h"

#include "QKCore/QKLog.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace {

QHash<QString, QIcon> &cache()
{
    static QHash<QString, QIcon> icons;
    return icons;
}

} // namespace

QString QKImage::resourcePath(const QString &name)
{
    // A slash could lead into another folder, so such a name counts as having no resource.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    // The order matters: an SVG wins over a PNG of the same name.
    for (const char *extension : {".svg", ".png"}) {
        QString path = QStringLiteral(":/images/") + name + QLatin1String(extension);
        if (QFile::exists(path))
            return path;
    }
    return {};
}

bool QKImage::exists(const QString &name)
{
    return !resourcePath(name).isEmpty() || QIcon::hasThemeIcon(name);
}

QIcon QKImage::named(const QString &name)
{
    const auto found = cache().constFind(name);
    if (found != cache().constEnd())
        return *found;
    QIcon icon;
    const QString path = resourcePath(name);
    if (!path.isEmpty())
        icon = QIcon(path);
    else if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        icon = QIcon::fromTheme(name);
    else
        QK_LOG(QStringLiteral("No image named \"%1\"").arg(name));
    // A missing name is cached too, so it is logged once.
    cache().insert(name, icon);
    return icon;
}
