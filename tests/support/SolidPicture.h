#pragma once

#include <QImage>
#include <QString>

// Saves a 60 x 40 picture of one colour in the given format and file type
// ("BMP", "JPG", "PNG"); an 8-bit format makes a palette bitmap.
inline bool SaveSolidPicture(const QString& path, QImage::Format format, const char* type)
{
    QImage image(60, 40, format);
    const QRgb colour = qRgb(20, 120, 220);
    if (format == QImage::Format_Indexed8) {
        image.setColorTable({qRgb(0, 0, 0), colour});
        image.fill(1);
    } else {
        image.fill(colour);
    }
    return image.save(path, type);
}
