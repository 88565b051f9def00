// The main window hears each station's order count after every add and
// delete. The intake's thread posts a transaction's counts together when
// the transaction ends, so the window's thread wakes once for them.
#include "KitchenTest.h"
#include "OrderPathKitchen.h"
#include "OrderRecords.h"
#include "RecordingWindow.h"

#include "platform/WindowMessage.h"
#include "stations/SocketDevice.h"
#include "stations/VX7KDS.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using Message = RecordingWindow::Message;

// The order count messages delivered since the last call.
QList<Message> Counts(RecordingWindow& window)
{
    QList<Message> counts;
    for (const Message& m : window.Delivered()) {
        if (m.message == WM_KDS_ORDER_COUNT_CHANGED)
            counts << m;
    }
    window.Clear();
    return counts;
}

} // namespace

TEST_F(KitchenTest, AnIntakeTransactionsOrderCountsArriveWhenItEnds)
{
    const KitchenPlan plan;
    for (const bool skipUntouched : {true, false}) {
        SCOPED_TRACE(skipUntouched ? "passing untouched stations by" : "every station every step");
        COrderPathKitchen kitchen(QDir::current().filePath(skipUntouched ? "passing" : "every"), plan,
                                  skipUntouched);
        RecordingWindow window;
        CVX7KDS& manager = kitchen.Manager();
        manager.SetNotifyWindow(&window);
        kitchen.Enter();

        // Each station that takes or drops the order posts its count, in
        // the stations' order, and none before the end.
        const auto transaction = [&](const QString& id, int transType) {
            COrderXml order = records::Order(id, transType);
            order.ItemsFollow = transType != COrderXml::Delete;
            // Drinks go to every station.
            CItemXml item = records::Item(id, "1", "Cola", "Drinks");
            manager.BeginTransaction(id);
            manager.DoOrderAction(&order);
            if (order.ItemsFollow)
                manager.DoItemAction(&order, &item);
            manager.RemoveOrderIfEmpty(id);
            EXPECT_TRUE(Counts(window).isEmpty());
            manager.EndTransaction();
            manager.RefreshStations();
            QList<std::pair<int, bool>> stations;
            for (const Message& m : Counts(window))
                stations << std::pair(int(m.wParam), m.lParam > 0);
            return stations;
        };
        QList<std::pair<int, bool>> added;
        QList<std::pair<int, bool>> deleted;
        for (int n = 0; n < plan.Stations(); ++n) {
            added << std::pair(n, true);
            deleted << std::pair(n, false);
        }
        EXPECT_EQ(transaction("7", COrderXml::Add), added);
        EXPECT_EQ(transaction("7", COrderXml::Delete), deleted);
        manager.SetNotifyWindow(nullptr);
    }
}
