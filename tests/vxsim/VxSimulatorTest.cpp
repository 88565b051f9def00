/*
 * Drives a simulated controller over a real loopback socket and, in the last test, as a separate
 * process. The fixture plays the host: frames go out through send(), which waits on the
 * simulator's count of received codes, and the simulator's events come back through receive(),
 * which parses the socket's bytes. Both ends run in the test's own thread, so the waits must spin
 * the event loop for anything to move. Tests then compare the screen, printer output, signals or
 * event bytes with what was sent.
 */
#include "stations/ControllerEventParser.h"
#include "stations/ControllerFrame.h"
#include "stations/ControllerText.h"
#include "tools/vxsim/SimConsole.h"
#include "tools/vxsim/VxSimulator.h"

#include "ControllerBitmap.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

namespace {


QByteArray hex(const char* text)
{
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

// The host's side of a link to a simulator on loopback.
class SimulatorTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        // Port 0 lets the system pick a free port, so the host has to ask for it with Port().
        ASSERT_TRUE(sim.Listen(0));
        host.connectToHost(QHostAddress::LocalHost, sim.Port());
        // The connection completes in the event loop. Waiting for the simulator to see its host
        // means a test body starts with both ends up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return sim.HasHost(); }, kWaitLimitMs));
        ASSERT_EQ(host.state(), QAbstractSocket::ConnectedState);
    }

    // Writes frames and waits until the simulator has taken them all.
    void send(const QList<QByteArray>& frames, int commands = -1)
    {
        // The count is taken before writing, so the wait below measures this call's commands and
        // not those of earlier calls.
        const qsizetype before = sim.ReceivedCodes().size();
        for (const QByteArray& frame : frames)
            host.write(frame);
        host.flush();
        // By default one received code is expected per frame in the list. A caller whose list
        // holds one command cut into several pieces passes the real number of commands instead.
        const qsizetype expected = before + (commands < 0 ? frames.size() : commands);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sim.ReceivedCodes().size() >= expected; }, kWaitLimitMs));
    }

    QList<ControllerEventFrame> receive(int count)
    {
        QList<ControllerEventFrame> events;
        // Waits for at least count events, and may return more if they arrive in the same read.
        // Callers that need an exact number check the size themselves. After a timeout the
        // expectation fails but the events so far are still returned.
        const bool all = QTest::qWaitFor([&] {
            events += parser.Feed(host.readAll());
            return events.size() >= count;
        }, kWaitLimitMs);
        EXPECT_TRUE(all) << "events received: " << events.size();
        return events;
    }

    CVxSimulator sim;
    QTcpSocket host;
    // Lives as long as the fixture, so successive receive() calls feed one parser with one
    // continuous stream.
    CControllerEventParser parser;
};

} // namespace

