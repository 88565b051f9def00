#include "KitchenSupport.h"

#include "orders/Order.h"

#include <algorithm>
#include <atomic>
#include <thread>

using RoutingConcurrency = KitchenTest;

// The intake routes and holds orders while the stations bump, mirror and
// tell the expediters on the user-interface thread, which releases held
// orders at the same time.
TEST_F(RoutingConcurrency, HeldOrdersAreReleasedOnceWhileTheIntakeRoutes)
{
    constexpr int kOrders = 40;
    manager->SetHoldEnabled(true);
    manager->SetHoldLimit(3);
    manager->SetDistributionMode(2);
    std::atomic<bool> done{false};
    std::thread intake([&] {
        for (int i = 0; i < kOrders; ++i) {
            const QString id = QStringLiteral("O%1").arg(i);
            const CItemXml item = records::Item(id, "I1", "Steak", "Grill", 2);
            Transaction(records::Order(id), {item}, {records::Condiment(item, "K1")});
        }
        done = true;
    });
    COrder bumped;
    int mostShown = 0;
    while (!done) {
        mostShown = std::max(mostShown, manager->CountShownOrders());
        // The cooks bump an order once it is complete.
        const QStringList shown = Fake(2)->ShownOrders();
        const QString first = shown.value(0);
        if (!first.isEmpty() && Fake(2)->HasCondiment(first, "I1", "K1")) {
            for (int n : {1, 2, 4})
                Fake(n)->DeleteOrder(first, 1, 1, 0);
            bumped.GetCaption().SetID(first);
            manager->SendPrepStationEvent(2, &bumped, nullptr, PrepOrderBumped);
        }
        manager->SendMirrorAction(2, 0, MirrorBumpOrder, first, QString(), nullptr, 0);
        std::this_thread::yield();
    }
    intake.join();
    // What is still held comes out as the stations make room.
    for (int pass = 0; pass < kOrders && manager->GetHeldOrders().GetCount() > 0; ++pass) {
        for (const QString& id : Fake(2)->ShownOrders()) {
            for (int n : {1, 2, 4})
                Fake(n)->DeleteOrder(id, 1, 1, 0);
        }
        manager->ReleaseHeldOrders();
    }

    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 0);
    // A new order and a release never take the same room.
    EXPECT_LE(mostShown, 3);
    for (int i = 0; i < kOrders; ++i) {
        const QString added = QStringLiteral("AddOrder(O%1,Dine In,0)").arg(i);
        EXPECT_EQ(Fake(2)->Calls().count(added), 1) << i;
        EXPECT_EQ(Fake(2)->Calls().count(QStringLiteral("AddCondiment(O%1,I1,K1,0)").arg(i)), 1) << i;
    }
    EXPECT_TRUE(Rows("select orderid from orders where station = -255").isEmpty());
}
