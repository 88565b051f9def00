/*
 * Drives one CVX7100 through connecting, idling, status changes and loss of its link, with time
 * under the test's control. Tests about the network let the station connect to a simulator or to a
 * closed port; the others hand it a RecordingCellLink, so that sent frames can be counted and
 * writes refused. Results are read at two ends: the messages posted to the recording window and
 * the calls heard by the recording user mode. Socket work needs the event loop, so such steps are
 * waited for, while deadlines are crossed by advancing the fake clock.
 */
#include "stations/VX7100.h"

#include "platform/WindowMessage.h"
#include "stations/ControllerFrame.h"
#include "tools/vxsim/VxSimulator.h"

#include "FakeClock.h"
#include "RecordingCellLink.h"
#include "RecordingUserMode.h"
#include "RecordingWindow.h"
#include "WaitLimit.h"

#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

using Message = RecordingWindow::Message;
constexpr int Station = 3;

bool until(const std::function<bool()>& done)
{
    // qWaitFor runs the event loop while it waits, which is what lets sockets connect and deliver
    // data. It returns false once the limit has passed, so callers assert on the result.
    return QTest::qWaitFor(done, kWaitLimitMs);
}

// A port on loopback where nothing listens.
quint16 ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    // The system chose the port, so it has to be read while the server still listens; serverPort()
    // gives 0 after close().
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The device is a local of each test body and is destroyed before the fixture, so the window
// pointer it holds stays valid for its whole life.
class StationLink : public ::testing::Test {
protected:
    // A station at the given address whose link is the test's own.
    std::unique_ptr<CVX7100> MakeStation(std::unique_ptr<CVX7Socket> link = nullptr)
    {
        // The station takes ownership of the link. A test that wants to steer the link later keeps
        // a raw pointer before moving it in.
        auto device = std::make_unique<CVX7100>(std::move(link));
        device->SetStationNumber(Station);
        device->SetNotifyWindow(&window);
        return device;
    }

    // Declared ahead of scopedClock, which refers to it: members are destroyed in reverse order,
    // so the scope ends before the clock goes.
    FakeClock clock;
    ScopedClock scopedClock{clock};
    RecordingUserModes modes;
    RecordingWindow window;
};

} // namespace

TEST_F(StationLink, ConnectBringsTheControllerUpAndAClosedHostIsReported)
{
    CVxSimulator sim;
    ASSERT_TRUE(sim.Listen(0));
    auto device = MakeStation();
    device->SetAddress(QStringLiteral("127.0.0.1"), sim.Port());
    device->SetUserMode(0);
    RecordingUserMode* mode = modes.Last();

    EXPECT_TRUE(device->Connect());
    // An attempt is already under way, so a second Connect is turned down instead of starting
    // another.
    EXPECT_FALSE(device->Connect());
    ASSERT_TRUE(window.WaitFor(WM_KDS_STATION_CONNECTED));
    // The window can hear of the connection before the simulator has read the first frames, hence
    // the separate wait for four codes.
    ASSERT_TRUE(until([&] { return sim.ReceivedCodes().size() >= 4; }));
    // Only the first four codes are compared, in order; drawing may already have added more behind
    // them.
    EXPECT_EQ(sim.ReceivedCodes().mid(0, 4), (QList<quint8>{39, 41, 5, 81}));
    EXPECT_TRUE(mode->Heard(QStringLiteral("RedrawAll")));
    EXPECT_TRUE(device->IsConnected());

    // The controller's status reaches the window once per change.
    sim.SendControllerStatus(5);
    ASSERT_TRUE(window.WaitFor(WM_KDS_STATION_STATUS_CHANGED));
    sim.SendControllerStatus(5);
    // The host is dropped after the repeated status. The stream keeps its order, so once the
    // disconnect is posted the second 5 has been handled too, and a count of 1 is final.
    sim.DropHost();
    ASSERT_TRUE(window.WaitFor(WM_KDS_STATION_DISCONNECTED));
    EXPECT_EQ(window.Count(WM_KDS_STATION_STATUS_CHANGED), 1);
    // Losing the link does not reset the stored status: it is still the 5 received before.
    EXPECT_EQ(device->GetControllerStatus(), 5);
    EXPECT_TRUE(window.Messages().contains(Message{WM_KDS_STATION_STATUS_CHANGED, Station, 5}));
    EXPECT_EQ(window.Messages().first(), (Message{WM_KDS_STATION_CONNECTED, Station, 0}));
    EXPECT_EQ(window.Messages().last(), (Message{WM_KDS_STATION_DISCONNECTED, Station, 0}));
    EXPECT_TRUE(until([&] { return device->IsLinkIdle(); }));
}

