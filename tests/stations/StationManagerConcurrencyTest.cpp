/*
 * Runs the station manager's own cycles beside the test and checks probing, connecting, drawing
 * and stopping. A test writes station rows, sets the probe, factory and window, starts the
 * manager, waits for a sign of progress and stops it before comparing results. Probe answers
 * decide what happens to a station: an answer leads to a connection check, silence to a reconnect
 * request. The last two tests use a simulator to see that Stop ends both established and pending
 * links.
 */
#include "StationManagerSupport.h"

#include "LogText.h"
#include "RecordingWindow.h"
#include "StationWindow.h"
#include "WaitLimit.h"

#include "platform/WindowMessage.h"
#include "stations/VX7100.h"
#include "tools/vxsim/VxSimulator.h"

#include <QTest>

#include <atomic>

namespace {

using StationManagerConcurrency = StationManagerTest;

// A controller station that counts its drawing passes and keeps the
// status-bar pictures it is given.
class CountingStation : public CVX7100 {
public:
    using CVX7100::OnIdle;
    // Declaring this overload hides the base's other OnIdle, which the using declaration makes
    // callable again.
    int OnIdle(CVX7Socket& link) override
    {
        // Counted before the base runs, so a pass that returns at once counts too.
        ++passes;
        return CVX7100::OnIdle(link);
    }
    void SetStatusBarPicture(const QByteArray& picture, int which) override
    {
        // Held until the function returns, the base call included. std::mutex is not recursive, so
        // nothing called from there may ask for PictureSize.
        std::lock_guard lock(m_lock);
        // Any number other than 0 lands in the second slot, which keeps the write inside the
        // array. PictureSize does no such folding and needs 0 or 1.
        pictures[which == 0 ? 0 : 1] = picture.size();
        CVX7100::SetStatusBarPicture(picture, which);
    }
    qsizetype PictureSize(int which) const
    {
        std::lock_guard lock(m_lock);
        return pictures[which];
    }

