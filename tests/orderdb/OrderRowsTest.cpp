/*
 * Runs the order calls of CBackupDB against a real SQLite file and reads the rows back over the
 * fixture's second connection, so a test sees what was stored. The main subject is how orders and
 * st_orders move together: an add opens a history row, DeleteOrder closes it when the order had
 * items and removes it otherwise, and a later add with the same received time opens it again.
 * Statistics flags decide whether a new arrival gets a history row. Times come from the fake
 * clock, which stands still until a test sets it, so expected timestamps are literals.
 */
#include "LogText.h"
#include "OrderRowsFixture.h"

#include "orders/ItemXml.h"

#include <thread>

namespace {

// Sorted by key but not by start time, so the text is predictable only while a key has one history
// row. Queries on a key with two arrivals sort by stdt instead.
const QString history = QStringLiteral("select station, user, orderid, stdt, finish_dt from st_orders order by station, user, orderid");

CItemXml ItemOf(const QString& orderID, const QString& itemID)
{
    CItemXml item;
    item.OrderID = orderID;
    item.ID = itemID;
    item.Name = QStringLiteral("Burger");
    item.Quantity = 1;
    return item;
}

} // namespace

// Four orders share two IDs across stations 1 and 2 and users 0 and 1, so a statement that left
// station or user out of its condition would change a neighbour's row and show up in the lists
// below.
TEST_F(OrderRowsTest, OrderLifeCycleKeepsItsHistoryRow)
{
    const QDateTime received = clock.now();
    ASSERT_EQ(db.AddOrder(1, 0, "A", "", "A", received), 1);
    // AddOrder answers 1 for a new row and 0 when the key is already there. The type RUSH offered
    // here must not reach the existing row, whose type still reads blank below.
    EXPECT_EQ(db.AddOrder(1, 0, "A", "RUSH", "A", received), 0);
    ASSERT_EQ(db.AddOrder(1, 0, "B", "", "B", received), 1);
    ASSERT_EQ(db.AddOrder(2, 0, "A", "", "A", received), 1);
    ASSERT_EQ(db.AddOrder(1, 1, "A", "", "A", received), 1);
    EXPECT_EQ(rows("select ordtype, status, terminal from orders where station=1 and user=0 and orderid='A'"),
              QStringList{"|-1|-1"});
    const CItemXml item = ItemOf("A", "1");
    ASSERT_TRUE(db.AddItem(1, 0, "serial", 0, 0, &item));
    ASSERT_TRUE(db.SetItemCounts(1, 0, "A", 1, 0, 0));
    // Station 2 gets the distinct count 5, so the row 2|5 that survives the delete on station 1
    // can only be this one.
    ASSERT_TRUE(db.SetItemCounts(2, 0, "A", 5, 0, 0));

    // Bumped with items: the history row is closed at the bump time.
    clock.set(at(13, 12, 5));
    ASSERT_TRUE(db.DeleteOrder(1, 0, "A"));
    EXPECT_FALSE(db.OrderExists(1, 0, "A"));
    EXPECT_EQ(rows("select count(*) from items where orderid='A'"), QStringList{"0"});
    EXPECT_EQ(rows("select station, itemcount from itemscnt"), QStringList{"2|5"});
    // Deleted without items: the order never was served, its history goes.
    ASSERT_TRUE(db.DeleteOrder(1, 0, "B"));
    // An open history row is stored with an empty finish_dt, as the two other A rows show. B has
    // no line at all.
    EXPECT_EQ(rows(history), (QStringList{"1|0|A|2026-12-13 12:00:00|2026-12-13 12:05:00",
                                          "1|1|A|2026-12-13 12:00:00|", "2|0|A|2026-12-13 12:00:00|"}));
    EXPECT_TRUE(db.OrderExists(2, 0, "A"));
    EXPECT_TRUE(db.OrderExists(1, 1, "A"));

    // A recall with the same received time reopens the closed row, also when
    // statistics are now off.
    db.SetStatisticsForAll(false);
    // Switching statistics off purges earlier days, but this row began today and stays. The
    // received time matches its stdt, so the add clears finish_dt instead of inserting, and the
    // count remains 1.
    ASSERT_EQ(db.AddOrder(1, 0, "A", "", "A", received), 1);
    EXPECT_EQ(rows("select count(*), finish_dt from st_orders where station=1 and user=0 and orderid='A'"),
              QStringList{"1|"});
    // A new arrival of the ID (new received time) is a new history row.
    db.SetStatisticsForAll(true);
    const CItemXml other = ItemOf("A", "1");
    // Without an item, the delete would remove this history row as it did B's, and the second
    // arrival would have nothing to stand beside. The clock still reads 12:05, which becomes the
    // first row's finish time.
    ASSERT_TRUE(db.AddItem(1, 1, "serial", 0, 0, &other));
    ASSERT_TRUE(db.DeleteOrder(1, 1, "A"));
    clock.set(at(13, 12, 30));
    ASSERT_EQ(db.AddOrder(1, 1, "A", "", "A", clock.now()), 1);
    EXPECT_EQ(rows("select stdt, finish_dt from st_orders where station=1 and user=1 order by stdt"),
              (QStringList{"2026-12-13 12:00:00|2026-12-13 12:05:00", "2026-12-13 12:30:00|"}));
}

