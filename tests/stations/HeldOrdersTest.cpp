#include "KitchenSupport.h"
#include "WaitLimit.h"

#include <condition_variable>

namespace {

// Holding on with a limit of 3, and three orders shown at station 2 (and
// the expediters).
class HeldOrdersTest : public KitchenTest {
protected:
    void SetUp() override
    {
        KitchenTest::SetUp();
        manager->SetHoldEnabled(true);
        manager->SetHoldLimit(3);
        for (const QString id : {"S1", "S2", "S3"})
            Transaction(records::Order(id), {records::Item(id, "I1", "Steak", "Grill", 2)});
        ASSERT_EQ(manager->CountShownOrders(), 3);
    }

    void Hold(const QString& id)
    {
        const CItemXml item = records::Item(id, "I1", "Steak", "Grill", 2);
        Transaction(records::Order(id), {item}, {records::Condiment(item, "K1")});
    }
    // A station bumped the order: it leaves there without a transaction.
    void Bump(const QString& id)
    {
        for (int n : {1, 2, 4})
            Fake(n)->DeleteOrder(id, 1, 1, 0);
    }
    // Every call any station heard about the order, bar the transaction's
    // own brackets.
    QStringList CallsAbout(const QString& id) const
    {
        const QStringList brackets = {"BeginTransaction(" + id + ")", "RemoveOrderIfEmpty(" + id + ")",
                                      "UpdatePreparationTimes(" + id + ")"};
        QStringList calls;
        for (FakeDevice* fake : fakes) {
            for (const QString& call : fake->Calls()) {
                if (call.contains(id) && !brackets.contains(call))
                    calls << call;
            }
        }
        return calls;
    }
    QStringList HeldRows(const QString& id)
    {
        return Rows("select 'order', station, user from orders where orderid = '" + id + "'")
               + Rows("select 'item', station, user from items where orderid = '" + id + "'")
               + Rows("select 'condiment', station, user from condiments where orderid = '" + id + "'");
    }
    QStringList HeldIds()
    {
        QStringList ids;
        COrders& held = manager->GetHeldOrders().GetOrders();
        for (int i = 0; i < held.GetCount(); ++i)
            ids << held.GetIDAt(i);
        return ids;
    }
    // Held in front of the order about to arrive: H4, which every station
    // refuses for want of room, and H5, which has nothing to show.
    void HoldRefusedAndEmpty()
    {
        Hold("H4");
        for (int n : {1, 2, 4})
            Fake(n)->refusedOrders << "H4";
        Transaction(records::Order("H5"));
        ASSERT_EQ(HeldIds(), (QStringList{"H4", "H5"}));
    }
    // After the release behind them: H4 stays held in front, H5 is gone,
    // and H6, whose transaction had not ended, went out whole at its end.
    void ExpectArrivingOrderReleasedWhole()
    {
        EXPECT_EQ(HeardBy("AddItem(H6,I1,0)"), (QList<int>{1, 2, 4}));
        EXPECT_EQ(HeardBy("AddCondiment(H6,I1,K1,0)"), (QList<int>{1, 2, 4}));
        EXPECT_EQ(Rows("select station from orders where orderid = 'H6' order by station"),
                  (QStringList{"1", "2", "4"}));
        EXPECT_EQ(HeldIds(), QStringList{"H4"});
        EXPECT_EQ(HeldRows("H4"), (QStringList{"order|-255|-1", "item|-255|-1", "condiment|-255|-1"}));
        EXPECT_TRUE(HeldRows("H5").isEmpty());
    }