TEST_F(StationLink, KeepAliveGoesOutMoreThanFiveSecondsAfterTheLast)
{
    auto device = MakeStation();
    RecordingCellLink link;
    // Checked first because a link that is not up would also show no frames, and the checks for 0
    // below would then pass for the wrong reason.
    ASSERT_TRUE(link.IsReady());
    const auto keepAlives = [&] { return link.FramesOf(ControllerCommand::KeepAlive).size(); };

    // The time runs from the creation of the station: at 5400 ms nothing is due, at 5500 ms the
    // first keep-alive goes out.
    clock.advance(5400ms);
    EXPECT_EQ(device->OnIdle(link), 0); // no user mode: nothing drawn
    EXPECT_EQ(keepAlives(), 0);
    clock.advance(100ms);
    device->OnIdle(link);
    EXPECT_EQ(keepAlives(), 1);
    // Sending restarted the time, so a pass at the same instant adds no second frame.
    device->OnIdle(link);
    EXPECT_EQ(keepAlives(), 1);

    // A pass without a link sends nothing but restarts the time.
    clock.advance(5500ms);
    device->OnIdle();
    // Counted from the last frame sent, 5500 + 5400 = 10900 ms have gone by here. That nothing is
    // sent shows the time runs from the pass without a link.
    clock.advance(5400ms);
    device->OnIdle(link);
    EXPECT_EQ(keepAlives(), 1);
    clock.advance(100ms);
    device->OnIdle(link);
    EXPECT_EQ(keepAlives(), 2);
}

TEST_F(StationLink, SettingTheWallClockMovesNoKeepAliveDeadline)
{
    auto device = MakeStation();
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());
    const auto keepAlives = [&] { return link.FramesOf(ControllerCommand::KeepAlive).size(); };

    // Only the wall clock jumps here, by an hour. A deadline kept in wall time would be long past
    // and this pass would send.
    clock.set(clock.now().addSecs(3600));
    device->OnIdle(link);
    EXPECT_EQ(keepAlives(), 0);
    clock.set(clock.now().addSecs(-7200));
    // In wall time the station would now be 3600 - 7200 + 5.5 = -3594.5 seconds old and would stay
    // silent. The frame goes out because only the 5500 ms of advance() count.
    clock.advance(5500ms);
    device->OnIdle(link);
    EXPECT_EQ(keepAlives(), 1);
}

TEST_F(StationLink, HungConnectIsResetOnlyAfterMoreThanTenSeconds)
{
    auto device = MakeStation();
    device->SetAddress(QStringLiteral("127.0.0.1"), ClosedPort());

    EXPECT_TRUE(device->CheckConnection());
    // A station with no connection under way answers the check by asking the window for one; it
    // does not connect by itself.
    EXPECT_EQ(window.Delivered(), (QList<Message>{{WM_KDS_STATION_IDLE, Station, 0}}));
    window.Clear();

    ASSERT_TRUE(device->Connect());
    // Refused at once, the link stays connecting and counts as broken.
    ASSERT_TRUE(until([&] { return device->IsLinkBroken(); }));
    EXPECT_TRUE(device->IsConnecting());
    // Seconds are rounded to the nearest: 10.4 counts as 10, which is not more than ten, and the
    // 100 ms added further down make 10.5, which counts as 11.
    clock.advance(10400ms);
    EXPECT_EQ(device->GetSecondsConnecting(), 10);
    device->CheckConnection();
    device->RequestReconnect();
    // Up to the limit a pending attempt is left alone by all three calls, even though the link
    // already counts as broken.
    EXPECT_FALSE(device->Disconnect());
    EXPECT_TRUE(window.Delivered().isEmpty());
    EXPECT_TRUE(device->IsConnecting());

    clock.advance(100ms);
    EXPECT_EQ(device->GetSecondsConnecting(), 11);
    device->CheckConnection();
    EXPECT_EQ(window.Delivered(), (QList<Message>{{WM_KDS_STATION_RESET, Station, 0}}));
    // The check that posts the reset also gives up the attempt, so the count of seconds is back at
    // 0 and Disconnect is now accepted.
    EXPECT_FALSE(device->IsConnecting());
    EXPECT_EQ(device->GetSecondsConnecting(), 0);
    EXPECT_TRUE(device->Disconnect());
    EXPECT_TRUE(device->IsLinkIdle());

    // A station that stops answering is reset unless it is connecting.
    window.Clear();
    device->RequestReconnect();
    EXPECT_EQ(window.Delivered(), (QList<Message>{{WM_KDS_STATION_RESET, Station, 0}}));
}

