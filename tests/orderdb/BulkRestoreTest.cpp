/*
 * Compares two ways of loading stored orders: plain LoadOrders calls, and the same calls between
 * BeginRestore and EndRestore, which must give the same result. Fill() writes a varied set of
 * orders through the database object, RestoreAll() loads them for the stations and turns them into
 * text, and ExpectSameLines() compares two such texts. Further tests change the conditions:
 * stations asking in reverse, a file in UTF-8, and a write in the middle of a restore. The last
 * one checks that the longest preparation time follows writes made inside a transaction.
 */
#include "OrderRowsFixture.h"
#include "SqliteScript.h"

#include "common/DateHelpers.h"
#include "orders/Condiment.h"
#include "orders/CondimentXml.h"
#include "orders/Item.h"
#include "orders/ItemXml.h"
#include "orders/Order.h"
#include "orders/Orders.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

namespace {

// 1000 orders over 20 stations give 50 orders to a station, before the extra ones that Fill()
// adds.
constexpr int kStations = 20;
constexpr int kOrders = 1000;

const QStringList kNames = {"Burger", "Fries", "Salad", "Soup", "Steak", "Wrap", "Shake", "Pie"};
const QStringList kCategories = {"Grill", "Fryer", "Cold", "Bar"};

// Pads to four digits, so 7 gives O0007.
QString OrderId(int index)
{
    return QStringLiteral("O%1").arg(index, 4, 10, QLatin1Char('0'));
}

// Keeps the milliseconds, so that a fraction lost by one way of reading shows up as a difference.
QString Time(const QDateTime& time)
{
    return time.toString(Qt::ISODateWithMs);
}

// Everything a restored order carries, one line per element.
QString Dump(const COrders& orders)
{
    QString text;
    for (int o = 0; o < orders.GetCount(); ++o) {
        const COrder* order = orders.GetAt(o);
        const COrderCaption& caption = order->GetCaption();
        const CItems& items = order->GetItems();
        // Every arg call fills the lowest placeholders still open, so the calls must follow the
        // order of the numbers: the four strings take 1 to 4, the status 5, the two times 6 and 7.
        text += QStringLiteral("order %1|%2|%3|%4|%5|%6|%7|%8|%9")
                    .arg(order->GetID(), order->GetElementID(), order->GetOrderType(), order->GetPosTerminal())
                    .arg(order->GetStatus())
                    .arg(Time(order->GetReceivedTime()), Time(order->GetPrepStartTime()))
                    .arg(order->IsParked())
                    .arg(order->GetIconIndex());
        text += QStringLiteral("|%1|%2|%3|%4|%5|%6|%7|%8|%9\n")
                    .arg(caption.GetDestination(), caption.GetServerName(), caption.GetGuestTable(),
                         caption.GetUserInfo(), order->GetMessages().join(u'/'))
                    .arg(caption.IsStatusChanged())
                    .arg(items.GetCounter())
                    .arg(items.GetAddonGroupCount())
                    .arg(items.GetAddonCount());
        // Items and condiments are written in list order, so a difference in their order fails the
        // comparison as well as one in their values.
        for (int i = 0; i < order->GetItemCount(); ++i) {
            const CItem* item = order->GetItemAt(i);
            text += QStringLiteral("  item %1|%2|%3|%4|%5|%6|%7|%8|%9")
                        .arg(item->GetID(), item->GetName(), item->GetCategory())
                        .arg(item->GetQty())
                        .arg(item->GetAttr())
                        .arg(int(item->GetState()))
                        .arg(item->IsAddon())
                        .arg(item->GetKdsStation())
                        .arg(item->GetPremodifiers().join(u'/'));
            // The counter of the condiments is written apart from the condiment lines, because
            // StoreOrder() stores counts that differ from the number of rows.
            text += QStringLiteral("|%1|%2|%3|%4|%5|%6|%7|%8\n")
                        .arg(double(item->GetPrepTime()))
                        .arg(double(item->GetFactor()))
                        .arg(double(item->GetDelay()))
                        .arg(double(item->GetStartOffset()))
                        .arg(item->GetPacingItemID())
                        .arg(item->GetStartSeconds())
                        .arg(item->IsStarted())
                        .arg(item->GetCondiments().GetCounter());
            for (int c = 0; c < item->GetCondimentCount(); ++c) {
                const CCondiment* condiment = item->GetCondimentAt(c);
                text += QStringLiteral("    condiment %1|%2|%3|%4|%5\n")
                            .arg(condiment->GetID(), condiment->GetName())
                            .arg(condiment->GetAttr())
                            .arg(condiment->GetAction())
                            .arg(condiment->GetPremodifiers().join(u'/'));
            }
        }
    }
    return text;
}

class BulkRestoreTest : public OrderRowsTest {
protected:
    // Derives everything from the index, so the data is the same on each run. It returns void
    // because the ASSERT macros need that; a failed one leaves this method but not its caller.
    void StoreOrder(int index, int station, int user, const QString& givenId = QString())
    {
        const QString id = givenId.isEmpty() ? OrderId(index) : givenId;
        ASSERT_EQ(db.AddOrder(station, user, id, QStringLiteral("Dine In"), id, at(13, 11).addSecs(index)), 1);
        // Gives 1 to 10 items, 5.5 on average, so the 1000 numbered orders hold 5500 items on
        // their first station.
        const int itemCount = 1 + index % 10;
        for (int i = 0; i < itemCount; ++i) {
            CItemXml item;
            item.OrderID = id;
            item.ID = QString::number(i + 1);
            // Repeated names give equal preparation times to tell apart.
            item.Name = kNames[(index + i * 3) % kNames.size()];
            item.Category = kCategories[(index + i) % kCategories.size()];
            // Some items get quantity 0, the others 1 to 3. For index 8 the second item has (8 +
            // 1) % 9 == 0 and is stored with 0.
            item.Quantity = (index + i) % 9 == 0 ? 0 : 1 + i % 3;
            item.PrimaryStation = station;
            if (i % 4 == 1)
                item.PreModifiers = {QStringLiteral("no salt"), QStringLiteral("extra")};
            ASSERT_TRUE(db.AddItem(station, user, id, i % 5 == 4, 0, &item));
            // Runs through 0, 1 and 2, so items without condiments occur beside items with them.
            const int condiments = (index + i) % 3;
            for (int c = 0; c < condiments; ++c) {
                CCondimentXml condiment;
                condiment.OrderID = id;
                condiment.ItemID = item.ID;
                condiment.ID = QString::number(c + 1);
                condiment.Name = QStringLiteral("Cond %1").arg(c);
                condiment.Action = 1 + c;
                ASSERT_TRUE(db.AddCondiment(station, user, id, &condiment));
            }
            // Orders with an index divisible by 4 get no stored count, and odd ones store one more
            // than there are rows. The first item of order 5 has 5 % 3 = 2 condiments and a stored
            // count of 3.
            if (condiments > 0 && index % 4 != 0) {
                ASSERT_TRUE(db.SetCondimentCount(station, user, id, item.ID, condiments + index % 2));
            }
        }
        // Every fifth order is left without stored item counts, so loading has to cope with their
        // absence.
        if (index % 5 != 0) {
            ASSERT_TRUE(db.SetItemCounts(station, user, id, itemCount, index % 3, index % 2));
        }
        // The divisors from here on are different primes, so the properties meet in varying
        // combinations: order 143 is parked and has messages, order 17 has just a preparation
        // start, order 0 has everything.
        if (index % 13 == 0) {
            ASSERT_TRUE(db.SetOrderParked(station, user, id, true));
        }
        if (index % 11 == 0) {
            ASSERT_TRUE(db.SetOrderMessages(station, user, id, {QStringLiteral("allergy"), QStringLiteral("rush")}));
        }
        if (index % 17 == 0) {
            ASSERT_TRUE(db.SetOrderPrepStartTime(station, user, id, at(13, 11, 30)));
        }
        if (index % 19 == 0) {
            ASSERT_TRUE(db.SetOrderIconIndex(station, user, id, 3));
        }
    }

