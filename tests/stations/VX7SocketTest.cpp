/*
 * Drives the controller link over a real local TCP connection to a simulator and checks both
 * directions: the bytes that commands put on the wire with their effect on the simulated screen,
 * and the calls that incoming events cause on the device or console owner. A link subclass fails
 * or shortens writes on demand, which exercises retries, partial writes and giving up, while a
 * fake clock records the pauses instead of waiting. Since data arrives through the event loop,
 * tests wait for a condition before reading the other side. The last tests cover reconnecting in
 * the middle of a frame and the limit on log lines under garbage.
 */
#include "stations/VX7Socket.h"

#include "stations/ControllerFrame.h"
#include "tools/vxsim/VxSimulator.h"

#include "ControllerBitmap.h"
#include "FakeClock.h"
#include "LogText.h"
#include "RecordingLinkOwner.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QRandomGenerator>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <memory>

using namespace std::chrono_literals;

namespace {


QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// Runs the event loop while it polls, so link and simulator can exchange data meanwhile. It
// returns false once the limit has passed, and callers assert on that.
bool until(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kWaitLimitMs);
}

// A link whose writes can be made to fail or to be taken in small parts,
// and that keeps the bytes each write took.
class TestLink : public CVX7Socket {
public:
    int failures = 0; // the next writes that fail
    int chunk = 0;    // most bytes one write takes; 0 for all
    int attempts = 0;
    int failOnAttempt = 0; // this attempt (counted from 1) fails
    // One entry per write that took bytes, so the number of entries also shows how a frame was
    // split.
    QList<QByteArray> writes;

    QByteArray Written() const { return writes.join(); }

protected:
    // Counts the attempt before deciding its outcome, so failed attempts are numbered too. The
    // failure by number is tested first and leaves the failures counter alone. Otherwise the real
    // write runs on at most chunk bytes, and what it accepted is recorded, not what was asked for.
    int Send(const void* data, int length, int flags) override
    {
        ++attempts;
        if (attempts == failOnAttempt)
            return kSocketError;
        if (failures > 0) {
            --failures;
            return kSocketError;
        }
        const int sent = CVX7Socket::Send(data, chunk > 0 ? qMin(length, chunk) : length, flags);
        if (sent > 0)
            writes.append(QByteArray(static_cast<const char*>(data), sent));
        return sent;
    }
};

// Gives each test a connected link with a recording device and a recording screen copy. Drawing
// reaches both the controller and the copy until a test sets another output mode.
class VX7SocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.Listen(0));
        // Device and copy are attached before connecting, so the device's call list begins with
        // "Connect"; tests that compare whole lists clear it or expect that entry.
        link.SetDevice(&device);
        link.SetDosScreen(&copy);
        Connect();
    }

    void Connect()
    {
        link.Connect(QStringLiteral("127.0.0.1"), sim.Port());
        // Both ends must be up: the link can report a connection before the simulator has taken
        // its host, and a test sending events at once needs that host.
        ASSERT_TRUE(until([&] { return link.IsConnected() && sim.HasHost(); }));
    }

    // Waits for one exact call text. As the stream keeps its order, hearing the last event sent
    // also means that the ones before it have been handled.
    bool DeviceHeard(const QString& call)
    {
        return until([&] { return device.calls.contains(call); });
    }

    std::vector<std::chrono::milliseconds> Sleeps() const { return clock.sleeps(); }

    // Members are destroyed in reverse order: the link goes before the copy, device and simulator
    // it works with, and the scoped clock before the clock it refers to.
    FakeClock clock;
    ScopedClock scopedClock{clock};
    CVxSimulator sim;
    RecordingSocketDevice device;
    RecordingScreenCopy copy;
    TestLink link;
};

} // namespace

TEST_F(VX7SocketTest, ScreenModeAndCodePageGoOutByteExact)
{
    EXPECT_TRUE(link.SetScreenMode(2));
    // Mode 2 travels as 03, one more than the index, and a second frame, code 0x51 or 81, follows
    // it.
    EXPECT_EQ(link.writes, (QList<QByteArray>{hex("02 01 05 03 03"), hex("02 01 51 03")}));
    EXPECT_TRUE(until([&] { return sim.CountOf(ControllerCommand::Command81) == 1; }));
    EXPECT_EQ(sim.Screen().Mode(), 3);
    EXPECT_EQ(copy.calls, QStringList{QStringLiteral("SetMode(3)")});

    link.writes.clear();
    // Indexes outside 0 to 5 are refused before anything is written.
    EXPECT_FALSE(link.SetScreenMode(6));
    EXPECT_FALSE(link.SetScreenMode(-1));
    EXPECT_TRUE(link.writes.isEmpty());

    link.SetCodePage(CodePageUnicode);
    EXPECT_EQ(link.writes, QList<QByteArray>{hex("02 01 20 03")});
    // Only the switch to Unicode pauses. The size check further down still finds this one entry
    // after the change to code page 850.
    EXPECT_EQ(Sleeps(), std::vector<std::chrono::milliseconds>{300ms});
    link.writes.clear();
    link.SetCodePage(CodePage850);
    EXPECT_EQ(link.writes, QList<QByteArray>{hex("02 01 21 01 03")});
    EXPECT_EQ(Sleeps().size(), 1u);
    EXPECT_TRUE(until([&] { return sim.CodePageType() == CodePage850; }));
}

