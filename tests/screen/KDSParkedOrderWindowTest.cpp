/*
 * Drives a pop-up that lists parked orders ten to a page beside a preview of the selected one, and
 * reads the result from its view. Show() binds the window to an order list and clears the
 * selection, paging moves the first index, and typed text selects the order to preview. The view
 * holds text made at the last fill, so a change to the list appears only after a refill such as
 * Refresh(). The cells of the list panel come first in the view and those of the preview second.
 */
#include "screen/KDSParkedOrderWindow.h"

#include "common/VXSetting.h"
#include "orders/Orders.h"

#include "CellLinkTest.h"

namespace {

constexpr int kWindowAttr = 0x0A0F;

// A user's parked list of eleven orders "1" to "11" in a window placed on
// an 80 by 24 pop-up area: a table of two ten-line panels at (13, 6, 73, 17).
class KDSParkedOrderWindowTest : public CellLinkTest {
protected:
    void SetUp() override
    {
        CellLinkTest::SetUp();
        // One order more than a page holds, so that a second page exists with a single entry.
        for (int n = 1; n <= 11; ++n)
            ASSERT_GE(parked.AddOrder(QString::number(n), QStringLiteral("Dine")), 0);
        settings.SetStationOptionInt(1, kWindowAttr);
        // The rectangle is the area offered to the window; the table is centred in it. A window
        // that was never given one draws nothing.
        window.SetRect(0, 1, 80, 24);
        window.ApplySettings(settings, SettingUserIndex::A);
        window.SetKeyNames(QStringLiteral("8"), QStringLiteral("2"));
    }

    // An index past the end gives an empty string rather than a failure, so a test may ask for
    // cells that a short view lacks.
    QString Cell(int index) const { return window.GetView().cells.value(index); }
    // The entry number and order ID of a list cell, "" when blank.
    QString Entry(int index) const { return Cell(index).section(u' ', 0, 1); }
    QString Counts() const
    {
        const PopupView view = window.GetView();
        return view.above.text + u'|' + view.below.text;
    }
    // Both panels have the same number of cells, so the middle of the list is the first preview
    // cell.
    int Half() const { return int(window.GetView().cells.size()) / 2; }
    bool PreviewBlank() const
    {
        const QStringList cells = window.GetView().cells;
        for (int i = Half(); i < cells.size(); ++i) {
            // Blank cells may be padded with spaces, so they are trimmed before the test.
            if (!cells[i].trimmed().isEmpty())
                return false;
        }
        return true;
    }

    CVXSetting settings;
    COrders parked;
    CKDSParkedOrderWindow window;
};

} // namespace

TEST_F(KDSParkedOrderWindowTest, PagesTenEntriesAtATime)
{
    window.Show(1, 0, &parked, true);
    EXPECT_EQ(Entry(0), QStringLiteral("[0]: 1"));
    EXPECT_EQ(Entry(9), QStringLiteral("[9]: 10"));
    // The counts are the orders before and after the page, three characters wide: of 11 orders, 10
    // are shown and 1 follows.
    EXPECT_EQ(Counts(), QStringLiteral("  0|  1"));

    window.PageDown();
    // Entry numbers restart on each page, so the eleventh order is number 0 here.
    EXPECT_EQ(Entry(0), QStringLiteral("[0]: 11"));
    EXPECT_EQ(Cell(1), QString());
    EXPECT_EQ(Counts(), QStringLiteral(" 10|  0"));
    EXPECT_EQ(window.GetFirstIndex(), 10);
    window.PageDown();
    EXPECT_EQ(Entry(0), QStringLiteral("[0]: 11")) << "page down on the last page does nothing";

    window.PageUp();
    EXPECT_EQ(Entry(0), QStringLiteral("[0]: 1"));
    EXPECT_EQ(Counts(), QStringLiteral("  0|  1"));
    window.PageUp();
    EXPECT_EQ(window.GetFirstIndex(), 0) << "page up on the first page does nothing";
}

TEST_F(KDSParkedOrderWindowTest, FirstPageWithPreviewOnTheScreen)
{
    window.Show(1, 0, &parked, true);
    window.SetInputText(QStringLiteral("3"));
    window.Draw(&link);
    EXPECT_TRUE(MatchesGoldenScreen(QStringLiteral("parked-orders-first-page"), link.Dump()));
    // The first list cell: one right of and one below the table's corner at (13, 6), and 29 wide
    // in a panel of 30 with its line. The two colours are the high and low bytes of the window
    // attribute.
    EXPECT_TRUE(CellsHaveColours(link.Screen(), 14, 7, 29, 1, 0x0A, 0x0F));
    EXPECT_EQ(window.GetView().help.text, QStringLiteral("Up[8] Dw[2] Unpark[Num 2x] Bump/Unbump[Sp]"));
}