// One long session in which later steps build on the screen and code page left by earlier ones.
// Since send() returns after the simulator has counted the commands, the state can be read
// straight away.
TEST_F(SimulatorTest, EveryCommandReachesTheScreen)
{
    send(ControllerFrame::LinkOn(true));
    EXPECT_TRUE(sim.IsLinkOn());
    send(ControllerFrame::ScreenMode(1));
    EXPECT_EQ(sim.Screen().Columns(), 64);
    EXPECT_EQ(sim.Screen().Rows(), 25);
    send({ControllerFrame::Command(ControllerCommand::Command24), ControllerFrame::CodePage(0)});

    // Code page 437: 0xC4 is a horizontal line.
    send({ControllerFrame::Text(2, 1, 0xD207, "Hi \xC4")});
    EXPECT_TRUE(sim.Screen().RowText(1).startsWith(QStringLiteral("  Hi \u2500")));
    EXPECT_EQ(sim.Screen().Cell(2, 1).background, 0xD2);
    EXPECT_EQ(sim.Screen().Cell(2, 1).foreground, 0x07);
    // Code page 850: 0x82 is e acute as in 437, 0xD0 differs.
    send({ControllerFrame::CodePage(1), ControllerFrame::Text(0, 2, 0, "\xD0")});
    EXPECT_EQ(sim.Screen().RowText(2).left(1), QStringLiteral("\u00F0"));

    // Column 0, row 3, 4 wide and 2 high. The blank after the four signs shows that column 4 is
    // untouched, and Cell(3, 4) is the bottom right corner of the area.
    send({ControllerFrame::FillRect(0, 3, 4, 2, '#', 0x0009)});
    EXPECT_TRUE(sim.Screen().RowText(3).startsWith(QStringLiteral("#### ")));
    EXPECT_TRUE(sim.Screen().RowText(4).startsWith(QStringLiteral("####")));
    EXPECT_EQ(sim.Screen().Cell(3, 4).foreground, 9);

    // 4 wide and 3 high from column 10, row 5: the frame takes rows 5 to 7 and leaves two blank
    // cells inside row 6.
    send({ControllerFrame::Box(10, 5, 4, 3, 0x0102)});
    EXPECT_EQ(sim.Screen().RowText(5).mid(10, 4), QStringLiteral("\u250C\u2500\u2500\u2510"));
    EXPECT_EQ(sim.Screen().RowText(6).mid(10, 4), QStringLiteral("\u2502  \u2502"));
    EXPECT_EQ(sim.Screen().RowText(7).mid(10, 4), QStringLiteral("\u2514\u2500\u2500\u2518"));

    send({ControllerFrame::StatusLine(0, 0xFF, 0xF1, "Ready")});
    EXPECT_TRUE(sim.Screen().StatusText().startsWith(QStringLiteral("Ready")));
    // Row 0xFF addresses the status row in Cell(), whatever the height of the screen mode.
    EXPECT_EQ(sim.Screen().Cell(0, 0xFF).background, 0xF1);

    // Unicode: cell text in UTF-8, wide characters over two cells, the
    // status row's wide runs at row 25.
    send({ControllerFrame::CodePage(4)});
    EXPECT_EQ(sim.CodePageType(), CodePageUnicode);
    const QString wide = QString(QChar(0x4E2D)) + QStringLiteral("x");
    send({ControllerFrame::TextUtf8(0, 8, 0, wide.toUtf8())});
    EXPECT_TRUE(sim.Screen().RowText(8).startsWith(wide));
    // The wide character covers cells 0 and 1, so the x lands in cell 2, although in RowText() it
    // is the second character.
    EXPECT_EQ(sim.Screen().Cell(2, 8).ch, U'x');
    send(ControllerText::UnicodeStatusLine(6, 0xFF, 0xF1, QStringLiteral("\u00e9") + wide));
    // The text starts at column 6: column 5 is blank, the accented letter is at 6 and the wide
    // character begins at 7.
    EXPECT_EQ(sim.Screen().StatusText().mid(5, 3), QStringLiteral(" \u00e9") + QChar(0x4E2D));

    send({ControllerFrame::Beep(2, 3)});
    ASSERT_EQ(sim.Beeps().size(), 1);
    EXPECT_EQ(sim.Beeps()[0].duration, 2);
    EXPECT_EQ(sim.Beeps()[0].pitch, 3);

    // 602 bytes whose last two are 0x03, the byte that also ends a frame, and 0x1B. The output
    // must match byte for byte however many frames carry it.
    const QByteArray ticket = QByteArray(600, 'p') + "\x03\x1B";
    send(ControllerFrame::PrinterFrames(2, ticket));
    EXPECT_EQ(sim.PrinterOutput(2), ticket);

    send({ControllerFrame::ShowPicture(5, 0x70, 0x71, 0x72, "\\\\PC\\TG\\card.bmp")});
    EXPECT_TRUE(sim.Shown().shown);
    EXPECT_EQ(sim.Shown().value, 5);
    EXPECT_EQ(sim.Shown().keys[2], 0x72);
    EXPECT_EQ(sim.Shown().path, QByteArray("\\\\PC\\TG\\card.bmp"));
    send({ControllerFrame::Command(ControllerCommand::HidePicture)});
    EXPECT_FALSE(sim.Shown().shown);

    send(ControllerFrame::LinkOn(false));
    EXPECT_FALSE(sim.IsLinkOn());

    // A new screen mode starts a clear screen of its size.
    send(ControllerFrame::ScreenMode(5));
    EXPECT_EQ(sim.Screen().Columns(), 169);
    EXPECT_EQ(sim.Screen().Rows(), 51);
    EXPECT_TRUE(sim.Screen().RowText(1).trimmed().isEmpty());
    // Four cells remain from column 165 to the last column, 168, so "ef" is cut off instead of
    // wrapping.
    send({ControllerFrame::TextUtf8(165, 50, 0, "abcdef")});
    EXPECT_EQ(sim.Screen().RowText(50).right(4), QStringLiteral("abcd"));
}

