#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QRect;

// A picture file decoded by Qt's image readers, with its size in pixels,
// drawn stretched into a rectangle.
class CPicture {
public:
    CPicture() = default;
    virtual ~CPicture() = default;

    // True when a picture was made from the file. A file that did not open
    // has file size 0.
    bool Load(const QString& path);
    bool LoadFromMemory(const char* bytes, int count);
    // False without a painter or a picture.
    bool Render(QPainter* painter, const QRect& rect) const;
    void Free();

    bool IsLoaded() const { return !m_image.isNull(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    qint64 FileSize() const { return m_fileSize; }

private:
    QImage m_image;
    int m_height = 0;
    qint64 m_fileSize = 0;
    int m_width = 0;
};
