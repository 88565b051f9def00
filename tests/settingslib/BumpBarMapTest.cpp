/*
 * Tests the control that draws a bump bar of 17 keys and lets the user pick one with the mouse.
 * Key rectangles follow from the control's size, and clicks are aimed at them. The model decides a
 * key's name, icon and colour, while the selection belongs to the control and stays when the model
 * changes. Drawing is checked on single pixels of a grabbed image.
 */
#include "settingslib/BumpBarMap.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class BumpBarMapTest : public ::testing::Test {
protected:
    BumpBarMapTest()
    {
        map.resize(600, 300);
        map.SetIcons(8019, 8018, 8017, 8020, 8021);
    }

    void click(int key) { QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, map.KeyRect(key).center()); }

    CBumpBarMap map;
    // Declared after map, because its initializer connects to that object.
    QSignalSpy selected{&map, &CBumpBarMap::keySelected};
};

} // namespace

TEST_F(BumpBarMapTest, LaysOutSixLargeKeysAboveElevenSmallOnes)
{
    for (int key = 0; key < 6; ++key)
        EXPECT_EQ(map.KeyRect(key), QRect(2 + key * 100, 2, 94, 94)) << key;
    for (int key = 6; key < 17; ++key)
        EXPECT_EQ(map.KeyRect(key), QRect(2 + (key - 6) * 54, 204, 50, 50)) << key;

    // The widths follow the number of keys in a row: 120 / 6 = 20 less 6 gives 14, and 120 / 11 =
    // 10 less 4 gives 6.
    map.resize(120, 300);
    EXPECT_EQ(map.KeyRect(0).width(), 14) << "a narrow control shrinks by width";
    EXPECT_EQ(map.KeyRect(6).width(), 6);
}

TEST_F(BumpBarMapTest, AClickOnAnotherKeySelectsItOnce)
{
    click(7);
    EXPECT_EQ(map.GetSelectedKey(), 7);
    EXPECT_EQ(selected.count(), 1);

    click(7);
    // x = 97 lies between key 0, which ends at 95, and key 1, which starts at 102. y = 150 lies
    // between the two rows.
    QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, QPoint(97, 50));
    QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, QPoint(300, 150));
    EXPECT_EQ(map.GetSelectedKey(), 7);
    EXPECT_EQ(selected.count(), 1) << "the same key and the background send nothing";

    QTest::mouseClick(&map, Qt::RightButton, Qt::NoModifier, map.KeyRect(3).center());
    EXPECT_EQ(map.GetSelectedKey(), 7) << "only the left button picks";
}

TEST_F(BumpBarMapTest, ArrowsAndEnterAreDrawnAsIcons)
{
    // The model decides what a key is: key 4 is Right Arrow in model 0 and Up Arrow in model 1. An
    // icon of 0 means the key has none.
    const struct {
        int model;
        int key;
        int icon;
        const char* name;
    } cases[] = {
        {0, 2, 8020, "Down Arrow"}, {0, 3, 8019, "Left Arrow"}, {0, 4, 8018, "Right Arrow"},
        {0, 16, 8021, "Enter"},     {0, 0, 0, "Ctrl"},          {1, 16, 0, "Redraw"},
        {1, 4, 8017, "Up Arrow"},   {4, 15, 8019, "Left Arrow"}, {5, 3, 0, "Park/Serve"},
    };
    for (const auto& c : cases) {
        map.SetModel(c.model);
        EXPECT_EQ(map.KeyName(c.key), c.name) << c.model << "/" << c.key;
        EXPECT_EQ(map.IconOf(c.key), c.icon) << c.model << "/" << c.key;
    }

    // The down arrow's shaft crosses the middle of key 2 in black.
    map.SetModel(0);
    const QImage picture = map.grab().toImage();
    EXPECT_EQ(picture.pixelColor(map.KeyRect(2).center()), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(map.KeyRect(2).topLeft() + QPoint(10, 10)), QColor(0, 0, 255));
}

TEST_F(BumpBarMapTest, KeepsTheSelectedKeyAcrossModelsAndDrawsItRaised)
{
    click(9);
    map.SetModel(5);
    EXPECT_EQ(map.GetModel(), 5);
    EXPECT_EQ(map.GetSelectedKey(), 9);

    const QImage picture = map.grab().toImage();
    const QRect raised = map.KeyRect(9);
    EXPECT_EQ(picture.pixelColor(raised.topLeft() + QPoint(4, 4)), QColor(Qt::white));
    EXPECT_NE(picture.pixelColor(raised.bottomRight()), QColor(Qt::white)) << "the edge, not the key colour";
    // Key 8 is not selected, so its colour reaches the corner without an edge.
    EXPECT_EQ(picture.pixelColor(map.KeyRect(8).topLeft()), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(map.KeyRect(16).topLeft()), QColor(255, 128, 0));
}