TEST_F(KDSParkedOrderWindowTest, LineIsIdAndWaitingTimeFittedToTheCell)
{
    parked.RemoveAll();
    ASSERT_GE(parked.AddOrder(QStringLiteral("A-17"), QStringLiteral("Dine")), 0);
    // Four characters of ID, two blanks and five of time make 11, so one blank pads the line to
    // 12. At width 6 the time is cut off and the ID stays.
    EXPECT_EQ(CKDSParkedOrderWindow::FormatLine(parked.GetAt(0), 12), QStringLiteral("A-17  00:00 "));
    EXPECT_EQ(CKDSParkedOrderWindow::FormatLine(parked.GetAt(0), 6), QStringLiteral("A-17  "));
}

TEST_F(KDSParkedOrderWindowTest, EmptyListShowsZeroCountsAndABlankPreview)
{
    parked.RemoveAll();
    window.Show(1, 0, &parked, true);
    window.SetInputText(QStringLiteral("3"));
    EXPECT_EQ(Counts(), QStringLiteral("  0|  0"));
    EXPECT_EQ(Cell(0), QString());
    EXPECT_TRUE(PreviewBlank());
}

TEST_F(KDSParkedOrderWindowTest, OpeningClearsTheSelection)
{
    window.Show(1, 0, &parked, true);
    window.SetInputText(QStringLiteral("4"));
    // The selection is kept in two places, the window's input and the list's selected ID; opening
    // has to clear both.
    parked.SetSelectedOrderID(QStringLiteral("4"));
    window.Show(1, 0, &parked, true);
    EXPECT_EQ(window.GetInputText(), QString());
    EXPECT_EQ(parked.GetSelectedOrderID(), QString());
    EXPECT_TRUE(PreviewBlank());
}

TEST_F(KDSParkedOrderWindowTest, SameSelectionTwiceDoesNotRefill)
{
    window.Show(1, 0, &parked, true);
    window.SetInputText(QStringLiteral("5"));
    EXPECT_FALSE(PreviewBlank());
    // Removed without telling the window. Typing the same text again changes nothing, so the old
    // first entry is still shown until Refresh() reads the list.
    parked.DeleteOrder(QStringLiteral("1"));
    window.SetInputText(QStringLiteral("5"));
    EXPECT_EQ(Entry(0), QStringLiteral("[0]: 1"));
    window.Refresh();
    EXPECT_EQ(Entry(0), QStringLiteral("[0]: 2"));
}

TEST_F(KDSParkedOrderWindowTest, SelectingOnPageTwoKeepsPageTwo)
{
    window.Show(1, 0, &parked, true);
    window.PageDown();
    window.SetInputText(QStringLiteral("11"));
    EXPECT_EQ(window.GetFirstIndex(), 10);
    // The selection refills the cells, and that refill must start from the current page rather
    // than the first.
    EXPECT_EQ(Entry(0), QStringLiteral("[0]: 11"));
    EXPECT_TRUE(Cell(Half()).contains(QStringLiteral("11"))) << Cell(Half()).toStdString();
}

TEST_F(KDSParkedOrderWindowTest, SelectedOrderThatLeftTheListBlanksThePreview)
{
    window.Show(1, 0, &parked, true);
    window.SetInputText(QStringLiteral("2"));
    ASSERT_FALSE(PreviewBlank());
    parked.DeleteOrder(QStringLiteral("2"));
    window.Refresh();
    EXPECT_TRUE(PreviewBlank());
    // With "2" gone, "3" moves up into its place.
    EXPECT_EQ(Entry(1), QStringLiteral("[1]: 3"));
}

TEST_F(KDSParkedOrderWindowTest, NothingWithoutARectangle)
{
    CKDSParkedOrderWindow unplaced;
    unplaced.ApplySettings(settings, SettingUserIndex::A);
    unplaced.Show(1, 0, &parked, true);
    unplaced.Draw(&link);
    EXPECT_TRUE(link.Frames().isEmpty());
}

TEST_F(KDSParkedOrderWindowTest, KeyNamesAreInsertedInOnePass)
{
    // A name that looks like an insert mark must not be filled in again with the second name.
    window.SetKeyNames(QStringLiteral("%2"), QStringLiteral("Down"));
    window.Show(1, 0, &parked, true);
    EXPECT_EQ(window.GetView().help.text, QStringLiteral("Up[%2] Dw[Down] Unpark[Num 2x] Bump/Unbump[Sp]"));
}
