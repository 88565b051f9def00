/*
 * Checks how the settings of COrdersShow turn into grid sizes, caption text, cell colours and
 * blinking. Some tests call its colour and text functions directly with tables of cases. Others
 * fill the fixture's list, call Layout to place the orders in cells, then move the fake clock and
 * call Refresh, which updates the colours that depend on time. A colour holds its background in
 * the high byte and its foreground in the low one, and many cases turn on which byte comes from
 * where.
 */
#include "OrderPanelsFixture.h"

#include "TempDirTest.h"

#include "common/VXSetting.h"
#include "orders/OrderDisplay.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

class OrderPanelSettingsTest : public OrderPanelsTest {};

// Each alert has different high and low bytes, so a result shows which half of it was used: 0x0C22
// is the caption's background with the foreground of Alert2.
constexpr int Alert1 = 0x1011, Alert2 = 0x2022, Alert3 = 0x3033;

} // namespace

TEST(OrderPanelFormatTest, FormatsGiveTheirGrids)
{
    struct Case {
        int code;
        bool known;
        int rows;
        int columns;
        bool panels;
    };
    // Format 23 is known yet is no panel format, while the unknown codes 6, 30 and -1 still count
    // as panel formats, so neither answer can be derived from the other.
    const Case cases[] = {
        {0, true, 1, 1, true},  {5, true, 1, 8, true},   {13, true, 2, 4, true}, {14, true, 2, 6, true},
        {23, true, 1, 4, false}, {55, true, 4, 8, true}, {6, false, 0, 0, true}, {30, false, 0, 0, true},
        {-1, false, 0, 0, true},
    };
    for (const Case& c : cases) {
        int rows = 0, columns = 0;
        EXPECT_EQ(COrdersShow::GetFormatGrid(c.code, rows, columns), c.known) << c.code;
        if (c.known) {
            EXPECT_EQ(rows, c.rows) << c.code;
            EXPECT_EQ(columns, c.columns) << c.code;
        }
        EXPECT_EQ(COrdersShow::IsPanelFormat(c.code), c.panels) << c.code;
    }
}

TEST_F(OrderPanelSettingsTest, RefusedFormatChangesNothing)
{
    // The 4 by 8 grid of format 55 is the state that must survive the refused code 6.
    Place(55, {0, 0, 80, 25});
    EXPECT_EQ(show.GetTable().GetRowCount() * show.GetTable().GetColumnCount(), 32);
    EXPECT_FALSE(show.SetFormat(6));
    EXPECT_EQ(show.GetFormat(), 55);
    EXPECT_EQ(show.GetTable().GetColumnCount(), 8);
    Place(13, kTenLineRow);
    EXPECT_EQ(show.GetTable().GetRowCount(), 2);
    EXPECT_EQ(show.GetTable().GetColumnCount(), 4);
    EXPECT_TRUE(show.GetTable().IsGridDirty());
}

TEST_F(OrderPanelSettingsTest, CaptionFieldsShareSlotsByIndex)
{
    ASSERT_GE(list.AddOrder("42", "Dine"), 0);
    list.SetDestination("42", "Door");
    const COrder* order = list.FindOrder("42");
    // Order ID and destination both right: the lower index wins.
    show.CaptionSetting(COrdersShow::FieldOrderID).SetPosition(2);
    // The last argument is the index to search after: -1 starts at the first field, and passing
    // FieldOrderID goes on to the next field in the same slot.
    EXPECT_EQ(show.FindCaptionFieldAt(0, 2, -1), COrdersShow::FieldOrderID);
    EXPECT_EQ(show.FindCaptionFieldAt(0, 2, COrdersShow::FieldOrderID), COrdersShow::FieldDestination);
    EXPECT_EQ(show.FindCaptionFieldAt(-1, 0, -1), COrdersShow::FieldOrderStatus) << "line -1 is the footer";
    EXPECT_EQ(show.FindCaptionFieldAt(1, 0, -1), -1);
    CKDSTextBox::Runs starts{}, attributes{};
    const int B = kCaptionNormal;
    const qint64 now = clock.msecsSinceEpoch();
    // Four letters in the centre and two on the right leave 20 - 6 = 14 blanks, split 7 and 7
    // around the type. The destination shares the order ID's slot and is not drawn.
    EXPECT_EQ(show.ComposeCaptionLine(order, 20, B, 0x0001, B, 0x0002, 0x2300, starts, attributes, 0, now),
              QString(7, u' ') + "Dine" + QString(7, u' ') + "42");

    // Two centre fields side by side.
    show.CaptionSetting(COrdersShow::FieldOrderID).SetPosition(0);
    show.CaptionSetting(COrdersShow::FieldDestination).SetPosition(1);
    EXPECT_EQ(show.ComposeCaptionLine(order, 20, B, 0x0001, B, 0x0002, 0x2300, starts, attributes, 0, now),
              QStringLiteral("42    Dine Door     "));
    // The order type's run starts at cell 2, right after the ID, so it covers the 4 blanks before
    // the name and the one after it; the destination starts at 11. A start of -1 ends the list.
    EXPECT_EQ(starts, (CKDSTextBox::Runs{0, 2, 11, -1}));
    // 0x0C01 joins the caption's background 0x0C with the foreground of the type colour 0x0001.
    EXPECT_EQ(attributes, (CKDSTextBox::Runs{B, 0x0C01, B, 0}));

    // Type in the caption colour: its run merges with its neighbours.
    EXPECT_EQ(show.ComposeCaptionLine(order, 20, B, B, B, B, B, starts, attributes, 0, now).size(), 20);
    EXPECT_EQ(starts, (CKDSTextBox::Runs{0, -1, -1, -1}));
    EXPECT_EQ(attributes[0], B);
}

