/*
 * Moves orders from station 0 to station 1 of a manager and checks both ends: the devices' orders,
 * their drawn screens and the database rows. LoadStations writes the station files first and then
 * lets the manager build a device for each, with a recording link kept for reading the screen. The
 * tests cover a transfer by keys, a target that cannot take the order, and the target's list order
 * after a restart. Derived fixtures call LoadStations themselves with their own settings, once per
 * test.
 */
#include "RecordingCellLink.h"
#include "StationFixture.h"

#include "common/VXSettingOptionIds.h"
#include "orders/ItemXml.h"
#include "stations/KeyCommand.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7100.h"
#include "stations/VX7KDS.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/UserModes.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace {

// Stations 0 and 1 of a manager, each a real device on its own simulated
// controller, with the real user modes.
class OrderTransfer : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        InstallUserModes();
        LoadStations(0);
        for (int n : {0, 1})
            ASSERT_NE(Mode(n), nullptr);
    }
    // Station 1 gets the given user mode setting, and whatever edit sets.
    void LoadStations(int targetUserMode, const std::function<void(CVXSetting&)>& edit = {})
    {
        WriteStation(0, QStringLiteral("127.0.0.1"), 9000);
        WriteStation(1, QStringLiteral("127.0.0.2"), 9000, targetUserMode);
        if (edit) {
            // The edited setting goes back to the file because the manager loads the stations from
            // there; a change kept in memory would not reach the device.
            CVXSetting setting = LoadStation(1);
            edit(setting);
            ASSERT_TRUE(setting.Save());
        }
        // The manager writes the fixture's "backup.db", which Rows reads.
        manager = std::make_unique<CVX7KDS>(path(QStringLiteral("backup.db")));
        // Stations are made in ascending order.
        manager->SetStationFactory([this](int) {
            auto link = std::make_unique<RecordingCellLink>();
            // The raw pointer is kept before ownership passes to the device, so it is valid only
            // while the manager holds that device. The first device made takes links[0] and the
            // second links[1], which matches the station numbers because of the ascending order.
            links[size_t(made++)] = link.get();
            return std::make_unique<CVX7100>(std::move(link));
        });
        // The factory has to be in place by now, or the manager would not build devices on the
        // recording links.
        manager->LoadStations();
        ASSERT_EQ(made, 2);
        for (int n : {0, 1})
            ASSERT_TRUE(links[size_t(n)]->IsReady());
    }
    // Order 700 on station 0, with a "Burger" or without items.
    void AddOrder700(bool withItem) { AddOrder(0, QStringLiteral("700"), withItem); }
    void AddOrder(int station, const QString& id, bool withItem)
    {
        CVX7100& to = Station(station);
        to.BeginTransaction(id);
        to.AddOrder(id, QString(), false);
        CItemXml item;
        item.OrderID = id;
        item.ID = QStringLiteral("1");
        item.Name = QStringLiteral("Burger");
        item.Quantity = 1;
        // Without the item the order still goes through a complete transaction and stays on the
        // station empty, which one of the refused transfers relies on.
        if (withItem)
            to.AddItem(&item, 0);
        to.EndTransaction();
    }
    static QStringList Ids(CSingleUserMode& mode)
    {
        QStringList ids;
        mode.GetUser().GetView().GetOrderIds(ids, false);
        return ids;
    }
    void TearDown() override
    {
        // The manager goes first, taking its devices and their links with it, while the factory
        // and the base fixture's database still exist. The pointers in links are dead from here
        // on.
        manager.reset();
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

    CVX7100& Station(int n) { return *dynamic_cast<CVX7100*>(manager->GetStation(n)); }
    // Gives null both for a station without a user mode and for a two-user one, so dereference the
    // result only for a station known to have a single user.
    CSingleUserMode* Mode(int n) { return dynamic_cast<CSingleUserMode*>(Station(n).GetUserMode()); }
    // Each call moves the clock by 1001 ms so that the once-a-second drawing takes place; calling
    // it between two orders would therefore spread their times.
    QString Screen(int n)
    {
        clock.advance(std::chrono::milliseconds(1001));
        Mode(n)->Draw(links[size_t(n)]);
        return links[size_t(n)]->Dump();
    }

    std::unique_ptr<CVX7KDS> manager;
    std::array<RecordingCellLink*, 2> links{};
    int made = 0;
};

} // namespace