TEST_F(VX7SocketTest, PrinterTransfersGoOutInFramesOf255Bytes)
{
    // The pattern repeats every 251 bytes, not every 255, so lost or swapped frames would change
    // the output. It also contains 02 and 03, which must pass as data and not as frame marks.
    QByteArray data(600, '\0');
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(i % 251);
    EXPECT_EQ(link.SendToPrinter(2, data, 250), 600);
    ASSERT_EQ(link.writes.size(), 3);
    // 600 bytes split into 255 + 255 + 90. The count byte stands at position 3, and five bytes of
    // framing surround the data.
    const int counts[] = {255, 255, 90};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(quint8(link.writes[i][2]), 0x1F);
        EXPECT_EQ(quint8(link.writes[i][3]), counts[i]);
        EXPECT_EQ(link.writes[i].size(), counts[i] + 5);
    }
    // A pause follows each frame, the last one included: three frames, three pauses.
    EXPECT_EQ(Sleeps(), (std::vector<std::chrono::milliseconds>{250ms, 250ms, 250ms}));
    EXPECT_TRUE(until([&] { return sim.PrinterOutput(2) == data; }));

    link.writes.clear();
    // Printer numbers 4 and 0 are refused: the result is 0 and nothing goes out.
    EXPECT_EQ(link.SendToPrinter(4, data, 0), 0);
    EXPECT_EQ(link.SendTextToPrinter(0, QStringLiteral("x"), 0), 0);
    EXPECT_TRUE(link.writes.isEmpty());

    // Text in pieces of 120 characters; a surrogate pair is never parted and
    // the count byte counts the converted bytes.
    const QString text = QString(119, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("\u00e9");
    // The text has 119 + 2 + 1 = 122 UTF-16 units, and the result counts those units, not bytes. A
    // cut at 120 would part the surrogate pair, so the first piece stops at 119.
    EXPECT_EQ(link.SendTextToPrinter(1, text, 0), 122);
    ASSERT_EQ(link.writes.size(), 2);
    EXPECT_EQ(quint8(link.writes[0][3]), 119);
    // The pair has no place in the single-byte code page and becomes one '?', so with e9 the
    // second frame counts 2 bytes although it stands for 3 units.
    EXPECT_EQ(link.writes[1], hex("02 01 0f 02 3f e9 03"));
    EXPECT_TRUE(until([&] { return sim.PrinterOutput(1) == QByteArray(119, 'a') + "?\xe9"; }));
}

