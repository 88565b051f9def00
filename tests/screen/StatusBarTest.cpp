/*
 * Tests the status line at the bottom of the screen, with its text, separator bars, touch picture
 * and touch zones, and the scrolling and blinking message lines. Compose builds the text and
 * reports where the bars go. Draw sends text and picture, each only while it is marked dirty, and
 * a mark is cleared only by a successful send. The message lines read a fake clock, so their steps
 * are driven by advancing it and not by waiting.
 */
#include "CellLinkTest.h"
#include "ControllerBitmap.h"

#include "screen/MessageLines.h"
#include "screen/StatusBarInfo.h"
#include "stations/KeyCommand.h"

using namespace std::chrono_literals;

namespace {

constexpr int Left = 10, Width = 60;

// A user's status line of 60 cells from column 10 with the button picture
// and bump statistics for 12 orders in 95 seconds.
class StatusBarTest : public CellLinkTest {
protected:
    void SetUp() override
    {
        CellLinkTest::SetUp();
        bar.SetGeometry(Width, Left);
        bar.SetColors(0xFF, 0x10);
        bar.SetTouchPictures(true);
        bar.SetShowBumpStatistics(true);
        bar.SetBumpedInfo(12, 95);
        bar.SetButtonPicture(bitmapWithEtx(160, 16));
        bar.SetDigitPicture(bitmapWithEtx(288, 16));
        // Every state gets its own text, so a drawn line also tells which state was used.
        for (int state = 0; state < CStatusBarInfo::StateCount; ++state)
            bar.SetText(state, QStringLiteral("State %1").arg(state));
    }

    // Returns the whole row from column 0, so tests skip the first Left cells to reach the bar's
    // own text.
    QString Status() const { return link.Screen().StatusText(); }
    // Row 0xFF addresses the status line, not a numbered text row.
    SimCell At(int column) const { return link.Screen().Cell(column, 0xFF); }

