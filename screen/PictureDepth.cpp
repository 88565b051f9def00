/*
 * Answers whether a picture needs no conversion: a JPEG is judged by decoding it, a BMP by its
 * extension and the bit count in its info header, with the pixels left unread.
 */
#include "screen/PictureConverter.h"

#include "platform/WFPicture.h"

#include <QFile>
#include <QtEndian>

namespace {

// Counted from the start of the info header, so the field sits at bytes 28 and 29 of the file.
constexpr int kBitCountOffset = 14;
constexpr quint16 kTrueColourBits = 24;

bool hasExtension(const QString& path, QLatin1String extension)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    // A path without a dot answers false, and "a.b.bmp" is judged on "bmp" alone.
    return dot >= 0 && path.mid(dot + 1).compare(extension, Qt::CaseInsensitive) == 0;
}

// A file shorter than both headers is not judged on bytes it does not hold.
bool bmpHas24Bits(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray headers =
        file.read(C24BitConverter::kFileHeaderBytes + C24BitConverter::kInfoHeaderBytes);
    if (headers.size() < C24BitConverter::kFileHeaderBytes + C24BitConverter::kInfoHeaderBytes)
        return false;
    const auto* info = reinterpret_cast<const uchar*>(headers.constData()) + C24BitConverter::kFileHeaderBytes;
    return qFromLittleEndian<quint16>(info + kBitCountOffset) == kTrueColourBits;
}

}

bool C24BitConverter::IsBmpFile(const QString& path)
{
    return hasExtension(path, QLatin1String("BMP"));
}

bool C24BitConverter::Is24BitPicture(const QString& path)
{
    if (IsJpeg(path)) {
        CWFPicture picture;
        return picture.Load(path);
    }
    return IsBmpFile(path) && bmpHas24Bits(path);
}
