#include "AnsweringProbe.h"
#include "OrderRecords.h"
#include "PacedClock.h"
#include "StationFixture.h"
#include "StationWindow.h"
#include "WaitLimit.h"

#include "common/BaseSetting.h"
#include "common/SettingsFileCache.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "common/VXSettingOptionIds.h"
#include "common/XML.h"
#include "exchange/PreparationOrders.h"
#include "orders/DeletedOrders.h"
#include "orders/ItemXml.h"
#include "orders/Order.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "platform/WindowMessage.h"
#include "stations/MVDevice.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stations/VX7100.h"
#include "stationusers/SingleUserMode.h"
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

    // An open order of one item on the station's first user, stored as the
    // intake stores it.
    void StoreOrder(int station, const QString& orderId, const QString& itemName)
    {
        ASSERT_EQ(db.AddOrder(station, 0, orderId, QStringLiteral("Dine In"), orderId,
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

    // Two Normal stations on simulated controllers that mirror each other,
    // both showing order 1001, which station 0 bumps automatically at its
    // first draw; order 3003 for station 1 waits among the held orders.
    void SetUpMirroringKitchen()
    {
        InstallUserModes();
        ASSERT_TRUE(first.Listen());
        ASSERT_TRUE(second.Listen());
        WriteStation(0, QStringLiteral("127.0.0.1"), first.Port());
        WriteStation(1, QStringLiteral("127.0.0.1"), second.Port());
        CVXSetting bumping = LoadStation(0);
        bumping.SetUserOptionBool(kOptionEnAutoBmp, SettingUserIndex::A, true);
        bumping.SetUserOptionInt(kOptionAutoBmpMins, SettingUserIndex::A, 1);
        ASSERT_TRUE(bumping.Save());
        CSysSetting system;
        system.Load();
        system.SetAoDst(2);
        ASSERT_TRUE(system.Save());
        StoreOrder(0, QStringLiteral("1001"), QStringLiteral("Burger"));
        StoreOrder(1, QStringLiteral("1001"), QStringLiteral("Burger"));
        CPreparationOrders held;
        held.SetDatabase(&db);
        COrderXml order = records::Order(QStringLiteral("3003"));
        CItemXml item = records::Item(QStringLiteral("3003"), QStringLiteral("1"), QStringLiteral("Soup"),
                                      QStringLiteral("Soups"), 1);
        held.DoOrderAction(&order);
        held.DoItemAction(&order, &item);
    }

    // Runs the kitchen with station 0's orders restored, station 1's to come.
    void LaunchWithFirstStationRestored(CVX7KDS& manager, StationWindow& window)
    {
        manager.SetProbe(&probe);
        manager.SetNotifyWindow(&window);
        CVX7KDS::ReloadFlags flags{};
        manager.Launch(true, flags);
        ASSERT_TRUE(manager.RestoreNextStation());
    }

    CKDSUser& User(CVX7KDS& manager, int n)
    {
        auto& station = dynamic_cast<CVX7100&>(*manager.GetStation(n));
        return dynamic_cast<CSingleUserMode&>(*station.GetUserMode()).GetUser();
    }
    bool Shows(CVX7KDS& manager, int n, const QString& orderId)
    {
        return User(manager, n).GetView().GetMainOrders().HasOrder(orderId);
    }
    bool CanRecall(CVX7KDS& manager, int n, const QString& orderId)
    {
        COrders& main = User(manager, n).GetView().GetMainOrders();
        COrdersLock lock(main);
        const CDeletedOrders& history = main.GetDeletedOrders();
        for (int i = 0; i < history.GetCount(); ++i) {
            if (history.GetOrderAt(i) && history.GetOrderAt(i)->GetID() == orderId)
                return true;
        }
        return false;
    }

    AnsweringProbe probe;
    CVxSimulator first;
    CVxSimulator second;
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
    // The program's probe may connect to a controller's port, which the
    // simulator would count as its host for a while.
    AnsweringProbe probe;
    PacedClock paced;
    ScopedClock usePaced(paced);
    InstallUserModes();
    ASSERT_TRUE(first.Listen());
    ASSERT_TRUE(second.Listen());
    WriteStation(0, QStringLiteral("127.0.0.1"), first.Port());
    WriteStation(1, QStringLiteral("127.0.0.1"), second.Port());
    StoreOrder(0, QStringLiteral("1001"), QStringLiteral("Burger"));
    StoreOrder(1, QStringLiteral("2002"), QStringLiteral("Salad"));

    CVX7KDS manager(path(QStringLiteral("backup.db")));
    manager.SetProbe(&probe);
    StationWindow window(manager);
    manager.SetNotifyWindow(&window);
    CVX7KDS::ReloadFlags flags{};
    manager.Launch(true, flags);
    ASSERT_TRUE(manager.IsRestoring());
    ASSERT_TRUE(manager.RestoreNextStation());

    const auto shows = [](const CVxSimulator& sim, const QString& text) { return sim.Screen().Dump().contains(text); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(first, QStringLiteral("Burger")); }, kWaitLimitMs))
        << first.Screen().Dump().toStdString();
    // The probe has asked for the second station too, and the window has
    // answered (the message is recorded as it is handled): the station
    // waits for its orders without starting its link.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window.Messages().contains(RecordingWindow::Message{WM_KDS_STATION_IDLE, 1, 0}); }, kWaitLimitMs));
    EXPECT_TRUE(manager.IsRestoring());
    EXPECT_EQ(manager.GetStationOrderCount(1), 0);
    EXPECT_FALSE(manager.IsStationConnected(1));
    EXPECT_TRUE(dynamic_cast<CVX7100&>(*manager.GetStation(1)).IsLinkIdle());
    EXPECT_FALSE(second.HasHost());

    // A key on the drawn station finishes the restore before it acts: what
    // it tells the other stations must find their orders.
    ASSERT_TRUE(first.SendKeyBytes(QByteArray("\x5A", 1)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.IsRestoring(); }, kWaitLimitMs));
    EXPECT_EQ(manager.GetStationOrderCount(1), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows(second, QStringLiteral("Salad")); }, kWaitLimitMs))
        << second.Screen().Dump().toStdString();
    manager.Stop();
}

