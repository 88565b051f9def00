/*
 * Checks that 24-bit bitmaps and JPEGs become 8-bit bitmaps with a 216-colour palette, and that a
 * text box sends such a picture along with its text. The palette tests compare colour indices
 * directly. The conversion tests write a picture to a temporary directory, convert it and read
 * header fields and pixel bytes back, and the last test draws through a link whose screen can be
 * inspected. Width and height are in-out values for Convert: -1 asks for that side to be derived
 * from the picture's proportions, and the caller's variables then hold the final size.
 */
#include "screen/KDSTextBox.h"
#include "screen/PictureConverter.h"

#include "CellLinkTest.h"
#include "ControllerBitmap.h"
#include "LogText.h"
#include "TempDirTest.h"
#include "TestBitmaps.h"

#include <QImage>

namespace {

class PictureConverterTest : public TempDirTest {
protected:
    // The sizes are this helper's own copies, so a side that the converter works out is lost on
    // return. Tests that check the resulting size call the converter themselves.
    QByteArray Convert(const QString& name, const QByteArray& file, int width, int height)
    {
        writeFile(name, file);
        return C24BitConverter().Convert(path(name), width, height);
    }
};

// A picture of palette colours only, so error diffusion changes nothing.
const quint32 paletteColours[] = {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x999999};

// Each row starts two colours further on, so swapped rows or a shifted row change the result. Row
// 0 begins white, black, red and row 1 begins red, green, blue.
quint32 stripes(int x, int y)
{
    return paletteColours[(x + 2 * y) % 6];
}

// Takes 0xRRGGBB and splits it into the blue, green, red order of the pixel type, lowest byte
// first.
int indexOf(quint32 rgb)
{
    return C24BitConverter::FindNearestColor({quint8(rgb), quint8(rgb >> 8), quint8(rgb >> 16)},
                                             C24BitConverter::BuildPalette());
}

} // namespace

TEST(PictureConverterPaletteTest, NearestColours)
{
    EXPECT_EQ(indexOf(0xFFFFFF), 0);
    EXPECT_EQ(indexOf(0x000000), 215);
    EXPECT_EQ(indexOf(0x808080), 86); // (153,153,153) is nearer than (102,102,102)
    // Red weighs 36, green 6 and blue 1, and level 0 is the brightest. Full red is therefore 0 *
    // 36 + 5 * 6 + 5 = 35.
    EXPECT_EQ(indexOf(0xFF0000), 5 * 6 + 5);
}

// The per-channel shortcut the converter uses must pick what the full search
// picks: every value of each channel, against the others near level edges.
TEST(PictureConverterPaletteTest, CubeShortcutMatchesTheFullSearch)
{
    const C24BitConverter::Palette palette = C24BitConverter::BuildPalette();
    // Levels lie 51 apart, so the choice flips half way between them: 25 goes to 0 but 26 to 51,
    // and 229 goes to 204 but 230 to 255. The midpoints end in .5, so no channel value is equally
    // near to two levels.
    const int others[] = {0, 25, 26, 76, 77, 127, 128, 229, 230, 255};
    for (int value = 0; value < 256; ++value) {
        for (int a : others) {
            for (int b : others) {
                for (const C24BitConverter::Bgr pixel : {C24BitConverter::Bgr{quint8(value), quint8(a), quint8(b)},
                                                         C24BitConverter::Bgr{quint8(a), quint8(value), quint8(b)},
                                                         C24BitConverter::Bgr{quint8(a), quint8(b), quint8(value)}}) {
                    ASSERT_EQ(C24BitConverter::NearestCubeColor(pixel),
                              C24BitConverter::FindNearestColor(pixel, palette))
                        << int(pixel.blue) << "," << int(pixel.green) << "," << int(pixel.red);
                }
            }
        }
    }
}

TEST(PictureConverterPaletteTest, JpegIsToldByTheExtension)
{
    for (const char* name : {"a.jpg", "a.JPEG", "dir.bmp/a.Jpeg"})
        EXPECT_TRUE(C24BitConverter::IsJpeg(QString::fromLatin1(name))) << name;
    // Only the text after the last dot counts: "jpg" has no dot at all, and "a.jpg.bmp" is a
    // bitmap in spite of its middle part.
    for (const char* name : {"a.bmp", "jpg", "a.jpg.bmp", "a.jpe"})
        EXPECT_FALSE(C24BitConverter::IsJpeg(QString::fromLatin1(name))) << name;
}

