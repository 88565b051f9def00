#include "settingslib/VX7ColorPicker.h"

#include <gtest/gtest.h>

namespace {

// The grid area of the standard dialog at the standard font.
const CVX7ColorPicker::GridArea kArea{21, 16, 382, 325};

}

TEST(ColorPickerGeometry, SwatchesFollowTheGridArea)
{
    EXPECT_EQ(CVX7ColorPicker::SwatchSize(kArea), 20);
    EXPECT_EQ(CVX7ColorPicker::SwatchRect(19, kArea), QRect(QPoint(41, 36), QPoint(60, 55)));
    EXPECT_EQ(CVX7ColorPicker::SwatchRect(224, kArea), QRect(QPoint(21, 266), QPoint(40, 285)));
    for (int none : {-1, 216, 223, 240, 255})
        EXPECT_TRUE(CVX7ColorPicker::SwatchRect(none, kArea).isEmpty()) << none;
}
