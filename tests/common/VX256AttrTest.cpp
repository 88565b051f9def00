/*
 * Pins the 256-colour palette of CVX256Attr and the attribute word built from two palette indexes.
 * Indexes are turned into colours and back, then packed with the background in the high byte and
 * the foreground in the low byte.
 */
#include "common/GlobalFunction.h"
#include "common/VX256Attr.h"

#include <gtest/gtest.h>

TEST(VX256Attr, PaletteSpotValues)
{
    // Blue steps fastest and red slowest, each from 255 down by 51: index 1 lowers blue to 204,
    // index 36 lowers red. Index 215 is 5 * 36 + 5 * 6 + 5, which is black.
    const struct {
        int index;
        QColor colour;
    } cases[] = {
        {0, QColor(255, 255, 255)}, {215, QColor(0, 0, 0)},   {1, QColor(255, 255, 204)},
        {36, QColor(204, 255, 255)}, {224, QColor(0, 0, 0)},  {231, QColor(119, 119, 119)},
        {239, QColor(255, 255, 255)}, {216, QColor(0, 0, 0)}, {223, QColor(0, 0, 0)},
        {240, QColor(0, 0, 0)},      {255, QColor(0, 0, 0)},  {-1, QColor(0, 0, 0)},
        {256, QColor(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(CVX256Attr::IndexToRGB(c.index), c.colour);
    }
    for (int index = 224; index <= 239; ++index) {
        const QColor grey = CVX256Attr::IndexToRGB(index);
        EXPECT_EQ(grey.red(), 17 * (index - 224));
        EXPECT_EQ(grey.green(), grey.red());
        EXPECT_EQ(grey.blue(), grey.red());
    }
}

TEST(VX256Attr, RGBToIndexInvertsTheCube)
{
    for (int index = 0; index <= 215; ++index)
        EXPECT_EQ(CVX256Attr::RGBToIndex(CVX256Attr::IndexToRGB(index)), index);
    // White is also index 239 and black also 224, but the cube's index must win.
    EXPECT_EQ(CVX256Attr::RGBToIndex(QColor(255, 255, 255)), 0);
    EXPECT_EQ(CVX256Attr::RGBToIndex(QColor(0, 0, 0)), 215);
    EXPECT_EQ(CVX256Attr::RGBToIndex(QColor(1, 2, 3)), -1);
    EXPECT_EQ(CVX256Attr::RGBToIndex(QColor(119, 119, 119)), 231);
}

TEST(VX256Attr, AttributeWords)
{
    // Black is 215, or 0xD7, in the high byte; white is 0 in the low byte.
    const AttrWord attr = CVX256Attr::MakeAttr(QColor(255, 255, 255), QColor(0, 0, 0));
    EXPECT_EQ(attr, 0xD700);
    EXPECT_EQ(CVX256Attr::GetBackIndex(0xD700), 215);
    EXPECT_EQ(CVX256Attr::GetForeIndex(0xD700), 0);
    EXPECT_EQ(CVX256Attr::GetBackRGB(0xD700), QColor(0, 0, 0));
    EXPECT_EQ(CVX256Attr::GetForeRGB(0xD701), QColor(255, 255, 204));
    // Colours outside the palette become byte 255.
    EXPECT_EQ(CVX256Attr::MakeAttr(QColor(1, 2, 3), QColor(255, 255, 255)), 0x00FF);
    EXPECT_EQ(CVX256Attr::MakeAttr(QColor(255, 255, 255), QColor(1, 2, 3)), 0xFF00);

    // MakeWord keeps the low eight bits of each part, so 0x1D7 becomes 0xD7.
    EXPECT_EQ(CGlobalFunction::MakeWord(0x1D7, 5), 0xD705);
    EXPECT_EQ(CGlobalFunction::MakeWord(-1, -1), 0xFFFF);
    EXPECT_EQ(CGlobalFunction::HiByte(0x12345), 0x23);
    EXPECT_EQ(CGlobalFunction::LoByte(0x12345), 0x45);
}
