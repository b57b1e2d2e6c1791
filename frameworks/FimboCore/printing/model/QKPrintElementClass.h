#pragma once

#include <QMetaObject>
#include <QSizeF>
#include <QString>

// The class-level facts of one kind of template element: what the palette shows and how a
// template dictionary names it (the class name, also the drag payload of the palette).
struct QKPrintElementClass
{
    const QMetaObject *metaObject = nullptr;
    // Translated at each call, so a language switch shows.
    QString (*displayName)() = nullptr;
    // The palette tile's image among the program's image resources.
    QString iconName;
    // Points; the size of the drag image and of a new element dropped on a template.
    QSizeF previewSize;
    QString settingsNibName;

    QString className() const { return QString::fromLatin1(metaObject->className()); }
    QString localizedName() const { return displayName(); }
};