TEST_F(VX7SocketTest, EveryCommandReachesTheSimulator)
{
    // The station's code page and the controller's are set separately: this field for the one, the
    // SetCodePage call below for the other.
    device.codePageType = CodePage850;
    link.SetLinkOn(true);
    EXPECT_TRUE(until([&] { return sim.IsLinkOn(); }));
    EXPECT_TRUE(link.SetScreenMode(1));
    EXPECT_TRUE(link.SendCommand24());
    link.SetCodePage(CodePage850);
    // The new size must be in force before the drawing below; mode 1 has 64 columns.
    EXPECT_TRUE(until([&] { return sim.Screen().Columns() == 64 && sim.CountOf(ControllerCommand::Command24) == 1; }));

    // The high byte of the attribute is the background and the low byte the foreground, so 0xD207
    // must arrive as 0xD2 and 0x07.
    EXPECT_TRUE(link.DrawText(2, 1, "Hi", 0xD207));
    EXPECT_TRUE(link.DrawChar(0, 2, 'X', 0x0001));
    EXPECT_TRUE(link.DrawString(0, 3, QStringLiteral("caf\u00e9 \u00f0"), 0x0001));
    EXPECT_TRUE(link.FillArea(0, 4, 3, 2, '#', 0x0009));
    EXPECT_TRUE(link.FillRect(10, 4, 2, 2, '*', 0x0009));
    EXPECT_TRUE(link.DrawBox(20, 6, 4, 3, 0x0102));
    // The box was sent last, so once it has been counted the drawing before it is on the screen
    // too and can be read without further waits.
    EXPECT_TRUE(until([&] { return sim.CountOf(ControllerCommand::Box) == 1; }));
    // A reference, not a snapshot: the waits further down see the screen change through it.
    const CSimScreen& screen = sim.Screen();
    EXPECT_TRUE(screen.RowText(1).startsWith(QStringLiteral("  Hi ")));
    EXPECT_EQ(screen.Cell(2, 1).background, 0xD2);
    EXPECT_EQ(screen.Cell(2, 1).foreground, 0x07);
    EXPECT_TRUE(screen.RowText(2).startsWith(QStringLiteral("X ")));
    EXPECT_TRUE(screen.RowText(3).startsWith(QStringLiteral("caf\u00e9 \u00f0 ")));
    // Three '#' from column 0, then seven blanks up to column 10, where the second fill starts.
    // Both fills are two rows high, so row 5 looks the same.
    EXPECT_TRUE(screen.RowText(4).startsWith(QStringLiteral("###       ** ")));
    EXPECT_TRUE(screen.RowText(5).startsWith(QStringLiteral("###       ** ")));
    EXPECT_EQ(screen.RowText(6).mid(20, 4), QStringLiteral("\u250C\u2500\u2500\u2510"));
    // A box of height 3 starting at row 6 has its lower edge in row 8.
    EXPECT_EQ(screen.RowText(8).mid(20, 4), QStringLiteral("\u2514\u2500\u2500\u2518"));

    EXPECT_TRUE(link.Beep(5, 3));
    EXPECT_TRUE(until([&] { return !sim.Beeps().isEmpty(); }));
    EXPECT_EQ(sim.Beeps().last().duration, 5);
    EXPECT_EQ(sim.Beeps().last().pitch, 3);

    EXPECT_TRUE(link.SendStatusLine(0, 255, 241, "Ready"));
    EXPECT_TRUE(until([&] { return screen.StatusText().startsWith(QStringLiteral("Ready")); }));
    EXPECT_TRUE(link.DrawStatusBar(0, 255, 241, QStringLiteral("Stat \u00e9")));
    EXPECT_TRUE(until([&] { return screen.StatusText().startsWith(QStringLiteral("Stat \u00e9")); }));
    link.writes.clear();
    EXPECT_TRUE(link.DrawBanner(224, 234));
    ASSERT_EQ(link.writes.size(), 1);
    // The two colours go out in the reverse order of the arguments: 234 (ea) first, then 224 (e0).
    EXPECT_EQ(link.writes[0].left(7), hex("02 01 32 00 ea e0 50"));
    EXPECT_TRUE(until([&] { return screen.StatusText().startsWith(CVX7Socket::BannerText()); }));

    // Commands the controller answers.
    link.SendKeepAlive();
    // The simulator answers the request, so this checks the way out and the way back together.
    EXPECT_TRUE(DeviceHeard(QStringLiteral("ControllerStatus(0)")));
    EXPECT_TRUE(link.RequireDir());
    EXPECT_TRUE(DeviceHeard(QStringLiteral("Data(20)")));
    EXPECT_TRUE(link.RequestPrinterStatus(1));
    EXPECT_TRUE(DeviceHeard(QStringLiteral("PrinterStatus(1,0)")));
    EXPECT_TRUE(link.SendCommand81());
    // The first of the two came along with SetScreenMode(1) above.
    EXPECT_TRUE(until([&] { return sim.CountOf(ControllerCommand::Command81) == 2; }));

    EXPECT_TRUE(link.ShowPicture(5, 0x30, 0x31, 0x32, "\\\\pc\\cards\\a.bmp"));
    EXPECT_TRUE(until([&] { return sim.Shown().shown; }));
    EXPECT_EQ(sim.Shown().value, 5);
    EXPECT_EQ(sim.Shown().keys, (std::array<int, 3>{0x30, 0x31, 0x32}));
    EXPECT_EQ(sim.Shown().path, QByteArray("\\\\pc\\cards\\a.bmp"));
    EXPECT_TRUE(link.HidePicture());
    EXPECT_TRUE(until([&] { return !sim.Shown().shown; }));

    // Unicode station: UTF-8 cell text, and wide runs of the status row.
    device.codePageType = CodePageUnicode;
    // From here on text goes out as UTF-8, so characters outside code page 850 can be drawn.
    link.SetCodePage(CodePageUnicode);
    EXPECT_TRUE(link.DrawString(0, 10, QStringLiteral("\u4e2d\u6587 ok"), 0x0001));
    EXPECT_TRUE(link.DrawTextUtf8(0, 11, QByteArray("\xc3\xa9t\xc3\xa9"), 0x0001));
    EXPECT_TRUE(link.DrawStatusBar(0, 255, 241, QStringLiteral("No \u4e2d!")));
    EXPECT_TRUE(until([&] { return screen.StatusText().startsWith(QStringLiteral("No \u4e2d!")); }));
    EXPECT_TRUE(until([&] { return screen.RowText(11).startsWith(QStringLiteral("\u00e9t\u00e9")); }));
    // Row 10 was sent before row 11, which has already been seen, so it needs no wait of its own.
    EXPECT_TRUE(screen.RowText(10).startsWith(QStringLiteral("\u4e2d")));

    link.SetLinkOn(false);
    EXPECT_TRUE(until([&] { return !sim.IsLinkOn(); }));
}

TEST_F(VX7SocketTest, PictureHoldingEtxBytesArrivesWhole)
{
    // Large enough to go out in several pieces.
    const QByteArray picture = bitmapWithEtx(40, 30);
    // Ensures that the bitmap really needs more than two pieces; a smaller one would not test the
    // joining.
    ASSERT_GT(picture.size(), 2 * ControllerFrame::kPicturePieceBytes);
    EXPECT_TRUE(link.SendData(3, 4, picture));
    // The closing ETX is a write of its own, after the three that carry the rest of the frame.
    EXPECT_EQ(link.writes.size(), 4);
    EXPECT_EQ(link.writes.last(), hex("03"));
    ASSERT_TRUE(until([&] { return !sim.Screen().Pictures().isEmpty(); }));
    EXPECT_EQ(sim.Screen().Pictures().last().bitmap, picture);
    EXPECT_EQ(sim.Screen().Pictures().last().column, 3);
    EXPECT_EQ(sim.Screen().Pictures().last().row, 4);

    // The link reads on in step: the next command is its own.
    EXPECT_TRUE(link.DrawText(0, 0, "after", 0x0001));
    EXPECT_TRUE(until([&] { return sim.Screen().RowText(0).startsWith(QStringLiteral("after")); }));
}