TEST_F(OrderRowsTest, StatisticsFlagsDecideTheHistoryRow)
{
    db.SetStatisticsForAll(false);
    // A station's own flag turns history on while the all-stations flag is off. Station -1 takes
    // no flag: setting it leaves the value false.
    db.SetStationStatistics(3, true);
    db.SetStationStatistics(-1, true);
    EXPECT_FALSE(db.IsStatisticsOn(1));
    EXPECT_TRUE(db.IsStatisticsOn(3));
    EXPECT_FALSE(db.GetStationStatistics(-1));
    ASSERT_EQ(db.AddOrder(1, 0, "off", "", "off", clock.now()), 1);
    ASSERT_EQ(db.AddOrder(3, 0, "on", "", "on", clock.now()), 1);
    EXPECT_EQ(rows("select station, orderid from st_orders"), QStringList{"3|on"});
    ASSERT_TRUE(db.DeleteOrder(1, 0, "off"));
    EXPECT_EQ(rows("select station, orderid from st_orders"), QStringList{"3|on"});

    // With the all-stations flag off, every add keeps only today's history.
    file->run("insert into st_orders(station,user,orderid,stdt,finish_dt) values"
              "(3,0,'old live','2026-12-12 23:00:00',''),"
              "(3,0,'old done','2026-12-12 22:00:00','2026-12-12 23:59:59'),"
              "(3,0,'overnight','2026-12-12 23:30:00','2026-12-13 00:10:00'),"
              "(3,0,'today','2026-12-13 00:00:00','2026-12-13 00:05:00')");
    // The start day decides, not the finish: 'overnight' ended today at 00:10 but began yesterday
    // at 23:30 and goes, as does the unfinished 'old live'. 'today' sits on the boundary at
    // 00:00:00 and stays. The purge runs although station 4 has statistics off, and X itself gets
    // no history row.
    ASSERT_EQ(db.AddOrder(4, 0, "X", "", "X", clock.now()), 1);
    EXPECT_EQ(rows("select orderid from st_orders order by orderid"), (QStringList{"on", "today"}));
}

TEST_F(OrderRowsTest, StatisticsForAllOffPurgesEarlierDays)
{
    file->run("insert into st_orders(station,user,orderid,stdt,finish_dt) values"
              "(1,0,'old','2026-12-12 10:00:00','2026-12-12 10:05:00'),(1,0,'live','2026-12-13 09:00:00','')");
    db.SetStatisticsForAll(true);
    // Turning the flag on removes nothing. Turning it off purges at once, without waiting for the
    // next add.
    EXPECT_EQ(rows("select count(*) from st_orders"), QStringList{"2"});
    db.SetStatisticsForAll(false);
    EXPECT_EQ(rows("select orderid from st_orders"), QStringList{"live"});
}