// A station restored first bumps an order at its first draw, on the status
// thread, while the other station's orders are still to come: the mirrored
// bump waits while the event loop restores that station out of turn, and
// then finds the order there too.
TEST_F(StationStart, AMirroredBumpWaitsForTheOrdersOfTheStationItTells)
{
    PacedClock paced;
    ScopedClock usePaced(paced);
    ASSERT_NO_FATAL_FAILURE(SetUpMirroringKitchen());
    CVX7KDS manager(path(QStringLiteral("backup.db")));
    StationWindow window(manager);
    ASSERT_NO_FATAL_FAILURE(LaunchWithFirstStationRestored(manager, window));
    // The automatic bump drops the order from the recall history once it
    // has told the other station.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !Shows(manager, 0, QStringLiteral("1001")) && !CanRecall(manager, 0, QStringLiteral("1001")); },
        kWaitLimitMs));
    // The next step finds nothing left to load.
    EXPECT_TRUE(manager.IsRestoring());
    EXPECT_FALSE(manager.RestoreNextStation());
    EXPECT_FALSE(Shows(manager, 1, QStringLiteral("1001")));
    EXPECT_TRUE(CanRecall(manager, 1, QStringLiteral("1001")));
    EXPECT_TRUE(Rows(QStringLiteral("select station from orders where orderid = '1001'")).isEmpty());
    manager.Stop();
}

// With holding on the same bump may release held orders into every
// station: the status thread has the event loop finish the restore first,
// and the room is counted as if every station had been restored at once.
TEST_F(StationStart, AnAutomaticBumpsReleaseOfHeldOrdersWaitsForTheRestoreToEnd)
{
    PacedClock paced;
    ScopedClock usePaced(paced);
    ASSERT_NO_FATAL_FAILURE(SetUpMirroringKitchen());
    CVX7KDS manager(path(QStringLiteral("backup.db")));
    manager.SetHoldEnabled(true);
    manager.SetHoldLimit(2);
    StationWindow window(manager);
    ASSERT_NO_FATAL_FAILURE(LaunchWithFirstStationRestored(manager, window));
    // The bump waits on the status thread; the event loop finishes the rest.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.IsRestoring(); }, kWaitLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Shows(manager, 1, QStringLiteral("3003")); }, kWaitLimitMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Shows(manager, 1, QStringLiteral("1001")); }, kWaitLimitMs));
    EXPECT_TRUE(CanRecall(manager, 1, QStringLiteral("1001")));
    EXPECT_FALSE(Shows(manager, 0, QStringLiteral("1001")));
    {
        std::lock_guard lock(manager.GetLock());
        EXPECT_EQ(manager.GetHeldOrders().GetCount(), 0);
    }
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