// Widths are counted in screen cells, not characters: nine wide characters take 18 of the 20
// cells, which already leaves no room for padding, so one blank joins them to the last part.
TEST_F(OrderPanelSettingsTest, ThreePartsFitOnlyBelowTwoCellsOfSlack)
{
    struct Case {
        const char* left;
        const char* right;
        int width;
        const char* text;
    };
    // The parts are padded while they use fewer than W - 2 cells together; from there on one blank
    // joins them and the text is cut at the width. 10 + 1 + 12 makes 23, so the third case loses
    // three letters on the right.
    const Case cases[] = {
        {"AAAAAAA", "BBBBBBBBBB", 20, "AAAAAAA   BBBBBBBBBB"}, // 17: free 3, pads 1 and 2
        {"AAAAAAAA", "BBBBBBBBBB", 20, "AAAAAAAA BBBBBBBBBB"}, // exactly W - 2: run on
        {"AAAAAAAAAA", "BBBBBBBBBBBB", 20, "AAAAAAAAAA BBBBBBBBB"},
        {"", "", 80, nullptr},
    };
    for (const Case& c : cases) {
        const QString text = COrdersShow::ComposeThreeParts(c.left, "", c.right, c.width);
        if (c.text)
            EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.left;
        else
            EXPECT_EQ(text, QString(17 + 27, u' ')) << "pads stop at 17 and 27 blanks";
    }
    // A wide character counts two cells.
    EXPECT_EQ(COrdersShow::ComposeThreeParts(QString(9, QChar(0x4E2D)), "", "B", 20),
              QString(9, QChar(0x4E2D)) + " B");
}

TEST_F(OrderPanelSettingsTest, FireOrdersByTheirType)
{
    COrder order;
    // The type is compared without regard to case and without its outer blanks, but as a whole: a
    // longer word or a blank inside makes it an ordinary order.
    const std::pair<const char*, bool> cases[] = {
        {"  fire  ", true}, {"FIRE", true}, {"Fire", true}, {"FIREBALL", false}, {"", false}, {"fi re", false}};
    for (const auto& [type, fire] : cases) {
        order.SetOrderType(type);
        EXPECT_EQ(COrdersShow::IsFireOrder(&order), fire) << type;
    }
}