    CStatusBarInfo bar;
};

// The picture takes 20 of the 60 cells and leaves 40 for text. " Bumped:12x95s" needs 14 of them,
// so the base text is padded or cut to 26, and the bar sits at that offset, on the blank before
// the statistics.
TEST_F(StatusBarTest, BaseTextFillsItsRoomBeforeTheStatistics)
{
    const struct {
        QString text;
        QString base;
    } cases[] = {
        {QStringLiteral("Short"), QStringLiteral("Short").leftJustified(26)},
        {QString(40, u'x'), QString(26, u'x')},
    };
    for (const auto& c : cases) {
        bar.SetText(0, c.text);
        std::vector<quint16> bars;
        EXPECT_EQ(bar.Compose(&bars), c.base + QStringLiteral(" Bumped:12x95s"));
        EXPECT_EQ(bars, std::vector<quint16>{26});
    }
    // Without padding the statistics follow the base text directly, however much room is left.
    bar.SetNoPadding(true);
    bar.SetText(0, QStringLiteral("Short"));
    EXPECT_EQ(bar.Compose(), QStringLiteral("Short Bumped:12x95s"));
}

TEST_F(StatusBarTest, HoldCountShowsOnlyInHoldMode)
{
    bar.SetHoldCount(4);
    EXPECT_FALSE(bar.Compose().contains(QStringLiteral("Hold")));
    bar.SetHoldMode(true);
    std::vector<quint16> bars;
    const QString line = bar.Compose(&bars);
    EXPECT_TRUE(line.endsWith(QStringLiteral(" Bumped:12x95s Hold:4")));
    // The hold count takes its seven cells from the base text, which shrinks from 26 to 19. 19 +
    // 14 + 7 still fills the 40 cells.
    EXPECT_EQ(line.size(), Width - CStatusBarInfo::kButtonPictureWidth);
    EXPECT_EQ(bars.size(), 2u);
    bar.SetHoldCount(0);
    EXPECT_FALSE(bar.Compose().contains(QStringLiteral("Hold")));
}

TEST_F(StatusBarTest, DrawsTextBarsAndPictureOnce)
{
    bar.Draw(&link);
    EXPECT_TRUE(Status().mid(Left).startsWith(QStringLiteral("State 0")));
    // Compose leaves a blank at this offset and Draw puts the bar there. Its colour depends on the
    // background: 0xE0 on 0xFF here, and 0x00 on 0x12 further down.
    EXPECT_EQ(At(Left + 26).ch, U'|');
    EXPECT_EQ(At(Left + 26).foreground, 0xE0);
    EXPECT_EQ(At(Left + 26).background, 0xFF);
    ASSERT_EQ(link.Screen().Pictures().size(), 1);
    EXPECT_EQ(link.Screen().Pictures()[0].column, Left + 40);
    EXPECT_EQ(link.Screen().Pictures()[0].row, 0xFF);

    link.ClearFrames();
    bar.Draw(&link); // nothing changed
    EXPECT_TRUE(link.Frames().isEmpty());

    bar.SetColors(0x12, 0x10);
    // Marks the text for sending again but not the picture, so the picture count below stays at
    // one.
    bar.Invalidate();
    bar.Draw(&link);
    EXPECT_EQ(At(Left + 26).foreground, 0x00);
    EXPECT_EQ(link.Screen().Pictures().size(), 1); // the picture was clean
}

TEST_F(StatusBarTest, AParkedCountThatWentLeavesTheLineAtTheNextDraw)
{
    bar.SetExtraText(QStringLiteral("Parked Orders:1"));
    bar.Draw(&link);
    EXPECT_TRUE(Status().contains(QStringLiteral("Parked Orders:1")));
    // No Invalidate follows, so clearing the extra text has to mark the line dirty by itself.
    bar.SetExtraText(QString());
    bar.Draw(&link);
    EXPECT_FALSE(Status().contains(QStringLiteral("Parked Orders")));
}

TEST_F(StatusBarTest, NoStateOrAnUnknownOneDrawsNothing)
{
    for (int state : {int(StatusBarNone), 5, -7}) {
        bar.SetState(state);
        bar.Draw(&link);
        EXPECT_TRUE(link.Frames().isEmpty()) << state;
        // The text stays marked as unsent, so it is still due once a valid state is set.
        EXPECT_TRUE(bar.IsTextDirty());
    }
}

TEST_F(StatusBarTest, FailedSendIsResentOnTheNextPass)
{
    // One refusal more than the retries breaks the link during the first send, so neither the text
    // nor the picture may count as drawn.
    link.RefuseWrites(CVX7Socket::kSendRetries + 1);
    bar.Draw(&link);
    EXPECT_TRUE(bar.IsTextDirty());
    EXPECT_TRUE(bar.IsPictureDirty());
    ASSERT_TRUE(link.Reconnect());
    bar.Draw(&link);
    EXPECT_FALSE(bar.IsTextDirty());
    EXPECT_FALSE(bar.IsPictureDirty());
    EXPECT_TRUE(Status().mid(Left).startsWith(QStringLiteral("State 0")));
}

TEST_F(StatusBarTest, TouchZonesAnswerCommands)
{
    // One past the last column of the bar. The pictures are right-aligned, so zones are counted
    // back from here: the button picture has four zones of 5 cells, the digit picture twelve of 3.
    // For e - 21, (36 - 21) / 3 = 5 gives command 605.
    const int e = Left + Width;
    const struct {
        int mode, column, row, expected;
    } cases[] = {
        {CStatusBarInfo::ButtonPicture, e - 18, 255, CmdBump},
        {CStatusBarInfo::ButtonPicture, e - 15, 255, CmdUnbump},
        {CStatusBarInfo::ButtonPicture, e - 6, 255, CmdSummary},
        {CStatusBarInfo::ButtonPicture, e - 1, 255, CmdTransfer},
        {CStatusBarInfo::ButtonPicture, e - 21, 255, NoCommand},
        {CStatusBarInfo::ButtonPicture, e - 18, 24, NoCommand},
        {CStatusBarInfo::DigitPicture, e - 36, 255, 600},
        {CStatusBarInfo::DigitPicture, e - 21, 255, 605},
        {CStatusBarInfo::DigitPicture, e - 1, 255, 611},
        {CStatusBarInfo::DigitPicture, e, 255, NoCommand},
        {2, e - 1, 255, NoCommand},
    };
    for (const auto& c : cases) {
        bar.SetPictureMode(c.mode);
        EXPECT_EQ(bar.HitTest(c.column, c.row), c.expected) << c.mode << ":" << c.column;
    }
    bar.SetTouchPictures(false);
    EXPECT_EQ(bar.HitTest(e - 1, 255), NoCommand);
    EXPECT_EQ(bar.GetPictureWidth(), 0);
}

TEST(MessageLines, ScrollLineTurnsOneStepPerPassAfterItsTime)
{
    FakeClock clock;
    ScopedClock scoped(clock);
    CScrollInfo scroll;
    scroll.Clear();
    for (const char* m : {"A", "B", "C"})
        scroll.AddMessage(QString::fromLatin1(m));
    EXPECT_EQ(scroll.GetText(), QStringLiteral(" A B C"));
    // The line turns only after more than 800 ms: at exactly 800 it stays, and one more
    // millisecond moves it.
    clock.advance(800ms);
    EXPECT_EQ(scroll.GetText(), QStringLiteral(" A B C"));
    clock.advance(1ms);
    EXPECT_EQ(scroll.GetText(), QStringLiteral(" B C A"));
    clock.advance(801ms);
    EXPECT_EQ(scroll.GetText(), QStringLiteral(" C A B"));
    // A long gap still turns the line by one step; missed steps are not caught up.
    clock.advance(5000ms);
    EXPECT_EQ(scroll.GetText(), QStringLiteral(" A B C"));
    scroll.SetPrefix(QStringLiteral(">>"));
    EXPECT_EQ(scroll.GetText(), QStringLiteral(">> A B C"));
}

TEST(MessageLines, BlinkLineAlternatesWithBlanks)
{
    FakeClock clock;
    ScopedClock scoped(clock);
    CBlinkInfo blink;
    blink.SetText(QStringLiteral("NEW"));
    QStringList seen;
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass lies just beyond the blink time, so each call flips the phase. The first flip
        // shows the text.
        clock.advance(501ms);
        seen << blink.GetBlinkText();
    }
    // The blank phase is as wide as the text, so drawing it covers the old letters.
    EXPECT_EQ(seen, (QStringList{"NEW", "   ", "NEW", "   "}));
    clock.advance(100ms);
    EXPECT_EQ(blink.GetBlinkText(), QStringLiteral("   "));
    blink.Clear();
    EXPECT_FALSE(blink.HasText());
    clock.advance(501ms);
    EXPECT_TRUE(blink.GetBlinkText().isEmpty());
}

} // namespace
