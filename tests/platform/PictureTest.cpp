/*
 * Writes image files into a temporary folder and checks what CPicture reports after loading,
 * drawing and freeing them. In the failure test one picture takes all the loads in turn, so each
 * must also replace the figures the one before left.
 */
#include "platform/Picture.h"

#include "TempDirTest.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using PictureTest = TempDirTest;

TEST_F(PictureTest, LoadsSizeAndRendersStretched)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(path("icon.png")));

    CPicture picture;
    ASSERT_TRUE(picture.Load(path("icon.png")));
    EXPECT_EQ(picture.Width(), 60);
    EXPECT_EQ(picture.Height(), 40);
    EXPECT_GT(picture.FileSize(), 0);

    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    EXPECT_TRUE(picture.Render(&painter, target.rect()));
    painter.end();
    // The far corner was white before: drawing must reach it.
    EXPECT_EQ(target.pixel(9, 9), qRgb(255, 0, 0));
    EXPECT_FALSE(picture.Render(nullptr, target.rect()));

    picture.Free();
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.Width(), 0);
}

TEST_F(PictureTest, EmptyMissingAndUndecodableFilesGiveNoPicture)
{
    writeFile("empty.jpg", QByteArray());
    writeFile("junk.jpg", "junk");
    CPicture picture;
    EXPECT_FALSE(picture.Load(path("empty.jpg")));
    EXPECT_EQ(picture.FileSize(), 0);
    EXPECT_EQ(picture.Width(), 0);
    EXPECT_EQ(picture.Height(), 0);
    EXPECT_FALSE(picture.Load(path("junk.jpg")));
    // The four bytes of "junk" count although they decode to no image.
    EXPECT_EQ(picture.FileSize(), 4);
    EXPECT_FALSE(picture.Load(path("missing.jpg")));
    // A missing file must bring the 4 back to 0.
    EXPECT_EQ(picture.FileSize(), 0);
    EXPECT_FALSE(picture.LoadFromMemory(nullptr, 0));
}
