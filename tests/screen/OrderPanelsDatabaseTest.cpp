/*
 * Checks a display rule that needs the order database as well as the order list. Each order and
 * item is stored in both under the same IDs, and Layout then works out which items to hold back.
 * The panels get the database before the first Layout, and it stays open until TearDown.
 */
#include "FakeClock.h"
#include "TempDirTest.h"

#include "orderdb/BackupDB.h"
#include "orders/ItemXml.h"
#include "orders/Orders.h"
#include "screen/OrdersShow.h"

namespace {

constexpr int Station = 1, User = 0;

// Orders kept both in a user's list and in a real order database.
class OrderPanelsDatabaseTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        show.SetRect({0, 1, 79, 12});
        ASSERT_TRUE(show.SetFormat(3));
        show.SetDatabase(&db, Station, User);
        show.Options().itemShowingMode = ShowOneItemBehind;
    }
    void TearDown() override
    {
        // The database file lies in the temporary directory, so it is closed before the base class
        // ends its part.
        db.Close();
        TempDirTest::TearDown();
    }

    void AddOrder(const QString& id)
    {
        ASSERT_GE(list.AddOrder(id, "Dine"), 0);
        list.SetStatus(id, 0);
        ASSERT_EQ(db.AddOrder(Station, User, id, "Dine", id, clock.now()), 1);
    }

    void AddItem(const QString& order, const QString& itemID, const QString& name)
    {
        CItemXml item;
        item.OrderID = order;
        item.ID = itemID;
        item.Name = name;
        item.Quantity = 1;
        ASSERT_GE(list.AddItem(&item), 0);
        // The list must hold the item first, as the database stores it under the element ID that
        // the list gives.
        ASSERT_TRUE(db.AddItem(Station, User, list.GetItemElementID(order, itemID), 0, 0, &item));
    }

    QStringList PanelLines(int column)
    {
        const CKDSTable& table = show.GetTable();
        const int first = table.GetFirstCellIndex(0, column);
        QStringList lines;
        for (int i = first + 1; i < first + 4; ++i)
            lines << table.GetCell(i)->GetText();
        return lines;
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    CBackupDB db;
    COrders list;
    COrdersShow show;
};

} // namespace

TEST_F(OrderPanelsDatabaseTest, OneItemBehindHidesOnlyEachOrdersNewestItem)
{
    AddOrder("A");
    AddItem("A", "1", "Soup");
    AddItem("A", "2", "Steak");
    AddOrder("B");
    AddItem("B", "1", "Tea");
    show.Layout(&list);
    EXPECT_EQ(PanelLines(0), (QStringList{" 1 Soup", "", ""}));
    // The only item of B is also its newest, so nothing shows.
    EXPECT_EQ(PanelLines(1), (QStringList{"", "", ""}));

    // Once paid, the whole order shows.
    list.SetStatus("A", 1);
    show.Layout(&list);
    // The status was changed in the list alone, so paid is read there and not from the database.
    EXPECT_EQ(PanelLines(0), (QStringList{" 1 Soup", " 1 Steak", ""}));
}
