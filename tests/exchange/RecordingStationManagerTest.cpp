/*
 * Makes one pass of calls through the station manager interface and then compares the fake's
 * readable record with an exact list, so an extra, missing or reordered call fails. Results set
 * before the pass decide the return values, and the records kept beside the text are checked last.
 */
#include "RecordingStationManager.h"

#include <gtest/gtest.h>

// The fake the reader's tests rely on: every call in order, readable, with
// its results as set.
TEST(RecordingStationManager, RecordsCallsAndAnswersAsSet)
{
    RecordingStationManager manager;
    IStationManager& sink = manager;
    // Only the address matters: the pointer is compared below and must not be dereferenced, as no
    // database stands behind it.
    auto* database = reinterpret_cast<CBackupDB*>(&manager);
    manager.setDatabase(database);
    manager.setOrderResult(-1);
    // Used up by a single call: the first item action returns 2, the next falls back to 1.
    manager.queueItemResult(2);

    COrderXml order;
    order.ID = "1001";
    order.TransType = 1;
    CItemXml item;
    item.ID = "I1";
    item.TransType = 2;
    CCondimentXml condiment;
    condiment.ID = "C1";
    condiment.ItemID = "I1";
    condiment.OrderID = "1001";
    condiment.TransType = 1;
    item.AddCondiment(condiment);
    CInfoXml info;
    // An empty station is recorded as -1.
    info.SetStation("");
    info.SetText("Hi");

    sink.BeginTransaction(order.ID);
    EXPECT_EQ(sink.DoOrderAction(&order), -1);
    EXPECT_EQ(sink.DoItemAction(&order, &item), 2);
    EXPECT_EQ(sink.DoItemAction(&order, &item), 1);
    // A null item is answered with 0 and listed, but not kept, so items() holds two entries for
    // three calls.
    EXPECT_EQ(sink.DoItemAction(&order, nullptr), 0);
    EXPECT_EQ(sink.DoCondimentAction(&condiment), 1);
    sink.RemoveOrderIfEmpty(order.ID);
    sink.EndTransaction();
    // GetBackupDB runs as an argument here and leaves no line in the record.
    sink.UpdatePreparationTimes(order.ID, sink.GetBackupDB());
    sink.RefreshStations();
    sink.ReleaseHeldOrders();
    sink.ShowStationInfo(info);
    sink.WriteStatusFile("1001", 3, -1);

    EXPECT_EQ(manager.calls(), QStringList({
                                   "BeginTransaction(1001)",
                                   "DoOrderAction(1001, trans=1)",
                                   "DoItemAction(1001, I1, trans=2, condiments=1)",
                                   "DoItemAction(1001, I1, trans=2, condiments=1)",
                                   "DoItemAction(null)",
                                   "DoCondimentAction(1001, I1, C1, trans=1)",
                                   "RemoveOrderIfEmpty(1001)",
                                   "EndTransaction()",
                                   "UpdatePreparationTimes(1001)",
                                   "RefreshStations()",
                                   "ReleaseHeldOrders()",
                                   "ShowStationInfo(station=-1, user=0, Hi)",
                                   "WriteStatusFile(1001, 3, -1)",
                               }));
    EXPECT_EQ(manager.callNames().first(), "BeginTransaction");
    EXPECT_EQ(manager.lastDatabase(), database);
    ASSERT_EQ(manager.items().size(), 2u);
    EXPECT_EQ(manager.items()[0].Condiments.size(), 1u);
    EXPECT_EQ(manager.infos().at(0).Station, -1);
}