TEST_F(OrderRowsTest, HeaderSettersWriteTheLiveRowAndTheRightHistoryRows)
{
    // The closed history row of an earlier arrival of the same order.
    file->run("insert into st_orders(station,user,orderid,stdt,finish_dt,ordmsg,terminal,status,tbl) "
              "values(1,0,'O''1','2026-12-13 08:00:00','2026-12-13 08:10:00','','',-1,'')");
    // The apostrophe, doubled to O''1 in the SQL literal above, would break a statement that
    // pasted the ID in as text. Several of the values set below carry quotes to the same effect.
    const QString id = QStringLiteral("O'1");
    ASSERT_EQ(db.AddOrder(1, 0, id, "", id, clock.now()), 1);
    ASSERT_EQ(db.AddOrder(2, 0, id, "", id, clock.now()), 1);

    const QString quoted = QStringLiteral("Bob's \"table\"");
    EXPECT_TRUE(db.SetOrderType(1, 0, id, "RUSH"));
    EXPECT_TRUE(db.SetOrderUserText(1, 0, id, quoted));
    EXPECT_TRUE(db.SetOrderTable(1, 0, id, "T'5"));
    EXPECT_TRUE(db.SetOrderDestination(1, 0, id, "Drive'Thru"));
    EXPECT_TRUE(db.SetOrderServer(1, 0, id, "Ann"));
    EXPECT_TRUE(db.SetOrderParked(1, 0, id, true));
    EXPECT_TRUE(db.SetOrderIconIndex(1, 0, id, 7));
    EXPECT_TRUE(db.SetOrderStatusChanged(1, 0, id, false));
    EXPECT_TRUE(db.SetOrderPrepStartTime(1, 0, id, at(13, 12, 3, 4)));
    EXPECT_TRUE(db.SetOrderTerminal(1, 0, id, "POS'2"));
    EXPECT_TRUE(db.SetOrderMessages(1, 0, id, {"No 'onions'", "", "two\tparts"}));
    EXPECT_TRUE(db.SetOrderStatus(1, 0, id, 3));

    // The f columns hold, in this order, the parked flag as T or F, the icon index, the
    // status-changed flag and the preparation start time, so the setters above give T, 7, F and
    // 12:03:04.
    const QString columns = QStringLiteral("ordtype, usrstr, tbl, dest, svrname, f0, f1, f2, f3");
    const QString expected =
        QStringLiteral("RUSH|Bob's \"table\"|T'5|Drive'Thru|Ann|T|7|F|2026-12-13 12:03:04");
    EXPECT_EQ(rows("select " + columns + " from orders where station=1"), QStringList{expected});
    // Only the history row of this arrival: the served order of the ID's
    // earlier use keeps its own texts.
    EXPECT_EQ(rows("select " + columns + " from st_orders where station=1 order by stdt"),
              (QStringList{"<null>|<null>||<null>|<null>|<null>|<null>|<null>|<null>", expected}));
    const QString perArrival = QStringLiteral("terminal, ordmsg, status");
    // A line end follows each stored message, so the empty second message leaves two line ends in
    // a row.
    const QString written = QStringLiteral("POS'2|No 'onions'\n\ntwo\tparts\n|3");
    EXPECT_EQ(rows("select " + perArrival + " from orders where station=1"), QStringList{written});
    EXPECT_EQ(rows("select " + perArrival + " from st_orders where station=1 order by stdt"),
              (QStringList{"||-1", written}));
    // The other station's rows are untouched.
    EXPECT_EQ(rows("select ordtype, usrstr, terminal, status from orders where station=2"), QStringList{"||-1|-1"});
    // AddOrder fills these history columns with empty text, whereas columns left out of the
    // hand-written insert read back as <null> above.
    EXPECT_EQ(rows("select ordtype, usrstr, ordmsg from st_orders where station=2"), QStringList{"||"});

    QStringList lines;
    // Three messages went in and two come out, because SplitLines drops empty lines.
    ASSERT_TRUE(CBackupDB::SplitLines(rows("select ordmsg from orders where station=1").value(0), &lines));
    EXPECT_EQ(lines, (QStringList{"No 'onions'", "two\tparts"}));
    // The NoLock variant reaches the history row too, and its text replaces the earlier messages
    // instead of being added to them.
    EXPECT_TRUE(db.SetOrderMessagesNoLock(1, 0, id, {"x"}));
    EXPECT_EQ(rows("select ordmsg from st_orders where station=1 and stdt='2026-12-13 12:00:00'"),
              QStringList{"x\n"});
}