    COrderXml arriving = records::Order("H6");
    CItemXml arrivingItem = records::Item("H6", "I1", "Steak", "Grill", 2);
    CCondimentXml arrivingCondiment = records::Condiment(arrivingItem, "K1");
};

// Hands the turn between the intake's thread and the test's thread.
class Turns {
public:
    void Give(int turn)
    {
        {
            std::lock_guard lock(m_lock);
            m_turn = turn;
        }
        m_changed.notify_all();
    }
    bool WaitFor(int turn)
    {
        std::unique_lock lock(m_lock);
        return m_changed.wait_for(lock, kWaitLimit, [&] { return m_turn == turn; });
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_turn = 0;
};

} // namespace

TEST_F(HeldOrdersTest, OrderBeyondTheLimitWaitsAndADeleteEndsItUnseen)
{
    ClearAllCalls();
    Hold("H4");
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 1);
    EXPECT_EQ(manager->GetHeldOrders().GetOrders().FindOrder("H4")->GetItemCount(), 1);
    EXPECT_EQ(HeldRows("H4"), (QStringList{"order|-255|-1", "item|-255|-1", "condiment|-255|-1"}));
    EXPECT_TRUE(CallsAbout("H4").isEmpty());
    EXPECT_EQ(HeardBy("SetHeldOrderCount(1)"), (QList<int>{0, 1, 2, 3, 4, 5}));

    // Room now, but the delete still belongs to the held copy.
    Bump("S1");
    ASSERT_EQ(manager->CountShownOrders(), 2);
    Transaction(records::Order("H4", COrderXml::Delete));
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 0);
    EXPECT_TRUE(HeldRows("H4").isEmpty());
    EXPECT_TRUE(CallsAbout("H4").isEmpty());
}

TEST_F(HeldOrdersTest, ChangesOfAHeldOrderStayWithItWhileThereIsRoom)
{
    Hold("H4");
    Bump("S1");
    COrderXml modify = records::Order("H4", COrderXml::Modify);
    modify.Destination = "Terrace";
    modify.SetHasDestination(true);
    CItemXml extra = records::Item("H4", "I2", "Steak", "Grill", 2);
    manager->BeginTransaction("H4");
    EXPECT_EQ(manager->DoOrderAction(&modify), 1);
    EXPECT_EQ(manager->DoItemAction(&modify, &extra), 1);
    manager->EndTransaction();
    EXPECT_TRUE(CallsAbout("H4").isEmpty());
    const COrder* held = manager->GetHeldOrders().GetOrders().FindOrder("H4");
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetCaption().GetDestination(), "Terrace");
    EXPECT_EQ(held->GetItemCount(), 2);
}

TEST_F(HeldOrdersTest, RoomReleasesExactlyTheOldestHeldOrder)
{
    Hold("H4");
    Hold("H5");
    ASSERT_EQ(manager->GetHeldOrders().GetCount(), 2);
    // An order already shown is never held.
    COrderXml modify = records::Order("S2", COrderXml::Modify);
    modify.Destination = "Bar";
    modify.SetHasDestination(true);
    ClearAllCalls();
    Transaction(modify);
    EXPECT_EQ(HeardBy("SetDestination(S2,Bar,0)"), (QList<int>{1, 2, 4}));
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 2);

    Bump("S1");
    ClearAllCalls();
    Transaction(modify);
    EXPECT_EQ(HeardBy("AddOrder(H4,Dine In,0)"), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(HeardBy("AddItem(H4,I1,0)"), (QList<int>{1, 2, 4}));
    EXPECT_EQ(HeardBy("AddCondiment(H4,I1,K1,0)"), (QList<int>{1, 2, 4}));
    EXPECT_TRUE(CallsAbout("H5").isEmpty());
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 1);
    EXPECT_TRUE(manager->GetHeldOrders().HasOrder("H5"));
    EXPECT_EQ(HeardBy("SetHeldOrderCount(1)"), (QList<int>{0, 1, 2, 3, 4, 5}));
    // The released order left the held rows and stands where it went.
    EXPECT_EQ(Rows("select station from orders where orderid = 'H4' order by station"),
              (QStringList{"1", "2", "4"}));
    EXPECT_EQ(manager->CountShownOrders(), 3);
}

