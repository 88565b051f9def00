/*
 * Sends one order through a whole kitchen over loopback sockets: a sender passes XML to the
 * intake, the intake hands it to the manager, and the manager draws it on a simulated controller
 * whose key bytes then bump it. Settings have to be saved before the manager starts, and the
 * station has to be connected before the order goes out. Each stage runs at its own pace, so the
 * test polls with a time limit. The result is checked on the screen, in a notice file and in the
 * orders table.
 */
#include "AnsweringProbe.h"
#include "PacedClock.h"
#include "StationFixture.h"
#include "StationWindow.h"
#include "WaitLimit.h"

#include "exchange/TcpDS.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stationusers/UserModes.h"
#include "tools/ordersend/OrderSender.h"
#include "tools/vxsim/VxSimulator.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr int kBumpKeyOption = 115; // KeyDelFcs1

// Port 0 lets the system choose. The probe closes on return, so the number was free only at that
// moment; 0 means that listening failed.
quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

class StationEndToEnd : public StationFixture {
protected:
    // The factory is program-wide, so it is cleared here and does not carry over into the next
    // test.
    void TearDown() override
    {
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

    QStringList NotifyFiles() const
    {
        return QDir(path(QStringLiteral("notify"))).entryList(QDir::Files);
    }
};

} // namespace

TEST_F(StationEndToEnd, AnOrderFromThePosShowsAndItsBumpKeyTakesItOff)
{
    PacedClock paced;
    ScopedClock usePaced(paced);
    InstallUserModes();
    CVxSimulator sim;
    ASSERT_TRUE(sim.Listen());
    WriteStation(0, QStringLiteral("127.0.0.1"), sim.Port());
    CVXSetting setting = LoadStation(0);
    setting.SetConfirmBumpUnpaid(SettingUserIndex::A, false);
    setting.SetConfirmBumpOutstanding(SettingUserIndex::A, false);
    ASSERT_TRUE(setting.SetUserOptionText(kBumpKeyOption, SettingUserIndex::A, QStringLiteral("013000"))); // Enter
    ASSERT_TRUE(setting.Save());
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("notify"))));

    // The program's probe may connect to the simulator's port, which takes
    // it for its new host and drops the station's link.
    AnsweringProbe probe;
    CVX7KDS manager(path(QStringLiteral("backup.db")));
    manager.SetProbe(&probe);
    manager.SetNotifyPath(path(QStringLiteral("notify")));
    StationWindow window(manager);
    manager.SetNotifyWindow(&window);
    CVX7KDS::ReloadFlags flags{};
    manager.Start(false, flags);
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.IsStationConnected(0) && sim.HasHost(); }, kWaitLimitMs));

    CTcpDS intake;
    intake.SetSink(&manager);
    bool started = false;
    quint16 port = 0;
    // Another process may take the port between the probe's closing and the intake's binding, so
    // up to five fresh ports are tried.
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        port = freePort();
        intake.SetPort(port);
        started = port != 0 && intake.Start();
    }
    ASSERT_TRUE(started);
    OrderSender sender;
    ASSERT_TRUE(sender.Connect("127.0.0.1", port)) << sender.ErrorText().toStdString();
    ASSERT_TRUE(sender.Send("<Transaction><Order ID=\"1001\" TransType=\"1\"><Item ID=\"1\" TransType=\"1\" "
                            "Name=\"Burger\" Quantity=\"1\" KDSStation=\"0\"/></Order></Transaction>"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.GetStation(0)->GetOrderCount() == 1; }, kWaitLimitMs));

    const auto shown = [&](const QString& text) { return sim.Screen().Dump().contains(text); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(QStringLiteral("1001")) && shown(QStringLiteral("Burger")); },
                                kWaitLimitMs))
        << sim.Screen().Dump().toStdString();

    // Enter pressed and released on the bump bar.
    ASSERT_TRUE(sim.SendKeyBytes(QByteArray("\x5A", 1)));
    ASSERT_TRUE(sim.SendKeyBytes(QByteArray("\xF0\x5A", 2)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown(QStringLiteral("Burger")); }, kWaitLimitMs))
        << sim.Screen().Dump().toStdString();
    // The notice is awaited separately, as it may come later than the redrawn screen; first()
    // below needs a list that is not empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !NotifyFiles().isEmpty(); }, kWaitLimitMs));
    QFile notice(path(QStringLiteral("notify/") + NotifyFiles().first()));
    ASSERT_TRUE(notice.open(QIODevice::ReadOnly));
    EXPECT_TRUE(notice.readAll().contains("<BumpType>2</BumpType>"));
    EXPECT_TRUE(Rows(QStringLiteral("SELECT orderid FROM orders")).isEmpty());

    // The intake delivers into the manager, so it stops first and no order reaches a manager that
    // has stopped.
    intake.Stop();
    manager.Stop();
}