TEST_F(OrderRowsTest, SettersOnAMissingOrderWriteNothing)
{
    // The finish text 'x' is no time but is not empty either, so the row does not look open. Its
    // null columns would betray a setter that wrote to history without a live order.
    file->run("insert into st_orders(station,user,orderid,stdt,finish_dt) values(1,0,'gone','2026-12-13 08:00:00','x')");
    EXPECT_FALSE(db.SetOrderType(1, 0, "gone", "RUSH"));
    EXPECT_FALSE(db.SetOrderTerminal(1, 0, "gone", "7"));
    EXPECT_FALSE(db.SetOrderMessages(1, 0, "gone", {"m"}));
    EXPECT_FALSE(db.SetOrderMessagesNoLock(1, 0, "gone", {"m"}));
    EXPECT_FALSE(db.SetOrderStatusChanged(1, 0, "gone", true));
    EXPECT_FALSE(db.SetOrderStatus(1, 0, "gone", 2));
    EXPECT_EQ(rows("select ordtype, terminal, ordmsg, f2, status from st_orders"), QStringList{"<null>|<null>|<null>|<null>|<null>"});
    // With no row to read, the start time falls back to the present.
    EXPECT_EQ(db.GetOrderStartTime(1, 0, "gone"), clock.now());
}

TEST_F(OrderRowsTest, StatusBatchIsKeptForTheCaller)
{
    // The command already in the vector shows that the call replaces the caller's batch: the size
    // is 2 afterwards, not 3.
    std::vector<SqlCommand> batch{SqlCommand{"select 1", {}}};
    // Without a live row the history statement finds no arrival time, so it
    // matches not even a history row of the same key.
    file->run("insert into st_orders(station,user,orderid,stdt,status) values(1,0,'N','2026-12-13 08:00:00',1)");
    ASSERT_TRUE(db.SetOrderStatus(1, 0, "N", 4, &batch));
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_TRUE(batch[0].sql.startsWith("update orders set status=?"));
    // Both commands succeed while matching no row, so a true result here does not prove that a
    // status was stored.
    for (const SqlCommand& command : batch)
        EXPECT_TRUE(db.ExecuteCommand(command));
    EXPECT_EQ(rows("select status from st_orders"), QStringList{"1"});
    file->run("delete from st_orders");

    ASSERT_EQ(db.AddOrder(1, 0, "N", "", "N", at(13, 9)), 1);
    ASSERT_TRUE(db.SetOrderStatus(1, 0, "N", 4, &batch));
    // Passing a batch defers the write: the status stays -1 until the caller runs the commands.
    // Both have to run, or the live and history rows would disagree.
    EXPECT_EQ(rows("select status from orders"), QStringList{"-1"});
    for (const SqlCommand& command : batch)
        EXPECT_TRUE(db.ExecuteCommand(command));
    // A plain union would fold the two equal rows into one; union all keeps a 4 from each table.
    EXPECT_EQ(rows("select status from orders union all select status from st_orders"), (QStringList{"4", "4"}));
}