    void Fill()
    {
        // One transaction around the thousands of inserts, so that the file is committed once and
        // not after each statement.
        ASSERT_TRUE(db.BeginTransaction());
        for (int n = 0; n < kNames.size(); ++n) {
            // Each name is entered under two neighbouring categories, wrapping at the end: Burger
            // under Grill and Fryer, Pie under Bar and Grill.
            for (const QString& category : {kCategories[n % 4], kCategories[(n + 1) % 4]}) {
                ASSERT_TRUE(db.AddFilterItem(kNames[n], category));
                // Pairs of names share a time.
                ASSERT_TRUE(db.SetItemPrepTime(category, kNames[n], float(2 + n / 2 + (category == kCategories[n % 4]))));
            }
        }
        for (int index = 0; index < kOrders; ++index) {
            const int station = index % kStations;
            // Orders with an index divisible by 7 belong to user 1, the rest to user 0.
            const int user = index % 7 == 0 ? 1 : 0;
            StoreOrder(index, station, user);
            // Some orders stand on a second station too.
            if (index % 50 == 0)
                StoreOrder(index, (station + 3) % kStations, user);
        }
        // IDs that sort otherwise as UTF-8 than as UTF-16 bytes.
        const QStringList ids = {QStringLiteral("\u00D61"), QStringLiteral("\u00E92"), QStringLiteral("\u20AC3"),
                                 QStringLiteral("A4"), QStringLiteral("\u01015")};
        // These go on from index 1000, so they get 1 to 5 items, and all stand on station 5 for
        // user 0.
        for (qsizetype n = 0; n < ids.size(); ++n)
            StoreOrder(kOrders + int(n), 5, 0, ids[n]);
        // Rows the per-order read must handle itself: an item without ID on
        // one station, a doubled item row and a doubled condiment on others.
        ASSERT_TRUE(db.ExecuteSql(QStringLiteral("insert into items(station, user, orderid, serialid, itemid, qty, name, "
                                                 "category) values(19, 0, ?, 'x', null, 1, 'Pie', 'Bar')"),
                                  {OrderId(19)}));
        // Order 21 stands on station 1 for user 1; its first item now has two rows with the same
        // key.
        ASSERT_TRUE(db.ExecuteSql(QStringLiteral("insert into items select * from items where orderid=? and itemid='1'"),
                                  {OrderId(21)}));
        // Order 22 stands on station 2, and its second item has (22 + 1) % 3 = 2 condiments, so
        // there are rows to double.
        ASSERT_TRUE(db.ExecuteSql(QStringLiteral("insert into condiments select * from condiments where orderid=? "
                                                 "and itemid='2'"),
                                  {OrderId(22)}));
        ASSERT_TRUE(db.CommitTransaction());
    }

