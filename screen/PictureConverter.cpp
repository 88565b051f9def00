/*
 * Turns a BMP or JPEG file into the bytes of an 8-bit BMP with a fixed palette, a cube of six
 * levels per channel. Convert picks the loader, works out the size, scales, dithers and writes.
 * The stages pass their data on in members: a loader fills m_pixels, three bytes a pixel without
 * row padding, Quantize turns that into m_indexes, and WriteBmp reads those. So a load must come
 * before Prepare and Prepare before WriteBmp. A failure is logged through refuse and ends in an
 * empty result.
 */
#include "screen/PictureConverter.h"

#include "common/Log.h"
#include "platform/WFPicture.h"

#include <QFile>
#include <QtEndian>

namespace {

// Bitmap fields are little-endian and may lie at addresses not aligned for their type; these
// helpers read them correctly on any host.
quint32 le32(const uchar* at) { return qFromLittleEndian<quint32>(at); }
qint32 les32(const uchar* at) { return qFromLittleEndian<qint32>(at); }
quint16 le16(const uchar* at) { return qFromLittleEndian<quint16>(at); }

void put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// Bitmap rows fill up to a multiple of 4 bytes: 10 becomes 12, and 12 stays 12.
int paddedRow(int bytes)
{
    return (bytes + 3) / 4 * 4;
}

// The false it returns becomes 0 in a loader's float result, which is how Convert recognises a
// failure.
bool refuse(const QString& path, const QString& why)
{
    theLog.Write(QStringLiteral("Picture %1 not used: %2").arg(path, why));
    return false;
}

} // namespace

// Goes by the extension alone, in any case. A name without one counts as a bitmap, whose loader
// then checks the content.
bool C24BitConverter::IsJpeg(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QString extension = path.mid(dot + 1);
    return extension.compare(QLatin1String("JPG"), Qt::CaseInsensitive) == 0
           || extension.compare(QLatin1String("JPEG"), Qt::CaseInsensitive) == 0;
}

// Returns width divided by height, or 0 if the file is refused. The members are set only after the
// last check, so a refusal leaves them as they were.
float C24BitConverter::LoadBmp(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refuse(path, file.errorString());
    const qint64 length = file.size();
    const QByteArray head = file.read(kFileHeaderBytes + kInfoHeaderBytes);
    // The length is tested first, so the fixed offsets read below lie inside the header.
    if (head.size() < kFileHeaderBytes + kInfoHeaderBytes || !head.startsWith("BM"))
        return refuse(path, QStringLiteral("not a bitmap file"));
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const quint32 offset = le32(h + 10);
    const quint32 infoSize = le32(h + 14);
    const qint32 width = les32(h + 18);
    const qint32 height = les32(h + 22);
    const quint16 bits = le16(h + 28);
    const quint32 compression = le32(h + 30);
    // Every field is checked against the others and the file before it
    // sizes a buffer or an offset.
    if (infoSize < kInfoHeaderBytes)
        return refuse(path, QStringLiteral("information header of %1 bytes").arg(infoSize));
    // A negative height is valid and means the rows are stored top-down. The limits also keep the
    // negation and the row size below within an int.
    if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return refuse(path, QStringLiteral("size %1 x %2 is not within 1-%3").arg(width).arg(height).arg(kMaxSide));
    if (bits != 24)
        return refuse(path, QStringLiteral("%1 bits per pixel, 24 needed").arg(bits));
    if (compression != 0)
        return refuse(path, QStringLiteral("compressed pixels"));
    const int rows = height < 0 ? -height : height;
    const int stride = paddedRow(width * 3);
    // Computed in 64 bits, so neither the product nor the sum with the offset can overflow before
    // it is compared with the file's length.
    const qint64 pixelBytes = qint64(stride) * rows;
    if (offset < qint64(kFileHeaderBytes) + infoSize || offset + pixelBytes > length)
        return refuse(path, QStringLiteral("pixels at %1 are not inside the file of %2 bytes").arg(offset).arg(length));
    if (!file.seek(offset))
        return refuse(path, file.errorString());
    const QByteArray data = file.read(pixelBytes);
    if (data.size() != pixelBytes)
        return refuse(path, QStringLiteral("pixels cut short"));

    m_width = width;
    m_height = rows;
    m_xPixelsPerMeter = les32(h + 38);
    m_yPixelsPerMeter = les32(h + 42);
    const int rowBytes = width * 3;
    m_pixels.resize(size_t(rowBytes) * rows);
    for (int r = 0; r < rows; ++r) {
        // A top-down bitmap is read in reverse, so the bottom row comes first.
        const int from = height < 0 ? rows - 1 - r : r;
        // Only the pixel bytes are copied. A row 5 pixels wide takes 16 bytes in the file but 15
        // in m_pixels, whose users count on there being no gaps.
        std::copy_n(data.constData() + qsizetype(from) * stride, rowBytes, m_pixels.begin() + qsizetype(r) * rowBytes);
    }
    return float(width) / float(rows);
}

