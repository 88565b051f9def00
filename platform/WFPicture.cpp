#include "platform/WFPicture.h"

#include "common/Log.h"

#include <QImage>
#include <QImageReader>

void CWFPicture::Release()
{
    m_width = 0;
    m_height = 0;
    m_rows.clear();
}

bool CWFPicture::Load(const QString& path)
{
    Release();
    QImageReader reader(path);
    // The size from the header alone, so a lying file allocates nothing.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > MaxSide
        || size.height() > MaxSide) {
        theLog.Write(QStringLiteral("Picture %1 not used: size %2 x %3 is not within 1-%4")
                         .arg(path).arg(size.width()).arg(size.height()).arg(MaxSide));
        return false;
    }
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB888);
    if (image.isNull() || image.size() != size) {
        theLog.Write(QStringLiteral("Picture %1 not used: %2").arg(path, reader.errorString()));
        return false;
    }
    const int width = image.width();
    const int height = image.height();
    m_rows.resize(qsizetype(width) * height * 3);
    char* out = m_rows.data();
    for (int y = height - 1; y >= 0; --y) {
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
