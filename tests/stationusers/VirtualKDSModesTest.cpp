/*
 * Drives the screen modes of the view through the user's toggles and dialogs, starting from a
 * screen that holds one order, A. A pop-up changes the mode, and closing it goes back to the order
 * view and marks the orders as changed so they are drawn again. Other tests cover calls made in an
 * unsuitable mode, the picture view, the panel format list, parking and the placing of the screen
 * name.
 */
#include "RecordingCellLink.h"
#include "UserFixture.h"

#include <gtest/gtest.h>

namespace {

class VirtualKDSModes : public UserFixture {
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        LoadScreenSettings(LoadStation(Station));
        AddOrder("A");
        AddItem("A", "1", "Burger", 1);
    }
    CVirtualKDS& view() { return user.GetView(); }
    // Settings of the station with one change, loaded into the screen.
    template <typename Change> void LoadWith(Change change)
    {
        // Starts from freshly loaded station settings on each call, so changes from an earlier
        // call do not add up.
        CVXSetting settings = LoadStation(Station);
        change(settings);
        LoadScreenSettings(settings);
    }
};

} // namespace

TEST_F(VirtualKDSModes, EveryPopUpReturnsToTheOrderView)
{
    // One pop-up with its way in and out. The shown check looks at the window itself, because the
    // mode alone would not prove that the window was filled or made visible.
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<void()> close;
        int mode;
        std::function<bool()> shown;
        // Whether closing hides the window itself; the others just stop being drawn.
        bool hides = false;
    };
    CVirtualKDS& v = view();
    const Case cases[] = {
        {"summary", [&] { user.ToggleSummary(); }, [&] { user.ToggleSummary(); }, ScreenSummary,
         [&] { return !v.GetSummaryWindow().GetEntries().empty(); }},
        {"help", [&] { user.ToggleHelp(); }, [&] { user.ToggleHelp(); }, ScreenHelp,
         [&] { return v.GetHelpWindow().IsVisible(); }},
        {"parked", [&] { user.ToggleParkedWindow(); }, [&] { user.ToggleParkedWindow(); }, ScreenParked,
         [&] { return v.GetParkedWindow().IsShown(); }, true},
        {"sort", [&] { user.ToggleSort(); }, [&] { user.ToggleSort(); }, ScreenSort,
         [&] { return v.GetSortWindow().IsVisible(); }, true},
        {"park question", [&] { user.ShowParkDialog("A"); }, [&] { EXPECT_EQ(user.CloseConfirmDialog(), -1); },
         ScreenDialog, [&] { return v.GetDialog().IsTypePark() && v.GetDialog().GetOrderId() == "A"; }},
        {"status prompt", [&] { v.ShowStatusPrompt("A", {"Cooking", "Ready"}); },
         [&] { v.ShowStatusPrompt("A", {}); }, ScreenStatusPrompt,
         [&] { return v.GetDialog().IsTypeStatusChoice(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        EXPECT_EQ(v.GetScreenMode(), c.mode);
        EXPECT_TRUE(c.shown());
        // Clearing the mark while the pop-up is open makes the later IsChanged check prove that
        // closing set it. Without this, a mark left from opening would satisfy the test.
        v.GetMainOrders().ClearChanged();
        c.close();
        EXPECT_EQ(v.GetScreenMode(), ScreenOrders);
        EXPECT_TRUE(v.GetMainOrders().IsChanged());
        if (c.hides) {
            EXPECT_FALSE(c.shown());
        }
    }
}

TEST_F(VirtualKDSModes, WrongModeCallsChangeNothing)
{
    // Nothing is open here, so hiding the summary and closing a dialog must leave the mode alone.
    // A status prompt without an order id must not open, even though it has a choice.
    view().ShowSummary(false);
    view().CloseDialog();
    view().ShowStatusPrompt(QString(), {"Cooking"});
    EXPECT_EQ(view().GetScreenMode(), ScreenOrders);
    // Nothing selected: no cards.
    EXPECT_EQ(view().ShowBuildCards(&device), -1);
    EXPECT_EQ(view().OnPictureKey(&device), -1);

    view().ShowMessageDialog("Hello", "Note", "A");
    EXPECT_EQ(view().OnPictureKey(&device), 3);
    // CloseConfirmDialog answers -1 when it closes a dialog. With the sort window open it answers
    // the current mode instead, so a caller can tell the two cases apart.
    EXPECT_EQ(user.CloseConfirmDialog(), -1);
    user.ToggleSort();
    EXPECT_EQ(user.CloseConfirmDialog(), ScreenSort);
}

TEST_F(VirtualKDSModes, PictureViewOnlyOnAKitchenNode)
{
    // With device types 0 and 2 the toggle neither changes the mode nor queues a hide frame. Type
    // 1 is the one that opens the pictures.
    for (int type : {0, 2}) {
        LoadWith([type](CVXSetting& s) { s.SetStationOptionInt(kOptionDevTyp, type); });
        view().TogglePictureView();
        EXPECT_EQ(view().GetScreenMode(), ScreenOrders);
        EXPECT_EQ(view().GetQueuedBytes(), 0);
    }
    LoadWith([](CVXSetting& s) { s.SetStationOptionInt(kOptionDevTyp, 1); });
    view().TogglePictureView();
    EXPECT_EQ(view().GetScreenMode(), ScreenPictures);
    EXPECT_TRUE(user.IsBuildCardMode());
    EXPECT_EQ(view().GetBuildCardWindow().GetMode(), CBuildCardWin::StationPictures);
    view().TogglePictureView();
    EXPECT_EQ(view().GetScreenMode(), ScreenOrders);
    // Leaving the picture view queues the four-byte hide frame, which goes out with a later draw.
    EXPECT_EQ(view().GetQueuedBytes(), 4);
}

TEST_F(VirtualKDSModes, PreviousPanelFormatWrapsAround)
{
    // The list is read as two-digit formats: 10, 12 and 20. Going back from 12 gives 10, going
    // back from 10 wraps to 20, and 7, which is not in the list, gives the first entry.
    LoadWith([](CVXSetting& s) { s.SetEnabledPanelFormats("101220", SettingUserIndex::A); });
    EXPECT_EQ(view().GetPanelFormatCount(), 3);
    EXPECT_EQ(view().PreviousPanelFormat(12), 10);
    EXPECT_EQ(view().PreviousPanelFormat(10), 20);
    EXPECT_EQ(view().PreviousPanelFormat(7), 10);

    // A hand-edited list longer than the screen keeps its first 36.
    LoadWith([](CVXSetting& s) { s.SetEnabledPanelFormats(QString("11").repeated(40) + "13", SettingUserIndex::A); });
    EXPECT_EQ(view().GetPanelFormatCount(), CVirtualKDS::kMaxPanelFormats);
    // The list has 41 entries and 13 is the last, so it falls beyond the 36 that are kept. It then
    // counts as unlisted and gives the first format, 11.
    EXPECT_EQ(view().PreviousPanelFormat(13), 11);
}

TEST_F(VirtualKDSModes, UnpaidQuestionOpensCentredInTheUsersArea)
{
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());
    user.ShowUnpaidDialog("A");
    EXPECT_EQ(view().GetScreenMode(), ScreenDialog);
    const CKDSDialog& dialog = view().GetDialog();
    EXPECT_TRUE(dialog.IsTypeUnpaidBump());
    const KDSRect rect = dialog.GetRect();
    // Half of the space left over by the dialog is added to the area's own left and top edge, so
    // an area that does not start at 0 is still centred correctly.
    EXPECT_EQ(rect.left, kArea.left + (kArea.right - kArea.left - dialog.GetWidth()) / 2);
    EXPECT_EQ(rect.top, kArea.top + (kArea.bottom - kArea.top - dialog.GetHeight()) / 2);
    EXPECT_TRUE(view().Draw(&link));
    EXPECT_TRUE(link.Dump().contains("Order A is Unpaid."));
    EXPECT_TRUE(link.Dump().contains("UNPAID ORDER"));
}

TEST_F(VirtualKDSModes, StatusBarCountsParkedOrders)
{
    AddOrder("B");
    AddOrder("C");
    // Parking A and B leaves C as the current order. An unknown id gives a null pointer and parks
    // nothing, so the count in the status bar is 2.
    EXPECT_NE(view().MoveOrder("A", true), nullptr);
    EXPECT_NE(view().MoveOrder("B", true), nullptr);
    EXPECT_EQ(view().MoveOrder("Z", true), nullptr);
    EXPECT_TRUE(user.IsParked("A"));
    EXPECT_EQ(view().GetCurrentOrderId(), "C");
    view().UpdateStatusBar(true);
    EXPECT_TRUE(view().GetStatusBar().Compose().contains("Parked Orders:2"));

    EXPECT_TRUE(view().UnparkOrder(view().GetParkedOrders().FindOrder("A")));
    view().UpdateStatusBar(true);
    EXPECT_TRUE(view().GetStatusBar().Compose().contains("Parked Orders:1"));
}

TEST_F(VirtualKDSModes, ScreenNameSitsAboveTheAreaAndShowsTheFocus)
{
    user.SetRect({10, 2, 49, 20}, {0, 2, 79, 20});
    EXPECT_EQ(view().GetRect(), (KDSRect{10, 2, 49, 20}));
    const CKDSTextBox& name = user.GetNameText();
    // The name goes on the row above the area, 2 - 1 = 1. The text is 49 - 10 = 39 wide, while the
    // box counts both edge columns and is 40 wide.
    EXPECT_EQ(QList<int>({name.GetX(), name.GetY(), name.GetWidth()}), QList<int>({10, 1, 39}));
    const CKDSBox& box = user.GetNameBox();
    EXPECT_EQ(QList<int>({box.GetX(), box.GetY(), box.GetWidth(), box.GetHeight()}), QList<int>({10, 1, 40, 1}));

    user.GetSettings().nameAttr = 0x0102;
    user.GetSettings().focusAttr = 0x0304;
    user.SetFocused(true);
    EXPECT_EQ(name.GetAttribute(), 0x0304);
    user.SetFocused(false);
    EXPECT_EQ(name.GetAttribute(), 0x0102);
    EXPECT_FALSE(user.IsFocused());
}
