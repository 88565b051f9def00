/*
 * Moves an order from station 0 to station 1 by key commands and checks both ends: the devices'
 * order lists, the drawn screens and the database rows. The fixture writes two station records,
 * lets a real manager build the devices from them, and keeps a pointer to each recording link so
 * that a screen can be dumped as text. Station number, link index and creation order must agree.
 */
#include "RecordingCellLink.h"
#include "StationFixture.h"

#include "orders/ItemXml.h"
#include "stations/KeyCommand.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7100.h"
#include "stations/VX7KDS.h"
#include "stations/users/SingleUserMode.h"
#include "stations/users/UserModes.h"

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
        WriteStation(0, QStringLiteral("127.0.0.1"), 9000);
        WriteStation(1, QStringLiteral("127.0.0.2"), 9000);
        // The manager writes the fixture's "backup.db", which Rows reads.
        manager = std::make_unique<CVX7KDS>(path(QStringLiteral("backup.db")));
        // Stations are made in ascending order.
        manager->SetStationFactory([this](int) {
            auto link = std::make_unique<RecordingCellLink>();
            // The device takes over the link in the next line, so this plain pointer is valid only
            // while the manager keeps the device.
            links[size_t(made++)] = link.get();
            return std::make_unique<CVX7100>(std::move(link));
        });
        manager->LoadStations();
        ASSERT_EQ(made, 2);
        for (int n : {0, 1}) {
            ASSERT_NE(Mode(n), nullptr);
            ASSERT_TRUE(links[size_t(n)]->IsReady());
        }
    }
    void TearDown() override
    {
        // The devices go first, while the fixture they were built on still stands; the factory is
        // then emptied so that later tests do not inherit it.
        manager.reset();
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

    CVX7100& Station(int n) { return *dynamic_cast<CVX7100*>(manager->GetStation(n)); }
    CSingleUserMode* Mode(int n) { return dynamic_cast<CSingleUserMode*>(Station(n).GetUserMode()); }
    QString Screen(int n)
    {
        // Each picture is drawn just over a second after the last one in simulated time.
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
    from.BeginTransaction(QStringLiteral("700"));
    from.AddOrder(QStringLiteral("700"), QString(), false);
    CItemXml item;
    item.OrderID = QStringLiteral("700");
    item.ID = QStringLiteral("1");
    item.Name = QStringLiteral("Burger");
    item.Quantity = 1;
    from.AddItem(&item, 0);
    from.EndTransaction();
    ASSERT_TRUE(Screen(0).contains(QStringLiteral("Burger")));

    CSingleUserMode& mode = *Mode(0);
    mode.ExecuteCommand(CmdTransfer);
    // Digit commands are consecutive, so adding 1 to digit 0 names station 1 as the target.
    mode.ExecuteCommand(CmdStatusDigit0 + 1);
    mode.ExecuteCommand(CmdStatusEnter);

    EXPECT_EQ(from.FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_FALSE(Screen(0).contains(QStringLiteral("Burger")));
    // A single row with station 1 shows that the order was moved and not copied.
    EXPECT_EQ(Rows(QStringLiteral("SELECT station FROM orders WHERE orderid = '700'")), QStringList{"1"});
    // A transferred order does not enter the history, so unbump cannot fetch it back.
    mode.ExecuteCommand(CmdUnbump);
    EXPECT_EQ(from.FindOrder(QStringLiteral("700")), nullptr);

    EXPECT_NE(Station(1).FindOrder(QStringLiteral("700")), nullptr);
    EXPECT_TRUE(Screen(1).contains(QStringLiteral("Burger")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT station FROM items WHERE orderid = '700'")), QStringList{"1"});
}
