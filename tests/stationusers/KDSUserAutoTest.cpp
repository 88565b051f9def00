/*
 * Drives the automatic bump of old orders, in the main list and the parked list, by moving the
 * simulated clock and calling each pass by hand. A pass returns the number of orders it bumped,
 * and the tests then look at the lists, the bump files and the calls the peer stations received.
 * The restore setting decides what the histories keep, with opposite effect for the two lists.
 */
#include "BumpFixture.h"

#include "orders/OrdersLock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

class KDSUserAuto : public BumpFixture {
protected:
    int AutoBump() { return user.AutoBumpOrders(&device, nullptr, &db, Station); }
    int AutoBumpParked() { return user.AutoBumpParkedOrders(&device, &db, Station); }
    std::chrono::milliseconds Age(COrders& list, const QString& id)
    {
        // An unknown order yields -1ms, which cannot be mistaken for a real age.
        return list.WithOrder(id, [](const COrder& order) { return order.GetElapsedTime(); }).value_or(-1ms);
    }
    void ParkWithItem(const QString& id)
    {
        AddOrderWithItems(id, {"1"});
        user.ParkOrder(&device, &db, Station, id, false);
        ASSERT_TRUE(Parked().HasOrder(id));
    }
};

} // namespace

TEST_F(KDSUserAuto, OrderGoesOnceItsRoundedAgeReachesTheLimit)
{
    Settings().autoBumpEnabled = true;
    Settings().autoBumpMinutes = 10;
    AddOrderWithItems("A", {"1"});

    // 599.4 seconds round to 599, one short of the limit of 600; the 200 ms added below make
    // 599.6, which rounds to 600.
    clock.advance(9min + 59400ms);
    EXPECT_EQ(AutoBump(), 0);
    EXPECT_EQ(MainIds(), QStringList{"A"});

    clock.advance(200ms);
    EXPECT_EQ(AutoBump(), 1);
    EXPECT_TRUE(MainIds().isEmpty());
    EXPECT_EQ(TakeBumpTypes(), QList<int>{2});
    EXPECT_EQ(MirrorActions(), QStringList{QStringLiteral("OnMirrorAction(0,%1,A,,0)").arg(MirrorBumpOrder)});
}

TEST_F(KDSUserAuto, OffBumpsNothing)
{
    // The minutes alone do nothing while autoBumpEnabled is not set.
    Settings().autoBumpMinutes = 1;
    AddOrderWithItems("A", {"1"});
    clock.advance(10min);
    EXPECT_EQ(AutoBump(), 0);
    EXPECT_EQ(MainIds(), QStringList{"A"});
}

TEST_F(KDSUserAuto, RestoreSettingDecidesWhetherUnbumpBringsItBack)
{
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        Settings().autoBumpEnabled = true;
        Settings().autoBumpMinutes = 10;
        Settings().autoBumpRestore = restore;
        AddOrderWithItems("A", {"1"});
        clock.advance(10min);
        ASSERT_EQ(AutoBump(), 1);

        // Later than the limit, so an old timer would bump it again at once.
        clock.advance(1min);
        Unbump();
        EXPECT_EQ(MainIds().contains("A"), restore);
        if (restore) {
            // The order was bumped at age 10 minutes and spent one in the history. An age of 1
            // minute, not 11, shows that its time counts from the bump.
            EXPECT_EQ(Age(Main(), "A"), 1min);
            // Its timer starts afresh: the next pass keeps it.
            Settings().autoBumpEnabled = true;
            EXPECT_EQ(AutoBump(), 0);
        }
        // Empties the list so that the next round can add "A" again.
        Main().RemoveAll();
    }
}

TEST_F(KDSUserAuto, ParkedRestoreSettingWorksTheOtherWayRound)
{
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        Settings().autoBumpParkedEnabled = true;
        Settings().autoBumpParkedMinutes = 5;
        Settings().autoBumpRestore = restore;
        ParkWithItem("P");
        ParkWithItem("Q");
        clock.advance(4min);
        // Q starts again at minute 4, so at minute 5 P is 5 minutes old and is due, while Q is
        // only 1 minute old.
        Parked().WithOrder("Q", [](COrder& order) { order.ResetReceivedTime(); });
        clock.advance(1min);
        // Parking may have left calls behind; only those of the bump should be compared.
        expediter->ClearCalls();

        EXPECT_EQ(AutoBumpParked(), 1);
        EXPECT_FALSE(Parked().HasOrder("P"));
        EXPECT_TRUE(Parked().HasOrder("Q"));
        EXPECT_EQ(ExpediterEvents(),
                  QStringList{QStringLiteral("OnPrepStationEvent(3,P,%1)").arg(PrepParkedOrderBumped)});

        // With the setting on, the parked history forgets the order.
        EXPECT_EQ(user.RestoreOrder(&device, &db, Station, "P", false) != nullptr, !restore);
        Parked().RemoveAll();
    }
}

TEST_F(KDSUserAuto, PeerBumpOfAParkedOrderSendsNoMirrorNotice)
{
    ParkWithItem("P");
    normal->ClearCalls();
    user.BumpParkedForPeer(&device, nullptr, &db, Station, "P");
    EXPECT_FALSE(Parked().HasOrder("P"));
    EXPECT_TRUE(MirrorActions().isEmpty());
    // Restore off: the parked history lets it go.
    EXPECT_EQ(user.RestoreOrder(&device, &db, Station, "P", false), nullptr);

    user.BumpParkedForPeer(&device, nullptr, &db, Station, "unknown");
    // The one entry belongs to P, so the unknown order wrote no bump file.
    EXPECT_EQ(TakeBumpTypes(), QList<int>{2});
}