TEST_F(VX7SocketTest, AFailedWriteIsRetriedAfterAPause)
{
    // The first attempt fails, the link pauses 20 ms and the second attempt succeeds, so the
    // caller sees no failure and the link stays usable.
    link.failures = 1;
    EXPECT_TRUE(link.DrawText(0, 0, "one", 0x0001));
    EXPECT_EQ(Sleeps(), std::vector<std::chrono::milliseconds>{20ms});
    EXPECT_TRUE(link.IsUsable());
    EXPECT_FALSE(link.HasConnectFailed());
    EXPECT_TRUE(until([&] { return sim.Screen().RowText(0).startsWith(QStringLiteral("one")); }));

    // The last retry may still succeed.
    link.failures = 20;
    // Twenty failures are followed by a successful 21st attempt. Its 20 pauses join the one from
    // above, which makes 21.
    EXPECT_TRUE(link.DrawText(0, 1, "two", 0x0001));
    EXPECT_EQ(Sleeps().size(), 21u);
    EXPECT_TRUE(link.IsUsable());
}

TEST_F(VX7SocketTest, TwentyOneFailuresGiveUpAndBreakTheLink)
{
    // One failure more than the retries can absorb: the first attempt and all 20 retries fail.
    link.failures = 21;
    link.ResetByteCount();
    EXPECT_FALSE(link.Beep(1, 3));
    std::vector<std::chrono::milliseconds> pauses;
    // The pause grows by 20 ms with each retry, from 20 to 400 ms, 4.2 s in total on the fake
    // clock. No pause follows the last failure.
    for (int k = 1; k <= 20; ++k)
        pauses.push_back(std::chrono::milliseconds(20 * k));
    EXPECT_EQ(Sleeps(), pauses);
    EXPECT_EQ(link.attempts, 21);
    EXPECT_TRUE(link.HasConnectFailed());
    EXPECT_FALSE(link.IsUsable());
    EXPECT_FALSE(link.IsWritable());
    // Failed attempts add nothing to the byte count.
    EXPECT_EQ(link.GetByteCount(), 0);

    // Every later write fails at once, until the link is reset.
    EXPECT_FALSE(link.DrawText(0, 0, "x", 0x0001));
    // The attempt count stands still, so a broken link refuses the frame before it reaches Send,
    // and without pausing.
    EXPECT_EQ(link.attempts, 21);
    EXPECT_EQ(Sleeps().size(), 20u);

    // Closing clears the failed state; only then can a new connection write again.
    link.CloseLink();
    EXPECT_FALSE(link.HasConnectFailed());
    EXPECT_FALSE(link.IsConnected());
    Connect();
    EXPECT_TRUE(link.IsWritable());
    EXPECT_TRUE(link.DrawText(0, 0, "back", 0x0001));
    EXPECT_TRUE(until([&] { return sim.Screen().RowText(0).startsWith(QStringLiteral("back")); }));
}

TEST_F(VX7SocketTest, APartialWriteGoesOnWithTheRest)
{
    // With at most 3 bytes taken per write, the frame has to be completed by a series of writes,
    // which joined must equal it exactly.
    link.chunk = 3;
    link.ResetByteCount();
    const QByteArray frame = ControllerFrame::Text(0, 0, 0x0001, "partial writes");
    EXPECT_TRUE(link.DrawText(0, 0, "partial writes", 0x0001));
    EXPECT_GT(link.writes.size(), 1);
    EXPECT_EQ(link.Written(), frame);
    EXPECT_EQ(link.GetByteCount(), frame.size());
    // A short write is progress, not a failure, so it costs no pause.
    EXPECT_TRUE(Sleeps().empty());

    // A failure between the parts costs one retry and resumes where it stopped.
    link.writes.clear();
    // Restarts the count, so that the number below refers to this frame: attempt 1 takes 3 bytes,
    // attempt 2 fails, and attempt 3 goes on at the fourth byte.
    link.attempts = 0;
    link.failOnAttempt = 2;
    const QByteArray second = ControllerFrame::Text(0, 1, 0x0001, "and more");
    EXPECT_TRUE(link.DrawText(0, 1, "and more", 0x0001));
    // Resending from the start would repeat the first three bytes here.
    EXPECT_EQ(link.Written(), second);
    EXPECT_EQ(Sleeps(), std::vector<std::chrono::milliseconds>{20ms});
    EXPECT_TRUE(until([&] { return sim.Screen().RowText(1).startsWith(QStringLiteral("and more")); }));
    EXPECT_TRUE(sim.Screen().RowText(0).startsWith(QStringLiteral("partial writes")));
}