TEST_F(OrderPanelSettingsTest, AgeAlertsByMethodAndTime)
{
    COrderPanelOptions& o = show.Options();
    o.alertAttr = {Alert1, Alert2, Alert3};
    const int T = 0x0C0F;
    struct Case {
        std::array<int, 3> times;
        int method;
        int minutes;
        int expected;
    };
    // Method 0 takes the alert's background and keeps the caption's foreground, method 1 does the
    // reverse, and method 2 takes the alert whole. The highest threshold reached wins, and a
    // threshold of 0 is off: with {0, 4, 0} nothing happens at 3 minutes and Alert2 is still on at
    // 9.
    const Case cases[] = {
        {{2, 4, 6}, 1, 1, T},
        {{2, 4, 6}, 1, 2, 0x0C11},
        {{2, 4, 6}, 1, 4, 0x0C22},
        {{2, 4, 6}, 1, 6, 0x0C33},
        {{2, 4, 6}, 0, 4, 0x200F},
        {{2, 4, 6}, 2, 4, Alert2},
        {{2, 4, 6}, 0, 0, T},
        {{0, 4, 0}, 2, 3, T},
        {{0, 4, 0}, 2, 9, Alert2},
        {{0, 0, 0}, 2, 99, T},
    };
    const QDateTime received = clock.now();
    const auto waited = [&] { return std::chrono::milliseconds(received.msecsTo(clock.now())); };
    for (const Case& c : cases) {
        o.alertMinutes = c.times;
        o.ageMethod = c.method;
        clock.set(received.addSecs(c.minutes * 60));
        EXPECT_EQ(show.ApplyAgeAttr(waited(), T, false), c.expected) << "method " << c.method << " at " << c.minutes;
    }
    // Half a second short of a minute already counts as one.
    o.alertMinutes = {1, 0, 0};
    clock.set(received.addMSecs(59500));
    // GetAgeAttr returns the alert unmixed, before a method is applied. 59.5 s rounds to 60 s, one
    // minute; 59.4 s rounds to 59 s, which is none.
    EXPECT_EQ(show.GetAgeAttr(waited(), T), Alert1);
    clock.set(received.addMSecs(59400));
    EXPECT_EQ(show.GetAgeAttr(waited(), T), T);
    // Blinking method: the alert and the caption background with its foreground.
    o.ageMethod = 3;
    clock.set(received.addSecs(120));
    EXPECT_EQ(show.ApplyAgeAttr(waited(), T, true), Alert1);
    EXPECT_EQ(show.ApplyAgeAttr(waited(), T, false), 0x0C11);
}

TEST_F(OrderPanelSettingsTest, OrderChangeEventByMethod)
{
    COrderPanelOptions& o = show.Options();
    o.statusEvent = true;
    o.orderChangeAttr = 0xD200;
    const int T = 0x0C0F;
    struct Case {
        int method;
        bool focused;
        bool blink;
        bool flip;
        int expected;
    };
    // Method 0 replaces the background, 1 the foreground, 2 both, and 3 shows the whole event
    // colour while flip is set. A focused caption keeps its colour with method 0, but blinks with
    // method 3, and with method 2 once blinkFocused is on.
    const Case cases[] = {
        {0, false, false, false, 0xD20F}, {1, false, false, false, 0x0C00}, {2, false, false, false, 0xD200},
        {3, false, false, true, 0xD200},  {3, false, false, false, T},      {0, true, false, true, T},
        {2, true, true, true, 0xD200},    {2, true, true, false, T},        {3, true, false, true, 0xD200},
    };
    for (const Case& c : cases) {
        o.statusEventMethod = c.method;
        o.blinkFocused = c.blink;
        EXPECT_EQ(show.ApplyStatusEventAttr(true, T, c.focused, c.flip), c.expected) << "method " << c.method;
    }
    EXPECT_EQ(show.ApplyStatusEventAttr(false, T, false, true), T);
    o.statusEvent = false;
    EXPECT_EQ(show.ApplyStatusEventAttr(true, T, false, true), T);
}

TEST_F(OrderPanelSettingsTest, BlinkPhaseFlipsOncePerPeriodAndAtAMinuteChange)
{
    show.Options().statusEvent = true;
    show.Options().orderChangeAttr = 0xD200;
    show.Options().statusEventMethod = 3;
    ASSERT_GE(list.AddOrder("1", "Dine"), 0);
    list.SetStatus("1", 0);
    list.SetStatus("1", 1); // a changed status
    // No order has this ID, so order 1 is not focused and its caption starts in the normal colour.
    list.SetSelectedOrderID("other");
    show.Layout(&list);
    const int start = show.GetBlinkPhase();
    QList<int> phases, captions;
    for (int step = 0; step < 6; ++step) {
        clock.advance(500ms);
        // Refresh flips the phase when a full second has passed, so at 1.0, 2.0 and 3.0 s, which
        // are the second, fourth and sixth of these half-second steps.
        show.Refresh(&list, &link);
        phases << show.GetBlinkPhase();
        captions << show.GetTable().GetCell(0)->GetRun(0).GetAttribute();
    }
    EXPECT_EQ(phases, QList<int>({start, !start, !start, start, start, !start}));
    EXPECT_EQ(captions, QList<int>({kCaptionNormal, 0xD200, 0xD200, kCaptionNormal, kCaptionNormal, 0xD200}));
    EXPECT_TRUE(clock.sleeps().empty()) << "the pause between two users is the station's, not the panel's";

    clock.set(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 59, 900)));
    // This Refresh sets the time to measure from. 200 ms later the clock reads 12:01:00.1, and the
    // new minute makes a blink due before a full second is over; another 200 ms within the same
    // minute does not.
    show.Refresh(&list, &link);
    clock.advance(200ms);
    EXPECT_TRUE(show.IsBlinkDue());
    show.Refresh(&list, &link);
    clock.advance(200ms);
    EXPECT_FALSE(show.IsBlinkDue());
}