// Returns the ratio or 0, as LoadBmp does. The rows are copied because the picture is gone on
// return.
float C24BitConverter::LoadJpeg(const QString& path)
{
    CWFPicture picture;
    if (!picture.Load(path))
        return refuse(path, picture.ErrorText());
    m_width = picture.Width();
    m_height = picture.Height();
    const QByteArray& rows = picture.Rows24();
    m_pixels.assign(rows.begin(), rows.end());
    return float(m_width) / float(m_height);
}

// A side of -1 is worked out from the other, with fractions cut off: a width of 200 at a ratio of
// 2 gives a height of 100. If both sides are given, neither changes.
void C24BitConverter::KeepAspect(int& width, int& height, float ratio)
{
    if ((width != -1 && height != -1) || ratio <= 0)
        return;
    if (width == -1)
        width = int(float(height) * ratio);
    if (height == -1)
        height = int(float(width) / ratio);
}

// The sizes go in as wanted and, on success, come out as those of the bitmap returned.
QByteArray C24BitConverter::Convert(const QString& path, int& width, int& height)
{
    const float ratio = IsJpeg(path) ? LoadJpeg(path) : LoadBmp(path);
    if (ratio == 0)
        return {};
    KeepAspect(width, height, ratio);
    // Tested after KeepAspect, because a side worked out from the ratio can pass the limit even if
    // the given one does not.
    if (width > kMaxSide || height > kMaxSide) {
        refuse(path, QStringLiteral("asked for %1 x %2 pixels").arg(width).arg(height));
        return {};
    }
    Prepare(width, height);
    // Read back from the members, since a size that is not positive leaves the picture at its own
    // size.
    width = m_width;
    height = m_height;
    return WriteBmp();
}

void C24BitConverter::Prepare(int width, int height)
{
    if (width > 0 && height > 0 && width != m_width && height != m_height)
        Scale(width, height);
    // Dithering comes after scaling, so that the error spreads between the pixels finally shown.
    // From here on only the indexes are needed, and another Prepare needs a new load.
    Quantize();
    m_pixels.clear();
}

// Takes the nearest source pixel without averaging. From 100 columns to 50 the step is 2, so
// target column 10 shows source column 20.
void C24BitConverter::Scale(int width, int height)
{
    std::vector<quint8> scaled(size_t(width) * height * 3);
    const float rowStep = float(m_height) / float(height);
    const float columnStep = float(m_width) / float(width);
    for (int i = 0; i < height; ++i) {
        // The limit keeps a product rounded up in float from pointing behind the last row; the
        // column below is held the same way.
        const int from = qMin(int(rowStep * float(i)), m_height - 1);
        for (int j = 0; j < width; ++j) {
            const int column = qMin(int(columnStep * float(j)), m_width - 1);
            const size_t source = (size_t(from) * m_width + column) * 3;
            std::copy_n(m_pixels.begin() + qsizetype(source), 3, scaled.begin() + (qsizetype(i) * width + j) * 3);
        }
    }
    m_pixels.swap(scaled);
    m_width = width;
    m_height = height;
}

// Red changes slowest and blue fastest, and level 0 is full brightness: index 37 is red 204, green
// 255, blue 204. NearestCubeColor computes its index from this order, so the two must change
// together.
C24BitConverter::Palette C24BitConverter::BuildPalette()
{
    Palette palette;
    for (int i = 0; i < kPaletteSize; ++i) {
        palette[i].red = quint8(255 - 51 * (i / 36));
        palette[i].green = quint8(255 - 51 * ((i / 6) % 6));
        palette[i].blue = quint8(255 - 51 * (i % 6));
    }
    return palette;
}