    // Every station's users, main and parked lists, as LoadOrders gives them
    // when the stations ask in the order given; the text in station order.
    QString RestoreAll(bool backwards = false)
    {
        // The map sorts by station number, so the text comes out the same whichever way round the
        // stations ask.
        std::map<int, QString> byStation;
        for (int n = 0; n < kStations; ++n) {
            const int station = backwards ? kStations - 1 - n : n;
            QString& text = byStation[station];
            for (int user = 0; user < 2; ++user) {
                // New lists for each call, so nothing from the station or user before can slip
                // into the text.
                COrders main;
                COrders parked;
                const int count = db.LoadOrders(station, user, &main, &parked);
                text += QStringLiteral("station %1 user %2: %3\n").arg(station).arg(user).arg(count);
                text += Dump(main) + QStringLiteral("parked\n") + Dump(parked);
            }
        }
        QString text;
        for (const auto& [station, part] : byStation)
            text += part;
        return text;
    }

    void ExpectSameLines(const QString& actual, const QString& expected)
    {
        const QStringList expectedLines = expected.split(u'\n');
        const QStringList actualLines = actual.split(u'\n');
        // Goes line by line up to the shorter length, so a failure names the first line that
        // differs and does not print two whole dumps. The sizes are compared afterwards to catch a
        // text that merely stops early.
        for (qsizetype line = 0; line < std::min(expectedLines.size(), actualLines.size()); ++line)
            ASSERT_EQ(actualLines[line].toStdString(), expectedLines[line].toStdString()) << "line " << line;
        ASSERT_EQ(actualLines.size(), expectedLines.size());
    }
};

// A copy of the file's tables, indexes and rows in a new file that holds
// UTF-8, as a file made by another program may.
void CopyAsUtf8(SqliteFile& from, const QString& path)
{
    SqliteFile to(path);
    // SQLite accepts the encoding only while the database is still empty, so this comes before the
    // first create statement.
    ASSERT_TRUE(to.run(QStringLiteral("PRAGMA encoding = 'UTF-8'")));
    const QString own = QStringLiteral("name not like 'sqlite_%'");
    // Tables before indexes.
    ASSERT_TRUE(to.run(
        from.select(QStringLiteral("select sql from sqlite_master where sql is not null and %1 order by type desc").arg(own))
            .join(QStringLiteral(";\n"))));
    ASSERT_TRUE(to.run(QStringLiteral("begin")));
    for (const QString& table : from.select(QStringLiteral("select name from sqlite_master where type='table' and ") + own)) {
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* write = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(from.handle(), qPrintable(QStringLiteral("select * from ") + table), -1, &read,
                                     nullptr),
                  SQLITE_OK);
        const int columns = sqlite3_column_count(read);
        const QString marks = QStringList(columns, QStringLiteral("?")).join(u',');
        ASSERT_EQ(sqlite3_prepare_v2(to.handle(), qPrintable(QStringLiteral("insert into %1 values(%2)").arg(table, marks)),
                                     -1, &write, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(read) == SQLITE_ROW) {
            // The value is bound with its type, nulls included, and SQLite converts text to the
            // encoding of the target file. Parameters count from 1, columns from 0.
            for (int c = 0; c < columns; ++c)
                sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c));
            EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
            // A statement that has been stepped must be reset before new values can be bound to
            // it.
            sqlite3_reset(write);
        }
        // SQLite does not fully close a connection that still has open statements, so both are
        // finalized for every table.
        sqlite3_finalize(read);
        sqlite3_finalize(write);
    }
    ASSERT_TRUE(to.run(QStringLiteral("commit")));
    EXPECT_EQ(to.select(QStringLiteral("PRAGMA encoding")), QStringList{QStringLiteral("UTF-8")});
}

} // namespace

