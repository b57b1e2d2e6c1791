#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImage>

// Element images are stored encoded, as they came or as PNG.
namespace QKPrintElementImages {

inline QImage decoded(const QByteArray &data)
{
    return data.isEmpty() ? QImage() : QImage::fromData(data);
}

inline QByteArray encoded(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

} // namespace QKPrintElementImages
