/*
 * Checks how a picture file is judged before use: by its extension, and then by whether its
 * content is a 24-bit bitmap or a JPEG that decodes. Inputs are real files in a temporary
 * directory, either saved through Qt, built byte by byte or cut short on purpose. Files that are
 * missing, broken or incomplete must give a plain false.
 */
#include "screen/PictureConverter.h"

#include "SolidPicture.h"
#include "TempDirTest.h"
#include "TestBitmaps.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

class PictureDepthTest : public TempDirTest {
protected:
    // Uses EXPECT because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    QString save(const QString& name, QImage::Format format, const char* type)
    {
        EXPECT_TRUE(SaveSolidPicture(path(name), format, type));
        return path(name);
    }
};

} // namespace

TEST(PictureBmpNameTest, ExtensionAfterTheLastDotInAnyCase)
{
    const struct {
        const char* path;
        bool bmp;
    } cases[] = {
        {"icon.bmp", true}, {"icon.Bmp", true}, {"a.b/icon.BMP", true}, {"bmp", false},
        {"folder.bmp/icon", false}, {"icon.bmpx", false}, {"icon.jpg", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C24BitConverter::IsBmpFile(c.path), c.bmp) << c.path;
}

TEST_F(PictureDepthTest, OnlyTrueColourBmpsAndDecodableJpegsPass)
{
    writeFile("true.bmp", makeBitmap({.width = 3, .height = 2}));
    EXPECT_TRUE(C24BitConverter::Is24BitPicture(path("true.bmp")));
    EXPECT_FALSE(C24BitConverter::Is24BitPicture(save("palette.bmp", QImage::Format_Indexed8, "BMP")));
    EXPECT_TRUE(C24BitConverter::Is24BitPicture(save("photo.jpg", QImage::Format_RGB32, "JPG")));
    // The pixels have 24 bits, yet the answer is false: the file type counts as well as the depth.
    EXPECT_FALSE(C24BitConverter::Is24BitPicture(save("icon.png", QImage::Format_RGB888, "PNG")));
    writeFile("broken.jpg", "not a picture");
    EXPECT_FALSE(C24BitConverter::Is24BitPicture(path("broken.jpg")));
    EXPECT_FALSE(C24BitConverter::Is24BitPicture(path("missing.bmp")));
}

TEST_F(PictureDepthTest, ShortBmpIsNotJudgedOnBytesItLacks)
{
    const QByteArray whole = makeBitmap({.width = 1, .height = 1});
    // Cut just after the bit count: the headers are incomplete.
    writeFile("short.bmp", whole.left(14 + 16));
    EXPECT_FALSE(C24BitConverter::Is24BitPicture(path("short.bmp")));
    writeFile("empty.bmp", QByteArray());
    EXPECT_FALSE(C24BitConverter::Is24BitPicture(path("empty.bmp")));
}