TEST_F(VX7SocketTest, EventsReachTheDeviceWithTheirFieldsChecked)
{
    // Three scan code sequences: e0 75 is an extended key going down, e0 f0 75 the same key going
    // up, and f0 1c another key going up. They must arrive as three separate key calls.
    sim.SendKeyBytes(hex("e0 75 e0 f0 75 f0 1c"));
    sim.SendTouch(79, 24);
    sim.SendTouch(80, 0);   // beyond the last column of 80 x 25
    sim.SendTouch(0, 25);   // below the last row
    sim.SendTouch(3, 0xFF); // the status row
    sim.SendCellSize(12, 20);
    // A size of zero is ignored: the list below has a single "Refresh", and the cell size read
    // afterwards is still 12 x 20.
    sim.SendCellSize(0, 0);
    sim.SendPrinterReady(0);
    sim.SendPrinterReady(1);
    sim.SendControllerReset(7);
    sim.SendPrinterStatus(2, 5);
    sim.SendEvent(45, hex("01 02"));
    sim.SendEvent(18, hex("09"));
    // Event 20 causes no call on the device, so it is missing from the list below.
    sim.SendEvent(20, hex("01"));
    sim.SendEvent(51, hex("00 61 0d 62"));
    // Sent last as an end mark. Once it is heard, the list is complete and can be compared as a
    // whole, which also proves that the refused events left no trace.
    sim.SendPictureClosed();
    ASSERT_TRUE(DeviceHeard(QStringLiteral("PictureClosed")));
    const QStringList expected = {
        QStringLiteral("Connect"),
        QStringLiteral("Key(0x26,1)"), QStringLiteral("Key(0x26,0)"), QStringLiteral("Key(0x41,0)"),
        QStringLiteral("Touch(79,24)"), QStringLiteral("Touch(3,255)"),
        QStringLiteral("Refresh"),
        QStringLiteral("PrinterReady(0)"), QStringLiteral("PrinterReady(1)"),
        QStringLiteral("ControllerReset(7)"), QStringLiteral("PrinterStatus(2,5)"),
        QStringLiteral("Event45(1,2)"), QStringLiteral("Event18"),
        QStringLiteral("Data(00 61 0d 62)"), QStringLiteral("PictureClosed"),
    };
    EXPECT_EQ(device.calls, expected);
    int width = 0, height = 0;
    EXPECT_TRUE(link.GetCharCellSize(width, height));
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 20);

    // A touch is checked against the grid of the mode last set.
    device.calls.clear();
    EXPECT_TRUE(link.SetScreenMode(5)); // 169 x 51
    // Column 150 and row 40 lie outside the 80 x 25 grid used above but inside the new one, so the
    // touch now gets through.
    sim.SendTouch(150, 40);
    sim.SendPictureClosed();
    ASSERT_TRUE(DeviceHeard(QStringLiteral("PictureClosed")));
    EXPECT_EQ(device.calls.first(), QStringLiteral("Touch(150,40)"));
}

TEST_F(VX7SocketTest, AConsoleOwnerHearsItsOwnEvents)
{
    RecordingSocketDlg console;
    // With a dialog as owner, most events go there instead of to the device, although the device
    // stays attached.
    link.SetDialogOwner(&console);
    device.calls.clear();
    sim.SendKeyBytes(hex("1c f0 1c"));
    sim.SendEvent(18, hex("09"));
    sim.SendControllerStatus(3); // a device's event only
    sim.SendTouch(1, 1);         // a device's event only
    sim.SendPrinterReady(1);
    sim.SendControllerReset(4);
    sim.SendEvent(51, hex("00 61 62"));
    sim.SendPictureClosed();     // always the device's, when there is one
    ASSERT_TRUE(DeviceHeard(QStringLiteral("PictureClosed")));
    // A key release reaches the console with 0x100 added to the code (0x41 becomes 0x141), where a
    // device gets the plain code. Event 51 arrives as its first byte, the text behind it and the
    // text's length.
    EXPECT_EQ(console.calls, (QStringList{QStringLiteral("Key(0x41,1)"), QStringLiteral("Key(0x141,0)"),
                                          QStringLiteral("Event18(9)"), QStringLiteral("PrinterReady(1)"),
                                          QStringLiteral("ControllerReset(4)"), QStringLiteral("Data(0,ab,2)")}));
    // Nothing but the closing mark reached the device, so the status and the touch were dropped
    // rather than passed on to it.
    EXPECT_EQ(device.calls, QStringList{QStringLiteral("PictureClosed")});

    // Pictures go only to a device's controller.
    EXPECT_FALSE(link.SendData(0, 0, bitmapWithEtx()));

    sim.DropHost();
    ASSERT_TRUE(until([&] { return !link.IsConnected(); }));
    EXPECT_EQ(console.calls.last(), QStringLiteral("Close"));
    // The owner survives the lost connection: the same dialog hears the new one without being set
    // again.
    Connect();
    EXPECT_EQ(console.calls.last(), QStringLiteral("Connect"));
}

