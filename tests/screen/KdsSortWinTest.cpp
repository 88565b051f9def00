/*
 * Draws the sort window on a simulated screen and checks its box, title and line colours, then
 * checks how a choice number turns into a sort key and a direction. The drawing test sets the
 * rectangle, applies the settings and makes the window visible before it draws. The decoding test
 * needs no window: it calls a free function and a static list of labels.
 */
#include "screen/KdsSortWin.h"

#include "common/VXSetting.h"

#include "CellLinkTest.h"

namespace {

class KdsSortWinTest : public CellLinkTest {
protected:
    void SetUp() override
    {
        CellLinkTest::SetUp();
        settings.SetSummaryWindowAttr(0x0207, SettingUserIndex::A);
        settings.SetSummaryTextAttr(0x0F00, SettingUserIndex::A);
        settings.SetSummaryBorderType(CKDSTable::BorderDouble, SettingUserIndex::A);
    }

    CVXSetting settings;
    CKdsSortWin window;
};

} // namespace

TEST_F(KdsSortWinTest, SixChoicesInABoxCentredInThePopUpArea)
{
    window.SetRect(0, 0, 80, 24);
    window.ApplySettings(settings, SettingUserIndex::A);
    window.SetVisible(true);
    window.Draw(&link);

    const PopupView view = window.GetView();
    // Centred on column (25 + 55) / 2 = 40 and row (5 + 19) / 2 = 12. The title is 14 cells long,
    // so it starts at 40 - 7 = 33.
    EXPECT_EQ(view.table, (KDSRect{25, 5, 55, 19}));
    EXPECT_EQ(view.title.x, 33);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("sort-window"), link.Dump()));
    const CSimScreen screen = link.Screen();
    EXPECT_TRUE(CellsHaveColours(screen, 33, 5, 14, 1, 0x02, 0x07)); // title on the border
    for (int choice = 0; choice < CKdsSortWin::kChoiceCount; ++choice) {
        const int background = choice % 2 == 0 ? 0xEF : 0xED;
        // Choices fill rows 6 to 11 between the side borders, columns 26 to 54. Row 12 is the
        // first one without a choice.
        EXPECT_TRUE(CellsHaveColours(screen, 26, 6 + choice, 29, 1, background, 0xE0)) << choice;
    }
    EXPECT_TRUE(CellsHaveColours(screen, 26, 12, 29, 1, 0x0F, 0x00)); // the rest in the summary text colour

    // Hidden, it sends nothing.
    window.SetVisible(false);
    link.ClearFrames();
    window.Draw(&link);
    EXPECT_TRUE(link.Frames().isEmpty());
}

TEST_F(KdsSortWinTest, ChoicesDecodeToKeyAndDirection)
{
    struct Case {
        int choice;
        int key;
        bool descending;
    };
    // The key is the choice divided by 2, and an odd choice sorts descending: 5 gives key 2,
    // descending.
    const Case cases[] = {{0, 0, false}, {1, 0, true}, {2, 1, false}, {3, 1, true}, {4, 2, false}, {5, 2, true}};
    for (const Case& c : cases) {
        int key = -1;
        // Starts at the opposite of the expected value, so the check fails if the function does
        // not write it.
        bool descending = !c.descending;
        EXPECT_TRUE(DecodeSortChoice(c.choice, &key, &descending)) << c.choice;
        EXPECT_EQ(key, c.key) << c.choice;
        EXPECT_EQ(descending, c.descending) << c.choice;
    }
    // The nearest numbers outside 0 to 5. A refused choice must leave both outputs as they were.
    for (int outside : {-1, 6}) {
        int key = 9;
        bool descending = true;
        EXPECT_FALSE(DecodeSortChoice(outside, &key, &descending));
        EXPECT_EQ(key, 9);
        EXPECT_TRUE(descending);
    }
    // Ties the labels to the decoding: choice 3 is key 1, descending.
    EXPECT_EQ(CKdsSortWin::BuildChoices().value(3), QStringLiteral("[3]:Order number,Descend"));
}
