/*
 * Checks which frames a user mode puts on the cell link when it is drawn, and that it stays silent
 * when nothing has changed. The tests draw into a recording link, turn the recorded frames into
 * hex and compare them with exact byte sequences, while a fake clock notes the pauses. The screen
 * grid lookup is tested without a link.
 */
#include "stations/UserMode.h"

#include "stations/VX7100.h"

#include "FakeClock.h"
#include "RecordingCellLink.h"
#include "RecordingUserMode.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// Each frame as it went over the wire, in hex.
QStringList Wire(const QList<HostFrame>& frames)
{
    QStringList wire;
    for (const HostFrame& frame : frames) {
        // Code 0x05 with payload 03 becomes "02 01 05 03 03": two lead bytes, code, payload, end
        // byte.
        const QByteArray bytes = QByteArray("\x02\x01", 2) + char(frame.code) + frame.payload + '\x03';
        wire << QString::fromLatin1(bytes.toHex(' '));
    }
    return wire;
}

class UserModeDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(link.IsReady());
        link.ClearFrames();
    }

    // Empties the link before drawing, so the result holds the frames of this draw alone.
    QStringList Pass()
    {
        link.ClearFrames();
        mode.Draw(&link);
        return Wire(link.Frames());
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    RecordingCellLink link;
    RecordingUserMode mode;
};

} // namespace

TEST_F(UserModeDraw, NewModeSendsScreenModeAndCodePageOnceThroughTheStation)
{
    RecordingUserModes modes;
    CVX7100 device;
    device.SetUserMode(0);
    ASSERT_NE(modes.Last(), nullptr);

    EXPECT_EQ(device.OnIdle(link), 1);
    EXPECT_EQ(Wire(link.Frames()),
              (QStringList{"02 01 05 03 03", "02 01 51 03", "02 01 18 03", "02 01 21 00 03"}));
    link.ClearFrames();
    EXPECT_EQ(device.OnIdle(link), 1);
    EXPECT_TRUE(link.Frames().isEmpty());
    EXPECT_EQ(link.Screen().Mode(), 3);
}

TEST_F(UserModeDraw, OnlyWhatChangedGoesOut)
{
    // Sends the starting state, so that the later passes show changes only.
    Pass();
    mode.SetCodePage(CodePageUnicode);
    EXPECT_EQ(Pass(), QStringList{"02 01 20 03"});
    EXPECT_EQ(clock.sleeps(), std::vector<std::chrono::milliseconds>{300ms});

    mode.SetCodePage(CodePageUnicode);
    // Type 2 is already in force, so setting it again leaves nothing to send.
    mode.SetDisplayType(2);
    EXPECT_TRUE(Pass().isEmpty());

    // A new size brings the code page with it, once.
    mode.SetCodePage(CodePage852);
    mode.SetDisplayType(3);
    // The wire carries the display type plus one: 3 goes out as 04.
    EXPECT_EQ(Pass(), (QStringList{"02 01 05 04 03", "02 01 51 03", "02 01 18 03", "02 01 21 02 03"}));
    EXPECT_TRUE(Pass().isEmpty());

    // An index no controller knows sends no screen mode.
    mode.SetDisplayType(6);
    EXPECT_EQ(Pass(), (QStringList{"02 01 18 03", "02 01 21 02 03"}));
}

TEST(UserModeGrid, EachScreenSizeHasItsGrid)
{
    struct Case {
        int displayType;
        int columns;
        int rows;
    };
    const Case cases[] = {{0, 40, 26}, {1, 64, 26}, {2, 80, 26}, {3, 106, 31}, {4, 129, 42}, {5, 169, 52}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displayType);
        int columns = 0;
        int rows = 0;
        ASSERT_TRUE(CUserMode::GetScreenGrid(c.displayType, columns, rows));
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(rows, c.rows);
    }
    for (int displayType : {6, -1}) {
        // Values that are no grid size here, to show that a refused type leaves both outputs
        // untouched.
        int columns = 7;
        int rows = 9;
        EXPECT_FALSE(CUserMode::GetScreenGrid(displayType, columns, rows));
        EXPECT_EQ(columns, 7);
        EXPECT_EQ(rows, 9);
    }
}