TEST(VX7SocketReceiveTest, CutsTheReceivedStreamIntoEvents)
{
    // The writes are sent one after the other, and expected lists the device calls they must
    // cause, without the connect and the closing mark.
    struct Case {
        const char* name;
        std::vector<QByteArray> writes;
        QStringList expected;
    };
    // In the event 51 case, 02 01 33 00 61 03 is one whole event. The 62 03 behind it is skipped
    // as garbage, and the next 02 01 starts the reset event. After an unknown code, by contrast,
    // the length is not known, so the valid reset behind it is lost with the rest.
    const std::vector<Case> cases = {
        {"two events in one segment", {hex("02 01 11 1c 03 02 01 2c 05 06 03")},
         {QStringLiteral("Key(0x41,1)"), QStringLiteral("Touch(5,6)")}},
        {"an event split across writes", {hex("02 01 2c"), hex("05 06 03")}, {QStringLiteral("Touch(5,6)")}},
        {"garbage before STX", {hex("ff 00 03 41 02 01 35 07 03")}, {QStringLiteral("ControllerReset(7)")}},
        {"an unknown code drops the frame behind it", {hex("02 01 1d 00 03 02 01 35 07 03")}, {}},
        {"event 51 ends at the first ETX", {hex("02 01 33 00 61 03 62 03 02 01 35 07 03")},
         {QStringLiteral("Data(00 61)"), QStringLiteral("ControllerReset(7)")}},
        {"a full buffer without a frame is emptied and reading goes on",
         {hex("02 01 33") + QByteArray(3000, 'a'), hex("02 01 35 07 03")}, {QStringLiteral("ControllerReset(7)")}},
    };
    FakeClock clock;
    ScopedClock scopedClock(clock);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Simulator, device and link are new for each case, so no leftover bytes pass from one
        // case to the next.
        CVxSimulator sim;
        ASSERT_TRUE(sim.Listen(0));
        RecordingSocketDevice device;
        CVX7Socket link;
        link.SetDevice(&device);
        link.Connect(QStringLiteral("127.0.0.1"), sim.Port());
        ASSERT_TRUE(until([&] { return link.IsConnected() && sim.HasHost(); }));
        for (const QByteArray& write : c.writes) {
            sim.SendRaw(write);
            // Gives the link time to read this part before the next one is sent; otherwise split
            // writes could arrive as one.
            QTest::qWait(10);
        }
        // A closing event, sent again until it is heard: one sent while the
        // buffer is being dropped is dropped with it.
        ASSERT_TRUE(until([&] {
            if (!device.calls.contains(QStringLiteral("PictureClosed")))
                sim.SendPictureClosed();
            QTest::qWait(5);
            return device.calls.contains(QStringLiteral("PictureClosed"));
        }));
        QStringList heard = device.calls;
        // The number of closing marks depends on timing, so they are removed before the
        // comparison.
        heard.removeAll(QStringLiteral("PictureClosed"));
        heard.removeAll(QStringLiteral("Connect"));
        EXPECT_EQ(heard, c.expected);
    }
}

TEST_F(VX7SocketTest, OutputModeChoosesControllerCopyOrBoth)
{
    // Mode 0: nothing reaches the copy.
    link.SetOutputMode(OutputController);
    EXPECT_TRUE(link.DrawText(0, 0, "net", 0x0001));
    EXPECT_TRUE(link.FillArea(0, 1, 2, 1, '-', 0x0001));
    EXPECT_TRUE(link.DrawBox(0, 2, 3, 3, 0x0001));
    EXPECT_TRUE(link.DrawString(0, 6, QStringLiteral("str"), 0x0001));
    EXPECT_TRUE(copy.calls.isEmpty());
    // The string was sent last, so its arrival shows that the controller got its output while the
    // copy stayed empty.
    EXPECT_TRUE(until([&] { return sim.Screen().RowText(6).startsWith(QStringLiteral("str")); }));

    // Mode 1: nothing reaches the network.
    link.SetOutputMode(OutputCopy);
    link.writes.clear();
    EXPECT_TRUE(link.DrawText(1, 0, "cp", 0x0102));
    // Text meant for the controller alone goes nowhere in this mode: no write, no call on the
    // copy, and still true.
    EXPECT_TRUE(link.DrawTextBytes(1, 0, "ctl", 0x0102, CVX7Socket::TargetController));
    EXPECT_TRUE(link.DrawString(2, 3, QStringLiteral("caf\u00e9"), 0x0102));
    EXPECT_TRUE(link.FillArea(0, 1, 2, 1, '-', 0x0001));
    EXPECT_TRUE(link.FillRect(0, 1, 2, 1, '-', 0x0001));
    EXPECT_TRUE(link.DrawBox(0, 2, 3, 3, 0x0001));
    EXPECT_TRUE(link.SetScreenMode(3));
    // Without a controller to switch, the change to Unicode skips the 300 ms pause as well, as the
    // empty sleep list below shows.
    link.SetCodePage(CodePageUnicode);
    EXPECT_TRUE(link.Beep(1, 3));
    // Status row and picture calls report false in this mode, while the beep above reports true
    // although it sends nothing either.
    EXPECT_FALSE(link.SendStatusLine(0, 1, 2, "x"));
    EXPECT_FALSE(link.DrawStatusBar(0, 1, 2, QStringLiteral("x")));
    EXPECT_FALSE(link.ShowPicture(5, 0, 0, 0, "p"));
    // The printer call reports its 3 bytes as taken although nothing is written.
    EXPECT_EQ(link.SendToPrinter(1, "abc", 0), 3);
    EXPECT_TRUE(link.writes.isEmpty());
    EXPECT_TRUE(Sleeps().empty());
    // The order of the calls matters here. The two fills together give one PutBytes of two dashes
    // and two FillRect calls, where 45 is the code of '-'. "ctl" is absent, and mode 3 is passed
    // on as 4.
    EXPECT_EQ(copy.calls, (QStringList{QStringLiteral("PutBytes(1,0,cp,0x102)"), QStringLiteral("PutString(2,3,caf\u00e9,0x102)"),
                                       QStringLiteral("PutBytes(0,1,--,0x1)"), QStringLiteral("FillRect(0,1,2,1,45,0x1)"),
                                       QStringLiteral("FillRect(0,1,2,1,45,0x1)"), QStringLiteral("DrawFrame(0,2,3,3,0x1)"),
                                       QStringLiteral("SetMode(4)")}));

    // Mode 2 without a copy: written, but reported as failed.
    link.SetOutputMode(OutputBoth);
    link.SetDosScreen(nullptr);
    // Both targets have to succeed for a true result, so false does not mean that the controller
    // got nothing.
    EXPECT_FALSE(link.DrawText(0, 9, "nocopy", 0x0001));
    EXPECT_TRUE(until([&] { return sim.Screen().RowText(9).startsWith(QStringLiteral("nocopy")); }));
    EXPECT_FALSE(link.FillArea(-1, 0, 2, 1, '-', 0x0001));
}