// A 20 x 10 picture at height 16 becomes 20 * 16 / 10 = 32 wide. The pixels start at 14 + 40 + 216
// * 4 = 918, after both headers and the palette, and 32 * 16 = 512 pixel bytes bring the file to
// 1430.
TEST_F(PictureConverterTest, ScaledToTheCellHeightWithStandardHeaders)
{
    int width = -1, height = 16;
    writeFile(QStringLiteral("icon.bmp"), makeBitmap({.width = 20, .height = 10}));
    const QByteArray bmp = C24BitConverter().Convert(path(QStringLiteral("icon.bmp")), width, height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
    ASSERT_EQ(bmp.size(), 1430);
    EXPECT_TRUE(bmp.startsWith("BM"));
    EXPECT_EQ(le32At(bmp, 2), 1430u);
    EXPECT_EQ(le32At(bmp, 10), 918u);
    EXPECT_EQ(le32At(bmp, 14), 40u);
    EXPECT_EQ(le32At(bmp, 18), 32u);
    EXPECT_EQ(le32At(bmp, 22), 16u);
    // The bit count is a 16-bit field. The mask drops the upper half of the read, which already
    // belongs to the compression field.
    EXPECT_EQ(le32At(bmp, 28) & 0xFFFF, 8u);
    EXPECT_EQ(le32At(bmp, 34), 512u);
    EXPECT_EQ(le32At(bmp, 46), 216u);
    EXPECT_EQ(bmp.mid(918), QByteArray(512, '\0')); // all white
    // The simulator and Qt read it as the controller would.
    EXPECT_EQ(QImage::fromData(bmp, "BMP").size(), QSize(32, 16));
}

// Three pixels make 9 bytes in a 24-bit row, stored as 12, and 3 bytes in an 8-bit row, stored as
// 4. Source padding taken for pixels, or missing padding in the output, would shift the second
// row.
TEST_F(PictureConverterTest, OddRowsAreUnpaddedAndPaddedAgain)
{
    const QByteArray expectedRows = [] {
        QByteArray rows;
        for (int y = 1; y >= 0; --y) { // bottom row first
            for (int x = 0; x < 3; ++x)
                rows.append(char(indexOf(stripes(x, y))));
            // Bitmap rows are stored in multiples of four bytes, so three indices need one filler
            // byte.
            rows.append('\0');
        }
        return rows;
    }();
    struct Case {
        const char* name;
        TestBitmap bitmap;
    };
    // All three sources show the same picture and differ only in how the file stores it, so one
    // expected result serves them all.
    const Case cases[] = {
        {"bottom-up", {.width = 3, .height = 2, .colour = stripes}},
        {"top-down", {.width = 3, .height = 2, .colour = stripes, .topDown = true}},
        {"pixels after a gap", {.width = 3, .height = 2, .colour = stripes, .gap = 70}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bmp = Convert(QStringLiteral("odd.bmp"), makeBitmap(c.bitmap), 3, -1);
        ASSERT_EQ(bmp.size(), 918 + 8);
        EXPECT_EQ(le32At(bmp, 22), 2u);
        EXPECT_EQ(bmp.mid(918), expectedRows);
    }
}

// Black is used because it survives JPEG compression as a flat area, and its index 215 cannot be
// mistaken for zero-filled memory.
TEST_F(PictureConverterTest, JpegThroughTheImageReader)
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(path(QStringLiteral("icon.JPEG")), "JPEG"));
    int width = -1, height = 16;
    const QByteArray bmp = C24BitConverter().Convert(path(QStringLiteral("icon.JPEG")), width, height);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 16);
    ASSERT_EQ(bmp.size(), 918 + 32 * 16);
    EXPECT_EQ(bmp.mid(918), QByteArray(512, char(215)));
}