TEST_F(OrderPanelSettingsTest, ItemAttributePrecedence)
{
    COrderPanelOptions& o = show.Options();
    o.colourFinished = true;
    o.finishedAttr = 0x001F;
    o.colourBumped = true;
    o.bumpedAttr = 0xEDEA;
    o.removedAttr = 0xEE6A;
    o.defaultItemAttr = 0x00D7;
    o.focusAttr = 0x000F;
    struct Case {
        bool done, removed, bumped, focused;
        int focusMethod;
        int own;
        int expected;
    };
    // Focus with method 0 beats bumped, bumped beats removed, removed beats finished, and finished
    // beats the item's own colour; an own colour of 0 falls back to the default. Method 1 does not
    // colour, so the last case shows the bumped colour although the item is focused.
    const Case cases[] = {
        {false, false, false, false, 0, 0x0102, 0x0102}, {false, false, false, false, 0, 0, 0x00D7},
        {true, false, false, false, 0, 0x0102, 0x001F},  {true, true, false, false, 0, 0x0102, 0xEE6A},
        {true, true, true, false, 0, 0x0102, 0xEDEA},    {false, true, true, true, 0, 0x0102, 0x000F},
        {false, true, true, true, 1, 0x0102, 0xEDEA},
    };
    for (const Case& c : cases) {
        CItem item;
        item.SetAttr(c.own);
        item.SetDone(c.done);
        item.SetRemoved(c.removed);
        item.SetBumped(c.bumped);
        o.focusMethod = c.focusMethod;
        EXPECT_EQ(show.GetItemAttr(&item, c.focused, c.own), c.expected)
            << c.done << c.removed << c.bumped << c.focused << c.focusMethod;
    }
    o.colourFinished = false;
    CItem done;
    done.SetDone(true);
    EXPECT_EQ(show.GetItemAttr(&done, false, 0x0102), 0x0102);
}

TEST_F(OrderPanelSettingsTest, FocusedItemByMethod)
{
    show.Options().focusAttr = 0x000F;
    show.Options().focusChar = ">";
    AddOrder("1", {"Soup", "Tea"});
    list.SetSelectedOrderID("1");
    list.SetSelectedItemID(list.GetItemElementID("1", "2"));
    show.Options().focusMethod = 0;
    show.Layout(&list);
    EXPECT_EQ(CellText(2), " 1 Tea");
    EXPECT_EQ(CellAttr(2), 0x000F);
    EXPECT_EQ(CellAttr(1), show.GetOptions().defaultItemAttr);
    show.Options().focusMethod = 1;
    show.Layout(&list);
    EXPECT_EQ(CellText(2), "> 1 Tea");
    EXPECT_EQ(CellText(1), " 1 Soup");
}

TEST_F(OrderPanelSettingsTest, HiddenPreparationCountsTheWaitingItems)
{
    show.PreparationSetting().SetEnabled(true);
    show.PreparationSetting().SetMode(CPreparationSetting::HideWaiting);
    AddOrder("1", {"Soup", "Steak", "Fish", "Pie"});
    COrder* order = list.FindOrder("1");
    order->SetPrepStartNow();
    // Soup has no delay and shows at once; the other three wait and are folded into one line that
    // counts them.
    for (const char* id : {"2", "3", "4"})
        Item("1", id)->SetDelay(10);
    show.Layout(&list);
    EXPECT_EQ(CellText(1), " 1 Soup");
    EXPECT_EQ(CellText(2).trimmed(), "--> 3");
    EXPECT_EQ(Kind(CellTag(2)), "SEAT");
    EXPECT_EQ(Kind(CellTag(3)), "NUL");
}

