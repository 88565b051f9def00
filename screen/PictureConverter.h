#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <vector>

// Turns a picture file (24-bit BMP, or JPEG and the like) into the 8-bit
// bitmap with the fixed 216-colour palette that a controller shows: read,
// scaled nearest-neighbour, error-diffused onto the 6 x 6 x 6 colour cube.
// One converter serves one conversion.
class C24BitConverter {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr int kPaletteSize = 216;
    static constexpr int kFileHeaderBytes = 14;
    static constexpr int kInfoHeaderBytes = 40;
    static constexpr int kPixelOffset = kFileHeaderBytes + kInfoHeaderBytes + kPaletteSize * 4; // 918

    struct Bgr {
        quint8 blue = 0;
        quint8 green = 0;
        quint8 red = 0;
    };
    using Palette = std::array<Bgr, kPaletteSize>;

    // The bitmap file, or empty when the picture cannot be used. A width or
    // height of -1 follows from the other by the picture's proportions; on
    // return both hold the bitmap's size.
    QByteArray Convert(const QString& path, int& width, int& height);

    // By the text after the last dot: "JPG" or "JPEG", in any case.
    static bool IsJpeg(const QString& path);
    // By the text after the last dot: "BMP" in any case.
    static bool IsBmpFile(const QString& path);
    // Whether a controller can take the picture as it is: a BMP whose
    // header says 24 bits per pixel, or a JPEG that decodes (it always
    // converts to 24-bit rows).
    static bool Is24BitPicture(const QString& path);
    // Width / height of the picture, 0 when it cannot be used.
    float LoadBmp(const QString& path);
    float LoadJpeg(const QString& path);

    static void KeepAspect(int& width, int& height, float ratio);
    // Entry 0 white to entry 215 black, red varying slowest.
    static Palette BuildPalette();
    // The lowest index among the nearest entries.
    static int FindNearestColor(const Bgr& pixel, const Palette& palette);
    // FindNearestColor on BuildPalette()'s cube, worked out per channel.
    static int NearestCubeColor(const Bgr& pixel);

private:
    // Scales to a request that differs in both dimensions, then quantizes.
    void Prepare(int width, int height);
    void Scale(int width, int height);
    void Quantize();
    QByteArray WriteBmp() const;

    int m_width = 0;
    int m_height = 0;
    qint32 m_xPixelsPerMeter = 0;
    qint32 m_yPixelsPerMeter = 0;
    // 24-bit rows without padding, bottom row first, as the bitmap holds them.
    std::vector<quint8> m_pixels;
    std::vector<quint8> m_indexes;
};
