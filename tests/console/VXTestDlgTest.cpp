/*
 * Drives the VX test console against a simulated controller over a real local TCP connection. A
 * test fills fields and clicks buttons by object name, then waits on the event loop until the
 * simulator has counted the expected commands, and compares its screen, beeps or frame order. Key
 * bytes travel the other way and end up in the key log. Message boxes are answered by scripted
 * prompts and time comes from a fake clock, so both must be installed before the dialog exists.
 */
#include "app/console/VXTestDlg.h"

#include "stations/ControllerFrame.h"
#include "tools/vxsim/VxSimulator.h"

#include "FakeClock.h"
#include "ModalDriver.h"
#include "ScriptedPrompts.h"
#include "WaitLimit.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {


const QString Connected = QStringLiteral("Connected");
const QString Disconnected = QStringLiteral("Disconnected");
const QString Connecting = QStringLiteral("Connecting...");
const QString Error = QStringLiteral("Error");
const QString Warning = QStringLiteral("Please input a valid numeric string.");

// Keeps the event loop running while it waits; the dialog and the simulator both need that to make
// progress. Returns false once the limit has passed.
bool until(const std::function<bool()>& done)
{
    return QTest::qWaitFor(done, kWaitLimitMs);
}

// Reads width cells of one row, starting at column, so a check ignores what else the row holds.
QString cellText(const CSimScreen& screen, int column, int row, int width)
{
    return screen.RowText(row).mid(column, width);
}

// The members are built in the order they are declared and destroyed in reverse. The clock and the
// prompts are thus in place before the dialog is constructed and outlive it; keep dlg last.
class VXTestDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port, so parallel runs do not collide. Tests get
        // the number from sim.Port().
        ASSERT_TRUE(sim.Listen(0));
    }

    // The message boxes shown, as "caption: text", each with the warning icon.
    QStringList Warnings() const
    {
        // Lists every box since the test began; a caller that wants only the latest must skip the
        // earlier ones.
        QStringList shown;
        for (const ScriptedPrompts::Asked& box : prompts.asked()) {
            EXPECT_EQ(box.icon, IPrompts::Icon::Warning);
            shown << box.caption + QStringLiteral(": ") + box.text;
        }
        return shown;
    }

    // An unknown object name gives null, so a renamed widget crashes the test here rather than
    // failing a check.
    QLineEdit* Field(const char* name) { return dlg.findChild<QLineEdit*>(QLatin1String(name)); }
    QString Keys() { return dlg.findChild<QPlainTextEdit*>(QStringLiteral("keys"))->toPlainText(); }
    void Press(const char* name) { dlg.findChild<QPushButton*>(QLatin1String(name))->click(); }

    // The focus leaves the field as the user tabs away after typing.
    void Leave(const char* name, const QString& text)
    {
        // setText does not pass through a validator as typing does, so a test can leave text a
        // user might be unable to enter.
        Field(name)->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(Field(name), &out);
    }

    void Connect()
    {
        dlg.SetInitialAddress(QStringLiteral("127.0.0.1"), QString::number(sim.Port()));
        Press("connect");
        // Both ends are awaited, since the dialog can report the connection before the simulator
        // has taken it. A failure here ends only this helper, not the test that called it.
        ASSERT_TRUE(until([&] { return dlg.GetStatusText() == Connected && sim.HasHost(); }));
    }

    // Commands arrive in order: once the simulator has the last one, it has all.
    bool Received(ControllerCommand code, int count)
    {
        // The count must match exactly: if more than count have already arrived, the wait runs out
        // and the result is false.
        return until([&] { return sim.CountOf(code) == count; });
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    CVxSimulator sim;
    ScriptedPrompts prompts;
    ScopedPrompts scopedPrompts{prompts};
    CVXTestDlg dlg;
};

// Listens just long enough to be given a free port. The server is destroyed on return, which
// leaves a port number where nothing answers.
quint16 ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

} // namespace

TEST_F(VXTestDlgTest, OpensWithTheDefaults)
{
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("VX Testing"));
    EXPECT_EQ(Field("address")->text(), QString());
    EXPECT_EQ(Field("port")->text(), QStringLiteral("8888"));
    EXPECT_EQ(Field("beepCount")->text(), QStringLiteral("3"));
    EXPECT_EQ(Field("text")->text(), QStringLiteral("Mirvale, Inc."));
    const QStringList box = {Field("x")->text(), Field("y")->text(), Field("w")->text(), Field("h")->text()};
    EXPECT_EQ(box, (QStringList{"0", "0", "80", "25"}));
    EXPECT_EQ(dlg.GetAttribute(), CVXTestDlg::kInitialAttribute);
    EXPECT_TRUE(dlg.GetStatusText().isEmpty());
    EXPECT_TRUE(Keys().isEmpty());
    EXPECT_EQ(dlg.Link().GetOutputMode(), int(OutputController));
    QStringList labels;
    // Labels are matched by their text among all labels of the dialog, so their order and object
    // names do not matter.
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        labels << label->text();
    for (const char* shown : {"X:", "Y:", "W:", "H:", "Received Key:"})
        EXPECT_TRUE(labels.contains(QLatin1String(shown))) << shown;
}

