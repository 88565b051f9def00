/*
 * Compares the cost of storing a whole order through CBackupDB with that of prepared SQLite
 * statements doing the same tests and inserts. Both sides take their items from MakeItems and
 * their IDs from the running index, and write one order per transaction into a file of their own
 * with the same schema. A failure inside a measured loop only sets a shared flag, so the loop goes
 * on; afterwards the row counts of both files are checked against the number of orders measured,
 * and the figures are reported only if everything fits.
 */
#include "StoreBench.h"

#include "BenchTable.h"
#include "RawSqlite.h"

#include "orderdb/BackupDB.h"
#include "orders/ItemXml.h"

#include <QDateTime>

#include <cstdio>
#include <vector>

namespace {

// The raw side sizes its arrays with these counts and RowsComplete multiplies by them, so both
// sides and the check change together.
const int itemsPerOrder = 10;
const int condimentsPerItem = 2;
// Station and user are the same for all orders, so the order ID alone keeps their keys apart.
const int station = 1;
const int user = 0;
const double minSeconds = 3.0;
const long minOrders = 200;
const long maxOrders = 200000;

// Pads to seven digits, which covers maxOrders: index 42 gives "B0000042".
QString OrderId(long index)
{
    return QStringLiteral("B%1").arg(index, 7, 10, QLatin1Char('0'));
}

QString Serial(long index)
{
    return QStringLiteral("S%1").arg(index);
}

// The ten items of every order; only their order ID changes.
std::vector<CItemXml> MakeItems()
{
    // Index 5 gives ID "6", "Item 6", "Category 1" and quantity 3. Condiment IDs start again at
    // "1" for each item, so a condiment is unique only together with its item ID.
    std::vector<CItemXml> items(itemsPerOrder);
    for (int i = 0; i < itemsPerOrder; ++i) {
        CItemXml& item = items[i];
        item.ID = QString::number(i + 1);
        item.Name = QStringLiteral("Item %1").arg(i + 1);
        item.Category = QStringLiteral("Category %1").arg(i % 4);
        item.Quantity = 1 + i % 3;
        item.PrimaryStation = station;
        for (int c = 0; c < condimentsPerItem; ++c) {
            CCondimentXml condiment;
            condiment.ID = QString::number(c + 1);
            condiment.ItemID = item.ID;
            condiment.Name = QStringLiteral("Condiment %1").arg(c + 1);
            condiment.Action = 1;
            item.Condiments.push_back(condiment);
        }
    }
    return items;
}

BenchRate StoreThroughBackupDB(CBackupDB& db, const QDateTime& received, bool& failed)
{
    // Built once outside the measured loop; inside it only the order IDs are rewritten, which
    // keeps the generation of names and lists out of the figure.
    std::vector<CItemXml> items = MakeItems();
    return MeasureRate(
        [&](long index) {
            const QString orderId = OrderId(index);
            const QString serial = Serial(index);
            // Each later call stands left of "&& ok", so it runs even after a failure and the
            // transaction reaches its commit.
            bool ok = db.BeginTransaction();
            ok = db.AddOrder(station, user, orderId, QStringLiteral("Dine In"), serial, received) == 1 && ok;
            for (CItemXml& item : items) {
                item.OrderID = orderId;
                ok = db.AddItem(station, user, serial, 0, 0, &item) && ok;
                for (CCondimentXml& condiment : item.Condiments) {
                    condiment.OrderID = orderId;
                    ok = db.AddCondiment(station, user, serial, &condiment) && ok;
                }
            }
            ok = db.CommitTransaction() && ok;
            if (!ok)
                failed = true;
        },
        minSeconds, minOrders, maxOrders);
}

// Station, user and order ID from that parameter on.
void BindOrderKey(RawStatement& statement, int first, const QByteArray& orderId)
{
    // The tests hold this key twice: first = 1 fills parameters 1 to 3 for the order's row, first
    // = 4 fills 4 to 6 for the element's own. What else the element's key needs starts at 7.
    statement.BindInt(first, station);
    statement.BindInt(first + 1, user);
    statement.BindText(first + 2, orderId);
}

// One existence test as the order database asks it (the order's row, the
// new row's own key): true when it answers as expected.
bool Answers(RawStatement& test, const char* orderExists)
{
    // A select of two exists terms gives one row of 0 or 1. The first must match orderExists, the
    // second must be 0 because the row is about to be inserted. Both texts are read before the
    // reset, which ends the row and lets the statement be bound again.
    const bool row = test.StepRow();
    const bool expected = row && test.Text(0) == orderExists && test.Text(1) == "0";
    test.Reset();
    return expected;
}

// The same work CBackupDB does: per row the one existence test it asks
// (the order's row and the element's own), then the insert; the order, its
// history row, the items and the condiments.
BenchRate StoreByRawInserts(RawSqlite& db, const QDateTime& received, bool& failed)
{
    // The column order differs between the inserts below: the order tables take serialid before
    // orderid, the items take orderid first, and the condiments have itemid between the two. The
    // numbered bindings in the loop must follow these lists.
    RawStatement orderTest(db, "select exists(select 1 from orders where station=? and user=? and orderid=?), "
                               "exists(select 1 from st_orders where station=? and user=? and orderid=? and stdt=?)");
    RawStatement itemTest(db, "select exists(select 1 from orders where station=? and user=? and orderid=?), "
                              "exists(select 1 from items where station=? and user=? and orderid=? and itemid=?)");
    RawStatement condimentTest(db, "select exists(select 1 from orders where station=? and user=? and orderid=?), "
                                   "exists(select 1 from condiments where station=? and user=? and orderid=? "
                                   "and itemid=? and cndmtid=?)");
    RawStatement begin(db, "begin");
    RawStatement commit(db, "commit");
    RawStatement order(db, "insert into orders(station,user,serialid,orderid,status,terminal,ordtype,stdt,dest,"
                           "svrname,tbl,usrstr,lastf,ordmsg,f0,f1,f2,f3,f4,f5,f6,f7) "
                           "values(?,?,?,?,-1,-1,?,?,'','','','','','','','','','','','','','')");
    // Has the same six parameters in the same order as the insert into orders; the additional
    // finish_dt is a literal. That is what lets one loop bind both statements.
    RawStatement history(db, "insert into st_orders(station,user,serialid,orderid,status,terminal,ordtype,stdt,"
                             "dest,svrname,tbl,usrstr,lastf,ordmsg,f0,f1,f2,f3,f4,f5,f6,f7,finish_dt) "
                             "values(?,?,?,?,-1,-1,?,?,'','','','','','','','','','','','','','','')");
    RawStatement item(db, "insert into items(station,user,orderid,serialid,itemid,addon,qty,category,name,attr,"
                          "marked,premod,kdsstation,r2) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    RawStatement condiment(db, "insert into condiments(station,user,orderid,itemid,serialid,cndmtid,action,name,"
                               "attr,premsg) values(?,?,?,?,?,?,?,?,?,?)");
    // Checked before the measurement, so a statement that could not be prepared ends this side
    // with an empty rate and the failure flag set.
    if (!orderTest.IsValid() || !itemTest.IsValid() || !condimentTest.IsValid() || !begin.IsValid() || !commit.IsValid() || !order.IsValid() || !history.IsValid() || !item.IsValid()
        || !condiment.IsValid()) {
        failed = true;
        return {};
    }

    // The item texts in UTF-8, converted ahead of time so that the measured loop spends nothing on
    // it.
    struct Row {
        QByteArray id, name, category, condimentIds[condimentsPerItem], condimentNames[condimentsPerItem];
        int quantity;
    };
    std::vector<Row> rows;
    for (const CItemXml& record : MakeItems()) {
        // Initialised by position, so the values must keep the order of Row's members; the two
        // empty braces are the condiment arrays filled just below.
        Row row{record.ID.toUtf8(), record.Name.toUtf8(), record.Category.toUtf8(), {}, {}, record.Quantity};
        for (int c = 0; c < condimentsPerItem; ++c) {
            row.condimentIds[c] = record.Condiments[c].ID.toUtf8();
            row.condimentNames[c] = record.Condiments[c].Name.toUtf8();
        }
        rows.push_back(row);
    }
    const QByteArray orderType("Dine In");
    // Uses the order database's own formatter, once, since all orders share the same time.
    const QByteArray start = CBackupDB::FormatDateTime(received).toUtf8();
    const QByteArray stationText = QByteArray::number(station);
    const QByteArray empty;
    const QByteArray stamp("00001765700000000");

    return MeasureRate(
        [&](long index) {
            const QByteArray orderId = OrderId(index).toUtf8();
            const QByteArray serial = Serial(index).toUtf8();
            // Begin and commit are prepared like the rest, so opening a transaction costs no
            // parsing per order.
            bool ok = begin.Run();
            BindOrderKey(orderTest, 1, orderId);
            BindOrderKey(orderTest, 4, orderId);
            orderTest.BindText(7, start);
            // "0" because no order with this ID may exist yet. The item and condiment tests expect
            // "1" instead: they run on the same connection and see the order inserted a moment
            // earlier, though it isn't committed.
            ok = Answers(orderTest, "0") && ok;
            for (RawStatement* header : {&order, &history}) {
                header->BindInt(1, station);
                header->BindInt(2, user);
                header->BindText(3, serial);
                header->BindText(4, orderId);
                header->BindText(5, orderType);
                header->BindText(6, start);
                ok = header->Run() && ok;
            }
            for (const Row& row : rows) {
                // Rebinding all parameters for each item keeps the cost of binding in the figure,
                // even where the values repeat.
                BindOrderKey(itemTest, 1, orderId);
                BindOrderKey(itemTest, 4, orderId);
                itemTest.BindText(7, row.id);
                ok = Answers(itemTest, "1") && ok;
                item.BindInt(1, station);
                item.BindInt(2, user);
                item.BindText(3, orderId);
                item.BindText(4, serial);
                item.BindText(5, row.id);
                item.BindInt(6, 0);
                item.BindInt(7, row.quantity);
                item.BindText(8, row.category);
                item.BindText(9, row.name);
                item.BindInt(10, 0);
                item.BindInt(11, 0);
                item.BindText(12, empty);
                // The station goes in as text here, while parameter 1 of the same insert takes it
                // as a number.
                item.BindText(13, stationText);
                item.BindText(14, stamp);
                ok = item.Run() && ok;
                for (int c = 0; c < condimentsPerItem; ++c) {
                    BindOrderKey(condimentTest, 1, orderId);
                    BindOrderKey(condimentTest, 4, orderId);
                    // Parameters 7 and 8 complete the condiment's key with item ID and condiment
                    // ID; without the item ID, condiment "1" of the second item would be found as
                    // already present.
                    condimentTest.BindText(7, row.id);
                    condimentTest.BindText(8, row.condimentIds[c]);
                    ok = Answers(condimentTest, "1") && ok;
                    condiment.BindInt(1, station);
                    condiment.BindInt(2, user);
                    condiment.BindText(3, orderId);
                    condiment.BindText(4, row.id);
                    condiment.BindText(5, serial);
                    condiment.BindText(6, row.condimentIds[c]);
                    condiment.BindInt(7, 1);
                    condiment.BindText(8, row.condimentNames[c]);
                    condiment.BindInt(9, 0);
                    condiment.BindText(10, empty);
                    ok = condiment.Run() && ok;
                }
            }
            // Runs even when an insert failed: SQLite rejects a begin inside an open transaction,
            // so leaving it open would make the following orders fail as well.
            ok = commit.Run() && ok;
            if (!ok)
                failed = true;
        },
        minSeconds, minOrders, maxOrders);
}

// Every order stored must have left its full set of rows.
bool RowsComplete(RawSqlite& db, long orders, const char* side)
{
    // For 200 orders this expects 200 rows in orders and in st_orders, 2000 items and 4000
    // condiments. The counts cover the whole tables, so the files must have held no orders before
    // the run.
    const struct {
        const char* sql;
        long expected;
    } checks[] = {
        {"select count(*) from orders", orders},
        {"select count(*) from st_orders", orders},
        {"select count(*) from items", orders * itemsPerOrder},
        {"select count(*) from condiments", orders * itemsPerOrder * condimentsPerItem},
    };
    // Goes through all tables after a mismatch too, so that each wrong count is printed.
    bool all = true;
    for (const auto& check : checks) {
        const int found = db.Count(check.sql);
        if (found != check.expected) {
            std::fprintf(stderr, "Error: %s: %s gave %d, expected %ld\n", side, check.sql, found, check.expected);
            all = false;
        }
    }
    return all;
}

} // namespace

bool RunStoreBench(const QString& folder, BenchTable& table)
{
    const QString oursPath = folder + QStringLiteral("/store-ours.db");
    const QString referencePath = folder + QStringLiteral("/store-reference.db");
    // Taken once and handed to both sides, so they store the same time.
    const QDateTime received = QDateTime::currentDateTime();

    bool failed = false;
    BenchRate ours;
    {
        // The block ends the life of this database object before the file is opened again for
        // counting.
        CBackupDB db;
        if (!db.Open(oursPath)) {
            std::fprintf(stderr, "Error: cannot open %s\n", oursPath.toUtf8().constData());
            return false;
        }
        ours = StoreThroughBackupDB(db, received, failed);
    }
    // The reference writes into the same schema, made the same way.
    {
        // Opening creates the tables the raw statements need, since they cannot be prepared
        // without them; the object is gone before the raw connection opens the file.
        CBackupDB schema;
        if (!schema.Open(referencePath))
            return false;
    }
    BenchRate reference;
    RawSqlite raw;
    if (!raw.Open(referencePath))
        return false;
    reference = StoreByRawInserts(raw, received, failed);

    RawSqlite check;
    // Counts through a raw connection on both files, so the CBackupDB side is judged by what is in
    // its file and not by its own return values.
    const bool complete = check.Open(oursPath) && RowsComplete(check, ours.units, "ours")
                          && RowsComplete(raw, reference.units, "reference");
    if (failed || !complete) {
        std::fprintf(stderr, "Error: storing orders failed\n");
        return false;
    }
    table.AddRow(QStringLiteral("2. store order (10 items x 2 condiments; reference: same tests and inserts)"), QStringLiteral("orders"), ours,
                 reference);
    return true;
}