TEST_F(SimulatorTest, AnswersAsAController)
{
    sim.SetFileList({QStringLiteral("a.bmp"), QStringLiteral("b.jpg")});
    // Sent without being asked, and read off at once so that it doesn't mix with the replies
    // below. The later request for printer 2 must give the same value, 7, again.
    sim.SendPrinterStatus(2, 7);
    ASSERT_EQ(receive(1).size(), 1);
    send({ControllerFrame::Command(ControllerCommand::KeepAlive), ControllerFrame::RequestPrinterStatus(2),
          ControllerFrame::Command(ControllerCommand::RequireDir)});
    // The replies must come in the order of the commands, as they are checked by position.
    const QList<ControllerEventFrame> events = receive(3);
    ASSERT_EQ(events.size(), 3);
    EXPECT_EQ(events[0].code, 43);
    EXPECT_EQ(events[1].frame, hex("02 01 34 02 07 03"));
    EXPECT_EQ(events[2].code, 51);
    // The length is given because the payload starts with a zero byte, which would end a plain C
    // string: 1 + 5 + 1 + 5 = 12.
    EXPECT_EQ(events[2].payload, QByteArray("\0a.bmp\rb.jpg", 12));
}

TEST_F(SimulatorTest, PictureHoldingEtxArrivesWhole)
{
    const QByteArray bmp = bitmapWithEtx();
    // Guards the test's own data: without a 0x03 in the bitmap, a cutter that stops at the first
    // ETX would pass too.
    ASSERT_TRUE(bmp.contains('\x03'));
    QList<QByteArray> frames = ControllerFrame::PicturePieces(3, 2, bmp);
    frames.append(ControllerFrame::Text(0, 0, 0, "after"));
    // The picture's pieces form a single command and the text is the second, hence 2 instead of
    // the length of the list. The text also shows that the stream is still in step after the
    // picture.
    send(frames, 2);
    ASSERT_EQ(sim.Screen().Pictures().size(), 1);
    EXPECT_EQ(sim.Screen().Pictures()[0].column, 3);
    EXPECT_EQ(sim.Screen().Pictures()[0].row, 2);
    EXPECT_EQ(sim.Screen().Pictures()[0].bitmap, bmp);
    EXPECT_FALSE(sim.Screen().Render().isNull());
    EXPECT_TRUE(sim.Screen().RowText(0).startsWith(QStringLiteral("after")));
}

