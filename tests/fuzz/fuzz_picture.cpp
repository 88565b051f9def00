// Picture files for the controller: the bytes as a bitmap or a JPEG file
// through the reader and the 216-colour converter, at a size the input asks.
#include "FuzzSupport.h"

#include "screen/PictureConverter.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce();
    if (size < 3)
        return 0;
    // Small requests keep one input well under the hang limit; -1 keeps the
    // picture's proportions.
    int width = int(data[0] % 97) - 1;
    int height = int(data[1] % 97) - 1;
    const bool jpeg = data[2] & 1;
    const QString path = FuzzSupport::WriteFile(jpeg ? QStringLiteral("p.jpg") : QStringLiteral("p.bmp"), data + 3,
                                                size - 3);
    C24BitConverter converter;
    const QByteArray bitmap = converter.Convert(path, width, height);
    if (bitmap.isEmpty())
        return 0;
    if (width < 1 || height < 1 || width > C24BitConverter::kMaxSide || height > C24BitConverter::kMaxSide)
        FuzzSupport::Fail("a converted picture has no usable size");
    const qsizetype rowBytes = (qsizetype(width) + 3) / 4 * 4;
    if (bitmap.size() != C24BitConverter::kPixelOffset + rowBytes * height)
        FuzzSupport::Fail("the bitmap's size does not match its picture");
    return 0;
}