TEST_F(OrderRowsTest, OrderListsAndCounts)
{
    db.SetStatisticsForAll(false);
    for (const char* id : {"B", "A", "C"})
        ASSERT_EQ(db.AddOrder(1, 0, id, "", id, clock.now()), 1);
    ASSERT_EQ(db.AddOrder(2, 1, "A", "", "A", clock.now()), 1);
    ASSERT_EQ(db.AddOrder(3, 0, "D", "", "D", clock.now()), 1);
    ASSERT_EQ(db.AddOrder(-255, -1, "H", "", "H", clock.now()), 1);

    QStringList ids{"kept"};
    // GetOrderIds appends, so "kept" survives, and its result counts only the IDs it added. They
    // come sorted, not in the order B, A, C of the adds.
    EXPECT_EQ(db.GetOrderIds(1, 0, ids), 3);
    EXPECT_EQ(ids, (QStringList{"kept", "A", "B", "C"}));
    EXPECT_EQ(db.GetOrderIds(9, 0, ids), 0);

    QStringList distinct{"stale"};
    // Here the list is replaced, so "stale" goes. A is on both stations but counts once, giving 3,
    // and station 2's order is found although it belongs to user 1. The list may be left out when
    // just the count is wanted.
    EXPECT_EQ(db.GetOrderIdsOfStations({1, 2}, &distinct), 3);
    EXPECT_EQ(distinct, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(db.GetOrderIdsOfStations({3}), 1);
    EXPECT_EQ(db.GetOrderIdsOfStations({}, &distinct), 0);
    EXPECT_TRUE(distinct.isEmpty());

    EXPECT_TRUE(db.IsOrderOnAnyStation("A"));
    // The search over stations passes over an order stored under station -255 and user -1, though
    // the order exists under its own key.
    EXPECT_FALSE(db.IsOrderOnAnyStation("H"));
    EXPECT_TRUE(db.OrderExists(-255, -1, "H"));

    EXPECT_TRUE(db.DeleteAllOrders());
    for (const char* table : {"orders", "items", "condiments", "itemscnt", "cndmtscnt"})
        EXPECT_EQ(rows(QStringLiteral("select count(*) from %1").arg(table)), QStringList{"0"}) << table;
}

TEST_F(OrderRowsTest, StartTimeAndLines)
{
    ASSERT_EQ(db.AddOrder(1, 0, "A", "", "A", at(13, 7, 8, 9)), 1);
    EXPECT_EQ(db.GetOrderStartTime(1, 0, "A"), at(13, 7, 8, 9));
    EXPECT_EQ(db.GetOrderStartText(1, 0, "A"), QStringLiteral("2026-12-13 07:08:09"));

    EXPECT_EQ(CBackupDB::JoinLines({"a", "b'c"}), QStringLiteral("a\nb'c\n"));
    EXPECT_EQ(CBackupDB::JoinLines({}), QString());
    // SplitLines cuts at line ends, drops empty parts and returns whether a line remained.
    // "a\n\nb\n" gives a, empty, b and empty, so a and b are left. "\n" leaves nothing: the result
    // is false, yet the "old" entry is cleared.
    const struct {
        const char* text;
        bool result;
        QStringList lines;
    } cases[] = {{"a\n\nb\n", true, {"a", "b"}}, {"\n", false, {}}, {"one", true, {"one"}}, {"\n\nx", true, {"x"}}};
    for (const auto& c : cases) {
        QStringList lines{"old"};
        EXPECT_EQ(CBackupDB::SplitLines(c.text, &lines), c.result) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
    // A null string differs from "\n": the result is false too, but the caller's list keeps its
    // old lines.
    QStringList untouched{"old"};
    EXPECT_FALSE(CBackupDB::SplitLines(QString(), &untouched));
    EXPECT_EQ(untouched, QStringList{"old"});
    EXPECT_FALSE(CBackupDB::SplitLines("a", nullptr));
}

// Two threads adding the same orders and items: each gets one row.
TEST_F(OrderRowsTest, ConcurrentAddsInsertOnce)
{
    // The results go unchecked in the threads, since which of them gets 1 and which 0 for an ID
    // depends on timing. The forty items share the serial "s", so that text cannot be what tells
    // item rows apart.
    auto add = [this] {
        for (int i = 0; i < 40; ++i) {
            const QString id = QString::number(i);
            db.AddOrder(1, 0, id, "", id, clock.now());
            const CItemXml item = ItemOf(id, "1");
            db.AddItem(1, 0, "s", 0, 0, &item);
        }
    };
    std::thread first(add);
    std::thread second(add);
    first.join();
    second.join();
    // Two inserts for one ID would raise the first number above the second; a lost order would
    // lower both.
    EXPECT_EQ(rows("select count(*), count(distinct orderid) from orders"), QStringList{"40|40"});
    EXPECT_EQ(rows("select count(*) from st_orders"), QStringList{"40"});
    EXPECT_EQ(rows("select count(*) from items"), QStringList{"40"});
}

// A write that the file refuses is reported, not taken for done.
TEST_F(OrderRowsTest, RefusedWritesReportFailure)
{
    // A has to be stored before the triggers exist, because they refuse inserts into orders from
    // then on and the setters below need a row to update.
    ASSERT_EQ(db.AddOrder(1, 0, "A", "", "A", clock.now()), 1);
    file->run("create trigger no_orders before insert on orders begin select raise(abort, 'refused'); end;"
              "create trigger no_items before insert on items begin select raise(abort, 'refused'); end;"
              "create trigger no_changes before update on orders begin select raise(abort, 'refused'); end;"
              "create trigger no_deletes before delete on itemscnt begin select raise(abort, 'refused'); end;");
    EXPECT_EQ(db.AddOrder(1, 0, "B", "", "B", clock.now()), -1);
    // A refused order must not leave a history row behind, or the history would hold an order that
    // was never live.
    EXPECT_EQ(rows("select count(*) from st_orders where orderid='B'"), QStringList{"0"});
    const CItemXml item = ItemOf("A", "1");
    EXPECT_FALSE(db.AddItem(1, 0, "s", 0, 0, &item));
    EXPECT_FALSE(db.SetOrderType(1, 0, "A", "RUSH"));
    EXPECT_FALSE(db.SetOrderStatus(1, 0, "A", 2));
    // SQLite triggers fire per affected row, so with itemscnt empty the delete below would meet no
    // refusal. This call supplies the row.
    ASSERT_TRUE(db.SetItemCounts(1, 0, "A", 1, 0, 0));
    // The result is false, yet the orders row is gone: the call is not all or nothing, so a
    // failure does not mean that the orders are still there.
    EXPECT_FALSE(db.DeleteAllOrders());
    EXPECT_FALSE(db.OrderExists(1, 0, "A"));
    // The log has to name what was lost and pass on SQLite's own text, here the word raised by the
    // triggers.
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Error:order B of station 1 not stored"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Error:item 1 of order A not stored")));
    EXPECT_TRUE(log.contains(QStringLiteral("refused")));
}