TEST_F(PictureConverterTest, UnusablePicturesGiveNoImageAndALogLine)
{
    const QByteArray good = makeBitmap({.width = 4, .height = 4});
    // Overwrites a little-endian header field in a copy of the good file, so each case differs
    // from a usable picture in one field. The offsets count from the start of the file: 10 is the
    // pixel offset, 14 the header size, 18 the width, 22 the height and 30 the compression.
    auto patched = [&](int at, quint32 value, int bytes = 4) {
        QByteArray file = good;
        for (int i = 0; i < bytes; ++i)
            file[at + i] = char((value >> (8 * i)) & 0xFF);
        return file;
    };
    QImage wide(5000, 1, QImage::Format_RGB32);
    wide.fill(Qt::white);
    ASSERT_TRUE(wide.save(path(QStringLiteral("big.jpg")), "JPEG"));
    struct Case {
        const char* name;
        QString file;
        QByteArray bytes; // written unless empty
        const char* logged;
    };
    // The logged text names the reason, which shows that a picture was refused by the intended
    // check and not by another one on the way. The two cases without bytes use no file at all and
    // the JPEG saved above.
    const Case cases[] = {
        {"eight bits", QStringLiteral("eight.bmp"), bitmapWithEtx(), "8 bits per pixel"},
        {"height 0", QStringLiteral("flat.bmp"), patched(22, 0), "size 4 x 0"},
        {"width 100000", QStringLiteral("wide.bmp"), patched(18, 100000), "size 100000 x 4"},
        {"offset past the end", QStringLiteral("offset.bmp"), patched(10, 5000), "not inside the file"},
        {"truncated pixels", QStringLiteral("short.bmp"), good.left(good.size() - 5), "not inside the file"},
        {"small header", QStringLiteral("header.bmp"), patched(14, 12), "information header of 12 bytes"},
        {"compressed", QStringLiteral("rle.bmp"), patched(30, 1), "compressed"},
        {"not a bitmap", QStringLiteral("text.bmp"), QByteArray(80, 'x'), "not a bitmap file"},
        {"missing", QStringLiteral("none.bmp"), {}, "none.bmp"},
        {"jpeg too wide", QStringLiteral("big.jpg"), {}, "size 5000 x 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.bytes.isEmpty())
            writeFile(c.file, c.bytes);
        int width = -1, height = 16;
        EXPECT_TRUE(C24BitConverter().Convert(path(c.file), width, height).isEmpty());
        const QString log = LogText();
        EXPECT_TRUE(log.contains(c.file) && log.contains(QString::fromLatin1(c.logged))) << log.toStdString();
    }
}

// The source itself is accepted at 4096 x 1. Scaling it to height 16 multiplies the width by 16 as
// well, giving 4096 * 16 = 65536, so the limit has to be applied again to the requested size.
TEST_F(PictureConverterTest, ARequestBeyondTheLargestPictureIsRefused)
{
    writeFile(QStringLiteral("thin.bmp"), makeBitmap({.width = 4096, .height = 1}));
    int width = -1, height = 16;
    EXPECT_TRUE(C24BitConverter().Convert(path(QStringLiteral("thin.bmp")), width, height).isEmpty());
    EXPECT_TRUE(LogText().contains(QStringLiteral("asked for 65536 x 16 pixels")));
}

namespace {

class TextBoxPictureTest : public CellLinkTest {
protected:
    QTemporaryDir dir;
};

} // namespace

TEST_F(TextBoxPictureTest, TextThenPictureOnEveryDraw)
{
    const QString file = dir.filePath(QStringLiteral("icon.bmp"));
    {
        // The inner block closes the file, so its bytes are on disk before the box reads it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(makeBitmap({.width = 20, .height = 10}));
    }
    CKDSTextBox box;
    box.SetX(10);
    box.SetY(3);
    box.SetWidth(8);
    box.SetText(QStringLiteral("Soup"), 0x0001);
    box.SetPicturePath(file);
    // A second pass shows that the picture is sent again with the text. The text is padded to all
    // eight cells and would wipe a picture drawn earlier, so the picture has to follow it.
    for (int pass = 0; pass < 2; ++pass) {
        box.Draw(&link, 0, nullptr);
        EXPECT_EQ(TakeTexts(), (QStringList{QStringLiteral("10,3:Soup    "), QStringLiteral("command 51")}));
        // A draw leaves the box clean, and without this mark the next pass would have nothing to
        // send.
        box.SetDirty(1);
    }
    // Two cells of 16 pixels, right-aligned in the box.
    const QList<CSimScreen::Picture> pictures = link.Screen().Pictures();
    ASSERT_EQ(pictures.size(), 2);
    // The box covers columns 10 to 17, so a picture two cells wide starts at 10 + 8 - 2 = 16.
    EXPECT_EQ(pictures[0].column, 16);
    EXPECT_EQ(pictures[0].row, 3);
    EXPECT_EQ(pictures[0].bitmap.size(), 1430);
}
