#pragma once

#include <QByteArray>
#include <QString>

// A picture file decoded by Qt's image readers (JPEG and the others they
// know), handed on as 24-bit rows the way a bitmap file holds them.
class CWFPicture {
public:
    // Larger pictures are refused before they are decoded.
    static constexpr int kMaxSide = 4096;

    virtual ~CWFPicture() = default;

    // False when the file cannot be read or decoded or its size is outside
    // 1-kMaxSide; ErrorText() then says why, for the caller's log.
    bool Load(const QString& path);
    QString ErrorText() const { return m_error; }
    void Release();

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Blue, green, red for each pixel, rows back to back without padding,
    // the bottom row first.
    const QByteArray& Rows24() const { return m_rows; }

private:
    int m_width = 0;
    int m_height = 0;
    QByteArray m_rows;
    QString m_error;
};
