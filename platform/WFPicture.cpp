/*
 * Repacks a decoded picture into unpadded 24-bit rows, checking the size in the header before
 * decoding and storing width and height last, so a failed load leaves both at 0.
 */
#include "platform/WFPicture.h"

#include <QImage>
#include <QImageReader>

void CWFPicture::Release()
{
    m_width = 0;
    m_height = 0;
    m_rows.clear();
    m_error.clear();
}

bool CWFPicture::Load(const QString& path)
{
    Release();
    QImageReader reader(path);
    // The size from the header alone, so a lying file allocates nothing.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > kMaxSide
        || size.height() > kMaxSide) {
        m_error = QStringLiteral("size %1 x %2 is not within 1-%3")
                      .arg(size.width()).arg(size.height()).arg(kMaxSide);
        return false;
    }
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
    // The limit was checked against the header only, so a decoded image of another size is refused
    // too.
    if (image.isNull() || image.size() != size) {
        m_error = reader.errorString();
        return false;
    }
    const int width = image.width();
    const int height = image.height();
    m_rows.resize(qsizetype(width) * height * 3);
    char* out = m_rows.data();
    for (int y = height - 1; y >= 0; --y) {
        // Each row is fetched by its own pointer because QImage pads scan lines to 4 bytes: 3
        // pixels take 12 bytes there and 9 here.
        const uchar* in = image.constScanLine(y);
        for (int x = 0; x < width; ++x, in += 3) {
            *out++ = char(in[2]);
            *out++ = char(in[1]);
            *out++ = char(in[0]);
        }
    }
    m_width = width;
    m_height = height;
    return true;
}