TEST_F(StationLink, LinkBrokenByFailedWritesIsResetAtTheNextAnswer)
{
    auto owned = std::make_unique<RecordingCellLink>();
    RecordingCellLink* link = owned.get();
    ASSERT_TRUE(link->IsReady());
    auto device = MakeStation(std::move(owned));

    device->CheckConnection();
    EXPECT_TRUE(window.Delivered().isEmpty());
    // Covers the first write and its kSendRetries repeats, so that a single keep-alive uses up its
    // tries and breaks the link.
    link->RefuseWrites(CVX7Socket::kSendRetries + 1);
    link->SendKeepAlive();
    ASSERT_TRUE(device->IsLinkBroken());
    device->CheckConnection();
    EXPECT_EQ(window.Delivered(), (QList<Message>{{WM_KDS_STATION_RESET, Station, 0}}));
    EXPECT_TRUE(device->Disconnect());
    EXPECT_TRUE(device->IsLinkIdle());
}

// Six calls give three messages: the repeated 5 and 7 are dropped, port 2 is not the mode's
// printer port, and OnPrinterReady posts as a change from 7 to 0.
TEST_F(StationLink, ControllerAndPrinterStatusPostOnlyChanges)
{
    auto device = MakeStation();
    device->SetUserMode(0);
    RecordingUserMode* mode = modes.Last();
    mode->printerPort = 1;

    device->OnControllerStatus(5);
    device->OnControllerStatus(5);
    device->OnPrinterStatus(2, 7); // another port's status is stored, not posted
    device->OnPrinterStatus(1, 7);
    device->OnPrinterStatus(1, 7);
    device->OnPrinterReady(1);
    EXPECT_EQ(window.Delivered(), (QList<Message>{{WM_KDS_STATION_STATUS_CHANGED, Station, 5},
                                                  {WM_KDS_PRINTER_STATUS_CHANGED, Station, 7},
                                                  {WM_KDS_PRINTER_STATUS_CHANGED, Station, 0}}));
    // The user mode still hears of port 2, although the window does not.
    EXPECT_TRUE(mode->Heard(QStringLiteral("SetPrinterStatus(2,7)")));

    // Without a window nothing is posted and nothing fails.
    CVX7100 lone;
    lone.OnControllerStatus(9);
    lone.OnConnect(*lone.GetSocket());
    lone.OnDisconnect(*lone.GetSocket());
    // The 9 is gone because connecting sets the status to 1; disconnecting leaves it as it is, as
    // the first test shows with its 5.
    EXPECT_EQ(lone.GetControllerStatus(), 1);
}

TEST_F(StationLink, ASecondPassDuringADrawReturnsAtOnce)
{
    auto device = MakeStation();
    device->SetUserMode(0);
    RecordingUserMode* mode = modes.Last();
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());

    // Starts at a value that neither pass is expected to return, so a callback that never ran
    // would not be taken for the 0 of a refused pass.
    int inner = -1;
    // Calls OnIdle again from inside the drawing of the outer pass. The inner call has to return 0
    // without drawing, or it would run this callback again without end.
    mode->duringDraw = [&] { inner = device->OnIdle(link); };
    EXPECT_EQ(device->OnIdle(link), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(mode->CallNames().count(QStringLiteral("Draw")), 1);

    // A pass that throws leaves the station free for the next.
    mode->duringDraw = [] { throw std::runtime_error("draw failed"); };
    EXPECT_THROW(device->OnIdle(link), std::runtime_error);
    // The throwing callback has to go first, or the next pass would throw as well. That pass
    // returns 1 only if the busy mark was released while the exception left OnIdle.
    mode->duringDraw = nullptr;
    EXPECT_EQ(device->OnIdle(link), 1);
}

TEST_F(StationLink, KeysAndControllerEventsReachTheUserMode)
{
    auto owned = std::make_unique<RecordingCellLink>();
    RecordingCellLink* link = owned.get();
    ASSERT_TRUE(link->IsReady());
    auto device = MakeStation(std::move(owned));
    device->SetUserMode(0);
    RecordingUserMode* mode = modes.Last();

    CVxSimulator& sim = link->Simulator();
    sim.SendKeyBytes(QByteArray::fromHex("45"));
    sim.SendTouch(3, 4);
    sim.SendControllerReset(2);
    sim.SendPictureClosed();
    // The closed picture is sent last over the same link, so once it is heard the key, the touch
    // and the reset have arrived too.
    ASSERT_TRUE(until([&] { return mode->Heard(QStringLiteral("OnPictureClosed")); }));
    QStringList events;
    // Drawing and other calls may lie between the events; only calls whose names begin with "On"
    // are kept, which leaves the order of the four events to compare.
    for (const QString& call : mode->Calls()) {
        if (call.startsWith(QStringLiteral("On")))
            events << call;
    }
    ASSERT_EQ(events.size(), 4);
    EXPECT_TRUE(events[0].startsWith(QStringLiteral("OnKey(")));
    EXPECT_TRUE(events[0].endsWith(QStringLiteral(",1,keys)")));
    EXPECT_EQ(events.mid(1), (QStringList{"OnTouch(3,4)", "OnControllerReset(2)", "OnPictureClosed"}));
}