TEST_F(VXTestDlgTest, InitialAddressTakesOnlyDottedIPv4)
{
    struct Case {
        QString address, port, shownAddress, shownPort;
    };
    // The rows run on one dialog, so a refused address must also clear the one before it: the
    // third row has to remove 10.1.1.1. An empty port falls back to 8888.
    const Case cases[] = {
        {"192.168.1.20", "9100", "192.168.1.20", "9100"},
        {"010.1.1.1", "9100", "10.1.1.1", "9100"}, // no octal reading
        {"", "", "", "8888"},                       // the Default entry
        {"kitchen-1", "8888", "", "8888"},
        {"1.2.3", "8888", "", "8888"},
        {"1.2.3.256", "8888", "", "8888"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        dlg.SetInitialAddress(c.address, c.port);
        EXPECT_EQ(Field("address")->text(), c.shownAddress);
        EXPECT_EQ(Field("port")->text(), c.shownPort);
    }
    // Typing cannot leave more than an address there.
    Field("address")->clear();
    QTest::keyClicks(Field("address"), QStringLiteral("10.0.0.300x"));
    EXPECT_EQ(Field("address")->text(), QStringLiteral("10.0.0.30"));
}

TEST_F(VXTestDlgTest, ConnectsAndBeepsWithAtLeastOne)
{
    dlg.SetInitialAddress(QStringLiteral("127.0.0.1"), QString::number(sim.Port()));
    Press("connect");
    // Press returns before the connection is made, as its completion needs the event loop. The
    // intermediate status can therefore be checked here without a race.
    EXPECT_EQ(dlg.GetStatusText(), Connecting);
    EXPECT_TRUE(dlg.Timer().isActive());
    EXPECT_EQ(dlg.Timer().interval(), 500);
    ASSERT_TRUE(until([&] { return dlg.GetStatusText() == Connected && sim.HasHost(); }));

    // Zero, a negative number and an empty field all become one beep; "2" passes unchanged. The
    // count travels in the command's duration, while the pitch stays 3.
    const std::pair<QString, int> counts[] = {{"0", 1}, {"-4", 1}, {"2", 2}, {"", 1}};
    int sent = 0;
    for (const auto& [field, count] : counts) {
        SCOPED_TRACE(field.toStdString());
        Field("beepCount")->setText(field);
        Press("beep");
        // The total grows by one per press, whatever count the command carries: each press sends a
        // single Beep command.
        ASSERT_TRUE(Received(ControllerCommand::Beep, ++sent));
        EXPECT_EQ(sim.Beeps().last().duration, count);
        EXPECT_EQ(sim.Beeps().last().pitch, 3);
    }
}

TEST_F(VXTestDlgTest, ClearScreenBlanksTheWholeScreen)
{
    Connect();
    // Puts text into the bottom right corner first, so that clearing has something to remove at
    // the edge of the 80 by 25 screen. The default text has 13 characters and from column 70 would
    // reach past the last column.
    Field("x")->setText(QStringLiteral("70"));
    Field("y")->setText(QStringLiteral("24"));
    Press("displayString");
    Press("clearScreen");
    ASSERT_TRUE(Received(ControllerCommand::FillRect, 1));
    // Nothing may follow the fill, or the blank screen could be drawn over again.
    EXPECT_EQ(sim.ReceivedCodes().last(), quint8(ControllerCommand::FillRect));
    const CSimScreen& screen = sim.Screen();
    for (int row = 0; row < 25; ++row) {
        EXPECT_EQ(screen.RowText(row), QString(80, u' ')) << row;
        for (int column = 0; column < 80; ++column)
            ASSERT_EQ(screen.Cell(column, row).foreground, 31) << column << "," << row;
    }
}

TEST_F(VXTestDlgTest, ColorCheckDrawsThePaletteChart)
{
    Connect();
    Press("colorCheck");
    // 232 is 216 cells for indexes 0 to 215 plus 16 for 224 to 239; indexes 216 to 223 are not
    // drawn.
    ASSERT_TRUE(Received(ControllerCommand::Text, 232));
    // One fill, then one text frame per colour cell, nothing else.
    QList<quint8> frames = {quint8(ControllerCommand::FillRect)};
    for (int i = 0; i < 232; ++i)
        frames << quint8(ControllerCommand::Text);
    EXPECT_EQ(sim.ReceivedCodes(), frames);

    const CSimScreen& screen = sim.Screen();
    // A cell is four columns wide with its index right-aligned, so 7 reads as three spaces and
    // "7". The index is also the background of all four columns.
    const auto expectCell = [&](int index, int column, int row) {
        SCOPED_TRACE(index);
        EXPECT_EQ(cellText(screen, column, row, 4), QStringLiteral("%1").arg(index, 4));
        for (int c = column; c < column + 4; ++c) {
            EXPECT_EQ(screen.Cell(c, row).background, index);
            EXPECT_EQ(screen.Cell(c, row).foreground, 0);
        }
    };
    // Eighteen cells make a row: index 215 is at column 17 * 4 = 68 in row 11, the last of the
    // twelve rows.
    for (int i = 0; i <= 215; ++i)
        expectCell(i, (i % 18) * 4, i / 18);
    for (int j = 224; j <= 239; ++j)
        expectCell(j, (j - 224) * 4, 13);
    // Row 12 stays empty between the two blocks, and the sixteen cells of row 13 end at column 63,
    // so 64 to 79 are blank.
    EXPECT_EQ(screen.RowText(12).trimmed(), QString());
    EXPECT_EQ(cellText(screen, 64, 13, 16).trimmed(), QString());
}

TEST_F(VXTestDlgTest, BoxAndTextUseTheFieldsAndTheAttribute)
{
    Connect();
    Field("x")->setText(QStringLiteral("5"));
    Field("y")->setText(QStringLiteral("3"));
    Field("w")->setText(QStringLiteral("10"));
    Field("h")->setText(QStringLiteral("4"));
    Press("drawBox");
    ASSERT_TRUE(Received(ControllerCommand::Box, 1));
    const CSimScreen& screen = sim.Screen();
    // Width and height include the frame: from column 5 and row 3, a 10 by 4 box ends at column 14
    // and row 6.
    EXPECT_EQ(cellText(screen, 5, 3, 10), QStringLiteral("┌────────┐"));
    EXPECT_EQ(cellText(screen, 5, 6, 10), QStringLiteral("└────────┘"));
    // The attribute's high byte is the background and its low byte the foreground, so the initial
    // 0xD200 gives 0xD2 and 0.
    EXPECT_EQ(screen.Cell(14, 6).background, 0xD2);

    Field("text")->setText(QStringLiteral("Grill ok"));
    Field("x")->setText(QStringLiteral("6"));
    Field("y")->setText(QStringLiteral("4x")); // the leading number counts
    Press("displayString");
    ASSERT_TRUE(Received(ControllerCommand::Text, 1));
    EXPECT_EQ(cellText(screen, 6, 4, 8), QStringLiteral("Grill ok"));
    EXPECT_EQ(screen.Cell(6, 4).background, 0xD2);
    EXPECT_EQ(screen.Cell(6, 4).foreground, 0);
}

TEST_F(VXTestDlgTest, AttributeComesFromThePicker)
{
    Connect();
    // The settings library's picker, cancelled: nothing changes.
    ModalDriver driver;
    // The click is arranged before the button is pressed, because it has to happen while Press is
    // still running.
    driver.ThenClick(QStringLiteral("2"));
    Press("attribute");
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(dlg.GetAttribute(), CVXTestDlg::kInitialAttribute);

    QList<std::pair<int, int>> asked;
    // Replaces the picker with one that records its arguments. 0x11234 needs 17 bits; the dialog
    // keeps the low 16, which are 0x1234.
    dlg.SetAttributeChooser([&](int attribute, int mode) {
        asked << std::pair(attribute, mode);
        return 0x11234; // bits above the word are not kept
    });
    Press("attribute");
    // Asked exactly once, with the attribute still in force after the cancelled picker.
    EXPECT_EQ(asked, (QList<std::pair<int, int>>{{0xD200, 0}}));
    EXPECT_EQ(dlg.GetAttribute(), 0x1234);

    Field("text")->setText(QStringLiteral("A"));
    Press("displayString");
    ASSERT_TRUE(Received(ControllerCommand::Text, 1));
    // The new attribute must reach the next text sent: 0x1234 splits into background 0x12 and
    // foreground 0x34.
    EXPECT_EQ(sim.Screen().Cell(0, 0).background, 0x12);
    EXPECT_EQ(sim.Screen().Cell(0, 0).foreground, 0x34);
}

TEST_F(VXTestDlgTest, PressedKeysAreNamedInTheLog)
{
    Connect();
    // "a" pressed and released, the controller's 0xFE, then "b" pressed.
    ASSERT_TRUE(sim.SendKeyBytes(QByteArray::fromHex("1cf01cfe32")));
    // Five bytes give two names: the release F0 1C and the FE add nothing to the log.
    ASSERT_TRUE(until([&] { return Keys() == QStringLiteral("a b "); })) << Keys().toStdString();
    ASSERT_TRUE(sim.SendKeyBytes(QByteArray::fromHex("5a")));
    // Later keys are appended to the log, each followed by a space.
    ASSERT_TRUE(until([&] { return Keys() == QStringLiteral("a b Enter "); })) << Keys().toStdString();
}

TEST_F(VXTestDlgTest, ClosedPortShowsErrorAndTheConsoleStaysUsable)
{
    dlg.SetInitialAddress(QStringLiteral("127.0.0.1"), QString::number(ClosedPort()));
    Press("connect");
    EXPECT_EQ(dlg.GetStatusText(), Connecting);
    ASSERT_TRUE(until([&] { return dlg.GetStatusText() == Error; }));
    // A failed attempt leaves the timer running; only the disconnect below stops it.
    EXPECT_TRUE(dlg.Timer().isActive());

    Connect();
    Press("disconnect");
    EXPECT_EQ(dlg.GetStatusText(), Disconnected);
    EXPECT_FALSE(dlg.Timer().isActive());
    // The dialog reports the disconnect at once, but the simulator notices it only through the
    // event loop.
    EXPECT_TRUE(until([&] { return !sim.HasHost(); }));
}

TEST_F(VXTestDlgTest, AddressOrPortNoAttemptCanReachShowsErrorAtOnce)
{
    // An address of three parts, a port above 65535, port 0 and a port that is no number. The
    // fields are set directly, past SetInitialAddress, which would replace a bad address.
    const std::pair<QString, QString> cases[] = {
        {"127.0.0", "8888"}, {"127.0.0.1", "70000"}, {"127.0.0.1", "0"}, {"127.0.0.1", "abc"}};
    for (const auto& [address, port] : cases) {
        SCOPED_TRACE((address + " " + port).toStdString());
        Field("address")->setText(address);
        Field("port")->setText(port);
        Press("connect");
        // Checked without waiting: the error must be there when Press returns, with no attempt
        // left pending.
        EXPECT_EQ(dlg.GetStatusText(), Error);
        EXPECT_FALSE(dlg.Link().IsConnecting());
    }
}

TEST_F(VXTestDlgTest, ControllerGoneWhileSendingShowsError)
{
    Connect();
    sim.DropHost();
    // The whole failure happens inside this click, so the status is checked straight after it
    // without running the event loop.
    Press("colorCheck");
    // The link gave up after its bounded retries (no real waiting here).
    EXPECT_EQ(dlg.GetStatusText(), Error);
    EXPECT_FALSE(dlg.Link().IsConnected());
    Press("beep"); // dropped at once
    EXPECT_EQ(dlg.GetStatusText(), Error);

    Connect();
    Press("beep");
    // Just one beep is expected: the press made while the link was down does not count.
    EXPECT_TRUE(Received(ControllerCommand::Beep, 1));
}

TEST_F(VXTestDlgTest, FieldsAreCheckedWhenLeft)
{
    struct Case {
        const char* field;
        QString typed;
        QString after;
        bool warned;
    };
    // A rejected port returns to 8888, while the other rejected fields keep what was typed and
    // only warn. A beep count of 0 is raised to 1 without a warning, but -1 is warned about. Ten
    // digits are refused although they are numeric, and so is a leading space; leading zeros are
    // accepted.
    const Case cases[] = {
        {"port", "abc", "8888", true},
        {"port", "", "8888", true},
        {"port", "9100", "9100", false},
        {"beepCount", "0", "1", false},
        {"beepCount", "-1", "-1", true},
        {"beepCount", "4", "4", false},
        {"x", "12a", "12a", true},
        {"y", "", "", true},
        {"w", "1234567890", "1234567890", true},
        {"h", "007", "007", false},
        {"h", " 7", " 7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.typed.toStdString() + "\"");
        // The prompts collect boxes over the whole loop, so the count taken here cuts the list
        // down to this case's own.
        const qsizetype before = prompts.asked().size();
        Leave(c.field, c.typed);
        EXPECT_EQ(Field(c.field)->text(), c.after);
        EXPECT_EQ(Warnings().mid(before), c.warned ? QStringList{"Warning: " + Warning} : QStringList());
    }
}

TEST_F(VXTestDlgTest, ClosingTheConsoleClosesItsLink)
{
    Connect();
    dlg.accept();
    // The simulator must see the connection end while the dialog object still exists, so accepting
    // closes the link and not the destructor.
    EXPECT_TRUE(until([&] { return !sim.HasHost(); }));
    EXPECT_FALSE(dlg.Link().IsConnected());
}