TEST_F(HeldOrdersTest, AHeldOrderNoStationTakesNeverHoldsUpTheOrdersBehindIt)
{
    // Nothing to show: a new order that came without items.
    Transaction(records::Order("H4"));
    Hold("H5");
    Hold("H6");
    ASSERT_EQ(manager->GetHeldOrders().GetCount(), 3);
    // H5 is refused by every station it goes to, for want of room.
    for (int n : {1, 2, 4})
        Fake(n)->refusedOrders << "H5";

    Bump("S1");
    Bump("S2");
    ClearAllCalls();
    Transaction(records::Order("S3", COrderXml::Modify));
    // H4 is gone from the held orders, H5 waits for the next room in front,
    // and H6 shows at its station.
    EXPECT_EQ(HeardBy("AddItem(H6,I1,0)"), (QList<int>{1, 2, 4}));
    EXPECT_EQ(Rows("select station from orders where orderid = 'H6' order by station"), (QStringList{"1", "2", "4"}));
    EXPECT_FALSE(manager->GetHeldOrders().HasOrder("H4"));
    EXPECT_TRUE(HeldRows("H4").isEmpty());
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 1);
    EXPECT_TRUE(manager->GetHeldOrders().HasOrder("H5"));
    EXPECT_EQ(HeldRows("H5"), (QStringList{"order|-255|-1", "item|-255|-1", "condiment|-255|-1"}));

    // With room again and the station willing, it follows.
    for (int n : {1, 2, 4})
        Fake(n)->refusedOrders.clear();
    Transaction(records::Order("S3", COrderXml::Modify));
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 0);
    EXPECT_EQ(Rows("select station from orders where orderid = 'H5' order by station"), (QStringList{"1", "2", "4"}));
}

TEST_F(HeldOrdersTest, HoldingOffNeitherHoldsNorReleases)
{
    manager->SetHoldEnabled(false);
    EXPECT_EQ(manager->ReleaseHeldOrders(), 0);
    Transaction(records::Order("H4"), {records::Item("H4", "I1", "Steak", "Grill", 2)});
    EXPECT_EQ(HeardBy("AddItem(H4,I1,0)"), (QList<int>{1, 2, 4}));
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 0);
}

// A cook bumps, and the user-interface thread releases, while the intake is
// still inside the transaction of the order it has just held. The order
// must reach each station once and whole, however its records and the
// release interleave.
TEST_F(HeldOrdersTest, ReleaseDuringTheHeldOrdersOwnTransactionDeliversItOnce)
{
    struct Case {
        const char* name;
        int bumpAfter; // records of the transaction handed over before the bump
    };
    const Case cases[] = {
        {"after the header", 1},
        {"after the item", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("H%1").arg(c.bumpAfter);
        const QString shown = QStringLiteral("S%1").arg(c.bumpAfter);
        COrderXml order = records::Order(id);
        CItemXml item = records::Item(id, "I1", "Steak", "Grill", 2);
        CCondimentXml condiment = records::Condiment(item, "K1");
        const std::vector<std::function<void()>> records = {
            [&] { EXPECT_EQ(manager->DoOrderAction(&order), 1); },
            [&] { manager->DoItemAction(&order, &item); },
            [&] { manager->DoCondimentAction(&condiment); },
        };
        ClearAllCalls();
        manager->BeginTransaction(id);
        for (int step = 0; step < int(records.size()); ++step) {
            records[step]();
            if (step + 1 == c.bumpAfter) {
                ASSERT_TRUE(manager->GetHeldOrders().HasOrder(id));
                Bump(shown);
                manager->SendMirrorAction(2, 0, MirrorBumpOrder, shown, QString(), nullptr, 0);
            }
        }
        manager->RemoveOrderIfEmpty(id);
        manager->EndTransaction();
        manager->ReleaseHeldOrders();

        EXPECT_FALSE(manager->GetHeldOrders().HasOrder(id));
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(Fake(n)->Calls().count("AddOrder(" + id + ",Dine In,0)"), 1) << n;
        for (int n : {1, 2, 4}) {
            EXPECT_EQ(Fake(n)->Calls().count("AddItem(" + id + ",I1,0)"), 1) << n;
            EXPECT_EQ(Fake(n)->Calls().count("AddCondiment(" + id + ",I1,K1,0)"), 1) << n;
        }
        EXPECT_EQ(manager->CountShownOrders(), 3);
    }
}

// Only the order still arriving waits: an older held order takes the room
// at once.
TEST_F(HeldOrdersTest, OlderHeldOrderLeavesWhileAnotherIsArriving)
{
    Hold("H4");
    COrderXml order = records::Order("H5");
    CItemXml item = records::Item("H5", "I1", "Steak", "Grill", 2);
    manager->BeginTransaction("H5");
    ASSERT_EQ(manager->DoOrderAction(&order), 1);
    Bump("S1");
    Bump("S2");
    ClearAllCalls();
    manager->SendMirrorAction(2, 0, MirrorBumpOrder, "S2", QString(), nullptr, 0);
    EXPECT_EQ(HeardBy("AddItem(H4,I1,0)"), (QList<int>{1, 2, 4}));
    EXPECT_TRUE(CallsAbout("H5").isEmpty());

    manager->DoItemAction(&order, &item);
    manager->RemoveOrderIfEmpty("H5");
    manager->EndTransaction();
    manager->ReleaseHeldOrders();
    EXPECT_EQ(HeardBy("AddItem(H5,I1,0)"), (QList<int>{1, 2, 4}));
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 0);
}