TEST_F(BulkRestoreTest, RestoresWhatTheOrderByOrderReadRestores)
{
    Fill();
    // Loaded before BeginRestore, this is the reference that the restore has to match.
    const QString byOrder = RestoreAll();
    ASSERT_TRUE(db.BeginRestore());
    const QString inBulk = RestoreAll();
    db.EndRestore();
    // Guards the comparison: two empty or nearly empty texts would match as well.
    EXPECT_GT(byOrder.count(QStringLiteral("  item ")), 5000);
    EXPECT_TRUE(byOrder.contains(QStringLiteral("allergy/rush")));
    ExpectSameLines(inBulk, byOrder);
}

// The rows are read as the stations ask: a station asking after those past
// it gets its orders all the same, and the restore's statements end with it.
TEST_F(BulkRestoreTest, StationsAskingBackwardsGetWhatTheOrderByOrderReadGives)
{
    Fill();
    const QString byOrder = RestoreAll();
    ASSERT_TRUE(db.BeginRestore());
    // Station 19 asks first and station 0 last.
    const QString inBulk = RestoreAll(true);
    db.EndRestore();
    ExpectSameLines(inBulk, byOrder);
    // Nothing of the restore's transaction is left open: a write commits.
    ASSERT_TRUE(db.SetOrderType(2, 0, OrderId(2), QStringLiteral("To Go")));
    EXPECT_EQ(rows(QStringLiteral("select ordtype from orders where station=2 and orderid='%1'").arg(OrderId(2))),
              QStringList{QStringLiteral("To Go")});
}