TEST_F(VX7SocketTest, TextLongerThanAFrameIsCutAtACharacterBoundary)
{
    link.SetOutputMode(OutputController);
    EXPECT_TRUE(link.DrawString(0, 10, QString(300, u'x'), 0x0001));
    // The count stands at position 7 of the frame and is one byte, so 255 of the 300 characters go
    // out. The call still reports success.
    EXPECT_EQ(quint8(link.writes.last()[7]), 255);

    // Two bytes a character in UTF-8: 127 whole characters fit.
    device.codePageType = CodePageUnicode;
    link.SetCodePage(CodePageUnicode);
    link.writes.clear();
    EXPECT_TRUE(link.DrawString(0, 1, QString(200, u'\u00e9'), 0x0001));
    ASSERT_EQ(link.writes.size(), 1);
    EXPECT_EQ(quint8(link.writes[0][2]), 0x78);
    // 200 characters would need 400 bytes. 255 is odd and would cut the 128th character in half,
    // so the text stops at 254.
    EXPECT_EQ(quint8(link.writes[0][7]), 254);
    // The text runs on into the next row: 80 + 47 characters.
    EXPECT_TRUE(until([&] { return sim.Screen().RowText(2).startsWith(QString(47, u'\u00e9') + u' '); }));
    EXPECT_EQ(sim.Screen().RowText(1), QString(80, u'\u00e9'));
    // The frame stays in step: the next command lands where it should.
    EXPECT_TRUE(link.DrawText(0, 3, "next", 0x0001));
    EXPECT_TRUE(until([&] { return sim.Screen().RowText(3).startsWith(QStringLiteral("next")); }));
}

TEST_F(VX7SocketTest, ReceiveBufferIsEmptiedOnCloseAndConnect)
{
    // Half a touch, then the controller goes away.
    sim.SendRaw(hex("02 01 2c 05"));
    // Lets the link read these bytes while it is still connected, since there would be nothing to
    // empty otherwise.
    QTest::qWait(10);
    sim.DropHost();
    ASSERT_TRUE(DeviceHeard(QStringLiteral("Disconnect")));
    EXPECT_FALSE(link.IsConnected());

    Connect();
    // Without the emptying these bytes would finish the old touch.
    sim.SendRaw(hex("06 03 02 01 35 07 03"));
    ASSERT_TRUE(DeviceHeard(QStringLiteral("ControllerReset(7)")));
    EXPECT_FALSE(device.calls.join(u' ').contains(QStringLiteral("Touch")));
    // One connect comes from SetUp, the other from the call above.
    EXPECT_EQ(device.calls.count(QStringLiteral("Connect")), 2);
}

TEST(VX7SocketConnectTest, AFailedConnectBreaksTheLinkSilently)
{
    // A port that was free a moment ago: nobody listens there.
    quint16 port = 0;
    {
        // The system picks a free port, and the server closes at the end of this block, so a
        // connection to that port is refused.
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        port = server.serverPort();
    }
    RecordingSocketDevice device;
    CVX7Socket link;
    link.SetDevice(&device);
    // True only means that the attempt has started; its outcome arrives later through the event
    // loop.
    EXPECT_TRUE(link.Connect(QStringLiteral("127.0.0.1"), port));
    EXPECT_TRUE(link.IsConnecting());
    ASSERT_TRUE(until([&] { return link.HasConnectFailed(); }));
    // The connecting state outlasts the failure until CloseLink, so it cannot be used to tell
    // whether an attempt is still running. HasConnectFailed tells that.
    EXPECT_TRUE(link.IsConnecting());
    EXPECT_FALSE(link.IsConnected());
    EXPECT_FALSE(link.DrawText(0, 0, "x", 0x0001));
    // Leaves time for a late call, so that the empty list really shows that the device was told
    // nothing.
    QTest::qWait(10);
    EXPECT_TRUE(device.calls.isEmpty());

    link.CloseLink();
    EXPECT_FALSE(link.IsConnecting());
    EXPECT_FALSE(link.HasConnectFailed());
}

namespace {

// A fake clock that runs a step of the test in place of a pause.
class SteppingClock : public FakeClock {
public:
    // Records the pause first, then runs the step. The step is taken out of onSleep before it is
    // called, so it runs once, and a pause during the step cannot start it again.
    void sleep(std::chrono::milliseconds duration) override
    {
        FakeClock::sleep(duration);
        if (auto step = std::exchange(onSleep, nullptr))
            step();
    }
    std::function<void()> onSleep;
};

} // namespace

