#include "RecordingCellLink.h"
#include "StationFixture.h"

#include "orders/ItemXml.h"
#include "stations/KeyCommand.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7100.h"
#include "stations/VX7KDS.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/UserModes.h"

#include <gtest/gtest.h>

#include <array>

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
    // Station 1 gets the given user mode setting.
    void LoadStations(int targetUserMode)
    {
        WriteStation(0, QStringLiteral("127.0.0.1"), 9000);
        WriteStation(1, QStringLiteral("127.0.0.2"), 9000, targetUserMode);
        // The manager writes the fixture's "backup.db", which Rows reads.
        manager = std::make_unique<CVX7KDS>(path(QStringLiteral("backup.db")));
        // Stations are made in ascending order.
        manager->SetStationFactory([this](int) {
            auto link = std::make_unique<RecordingCellLink>();
            links[size_t(made++)] = link.get();
            return std::make_unique<CVX7100>(std::move(link));
        });
        manager->LoadStations();
        ASSERT_EQ(made, 2);
        for (int n : {0, 1})
            ASSERT_TRUE(links[size_t(n)]->IsReady());
    }
    // Order 700 on station 0, with a "Burger" or without items.
    void AddOrder700(bool withItem)
    {
        CVX7100& from = Station(0);
        from.BeginTransaction(QStringLiteral("700"));
        from.AddOrder(QStringLiteral("700"), QString(), false);
        CItemXml item;
        item.OrderID = QStringLiteral("700");
        item.ID = QStringLiteral("1");
        item.Name = QStringLiteral("Burger");
        item.Quantity = 1;
        if (withItem)
            from.AddItem(&item, 0);
        from.EndTransaction();
    }
    void TearDown() override
    {
        manager.reset();
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

    CVX7100& Station(int n) { return *dynamic_cast<CVX7100*>(manager->GetStation(n)); }
    CSingleUserMode* Mode(int n) { return dynamic_cast<CSingleUserMode*>(Station(n).GetUserMode()); }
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
    mode.ExecuteCommand(CmdStatusDigit0 + 1);
    mode.ExecuteCommand(CmdStatusEnter);

    EXPECT_EQ(from.FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_FALSE(Screen(0).contains(QStringLiteral("Burger")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT station FROM orders WHERE orderid = '700'")), QStringList{"1"});
    mode.ExecuteCommand(CmdUnbump);
    EXPECT_EQ(from.FindOrder(QStringLiteral("700")), nullptr);

    EXPECT_NE(Station(1).FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_TRUE(Screen(1).contains(QStringLiteral("Burger")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT station FROM items WHERE orderid = '700'")), QStringList{"1"});
}

namespace {

struct RefusingTarget {
    const char* name;
    bool withUserMode;
    int userMode;
    bool withItem;
};

void PrintTo(const RefusingTarget& target, std::ostream* out)
{
    *out << target.name;
}

// Station 1 cannot take the order: it has no user mode, or it is a two-user
// station given an order without items.
class RefusedTransfer : public OrderTransfer, public ::testing::WithParamInterface<RefusingTarget> {
protected:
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
    const QStringList orders = Rows(orderRows);
    const QStringList items = Rows(itemRows);
    ASSERT_EQ(orders, QStringList{"0|0|700"});

    EXPECT_FALSE(Station(0).TransferOrder(QStringLiteral("700"), 1));

    ASSERT_NE(Station(0).FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_EQ(Station(0).GetOrderItemCount(QStringLiteral("700")), GetParam().withItem ? 1 : 0);
    EXPECT_EQ(Station(1).FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_EQ(Rows(orderRows), orders);
    EXPECT_EQ(Rows(itemRows), items);
    EXPECT_EQ(Screen(0).contains(QStringLiteral("Burger")), GetParam().withItem);
}

INSTANTIATE_TEST_SUITE_P(Targets, RefusedTransfer,
                         ::testing::Values(RefusingTarget{"WithoutUserMode", false, 0, true},
                                           RefusingTarget{"TwoUsersGivenNoItems", true, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });
