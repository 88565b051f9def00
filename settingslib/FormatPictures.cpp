/*
 * Cuts the picture strip of the program's resources into square pictures, from left to right.
 */
#include "settingslib/FormatPictures.h"

#include <QBitmap>

namespace {

constexpr int kPictureSize = 60;

} // namespace

QList<QPixmap> LoadFormatPictures()
{
    const QPixmap strip(QStringLiteral(":/zentabo/bitmap8001.png"));
    QList<QPixmap> pictures;
    // A rest narrower than one picture is dropped: a width of 200 gives three. An image that fails
    // to load has width 0 and gives an empty list.
    for (int x = 0; x + kPictureSize <= strip.width(); x += kPictureSize) {
        QPixmap picture = strip.copy(x, 0, kPictureSize, kPictureSize);
        picture.setMask(picture.createMaskFromColor(Qt::white));
        pictures << picture;
    }
    return pictures;
}