TEST_F(OrderPanelSettingsTest, NewlyDueItemBlinksInverseForEightSeconds)
{
    show.PreparationSetting().SetEnabled(true);
    show.Options().defaultItemAttr = 0x0C0F;
    AddOrder("1", {"Soup"});
    COrder* order = list.FindOrder("1");
    order->SetPrepStartNow();
    Item("1", "1")->SetStarted(true);
    // The item is newly due from here, so the ten steps below run through its eight seconds and
    // two beyond.
    Item("1", "1")->SetStartSeconds(0);
    show.Layout(&list);
    QList<int> attributes;
    for (int step = 0; step < 10; ++step) {
        clock.advance(1000ms);
        show.Refresh(&list, &link);
        attributes << CellAttr(1);
    }
    // Inverse swaps the two bytes, 0x0C0F to 0x0F0C, on every second step. Had the blinking gone
    // on, the ninth value would be inverse again, so the normal colour there proves the end; the
    // eighth, at the limit itself, is not checked.
    EXPECT_EQ(attributes.mid(0, 7), QList<int>({0x0F0C, 0x0C0F, 0x0F0C, 0x0C0F, 0x0F0C, 0x0C0F, 0x0F0C}));
    EXPECT_EQ(attributes.mid(8), QList<int>({0x0C0F, 0x0C0F})) << "the relayout brought the normal colour back";
}

TEST_F(OrderPanelSettingsTest, WaitingOrderCaptionIsDrawnPlainly)
{
    show.PreparationSetting().SetEnabled(true);
    show.PreparationSetting().SetWaitingAttr(0xEEE9);
    AddOrder("1", {"Soup"});
    AddOrder("2", {"Tea"});
    list.SetSelectedOrderID("1");
    show.Layout(&list);
    show.Refresh(&list, &link);
    const int second = show.GetTable().GetFirstCellIndex(0, 1);
    EXPECT_FALSE(show.GetTable().GetCell(second)->IsColorRunMode());
    EXPECT_EQ(CellAttr(second), 0xEEE9);
    EXPECT_TRUE(show.GetTable().GetCell(0)->IsColorRunMode()) << "the selected order keeps its caption";
}

class OrderPanelLoadTest : public TempDirTest {
protected:
    // clock must stay ahead of scopedClock, which is built from it and, being the later member, is
    // destroyed first.
    FakeClock clock;
    ScopedClock scopedClock{clock};
};

TEST_F(OrderPanelLoadTest, BuiltInValuesAndLoadedDefaults)
{
    COrdersShow show;
    // o refers to the live options, so the checks after each LoadSettings read the current values
    // through it.
    const COrderPanelOptions& o = show.GetOptions();
    EXPECT_EQ(o.captionNormalAttr, 0xD200);
    EXPECT_EQ(o.finishedChar, "*");
    EXPECT_EQ(o.bumpedChar, "*");
    EXPECT_TRUE(o.markFinished && o.markBumped);
    EXPECT_EQ(o.ageMethod, 1);
    EXPECT_EQ(show.FindCaptionFieldAt(0, 0, -1), COrdersShow::FieldOrderID);
    EXPECT_FALSE(show.LoadSettings(nullptr, SettingUserIndex::A));
    EXPECT_EQ(o.captionNormalAttr, 0xD200);

    CVXSetting settings;
    // An untouched CVXSetting brings its own defaults, which differ from the built-in ones: the
    // caption colour goes from 0xD200 to 0xEAD7 and the bumped mark from * to #.
    ASSERT_TRUE(show.LoadSettings(&settings, SettingUserIndex::A));
    EXPECT_TRUE(o.showFooter);
    EXPECT_EQ(o.captionNormalAttr, 0xEAD7);
    EXPECT_EQ(o.captionFocusAttr, 0x058D);
    EXPECT_EQ(o.alertAttr, (std::array<int, 3>{0x17, 0x20, 0x23}));
    EXPECT_EQ(o.alertMinutes, (std::array<int, 3>{2, 4, 6}));
    EXPECT_EQ(o.markerLayout, 2);
    EXPECT_EQ(o.addOnAttr, 0x001D);
    EXPECT_EQ(o.finishedAttr, 0x001F);
    EXPECT_EQ(o.bumpedChar, "#");
    EXPECT_EQ(o.forceBumpedMark, ".");
    EXPECT_EQ(o.voidMessage, "QTY Modified");
    EXPECT_EQ(o.fireAttr, 0x2300);
    EXPECT_EQ(o.focusMethod, 1);
    EXPECT_EQ(o.focusChar, ">");
    EXPECT_EQ(o.removedAttr, 0xEE6A);
    EXPECT_EQ(o.itemShowingMode, 0);
    EXPECT_FALSE(show.IsPreparationEnabled());
    EXPECT_EQ(show.FindCaptionFieldAt(0, 1, -1), COrdersShow::FieldOrderType);
    EXPECT_EQ(show.FindCaptionFieldAt(2, 2, -1), COrdersShow::FieldTimer);
    EXPECT_EQ(show.FindCaptionFieldAt(0, 2, -1), COrdersShow::FieldDestination);
    EXPECT_EQ(show.FindCaptionFieldAt(2, 0, -1), COrdersShow::FieldOrderStatus);

    // A table rebuilt by a format keeps the marker layout and colour.
    ASSERT_TRUE(show.SetFormat(13));
    show.SetRect({0, 1, 79, 24});
    const CKDSTable& table = show.GetTable();
    EXPECT_EQ(table.GetMarkerLayout(), 2);
    // The marker is the cell after the last line of a panel, so its index is the panel's first
    // cell plus the row height.
    EXPECT_TRUE(table.GetCell(table.GetFirstCellIndex(0, 0) + table.GetRowHeight(0))->IsVertical());
}

