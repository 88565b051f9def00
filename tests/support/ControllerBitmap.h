#pragma once

#include <QByteArray>

// An 8-bit BMP as the controller takes it (216-colour palette), every pixel
// palette index 3, the byte of ETX. Width a multiple of 4 (no row padding).
inline QByteArray bitmapWithEtx(int width = 4, int height = 2)
{
    const int palette = 216 * 4, offset = 14 + 40 + palette;
    const int size = offset + width * height;
    auto put32 = [](QByteArray& bytes, int value) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    auto put16 = [](QByteArray& bytes, int value) {
        bytes.append(static_cast<char>(value & 0xFF));
        bytes.append(static_cast<char>(value >> 8));
    };
    QByteArray bmp("BM");
    put32(bmp, size);
    put32(bmp, 0);
    put32(bmp, offset);
    put32(bmp, 40);
    put32(bmp, width);
    put32(bmp, height);
    put16(bmp, 1);
    put16(bmp, 8);
    for (int value : {0, width * height, 0, 0, 216, 216})
        put32(bmp, value);
    for (int i = 0; i < 216; ++i) {
        bmp.append(static_cast<char>(255 - 51 * (i % 6)));
        bmp.append(static_cast<char>(255 - 51 * ((i / 6) % 6)));
        bmp.append(static_cast<char>(255 - 51 * (i / 36)));
        bmp.append('\0');
    }
    bmp.append(QByteArray(width * height, '\x03'));
    return bmp;
}