TEST_F(OrderTransfer, TransferKeyNumberAndEnterMoveTheSelectedOrder)
{
    CVX7100& from = Station(0);
    AddOrder700(true);
    ASSERT_TRUE(Screen(0).contains(QStringLiteral("Burger")));

    CSingleUserMode& mode = *Mode(0);
    mode.ExecuteCommand(CmdTransfer);
    // The transfer command waits for a station number: digit 1 names station 1, and Enter carries
    // the transfer out.
    mode.ExecuteCommand(CmdStatusDigit0 + 1);
    mode.ExecuteCommand(CmdStatusEnter);

    EXPECT_EQ(from.FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_FALSE(Screen(0).contains(QStringLiteral("Burger")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT station FROM orders WHERE orderid = '700'")), QStringList{"1"});
    // A transferred order is not a bumped one, so the unbump command must not bring it back to the
    // source.
    mode.ExecuteCommand(CmdUnbump);
    EXPECT_EQ(from.FindOrder(QStringLiteral("700")), nullptr);

    EXPECT_NE(Station(1).FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_TRUE(Screen(1).contains(QStringLiteral("Burger")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT station FROM items WHERE orderid = '700'")), QStringList{"1"});
}

namespace {

// A target that refuses: withUserMode false takes its user mode away after loading, while userMode
// is the setting it is loaded with.
struct RefusingTarget {
    const char* name;
    bool withUserMode;
    int userMode;
    bool withItem;
};

// The test framework finds this by argument-dependent lookup, so it has to stay in the namespace
// of the type; it makes failures show the case's name.
void PrintTo(const RefusingTarget& target, std::ostream* out)
{
    *out << target.name;
}

// Station 1 cannot take the order: it has no user mode, or it is a two-user
// station given an order without items.
class RefusedTransfer : public OrderTransfer, public ::testing::WithParamInterface<RefusingTarget> {
protected:
    // Skips OrderTransfer::SetUp on purpose: that one loads station 1 with a single user and
    // insists on a single-user mode on both stations, which neither case here can meet.
    void SetUp() override
    {
        StationFixture::SetUp();
        InstallUserModes();
        LoadStations(GetParam().userMode);
        if (!GetParam().withUserMode) {
            // No two-user mode to be had: switching to it leaves none.
            SetUserModeFactory([](int userMode) -> std::unique_ptr<CUserMode> {
                return userMode == 0 ? std::make_unique<CSingleUserMode>() : nullptr;
            });
            // The factory was replaced after loading, so station 0 keeps the mode it already has,
            // and this switch to mode 1 gets null from the factory.
            Station(1).SetUserMode(1);
        }
        ASSERT_NE(Mode(0), nullptr);
        ASSERT_EQ(Station(1).GetUserMode() != nullptr, GetParam().withUserMode);
    }
};

} // namespace

TEST_P(RefusedTransfer, OrderStaysOnTheSourceWithItsRows)
{
    AddOrder700(GetParam().withItem);
    const QString orderRows = QStringLiteral("SELECT station, user, orderid FROM orders");
    const QString itemRows = QStringLiteral("SELECT station, user, orderid, itemid, qty, name FROM items");
    // The rows are taken before the attempt and compared as a whole afterwards, so a refusal that
    // moved, removed or rewrote any selected column would show. The first reads 0|0|700 for
    // station, user and order.
    const QStringList orders = Rows(orderRows);
    const QStringList items = Rows(itemRows);
    ASSERT_EQ(orders, QStringList{"0|0|700"});

    EXPECT_FALSE(Station(0).TransferOrder(QStringLiteral("700"), 1));

    ASSERT_NE(Station(0).FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_EQ(Station(0).GetOrderItemCount(QStringLiteral("700")), GetParam().withItem ? 1 : 0);
    EXPECT_EQ(Station(1).FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_EQ(Rows(orderRows), orders);
    EXPECT_EQ(Rows(itemRows), items);
    // The source must still draw the order as before; for the order without items this means that
    // no Burger appears.
    EXPECT_EQ(Screen(0).contains(QStringLiteral("Burger")), GetParam().withItem);
}

INSTANTIATE_TEST_SUITE_P(Targets, RefusedTransfer,
                         ::testing::Values(RefusingTarget{"WithoutUserMode", false, 0, true},
                                           RefusingTarget{"TwoUsersGivenNoItems", true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

// Pairs the two sort options of station 1 with the list expected both after the transfer and after
// each restart.
struct TargetSort {
    const char* name;
    int sortMode; // 0 Auto, 1 Manual
    int sortDescending;
    QStringList shown; // the target's list after the transfer
};

void PrintTo(const TargetSort& c, std::ostream* out)
{
    *out << c.name;
}

// Station 1 sorts its orders as the case says.
class TransferRestart : public OrderTransfer, public ::testing::WithParamInterface<TargetSort> {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        InstallUserModes();
        // The options are saved in the station's file, so the restarted devices below read the
        // same sorting as the running one.
        LoadStations(0, [](CVXSetting& setting) {
            setting.SetUserOptionInt(kOptionSortMode, SettingUserIndex::A, GetParam().sortMode);
            setting.SetUserOptionInt(kOptionSortDesc, SettingUserIndex::A, GetParam().sortDescending);
        });
    }
};

} // namespace

// Of two orders of one second, A on station 0 and B after it on station 1,
// A transferred to station 1 stands where the list puts it, and a restart
// of station 1 from the file brings its list back as it stood.
TEST_P(TransferRestart, TheTargetComesBackAsItStood)
{
    clock.advance(std::chrono::milliseconds(1100));
    AddOrder(0, QStringLiteral("A"), true);
    clock.advance(std::chrono::milliseconds(300));
    // B comes 300 ms after A but reaches station 1 first, so sorting by age and by order of
    // joining the list give different results.
    AddOrder(1, QStringLiteral("B"), true);
    CSingleUserMode& from = *Mode(0);
    from.ExecuteCommand(CmdTransfer);
    from.ExecuteCommand(CmdStatusDigit0 + 1);
    from.ExecuteCommand(CmdStatusEnter);
    ASSERT_EQ(Ids(*Mode(1)), GetParam().shown);

    for (const bool inBulk : {true, false}) {
        SCOPED_TRACE(inBulk ? "restored in bulk" : "restored order by order");
        // A fresh device with the same station number, manager and database stands in for the
        // restart; its list comes only from the rows and the settings file.
        CVX7100 restarted;
        restarted.SetManager(manager.get());
        restarted.SetStationNumber(1);
        restarted.SetDatabase(&db);
        CVXSetting setting = LoadStation(1);
        restarted.ApplySettings(setting, 0);
        if (inBulk) {
            // Only the bulk round opens a restore before loading. EndRestore below runs in both
            // rounds, so it is also called with no restore begun.
            ASSERT_TRUE(db.BeginRestore());
        }
        restarted.LoadOrdersFromDatabase();
        db.EndRestore();
        EXPECT_EQ(Ids(dynamic_cast<CSingleUserMode&>(*restarted.GetUserMode())), GetParam().shown);
        // The device is local to the loop and the manager outlives it, so the link between them is
        // cut before the device is destroyed.
        restarted.SetManager(nullptr);
    }
}

// With automatic sorting, value 1 puts the older A first and 0 puts B first. With manual sorting
// the transferred A joins behind B although the second value is 1.
INSTANTIATE_TEST_SUITE_P(Sorts, TransferRestart,
                         ::testing::Values(TargetSort{"OldestFirst", 0, 1, {"A", "B"}},
                                           TargetSort{"NewestFirst", 0, 0, {"B", "A"}},
                                           TargetSort{"Manual", 1, 1, {"B", "A"}}),
                         [](const auto& info) { return std::string(info.param.name); });