int C24BitConverter::FindNearestColor(const Bgr& pixel, const Palette& palette)
{
    int best = 3 * 255 * 255 + 1;
    int index = 0;
    for (int i = 0; i < kPaletteSize; ++i) {
        const int db = pixel.blue - palette[i].blue;
        const int dg = pixel.green - palette[i].green;
        const int dr = pixel.red - palette[i].red;
        const int distance = db * db + dg * dg + dr * dr;
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    return index;
}

// The cube's levels are 51 apart and the distance is a sum over channels,
// so each channel picks its nearest level on its own; with an odd step no
// value lies midway, so there is never a tie to break.
int C24BitConverter::NearestCubeColor(const Bgr& pixel)
{
    // The 25 moves the border halfway between levels: 230 gives level 0, which is 255, and 229
    // gives level 1, which is 204.
    auto level = [](int value) { return (255 - value + 25) / 51; };
    return 36 * level(pixel.red) + 6 * level(pixel.green) + level(pixel.blue);
}

// Floyd-Steinberg error diffusion, row by row in buffer order.
void C24BitConverter::Quantize()
{
    const Palette palette = BuildPalette();
    m_indexes.assign(size_t(m_width) * m_height, 0);
    auto spread = [&](int x, int y, int channel, int amount) {
        quint8& value = m_pixels[(size_t(y) * m_width + x) * 3 + channel];
        // Held within a byte, since a sum above 255 or below 0 would wrap round to the opposite
        // brightness.
        value = quint8(qBound(0, value + amount, 255));
    };
    for (int y = 0; y < m_height; ++y) {
        for (int x = 0; x < m_width; ++x) {
            // The spread calls below change only neighbours not yet visited, so this pixel's
            // channels stay valid through the loop.
            const quint8* p = &m_pixels[(size_t(y) * m_width + x) * 3];
            const int index = NearestCubeColor({p[0], p[1], p[2]});
            m_indexes[size_t(y) * m_width + x] = quint8(index);
            // Listed blue first, to match the order of the bytes in m_pixels.
            const int chosen[3] = {palette[index].blue, palette[index].green, palette[index].red};
            for (int channel = 0; channel < 3; ++channel) {
                // A value of 220 takes level 204 and leaves an error of 16, shared out as 7 to the
                // right, 3 below left, 5 below and 1 below right. Shares for neighbours beyond the
                // edge are dropped.
                const int error = p[channel] - chosen[channel];
                const bool lastColumn = x + 1 == m_width;
                const bool lastRow = y + 1 == m_height;
                if (!lastColumn)
                    spread(x + 1, y, channel, (7 * error) >> 4);
                if (!lastRow && x > 0)
                    spread(x - 1, y + 1, channel, (3 * error) >> 4);
                if (!lastRow)
                    spread(x, y + 1, channel, (5 * error) >> 4);
                if (!lastRow && !lastColumn)
                    spread(x + 1, y + 1, channel, error >> 4);
            }
        }
    }
}

// The fields must be written in exactly this order, as nothing else marks their place. The height
// is written as positive, so a reader takes the first row of m_indexes for the bottom one, which
// is how LoadBmp orders its rows.
QByteArray C24BitConverter::WriteBmp() const
{
    const int stride = paddedRow(m_width);
    const quint32 imageSize = quint32(stride) * m_height;
    QByteArray out;
    out.reserve(kPixelOffset + qsizetype(imageSize));
    out.append("BM");
    put32(out, imageSize + kPixelOffset);
    put32(out, 0); // two reserved words
    // Must equal the bytes written before the pixels: both headers and four for each palette
    // entry.
    put32(out, kPixelOffset);
    put32(out, kInfoHeaderBytes);
    put32(out, quint32(m_width));
    put32(out, quint32(m_height));
    put16(out, 1);
    put16(out, 8);
    put32(out, 0);
    put32(out, imageSize);
    put32(out, quint32(m_xPixelsPerMeter));
    put32(out, quint32(m_yPixelsPerMeter));
    put32(out, kPaletteSize);
    put32(out, kPaletteSize);
    // The same palette Quantize used, so an index means the same colour in the file. Each entry is
    // filled up to four bytes.
    for (const Bgr& entry : BuildPalette()) {
        out.append(char(entry.blue));
        out.append(char(entry.green));
        out.append(char(entry.red));
        out.append('\0');
    }
    // For a width of 10 this is 2 bytes; for a multiple of 4 it is empty.
    const QByteArray padding(stride - m_width, '\0');
    for (int y = 0; y < m_height; ++y) {
        out.append(reinterpret_cast<const char*>(&m_indexes[size_t(y) * m_width]), m_width);
        out.append(padding);
    }
    return out;
}