// A cook bumps while the intake is between the header of a held order and
// its first item; in front of it wait an order refused for want of room and
// one with nothing to show. The release stops in front of the arriving
// order: tried now, it would have nothing to show yet, leave the held
// orders, and its items would find no order.
TEST_F(HeldOrdersTest, ReleaseNeverTriesTheOrderStillArriving)
{
    HoldRefusedAndEmpty();
    manager->BeginTransaction("H6");
    ASSERT_EQ(manager->DoOrderAction(&arriving), 1);
    Bump("S1");
    Bump("S2");
    manager->SendMirrorAction(2, 0, MirrorBumpOrder, "S2", QString(), nullptr, 0);
    EXPECT_EQ(HeldIds(), (QStringList{"H4", "H6"}));
    EXPECT_TRUE(CallsAbout("H6").isEmpty());

    manager->DoItemAction(&arriving, &arrivingItem);
    manager->DoCondimentAction(&arrivingCondiment);
    manager->RemoveOrderIfEmpty("H6");
    manager->EndTransaction();
    manager->ReleaseHeldOrders();
    ExpectArrivingOrderReleasedWhole();
}

// The same on two threads: the intake's thread stops inside the held
// order's transaction, after its header and after its item, and the
// user-interface thread bumps and releases at each stop.
TEST_F(HeldOrdersTest, ReleaseOnAnotherThreadLeavesTheOpenTransactionItsOrder)
{
    HoldRefusedAndEmpty();
    Turns turns;
    std::thread intake([&] {
        manager->BeginTransaction("H6");
        manager->DoOrderAction(&arriving);
        turns.Give(1);
        if (turns.WaitFor(2))
            manager->DoItemAction(&arriving, &arrivingItem);
        turns.Give(3);
        if (turns.WaitFor(4))
            manager->DoCondimentAction(&arrivingCondiment);
        manager->RemoveOrderIfEmpty("H6");
        manager->EndTransaction();
        manager->ReleaseHeldOrders();
    });
    const bool header = turns.WaitFor(1);
    EXPECT_TRUE(header);
    if (header) {
        Bump("S1");
        Bump("S2");
        manager->SendMirrorAction(2, 0, MirrorBumpOrder, "S2", QString(), nullptr, 0);
        EXPECT_EQ(HeldIds(), (QStringList{"H4", "H6"}));
    }
    turns.Give(2);
    const bool item = turns.WaitFor(3);
    EXPECT_TRUE(item);
    if (item) {
        manager->SendMirrorAction(2, 0, MirrorBumpOrder, "S2", QString(), nullptr, 0);
        EXPECT_EQ(HeldIds(), (QStringList{"H4", "H6"}));
        EXPECT_TRUE(CallsAbout("H6").isEmpty());
    }
    turns.Give(4);
    intake.join();
    ExpectArrivingOrderReleasedWhole();
}