TEST(VX7SocketRecreateTest, TheRestOfAFrameNeverGoesIntoARecreatedLink)
{
    SteppingClock clock;
    ScopedClock scopedClock(clock);
    CVxSimulator sim;
    ASSERT_TRUE(sim.Listen(0));
    TestLink link;
    // This link has no screen copy, so drawing to both targets would report failure whatever the
    // network did.
    link.SetOutputMode(OutputController);
    auto connect = [&] {
        link.Connect(QStringLiteral("127.0.0.1"), sim.Port());
        return until([&] { return link.IsConnected() && sim.HasHost(); });
    };
    ASSERT_TRUE(connect());

    // The first part goes out, the second attempt fails, and while the
    // writer pauses the link is closed and connected anew.
    link.chunk = 3;
    // Attempt 1 sends 02 01 23, attempt 2 fails, and the pause after it runs the step below in the
    // middle of DrawText.
    link.failOnAttempt = 2;
    bool reconnected = false;
    clock.onSleep = [&] {
        link.CloseLink();
        reconnected = connect();
    };
    // The connection the frame began on is gone, so the write must be given up and reported as
    // failed rather than resumed.
    EXPECT_FALSE(link.DrawText(0, 0, "lost", 0x0001));
    EXPECT_TRUE(reconnected);
    // Only the first three bytes went out, all of them to the old connection.
    EXPECT_EQ(link.Written(), hex("02 01 23"));
    // Giving up the old frame must not mark the new connection as broken.
    EXPECT_FALSE(link.HasConnectFailed());

    // The new link starts in step.
    link.chunk = 0;
    // The failing attempt has already passed, so the link now writes normally. Bytes of the old
    // frame sent ahead of this text would put the simulator out of step.
    EXPECT_TRUE(link.DrawText(0, 1, "fresh", 0x0001));
    EXPECT_TRUE(until([&] { return sim.Screen().RowText(1).startsWith(QStringLiteral("fresh")); }));
    EXPECT_FALSE(sim.Screen().RowText(0).contains(QStringLiteral("lost")));
}

// A controller gone wrong sends nothing but garbage: the link keeps reading
// and logs its resynchronisations, a line a second at most.
class VX7SocketGarbageTest : public TempDirTest {
protected:
    FakeClock clock;
    ScopedClock scopedClock{clock};
};

TEST_F(VX7SocketGarbageTest, TenSecondsOfGarbageLeaveAboutTenLogLines)
{
    CVxSimulator sim;
    ASSERT_TRUE(sim.Listen(0));
    RecordingSocketDevice device;
    // The number appears in the log lines, which the last log check relies on.
    device.SetStationNumber(3);
    CVX7Socket link;
    link.SetDevice(&device);
    link.Connect(QStringLiteral("127.0.0.1"), sim.Port());
    ASSERT_TRUE(until([&] { return link.IsConnected() && sim.HasHost(); }));

    // Garbage full of start bytes and cut frames, so every way of losing
    // the thread comes up, 20 times a second for 10 s.
    QRandomGenerator random(56);
    for (int step = 0; step < 200; ++step) {
        QByteArray garbage(300, '\0');
        for (char& byte : garbage)
            byte = char(random.bounded(8) == 0 ? 0x02 : random.bounded(256));
        sim.SendRaw(garbage);
        // Cleared after sending, so that a mark heard in the previous step does not end the wait
        // below at once.
        device.calls.clear();
        // Heard once the garbage before it was read; one swallowed by the
        // garbage is sent again.
        ASSERT_TRUE(until([&] {
            sim.SendPictureClosed();
            QTest::qWait(2);
            return device.calls.contains(QStringLiteral("PictureClosed"));
        }));
        // 200 steps of 50 ms make the ten seconds on the fake clock, however long the test really
        // takes.
        clock.advance(50ms);
    }
    // For each way of losing the thread, one line a second (the first and
    // one with the count held back for each of the ten seconds after it),
    // and the rare event that garbage makes whole but with values out of
    // range; every line names the station.
    const QStringList lines = LogText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    int resyncs = 0;
    for (const char* cause : {"receive buffer full without a frame", "unknown event code", "frame without ETX"}) {
        SCOPED_TRACE(cause);
        const int count = int(lines.filter(QLatin1String(cause)).size());
        // The first line plus one for each of ten seconds makes 11 at most for a single cause.
        EXPECT_LE(count, 11);
        resyncs += count;
    }
    EXPECT_GT(resyncs, 0);
    // At least one line must carry the count of messages held back; without it the limit would
    // hide how often the link lost its place.
    EXPECT_FALSE(lines.filter(QStringLiteral("times)")).isEmpty());
    // A line of these three causes also tells how many bytes were dropped, so both counts must
    // agree.
    EXPECT_EQ(lines.filter(QStringLiteral("bytes dropped")).size(), resyncs);
    // Leaves room for up to six other link messages, such as events with values out of range.
    EXPECT_LE(int(lines.filter(QStringLiteral("Controller link:")).size()), resyncs + 6);
    // Both filters must find the same lines, which means that no link message lacks the station
    // number.
    EXPECT_EQ(lines.filter(QStringLiteral("Controller link:")), lines.filter(QStringLiteral("Station 3: Controller link:")));
    // Garbage alone must not make the link drop its connection.
    EXPECT_TRUE(link.IsConnected());
}
