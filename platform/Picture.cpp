/*
 * Decodes a file or a memory buffer into one QImage, keeps its pixel size in step with it, and
 * draws it scaled to a rectangle.
 */
#include "platform/Picture.h"

#include <QFile>
#include <QPainter>

bool CPicture::Load(const QString& path)
{
    Free();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_fileSize = file.size();
    const QByteArray bytes = file.readAll();
    if (!bytes.isEmpty())
        LoadFromMemory(bytes.constData(), int(bytes.size()));
    return IsLoaded();
}

bool CPicture::LoadFromMemory(const char* bytes, int count)
{
    // The file size is left alone because Load sets it before calling here: a file that opens but
    // does not decode keeps its size, with width and height 0.
    m_image = QImage();
    m_width = 0;
    m_height = 0;
    if (!bytes || count <= 0)
        return false;
    if (!m_image.loadFromData(reinterpret_cast<const uchar*>(bytes), count))
        return false;
    m_width = m_image.width();
    m_height = m_image.height();
    return true;
}

bool CPicture::Render(QPainter* painter, const QRect& rect) const
{
    if (!painter || !IsLoaded())
        return false;
    painter->drawImage(rect, m_image);
    return true;
}

void CPicture::Free()
{
    m_image = QImage();
    m_width = 0;
    m_height = 0;
    m_fileSize = 0;
}
