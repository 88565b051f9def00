/*
 * Builds BMP files in memory from a small description, so a test can choose the size, row order,
 * stated bit count and a gap before the pixels. makeBitmap asks the colour function for each pixel
 * and writes little-endian headers followed by padded rows; le32At reads a 32-bit value back out
 * of such bytes.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <functional>

// 24-bit BMP files made by the tests. The pixel of column x, row y (row 0 at
// the top of the picture) comes from colour(x, y) as 0xRRGGBB.
struct TestBitmap {
    int width = 1;
    int height = 1;
    std::function<quint32(int x, int y)> colour = [](int, int) { return 0xFFFFFFu; };
    bool topDown = false;
    int bits = 24;
    int gap = 0; // bytes between the headers and the pixels
};

inline QByteArray makeBitmap(const TestBitmap& b)
{
    // Rows are padded to a multiple of four bytes: width 2 gives (6 + 3) / 4 * 4 = 8.
    const int stride = (b.width * 3 + 3) / 4 * 4;
    const int offset = 54 + b.gap;
    const int imageSize = stride * b.height;
    auto put32 = [](QByteArray& out, quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        out.append(bytes, 4);
    };
    auto put16 = [](QByteArray& out, quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        out.append(bytes, 2);
    };
    QByteArray out("BM");
    put32(out, quint32(offset + imageSize));
    put32(out, 0);
    put32(out, quint32(offset));
    put32(out, 40);
    put32(out, quint32(b.width));
    // A negative height marks the rows as stored from the top.
    put32(out, quint32(b.topDown ? -b.height : b.height));
    put16(out, 1);
    // Only this header field follows bits; the pixels take three bytes each whatever it says.
    put16(out, quint16(b.bits));
    for (quint32 value : {0u, quint32(imageSize), 2835u, 2835u, 0u, 0u})
        put32(out, value);
    out.append(QByteArray(b.gap, '\x7F'));
    for (int i = 0; i < b.height; ++i) {
        const int y = b.topDown ? i : b.height - 1 - i;
        QByteArray row;
        for (int x = 0; x < b.width; ++x) {
            const quint32 rgb = b.colour(x, y);
            row.append(char(rgb & 0xFF));
            row.append(char((rgb >> 8) & 0xFF));
            row.append(char((rgb >> 16) & 0xFF));
        }
        row.append(QByteArray(stride - row.size(), '\0'));
        out.append(row);
    }
    return out;
}

// The caller must keep at + 4 within the size of bytes.
inline quint32 le32At(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}