TEST_F(SimulatorTest, ConsoleSendsEventsToTheHost)
{
    CSimConsole console(sim);
    // Twelve lines give fifteen events, because a key line sends one event per byte: the first
    // gives two and the second three. A printer line takes the state first and the printer second,
    // with printer 1 as default, so "printer 4 2" becomes 34 02 04. The raw line's leading ff lies
    // before the STX and is dropped by the parser.
    const char* lines[] = {"key E0 75", "key E0 F0 75", "touch 3 255", "status 2", "printer 1", "printer 4 2",
                           "ready 0", "ready 1", "reset 1", "cell 08 0x10", "closed", "raw ff 02 01 11 1c 03"};
    for (const char* line : lines)
        EXPECT_EQ(console.Execute(QString::fromLatin1(line)), QStringLiteral("ok")) << line;
    const QList<ControllerEventFrame> events = receive(15);
    QStringList got;
    for (const ControllerEventFrame& event : events)
        got.append(QString::fromLatin1(event.frame.toHex(' ')));
    EXPECT_EQ(got, (QStringList{"02 01 11 e0 03", "02 01 11 75 03", "02 01 11 e0 03", "02 01 11 f0 03",
                                "02 01 11 75 03", "02 01 2c 03 ff 03", "02 01 2b 02 03", "02 01 34 01 01 03",
                                "02 01 34 02 04 03", "02 01 19 03", "02 01 29 03", "02 01 35 01 03",
                                "02 01 40 00 00 10 08 03", "02 01 41 03", "02 01 11 1c 03"}));

    // Three kinds of refusal: a key that isn't hex, a missing argument and an unknown word.
    EXPECT_TRUE(console.Execute(QStringLiteral("key XY")).startsWith(QStringLiteral("error:")));
    EXPECT_TRUE(console.Execute(QStringLiteral("touch 1")).startsWith(QStringLiteral("error:")));
    EXPECT_TRUE(console.Execute(QStringLiteral("fly")).startsWith(QStringLiteral("error:")));
}

TEST_F(SimulatorTest, DumpsTheScreenAsTextAndPng)
{
    send(ControllerFrame::ScreenMode(2));
    send({ControllerFrame::Text(0, 0, 0xD700, "Order 12"), ControllerFrame::StatusLine(0, 0xD7, 0x00, "F1 Help")});
    CSimConsole console(sim);
    const QStringList lines = console.Execute(QStringLiteral("dump")).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 25 + 2);
    EXPECT_EQ(lines[0], QStringLiteral("Order 12").leftJustified(80));
    EXPECT_TRUE(lines[26].startsWith(QStringLiteral("F1 Help")));

    EXPECT_EQ(console.Execute(QStringLiteral("png screen.png")), QStringLiteral("ok"));
    const QImage image(path(QStringLiteral("screen.png")));
    ASSERT_FALSE(image.isNull());
    // A cell is drawn 10 pixels wide and 20 high, and the status row adds a 26th row: 800 by 520
    // pixels.
    EXPECT_EQ(image.width(), 80 * 10);
    EXPECT_EQ(image.height(), 26 * 20);
    // Background index 0xD7 is black, 0x00 is white.
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 0));
    // y = 501 lies inside the status row, which starts at 500.
    EXPECT_EQ(image.pixel(1, 25 * 20 + 1), qRgb(255, 255, 255));

    // A picture that cannot be written is reported and leaves nothing behind.
    EXPECT_EQ(console.Execute(QStringLiteral("png missing/screen.png")),
              QStringLiteral("error: cannot write missing/screen.png"));
    EXPECT_FALSE(QDir(path(QStringLiteral("missing"))).exists());
}

TEST_F(SimulatorTest, NewHostReplacesTheOldOne)
{
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, sim.Port());
    // HasHost() is already true here because of the first host, so the old socket's closing is
    // what shows that the change has happened.
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.state() == QAbstractSocket::UnconnectedState; }, kWaitLimitMs));
    second.write(ControllerFrame::Command(ControllerCommand::KeepAlive));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.CountOf(ControllerCommand::KeepAlive) == 1; }, kWaitLimitMs));
}

