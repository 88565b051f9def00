#include "OrderRowsFixture.h"

#include "orders/ItemXml.h"
#include "orders/OrderXml.h"

namespace {

// Every column but the station's, so that two stations' rows compare.
const QString columns = QStringLiteral("user, serialid, orderid, status, terminal, ordtype, stdt, dest, svrname, tbl, "
                                       "usrstr, lastf, ordmsg, f0, f1, f2, f3, f4, f5, f6, f7");

COrderXml HeaderOf(const char* destination, const char* server, const char* table, const char* userText,
                   const char* terminal, int status, const QStringList& messages, bool parked, int icon)
{
    COrderXml order;
    order.ID = QStringLiteral("A");
    order.Destination = QString::fromLatin1(destination);
    order.ServerName = QString::fromLatin1(server);
    order.GuestTable = QString::fromLatin1(table);
    order.UserInfo = QString::fromLatin1(userText);
    order.PosTerminal = QString::fromLatin1(terminal);
    order.OrderStatus = status;
    order.OrderMessages = messages;
    order.Parked = parked;
    order.IconIndex = icon;
    return order;
}

// The header's setters on a new order's row, as the stations call them.
void SetOneByOne(CBackupDB& db, int station, const COrderXml& h)
{
    ASSERT_TRUE(db.SetOrderDestination(station, 0, h.ID, h.Destination));
    ASSERT_TRUE(db.SetOrderServer(station, 0, h.ID, h.ServerName));
    ASSERT_TRUE(db.SetOrderTable(station, 0, h.ID, h.GuestTable));
    ASSERT_TRUE(db.SetOrderUserText(station, 0, h.ID, h.UserInfo));
    ASSERT_TRUE(db.SetOrderTerminal(station, 0, h.ID, h.PosTerminal));
    ASSERT_TRUE(db.SetOrderStatus(station, 0, h.ID, h.OrderStatus));
    ASSERT_TRUE(db.SetOrderMessagesNoLock(station, 0, h.ID, h.OrderMessages));
    if (h.Parked) {
        ASSERT_TRUE(db.SetOrderParked(station, 0, h.ID, true));
    }
    ASSERT_TRUE(db.SetOrderIconIndex(station, 0, h.ID, h.IconIndex));
}

// Served once before at the same second, with columns of its own that a
// new header does not all write.
void ServeEarlier(CBackupDB& db, int station, const QDateTime& received)
{
    ASSERT_EQ(db.AddOrder(station, 0, "A", "Old", "A", received), 1);
    ASSERT_TRUE(db.SetOrderDestination(station, 0, "A", "Old place"));
    ASSERT_TRUE(db.SetOrderParked(station, 0, "A", true));
    ASSERT_TRUE(db.SetOrderStatusChanged(station, 0, "A", true));
    CItemXml item;
    item.OrderID = QStringLiteral("A");
    item.ID = QStringLiteral("1");
    item.Quantity = 1;
    ASSERT_TRUE(db.AddItem(station, 0, "A", 0, 0, &item));
    ASSERT_TRUE(db.DeleteOrder(station, 0, "A"));
}

} // namespace

// The header stored with the add (station 2) leaves the rows of the add and
// the setters one by one (station 1): the new row, its history row where
// statistics are kept, and a recalled order's history row, which keeps what
// no setter writes.
TEST_F(OrderRowsTest, AHeaderStoredWithTheAddLeavesTheRowsOfItsSetters)
{
    const struct {
        const char* name;
        bool statistics;
        bool recalled;
        COrderXml header;
    } cases[] = {
        {"plain", false, false, HeaderOf("Patio", "Server 1", "T4", "Guest 2", "1", 3, {"Allergy 1", ""}, false, 2)},
        {"kept statistics", true, false, HeaderOf("", "", "", "", "", -1, {}, false, -1)},
        {"parked", true, false, HeaderOf("Patio", "S", "T", "U", "0", 0, {"a"}, true, 0)},
        {"recalled", false, true, HeaderOf("Bar", "Server 2", "T9", "", "2", 1, {"x", "y"}, false, 3)},
        {"recalled parked", true, true, HeaderOf("", "S", "", "", "", 4, {}, true, 1)},
    };
    const QString live = QStringLiteral("select %1 from orders where station=%2");
    const QString history = QStringLiteral("select %1, finish_dt from st_orders where station=%2 order by stdt");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db.DeleteAllOrders());
        ASSERT_TRUE(db.ExecuteSql(QStringLiteral("delete from st_orders")));
        const QDateTime received = clock.now();
        db.SetStatisticsForAll(true);
        for (int station : {1, 2}) {
            if (c.recalled)
                ServeEarlier(db, station, received);
        }
        db.SetStatisticsForAll(c.statistics);
        ASSERT_EQ(db.AddOrder(1, 0, "A", "To Go", "A", received), 1);
        SetOneByOne(db, 1, c.header);
        ASSERT_EQ(db.AddOrderWithHeader(2, 0, "A", "To Go", "A", received, OrderHeaderRow::OfNewOrder(c.header)), 1);

        EXPECT_EQ(rows(live.arg(columns).arg(2)), rows(live.arg(columns).arg(1)));
        EXPECT_EQ(rows(history.arg(columns).arg(2)), rows(history.arg(columns).arg(1)));
        EXPECT_EQ(rows(history.arg(columns).arg(2)).size(), c.statistics || c.recalled ? 1 : 0);
        // A live order is not stored again, with or without its header.
        EXPECT_EQ(db.AddOrderWithHeader(2, 0, "A", "RUSH", "A", received, OrderHeaderRow::OfNewOrder(c.header)), 0);
        EXPECT_EQ(rows(live.arg(columns).arg(2)), rows(live.arg(columns).arg(1)));
    }
}

// Each stored column answers once, and only to its very value.
TEST(OrderHeaderRow, TakesEachStoredValueOnce)
{
    OrderHeaderRow row = OrderHeaderRow::OfNewOrder(HeaderOf("Patio", "S", "T", "U", "1", 2, {"a", "b"}, false, 3));
    EXPECT_EQ(row.Find("f0"), nullptr);
    EXPECT_FALSE(row.Take(OrderColumnValue::Destination(QStringLiteral("Bar"))));
    EXPECT_FALSE(row.Take(OrderColumnValue::Server(QStringLiteral("Patio"))));
    EXPECT_FALSE(row.Take(OrderColumnValue::Status(3)));
    EXPECT_FALSE(row.Take({"status", QStringLiteral("2")}));
    EXPECT_FALSE(row.Take(OrderColumnValue::Parked(false)));
    EXPECT_TRUE(row.Take(OrderColumnValue::Destination(QStringLiteral("Patio"))));
    EXPECT_FALSE(row.Take(OrderColumnValue::Destination(QStringLiteral("Patio"))));
    EXPECT_TRUE(row.Take(OrderColumnValue::Messages({QStringLiteral("a"), QStringLiteral("b")})));
    EXPECT_TRUE(row.Take(OrderColumnValue::IconIndex(3)));
    EXPECT_TRUE(row.Take(OrderColumnValue::Status(2)));
    EXPECT_EQ(row.Columns().size(), 4u);
}