TEST_F(OrderPanelSettingsTest, ChangedQuantityBlinksWithTheRefresh)
{
    COrderPanelOptions& o = show.Options();
    o.qtyEvent = true;
    o.qtyEventMethod = 3;
    o.qtyChangeAttr = 0x05D7;
    o.defaultItemAttr = 0x000F;
    AddOrder("1", {"Soup"});
    Item("1", "1")->SetQtyChanged(true);
    show.Layout(&list);
    EXPECT_EQ(CellAttr(1), 0x000F);
    QList<int> attributes;
    for (int step = 0; step < 4; ++step) {
        clock.advance(1000ms);
        show.Refresh(&list, &link);
        attributes << CellAttr(1);
    }
    EXPECT_EQ(attributes, QList<int>({0x05D7, 0x000F, 0x05D7, 0x000F}));
    // Without a connected link the item lines are left alone.
    clock.advance(1000ms);
    // The next blink step would show 0x05D7, so the normal colour proves that this Refresh skipped
    // the item lines.
    show.Refresh(&list, nullptr);
    EXPECT_EQ(CellAttr(1), 0x000F);
}

TEST_F(OrderPanelSettingsTest, OrderIconGoesWhereItsLineSays)
{
    show.SetIconFile(3, "pizza.bmp");
    COrderCaptionSetting& icon = show.CaptionSetting(COrdersShow::FieldOrderIcon);
    icon.SetShown(true);
    icon.SetPosition(2);
    AddOrder("1", {"Soup"});
    list.FindOrder("1")->SetIconIndex(3);
    struct Case {
        bool shown;
        int line;
        int index;
        const char* caption;
        const char* footer;
    };
    const Case cases[] = {
        {true, 0, 3, "pizza.bmp", ""}, {true, 1, 3, "pizza.bmp", ""}, {true, 2, 3, "", "pizza.bmp"},
        {false, 0, 3, "", ""},         {true, 0, 32, "", ""},
    };
    for (const Case& c : cases) {
        icon.SetShown(c.shown);
        icon.SetLine(c.line);
        list.FindOrder("1")->SetIconIndex(c.index);
        show.Layout(&list);
        const CKDSTable& table = show.GetTable();
        EXPECT_EQ(table.GetCell(0)->GetPicturePath(), c.caption) << c.line << " " << c.index;
        EXPECT_EQ(table.GetCell(9)->GetPicturePath(), c.footer) << c.line << " " << c.index;
    }
    // The alignment equals the icon's position, 2, and stands even though the last case leaves the
    // footer without a picture.
    EXPECT_EQ(show.GetTable().GetCell(9)->GetPictureAlign(), 2);
}

TEST_F(OrderPanelSettingsTest, VerticalMarkerTakesTheCaptionColour)
{
    show.SetMarkerLayout(2);
    AddLongOrder("7", 12);
    show.Layout(&list);
    show.Refresh(&list, &link);
    show.Draw(&link);
    // The marker runs down the border right of the first panel.
    EXPECT_TRUE(CellsHaveColours(link.Screen(), 20, 2, 1, 1, 0x05, 0x0F));
    EXPECT_TRUE(CellsHaveColours(link.Screen(), 20, 3, 1, 1, 0x0F, 0x00));
}