    // Atomic because the test reads it while the manager may be drawing.
    std::atomic<int> passes{0};

private:
    mutable std::mutex m_lock;
    qsizetype pictures[2] = {0, 0};
};

bool Eventually(const std::function<bool()>& done)
{
    // Keeps the event loop turning, so messages and socket events get through while the manager
    // works.
    return QTest::qWaitFor(done, kWaitLimitMs);
}

TEST_F(StationManagerConcurrency, ProbePassesTryOnceFirstThenThreeTimesAndSkipBuildCards)
{
    WriteStation(0, "10.0.0.1", 9);
    WriteStation(1, "10.0.0.2", 9);
    WriteStation(2, "10.0.0.3", 9);
    UseFakeDevices({"10.0.0.1", "10.0.0.2", "10.0.0.3"}, {"10.0.0.3"});
    // Set before Run, as the probe reads this list without taking its lock.
    probe.silent = QStringList{"10.0.0.2"};
    RecordingWindow window;
    manager->SetNotifyWindow(&window);

    Run();
    // Three pings are the least that show both kinds of pass: the first one and at least two later
    // ones.
    ASSERT_TRUE(Eventually([&] { return probe.Pings("10.0.0.1").size() >= 3; }));
    manager->Stop();
    EXPECT_FALSE(manager->IsRunning());

    const auto pings = probe.Pings("10.0.0.1");
    // The first pass is quick, one try of 1000 ms; from the second on it is three tries and 4500
    // ms.
    EXPECT_EQ(pings[0].tries, 1);
    EXPECT_EQ(pings[0].timeoutMs, 1000);
    for (const auto& ping : pings.mid(1)) {
        EXPECT_EQ(ping.tries, 3);
        EXPECT_EQ(ping.timeoutMs, 4500);
    }
    for (const auto& ping : pings) {
        EXPECT_EQ(ping.timeToLive, 10);
        EXPECT_EQ(ping.dataSize, 32);
    }
    // Station 2 is showing a picture and is passed over completely: it is not pinged, and no call
    // with "Reconnect" in its text reaches it.
    EXPECT_TRUE(probe.Pings("10.0.0.3").isEmpty());
    EXPECT_TRUE(Fake(0)->Heard("CheckConnection"));
    EXPECT_FALSE(Fake(0)->Heard("RequestReconnect"));
    EXPECT_TRUE(Fake(1)->Heard("RequestReconnect"));
    EXPECT_FALSE(Fake(1)->Heard("CheckConnection"));
    EXPECT_TRUE(Fake(2)->Calls().filter("Reconnect").isEmpty());
    // Every cycle asks for the sockets to be re-armed; every fifth probes.
    window.Delivered();
    // The division drops a cycle begun after the last probe. With five cycles to a probe and 3
    // pings, 15 to 19 re-arm messages all give 3, so it does not matter where Stop cuts in.
    EXPECT_EQ(window.Count(WM_KDS_REARM_SOCKETS) / CVX7KDS::kProbeCycle, pings.size());
}

TEST_F(StationManagerConcurrency, AnAnsweringIdleStationIsAskedForAndASilentOneReset)
{
    WriteStation(0, "127.0.0.1", 9);
    WriteStation(1, "127.0.0.2", 9);
    probe.silent = QStringList{"127.0.0.2"};
    RecordingWindow window;
    manager->SetNotifyWindow(&window);

    Run();
    ASSERT_TRUE(window.WaitFor(WM_KDS_STATION_IDLE));
    ASSERT_TRUE(window.WaitFor(WM_KDS_STATION_RESET));
    manager->Stop();
    // Read after Stop, so the two checks for absent messages look at a list the manager no longer
    // adds to.
    const auto messages = window.Delivered();
    EXPECT_TRUE(messages.contains(RecordingWindow::Message{WM_KDS_STATION_IDLE, 0, 0}));
    EXPECT_TRUE(messages.contains(RecordingWindow::Message{WM_KDS_STATION_RESET, 1, 0}));
    EXPECT_FALSE(messages.contains(RecordingWindow::Message{WM_KDS_STATION_IDLE, 1, 0}));
    EXPECT_FALSE(messages.contains(RecordingWindow::Message{WM_KDS_STATION_RESET, 0, 0}));
}

TEST_F(StationManagerConcurrency, ASimulatorStationConnectsIsDrawnAndLosesItsHostAtStop)
{
    CVxSimulator sim;
    ASSERT_TRUE(sim.Listen());
    WriteStation(0, "127.0.0.1", sim.Port());
    CountingStation* station = nullptr;
    manager->SetStationFactory([&](int) {
        auto created = std::make_unique<CountingStation>();
        created->SetOutputBoth();
        // The manager owns the station after the return. The raw pointer stays usable after Stop,
        // because stopping keeps the station objects.
        station = created.get();
        return created;
    });
    manager->SetProbe(nullptr);
    // Loaded before Run, when no station exists yet; the sizes compared later show that a new
    // station is given the pictures already loaded.
    ASSERT_TRUE(manager->LoadStatusBarPictureResource("IDR_BINARY_STATUS_BAR", "BINARY", 0));
    ASSERT_TRUE(manager->LoadStatusBarPictureResource("IDR_BINARY_STATUS_BAR_DIGIT", "BINARY", 1));
    StationWindow window(*manager);
    manager->SetNotifyWindow(&window);

    Run();
    // Both ends are waited for, since the station and the simulator do not learn of the connection
    // at the same moment.
    ASSERT_TRUE(Eventually([&] { return manager->IsStationConnected(0) && sim.HasHost(); }));
    ASSERT_TRUE(Eventually([&] { return station->passes > 0 && !sim.ReceivedCodes().isEmpty(); }));
    EXPECT_EQ(station->PictureSize(0), manager->GetStatusBarPictures().GetButtonsSize());
    EXPECT_EQ(station->PictureSize(1), manager->GetStatusBarPictures().GetDigitsSize());
    EXPECT_TRUE(window.Messages().contains(RecordingWindow::Message{WM_KDS_STATION_CONNECTED, 0, 0}));
    EXPECT_EQ(LogText().count("Reachability probe: "), 1);

    manager->Stop();
    EXPECT_FALSE(manager->IsRunning());
    EXPECT_FALSE(manager->IsStationConnected(0));
    // Taken after Stop has returned. Any pass or message beyond these two numbers would mean that
    // work went on after the stop.
    const int passes = station->passes;
    const qsizetype posted = window.Delivered().size();
    EXPECT_TRUE(Eventually([&] { return !sim.HasHost(); }));
    // Leaves 50 ms of running event loop in which a late message or pass would show up.
    QTest::qWait(50);
    EXPECT_EQ(window.Delivered().size(), posted);
    EXPECT_EQ(station->passes, passes);
}

TEST_F(StationManagerConcurrency, StopClosesALinkThatIsStillConnecting)
{
    CVxSimulator sim;
    ASSERT_TRUE(sim.Listen());
    WriteStation(0, "127.0.0.1", sim.Port());
    // With the station silent, the probe gives no cause to connect it, so the attempt below is the
    // test's own.
    probe.silent = QStringList{"127.0.0.1"};
    Run();
    auto* station = dynamic_cast<CVX7100*>(manager->GetStation(0));
    ASSERT_TRUE(station);

    // No event is processed between the connect and Stop: the link is
    // still connecting when Stop comes.
    manager->ConnectStation(0);
    ASSERT_TRUE(station->IsConnecting());
    manager->Stop();
    // Events run again here. A connection that completed after Stop would turn up in these 100 ms
    // and fail the next check.
    QTest::qWait(100);
    EXPECT_FALSE(station->IsConnected());
    EXPECT_TRUE(station->IsLinkIdle());
    EXPECT_TRUE(Eventually([&] { return !sim.HasHost(); }));
}

} // namespace