// The host's reachability probe connects and closes without a byte; only a
// connection that speaks is a host.
TEST_F(SimulatorTest, AHostStartsWithItsFirstBytesAndAProbeNeverDoes)
{
    // The spies start after SetUp, whose host is connected but has not sent a byte. It therefore
    // counts as the first silent connection when it is aborted below.
    QSignalSpy started(&sim, &CVxSimulator::HostStarted);
    QSignalSpy ended(&sim, &CVxSimulator::HostEnded);
    QSignalSpy closed(&sim, &CVxSimulator::HostDisconnected);
    host.abort();
    // Each close is awaited before the next connect. Otherwise HasHost() could still be true for
    // the old connection and the next wait would prove nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.size() == 1; }, kWaitLimitMs));

    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, sim.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.HasHost(); }, kWaitLimitMs));
    probe.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.size() == 2; }, kWaitLimitMs));

    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, sim.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.HasHost(); }, kWaitLimitMs));
    // Two commands on one connection must still announce the host once.
    for (int i = 0; i < 2; ++i)
        second.write(ControllerFrame::Command(ControllerCommand::KeepAlive));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.CountOf(ControllerCommand::KeepAlive) == 2; }, kWaitLimitMs));
    EXPECT_EQ(started.size(), 1);
    EXPECT_EQ(ended.size(), 0);
    second.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed.size() == 3; }, kWaitLimitMs));
    EXPECT_EQ(started.size(), 1);
    // Three connections have closed, but one of them spoke, so one start and one end are expected.
    EXPECT_EQ(ended.size(), 1);
}

TEST(VxSimProgramTest, RunsOnItsOwnAndShowsItsScreen)
{
    QProcess program;
    // With port 0 the program picks its own port, and the test learns it from the first line of
    // output.
    program.start(QStringLiteral(VXSIM_PROGRAM), {QStringLiteral("--port"), QStringLiteral("0")});
    ASSERT_TRUE(program.waitForStarted(kWaitLimitMs));
    QByteArray out;
    // Output is added to one buffer for the whole test and searched from its start. A marker that
    // has already arrived is found at once, and the counts at the end cover the entire run.
    auto readUntil = [&](const QByteArray& marker) {
        return QTest::qWaitFor([&] {
            out += program.readAllStandardOutput();
            return out.contains(marker);
        }, kWaitLimitMs);
    };
    ASSERT_TRUE(readUntil("\n"));
    const QByteArray first = out.left(out.indexOf('\n'));
    ASSERT_TRUE(first.startsWith("vxsim listening on 127.0.0.1:")) << first.constData();
    const quint16 port = static_cast<quint16>(first.mid(first.lastIndexOf(':') + 1).toUInt());

    // A reachability probe connects and closes: no host to announce.
    {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        ASSERT_TRUE(probe.waitForConnected(kWaitLimitMs));
        probe.abort();
    }
    QTcpSocket host;
    host.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(host.waitForConnected(kWaitLimitMs));
    for (const QByteArray& frame : ControllerFrame::ScreenMode(2))
        host.write(frame);
    host.write(ControllerFrame::Text(4, 0, 0, "Table 7"));
    host.flush();
    ASSERT_TRUE(readUntil("host connected"));

    // Commands on standard input; the screen comes back as text.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        program.write("dump\n");
        program.waitForBytesWritten(kWaitLimitMs);
        QTest::qWait(20);
        out += program.readAllStandardOutput();
        return out.contains("    Table 7");
    }, kWaitLimitMs));
    program.write("key 5a\n");
    CControllerEventParser parser;
    QList<ControllerEventFrame> events;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        events += parser.Feed(host.readAll());
        return !events.isEmpty();
    }, kWaitLimitMs));
    EXPECT_EQ(events[0].frame, hex("02 01 11 5a 03"));

    host.abort();
    // The end of the host must be seen before quit is sent, or the program could exit before
    // reporting it.
    ASSERT_TRUE(readUntil("host disconnected"));
    program.write("quit\n");
    EXPECT_TRUE(program.waitForFinished(kWaitLimitMs));
    EXPECT_EQ(program.exitCode(), 0);
    // Picks up what was printed between the last read and the exit, so the counts are final. "host
    // disconnected" does not contain "host connected", so neither count includes the other.
    out += program.readAllStandardOutput();
    EXPECT_EQ(out.count("host connected"), 1) << out.constData();
    EXPECT_EQ(out.count("host disconnected"), 1) << out.constData();
}