// The rows are matched by their texts' bytes in the file's own encoding.
TEST_F(BulkRestoreTest, AFileHoldingUtf8GivesWhatTheOrderByOrderReadGives)
{
    Fill();
    const QString copy = path(QStringLiteral("utf8.db"));
    CopyAsUtf8(*file, copy);
    // The database object leaves the first file and opens the copy, so both readings below come
    // from the UTF-8 file.
    db.Close();
    ASSERT_TRUE(db.Open(copy));
    const QString byOrder = RestoreAll();
    // Makes sure that an ID beyond Latin-1 came through the copy and is part of what is compared.
    ASSERT_TRUE(byOrder.contains(QStringLiteral("order \u20AC3|")));
    ASSERT_TRUE(db.BeginRestore());
    const QString inBulk = RestoreAll();
    db.EndRestore();
    ExpectSameLines(inBulk, byOrder);
}

TEST_F(BulkRestoreTest, AWriteDuringTheRestoreSendsTheRestOrderByOrder)
{
    Fill();
    ASSERT_TRUE(db.BeginRestore());
    // Fill() stored this order as "Dine In". The write comes after BeginRestore, so rows read
    // ahead of it would be out of date; the load must give "To Go".
    ASSERT_TRUE(db.SetOrderType(2, 0, OrderId(2), QStringLiteral("To Go")));
    COrders main;
    EXPECT_GT(db.LoadOrders(2, 0, &main), 0);
    ASSERT_NE(main.FindOrder(OrderId(2)), nullptr);
    EXPECT_EQ(main.FindOrder(OrderId(2))->GetOrderType(), "To Go");
    db.EndRestore();
}

// Inside a transaction the longest time is asked of the file once per order
// and category, until a write.
TEST_F(BulkRestoreTest, LongestPrepTimeFollowsWritesInsideATransaction)
{
    Fill();
    const QString order = OrderId(3);
    QString pacing;
    // Asked outside a transaction for the value to compare with. The third argument receives the
    // ID of the item that gives the longest time.
    const float before = db.GetLongestPrepTime(order, QStringLiteral("Grill"), pacing, QString());
    ASSERT_TRUE(db.BeginTransaction());
    QString inside;
    EXPECT_EQ(db.GetLongestPrepTime(order, QStringLiteral("Grill"), inside, QString()), before);
    EXPECT_EQ(inside, pacing);
    // 40 is far above the times from Fill(), which run from 2 to 6, so the new item must become
    // the longest.
    ASSERT_TRUE(db.SetItemPrepTime(QStringLiteral("Grill"), kNames[0], 40.0f));
    CItemXml item;
    item.OrderID = order;
    // Orders from Fill() number their items from 1 to 10 at most, so 99 cannot meet an existing
    // ID.
    item.ID = QStringLiteral("99");
    item.Name = kNames[0];
    item.Category = QStringLiteral("Grill");
    item.Quantity = 1;
    ASSERT_TRUE(db.AddItem(3, 0, order, 0, 0, &item));
    // The same question was answered before the two writes, so an answer kept from then would be
    // wrong here.
    EXPECT_EQ(db.GetLongestPrepTime(order, QStringLiteral("Grill"), inside, QString()), 40.0f);
    EXPECT_EQ(inside, "99");
    // The last argument names an item to leave out. Without item 99 the 40 must not come back, so
    // the answer kept for the whole order may not be used.
    EXPECT_NE(db.GetLongestPrepTime(order, QStringLiteral("Grill"), inside, QStringLiteral("99")), 40.0f);
    ASSERT_TRUE(db.CommitTransaction());
}
