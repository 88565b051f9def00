#include "PacedClock.h"
#include "StationFixture.h"
#include "StationWindow.h"

#include "common/BaseSetting.h"
#include "common/SettingsFileCache.h"
#include "common/VXSetting.h"
#include "common/XML.h"
#include "orders/ItemXml.h"
#include "platform/WindowMessage.h"
#include "stations/MVDevice.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stationusers/UserModes.h"
#include "tools/vxsim/VxSimulator.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

class StationStart : public StationFixture {
protected:
    void TearDown() override
    {
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

    // An open order of one item on the station's first user.
    void StoreOrder(int station, const QString& orderId, const QString& itemName)
    {
        ASSERT_EQ(db.AddOrder(station, 0, orderId, QStringLiteral("Dine In"), QStringLiteral("1"),
                              QDateTime(QDate(2024, 5, 1), QTime(11, 0))),
                  1);
        CItemXml item;
        item.OrderID = orderId;
        item.ID = QStringLiteral("1");
        item.Name = itemName;
        item.Quantity = 1;
        item.PrimaryStation = station;
        ASSERT_TRUE(db.AddItem(station, 0, orderId, 0, 0, &item));
    }
};

} // namespace

// Every loader of every station reads the settings from one parse of the
// file, however many stations it holds.
TEST_F(StationStart, TwoHundredStationsShareOneReadOfTheSettingsFile)
{
    PacedClock paced;
    ScopedClock usePaced(paced);
    InstallUserModes();
    ASSERT_TRUE(CBaseSetting::WriteSettingsFile([](CXML& xml) {
        for (int n = 0; n < CVXSetting::kStationCount; ++n) {
            // Port 1 on loopback: nobody answers, nothing waits.
            CVXSetting::PutStationText(xml, n, QStringLiteral("StnIp"), QStringLiteral("127.0.0.1"), false);
            CVXSetting::PutStationText(xml, n, QStringLiteral("StnPort"), QStringLiteral("1"), false);
            CVXSetting::PutStationInt(xml, n, QStringLiteral("UserMode"), n % 2, false);
        }
    }));
    const int before = SettingsFileCache::Instance().ParseCount();
    CVX7KDS manager(path(QStringLiteral("backup.db")));
    CVX7KDS::ReloadFlags flags{};
    manager.Start(false, flags);
    const int parses = SettingsFileCache::Instance().ParseCount() - before;
    manager.Stop();
    for (int n = 0; n < CVXSetting::kStationCount; ++n)
        ASSERT_NE(manager.GetStation(n), nullptr) << n;
    // Once, or a few times should a save come between: never per station.
    EXPECT_GE(parses, 1);
    EXPECT_LE(parses, 3);
}

// The event loop between two stations' restores connects and draws the
// station whose orders are in; a station still waiting for its orders is
// not connected, so it neither shows an empty screen nor takes a key. The
// last station connects once its orders are in.
TEST_F(StationStart, AStationRestoredFirstIsDrawnWhileALaterStationsOrdersWait)
{
    PacedClock paced;
    ScopedClock usePaced(paced);
    InstallUserModes();
    CVxSimulator first;
    CVxSimulator second;
    ASSERT_TRUE(first.Listen());
    ASSERT_TRUE(second.Listen());
    WriteStation(0, QStringLiteral("127.0.0.1"), first.Port());
    WriteStation(1, QStringLiteral("127.0.0.1"), second.Port());
    StoreOrder(0, QStringLiteral("1001"), QStringLiteral("Burger"));
    StoreOrder(1, QStringLiteral("2002"), QStringLiteral("Salad"));

    CVX7KDS manager(path(QStringLiteral("backup.db")));
    StationWindow window(manager);
    manager.SetNotifyWindow(&window);
    CVX7KDS::ReloadFlags flags{};
    manager.Launch(true, flags);
    ASSERT_TRUE(manager.IsRestoring());
    ASSERT_TRUE(manager.RestoreNextStation());

    const auto shows = [](const CVxSimulator& sim, const QString& text) { return sim.Screen().Dump().contains(text); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(first, QStringLiteral("Burger")); }, 10000))
        << first.Screen().Dump().toStdString();
    // The probe has asked for the second station too; it waits for its orders.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Messages().contains(RecordingWindow::Message{WM_KDS_STATION_IDLE, 1, 0}); }, 10000));
    QTest::qWait(50);
    EXPECT_TRUE(manager.IsRestoring());
    EXPECT_EQ(manager.GetStationOrderCount(1), 0);
    EXPECT_FALSE(manager.IsStationConnected(1));
    EXPECT_FALSE(second.HasHost());

    // A key on the drawn station finishes the restore before it acts: what
    // it tells the other stations must find their orders.
    ASSERT_TRUE(first.SendKeyBytes(QByteArray("\x5A", 1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.IsRestoring(); }, 10000));
    EXPECT_EQ(manager.GetStationOrderCount(1), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(second, QStringLiteral("Salad")); }, 10000))
        << second.Screen().Dump().toStdString();
    manager.Stop();
}

// Stop finishes a restore under way: a stopped station keeps every order,
// since the next Run reloads only the flagged stations.
TEST_F(StationStart, StopDuringTheRestoreRestoresTheRest)
{
    InstallUserModes();
    WriteStation(0, QStringLiteral("127.0.0.1"), 1);
    WriteStation(1, QStringLiteral("127.0.0.1"), 1);
    StoreOrder(0, QStringLiteral("1001"), QStringLiteral("Burger"));
    StoreOrder(1, QStringLiteral("2002"), QStringLiteral("Salad"));

    CVX7KDS manager(path(QStringLiteral("backup.db")));
    CVX7KDS::ReloadFlags flags{};
    manager.Launch(true, flags);
    ASSERT_TRUE(manager.RestoreNextStation());
    manager.Stop();
    EXPECT_FALSE(manager.IsRestoring());
    EXPECT_EQ(manager.GetStationOrderCount(0), 1);
    EXPECT_EQ(manager.GetStationOrderCount(1), 1);
}