// An order sent again within the second of its serve reopens the served
// row; when it then leaves the station without items, inside the intake's
// scope the row comes back as it was (the serve is not lost), outside it
// the row goes, as an emptied recall's does. Served with items, it closes
// at the new time either way.
TEST_F(OrderRowsTest, AnOrderSentAgainInItsSecondAndDroppedLeavesTheServedRowAsItWas)
{
    struct Case {
        const char* name;
        bool scope;
        bool items;
        QStringList after;
    };
    const QString served = QStringLiteral("1|0|A|Patio|Server 1|2026-12-13 12:00:00|2026-12-13 12:00:00");
    const Case cases[] = {
        {"dropped in the scope", true, false, {served}},
        {"dropped outside it", false, false, {}},
        {"served again in the scope", true, true,
         {QStringLiteral("1|0|A|Patio|Server 2|2026-12-13 12:00:00|2026-12-13 12:00:01")}},
        {"served again outside it", false, true,
         {QStringLiteral("1|0|A|Patio|Server 2|2026-12-13 12:00:00|2026-12-13 12:00:01")}},
    };
    // The rowid tells a row put back in place from one deleted and inserted anew with the same
    // texts.
    const QString historyRows =
        QStringLiteral("select rowid, station, user, orderid, dest, svrname, stdt, finish_dt from st_orders");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, and the previous one left the clock at 12:00:01, so
        // history and time are both reset.
        file->run(QStringLiteral("delete from st_orders"));
        clock.set(at(13, 12, 0));
        const QDateTime received = clock.now();
        const CItemXml item = ItemOf("A", "1");
        ASSERT_EQ(db.AddOrder(1, 0, "A", "", "A", received), 1);
        ASSERT_TRUE(db.SetOrderDestination(1, 0, "A", "Patio"));
        ASSERT_TRUE(db.SetOrderServer(1, 0, "A", "Server 1"));
        ASSERT_TRUE(db.AddItem(1, 0, "serial", 0, 0, &item));
        ASSERT_TRUE(db.DeleteOrder(1, 0, "A"));
        const QStringList before = rows(historyRows);
        ASSERT_EQ(before.size(), 1);
        const QString rowid = before[0].section(u'|', 0, 0);

        // The scope has to be open before the next add, since that add reopens the row whose
        // former state may be needed.
        if (c.scope)
            db.OpenReopenScope();
        ASSERT_EQ(db.AddOrder(1, 0, "A", "", "A", received), 1);
        // A reopened row that merely got its old finish time back would still show Server 2, so
        // this change proves that the other columns return as well.
        ASSERT_TRUE(db.SetOrderServer(1, 0, "A", "Server 2"));
        if (c.items) {
            ASSERT_TRUE(db.AddItem(1, 0, "serial", 0, 0, &item));
        }
        // Closing anew now gives 12:00:01, so a finish time of 12:00:00 can only be the former
        // one.
        clock.set(at(13, 12, 0).addSecs(1));
        ASSERT_TRUE(db.DeleteOrder(1, 0, "A"));
        if (c.scope)
            db.CloseReopenScope();

        QStringList after;
        for (const QString& row : rows(historyRows)) {
            EXPECT_EQ(row.section(u'|', 0, 0), rowid);
            after << row.section(u'|', 1);
        }
        EXPECT_EQ(after, c.after);
    }
}

// Only the thread that opened the scope keeps what it reopened: another
// thread's recall, dropped, removes its row as before.
TEST_F(OrderRowsTest, TheReopenScopeKeepsOnlyItsOwnThreadsRows)
{
    const QDateTime received = clock.now();
    const CItemXml item = ItemOf("A", "1");
    ASSERT_EQ(db.AddOrder(1, 0, "A", "", "A", received), 1);
    ASSERT_TRUE(db.AddItem(1, 0, "serial", 0, 0, &item));
    ASSERT_TRUE(db.DeleteOrder(1, 0, "A"));
    db.OpenReopenScope();
    std::thread other([&] {
        EXPECT_EQ(db.AddOrder(1, 0, "A", "", "A", received), 1);
        EXPECT_TRUE(db.DeleteOrder(1, 0, "A"));
    });
    // Joining before the close keeps the other thread's add and delete within the time the scope
    // is open. Otherwise the test could pass without the two having met.
    other.join();
    db.CloseReopenScope();
    EXPECT_TRUE(rows("select orderid from st_orders").isEmpty());
}
