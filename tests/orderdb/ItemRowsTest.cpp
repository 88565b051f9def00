/*
 * Checks how the order database stores, changes, reads back and deletes the items and condiments
 * of an order, together with their counters. The tests share a fixture that puts order "O" on
 * station 1, because items and condiments are refused without their order's row. Each test then
 * writes through db and compares either the raw table rows, fetched with rows(), or the values the
 * getters return. Where a state is awkward to reach through the setters, SQL is run directly on
 * file, and the db calls are expected to see the result.
 */
#include "OrderRowsFixture.h"

#include "orders/Condiment.h"
#include "orders/CondimentXml.h"
#include "orders/Item.h"
#include "orders/ItemXml.h"

namespace {

// Extends the shared fixture with one stored order and two builders for records that belong to it.
// A test that needs the order on another station, or a second order, adds it itself.
class ItemRowsTest : public OrderRowsTest {
protected:
    // The base set-up has to come first, since AddOrder already uses db. A failed ASSERT here
    // keeps the test body from running, so no test works without its order.
    void SetUp() override
    {
        OrderRowsTest::SetUp();
        ASSERT_EQ(db.AddOrder(1, 0, "O", "", "O", clock.now()), 1);
    }

    // Fields not set here keep the defaults of CItemXml, and LoadItemDefaults depends on that.
    // Name and category match the f_items and f_category rows which LoadItemRebuildsEveryField
    // inserts.
    static CItemXml Item(const QString& itemID, const QString& orderID = QStringLiteral("O"))
    {
        CItemXml item;
        item.OrderID = orderID;
        item.ID = itemID;
        item.Name = QStringLiteral("Fries");
        item.Category = QStringLiteral("Sides");
        item.Quantity = 2;
        return item;
    }
    // The name is derived from the id, "a" giving "Salt a", so a row with the wrong condiment
    // shows up in the comparison.
    static CCondimentXml Condiment(const QString& itemID, const QString& condimentID)
    {
        CCondimentXml condiment;
        condiment.OrderID = QStringLiteral("O");
        condiment.ItemID = itemID;
        condiment.ID = condimentID;
        condiment.Name = QStringLiteral("Salt ") + condimentID;
        condiment.Action = 1;
        return condiment;
    }
};

} // namespace

// Adding the same element twice succeeds both times but leaves one row. A null record, or one
// whose order is not stored under the given station and second argument, is refused.
TEST_F(ItemRowsTest, InsertsNeedTheOrderAndHappenOnce)
{
    const CItemXml stray = Item("1", "missing");
    EXPECT_FALSE(db.AddItem(1, 0, "s", 0, 0, &stray));
    EXPECT_FALSE(db.AddItem(1, 0, "s", 0, 0, nullptr));
    const CItemXml item = Item("1");
    EXPECT_TRUE(db.AddItem(1, 0, "s", 0, 0, &item));
    EXPECT_TRUE(db.AddItem(1, 0, "s", 0, 0, &item));
    // The same item and station fail here because the order was added with 0 as second argument,
    // so that number is part of the key.
    EXPECT_FALSE(db.AddItem(1, 1, "s", 0, 0, &item));
    EXPECT_EQ(rows("select orderid, itemid from items"), QStringList{"O|1"});

    // Not const, because the order id is changed further down to show that AddCondiment takes the
    // order from the record.
    CCondimentXml condiment = Condiment("1", "7");
    EXPECT_TRUE(db.AddCondiment(1, 0, "c", &condiment));
    EXPECT_TRUE(db.AddCondiment(1, 0, "c", &condiment));
    EXPECT_FALSE(db.AddCondiment(1, 0, "c", nullptr));
    condiment.OrderID = QStringLiteral("missing");
    EXPECT_FALSE(db.AddCondiment(1, 0, "c", &condiment));
    EXPECT_EQ(rows("select orderid, itemid, cndmtid from condiments"), QStringList{"O|1|7"});

    // Changes need the order's row as well.
    EXPECT_FALSE(db.SetItemQty(1, 0, "missing", "1", 5));
    EXPECT_FALSE(db.SetCondimentName(1, 0, "missing", "1", "7", "x"));
    EXPECT_FALSE(db.DeleteItem(1, 0, "missing", "1"));
}

// Done sets 0x02 and, when switched off, clears 0x08 along with it: 0x0E becomes 0x04. Bumped
// changes just 0x04, and DoneUnbumped just 0x08. Bits outside the operation must survive, as in
// 0x01 becoming 0x03.
TEST_F(ItemRowsTest, MarkedBits)
{
    enum Op { Done, Bumped, DoneUnbumped };
    const struct {
        int before;
        Op op;
        bool on;
        int after;
    } cases[] = {
        {0x00, Done, true, 0x02},          {0x0C, Done, false, 0x04}, {0x0E, Done, false, 0x04},
        {0x01, Done, true, 0x03},          {0x0A, Bumped, true, 0x0E}, {0x0E, Bumped, false, 0x0A},
        {0x00, DoneUnbumped, true, 0x08},  {0x0F, DoneUnbumped, false, 0x07},
    };
    const CItemXml item = Item("1");
    ASSERT_TRUE(db.AddItem(1, 0, "s", 0, 0, &item));
    for (const auto& c : cases) {
        // No where clause is needed, as the table holds a single item in this test. Each case thus
        // starts from its own value and not from the previous result.
        file->run(QStringLiteral("update items set marked=%1").arg(c.before));
        switch (c.op) {
        case Done:
            EXPECT_TRUE(db.SetItemDone(1, 0, "O", "1", c.on));
            break;
        case Bumped:
            EXPECT_TRUE(db.SetItemBumped(1, 0, "O", "1", c.on));
            break;
        case DoneUnbumped:
            EXPECT_TRUE(db.ExecuteCommand(db.MakeItemDoneUnbumpedSql(1, 0, "O", "1", c.on)));
            break;
        }
        EXPECT_EQ(db.GetItemMarked(1, 0, "O", "1"), c.after) << c.before << " op " << c.op << " " << c.on;
    }
    // The statement builder runs nothing until asked.
    file->run("update items set marked=4");
    const SqlCommand command = db.MakeItemDoneSql(1, 0, "O", "1", true);
    EXPECT_EQ(db.GetItemMarked(1, 0, "O", "1"), 4);
    EXPECT_TRUE(db.ExecuteCommand(command));
    // 4 with 0x02 added gives 6, so the bumped bit is kept.
    EXPECT_EQ(db.GetItemMarked(1, 0, "O", "1"), 6);
    // An unknown item reads as 0, the same as a stored item without marks.
    EXPECT_EQ(db.GetItemMarked(1, 0, "O", "none"), 0);
}

// Setting a counter again replaces the values: O on station 1 goes from 1, 0, 0 to 3, 1, 2 in one
// row. Counters need neither an order nor an item row, since station 2 has no order "O" here and
// no items are added.
TEST_F(ItemRowsTest, CountersAreKeptPerOrderAndItem)
{
    ASSERT_EQ(db.AddOrder(1, 0, "P", "", "P", clock.now()), 1);
    ASSERT_TRUE(db.SetItemCounts(1, 0, "O", 1, 0, 0));
    ASSERT_TRUE(db.SetItemCounts(1, 0, "P", 9, 8, 7));
    ASSERT_TRUE(db.SetItemCounts(2, 0, "O", 5, 5, 5));
    ASSERT_TRUE(db.SetItemCounts(1, 0, "O", 3, 1, 2));
    ASSERT_TRUE(db.SetCondimentCount(1, 0, "O", "1", 1));
    ASSERT_TRUE(db.SetCondimentCount(1, 0, "O", "2", 4));
    ASSERT_TRUE(db.SetCondimentCount(1, 0, "P", "1", 6));
    ASSERT_TRUE(db.SetCondimentCount(1, 0, "O", "1", 2));

    EXPECT_EQ(rows("select station, orderid, itemcount, adongrpcnt, adoncnt from itemscnt order by station, orderid"),
              (QStringList{"1|O|3|1|2", "1|P|9|8|7", "2|O|5|5|5"}));
    EXPECT_EQ(rows("select orderid, itemid, count from cndmtscnt order by orderid, itemid"),
              (QStringList{"O|1|2", "O|2|4", "P|1|6"}));
    // Starting from -1 shows that the call really fills all three.
    int items = -1, groups = -1, addons = -1;
    EXPECT_TRUE(db.GetItemCounts(1, 0, "P", items, groups, addons));
    EXPECT_EQ(QList<int>({items, groups, addons}), QList<int>({9, 8, 7}));
    EXPECT_FALSE(db.GetItemCounts(1, 1, "P", items, groups, addons));
    EXPECT_EQ(db.GetCondimentCount(1, 0, "O", "2"), 4);
    // A missing condiment counter reads as 0, whereas GetItemCounts reports a missing row by
    // returning false.
    EXPECT_EQ(db.GetCondimentCount(1, 0, "O", "9"), 0);
}

// The ids are added as 3, 1, 2, so the newest item, "2", is neither the highest id nor the last in
// id order. A lookup that sorted by id would fail here.
TEST_F(ItemRowsTest, InsertionStampIsStrictlyIncreasingAndFindsTheNewestItem)
{
    ASSERT_EQ(db.AddOrder(2, 0, "O", "", "O", clock.now()), 1);
    // The clock stands still: the stamps must still differ and grow.
    for (const char* id : {"3", "1", "2"}) {
        const CItemXml item = Item(id);
        ASSERT_TRUE(db.AddItem(1, 0, "s", 0, 0, &item));
    }
    const CItemXml elsewhere = Item("9");
    ASSERT_TRUE(db.AddItem(2, 0, "s", 0, 0, &elsewhere));
    const QStringList stamps = rows("select r2 from items where station=1 order by rowid");
    ASSERT_EQ(stamps.size(), 3);
    for (int i = 0; i < stamps.size(); ++i) {
        // The stamps are text, and comparing text agrees with comparing numbers only at equal
        // width: "9" sorts after "10".
        EXPECT_EQ(stamps[i].size(), 17) << stamps[i].toStdString();
        if (i > 0) {
            EXPECT_LT(stamps[i - 1], stamps[i]);
        }
    }
    EXPECT_GE(stamps[0].toLongLong(), clock.now().toMSecsSinceEpoch());
    // Only this order on this station decides.
    EXPECT_TRUE(db.IsLastInsertedItem(1, 0, "O", "2"));
    // Item "9" was added last of all, but on station 2, so it must not count for station 1.
    EXPECT_FALSE(db.IsLastInsertedItem(1, 0, "O", "9"));
    EXPECT_FALSE(db.IsLastInsertedItem(1, 0, "O", "1"));
    EXPECT_TRUE(db.IsLastInsertedItem(2, 0, "O", "9"));
    EXPECT_FALSE(db.IsLastInsertedItem(1, 1, "O", ""));
}

TEST_F(ItemRowsTest, LoadItemRebuildsEveryField)
{
    // Preparation time and factor are not part of the item record; LoadItem has to find them here.
    // The category's '3' is the delay used once the item has none of its own.
    file->run("insert into f_items(name, category, ptm, factor) values('Fries', 'Sides', 4.5, 1.25);"
              "insert into f_category(name, r0) values('Sides', '3')");
    CItemXml record = Item("12");
    record.Name = QStringLiteral("Fries");
    record.Quantity = 3;
    record.Color = 0x1234;
    record.PrimaryStation = 4;
    record.PreModifiers = QStringList{"Large", "it's hot"};
    // 50 plus 58 characters make a serial of 108, mostly trailing blanks. GetID must return it
    // unshortened, while the database calls address the item by the short id "12".
    const QString serial = QStringLiteral("O").leftJustified(50) + QStringLiteral("12").leftJustified(58);
    // The 1 comes back through IsAddon and the 0x06 through GetState.
    ASSERT_TRUE(db.AddItem(1, 0, serial, 1, 0x06, &record));
    ASSERT_TRUE(db.SetItemStarted("O", "12", true));
    ASSERT_TRUE(db.SetItemStartSeconds("O", "12", 95));
    ASSERT_TRUE(db.SetItemDelay(1, 0, "O", "12", 2));
    // B is stored before A, yet A is expected first below, so the loaded order does not follow
    // insertion.
    for (const char* id : {"B", "A"}) {
        CCondimentXml condiment = Condiment("12", id);
        condiment.Color = 77;
        condiment.Action = 3;
        condiment.PreModifiers = QStringList{QStringLiteral("No ") + id};
        ASSERT_TRUE(db.AddCondiment(1, 0, QStringLiteral("serial ") + id, &condiment));
    }
    // Deliberately different from the two condiments stored: GetCounter must return this 5, while
    // GetCondimentCount counts the loaded condiments.
    ASSERT_TRUE(db.SetCondimentCount(1, 0, "O", "12", 5));

    EXPECT_EQ(db.LoadItem(1, 0, "O", "missing"), nullptr);
    const std::unique_ptr<CItem> item = db.LoadItem(1, 0, "O", "12");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetID(), serial);
    EXPECT_TRUE(item->IsAddon());
    EXPECT_EQ(item->GetQty(), 3);
    EXPECT_EQ(item->GetName(), QStringLiteral("Fries"));
    EXPECT_EQ(item->GetAttr(), 0x1234);
    EXPECT_EQ(item->GetState(), 0x06);
    EXPECT_EQ(item->GetKind(), KindItem);
    EXPECT_EQ(item->GetCategory(), QStringLiteral("Sides"));
    EXPECT_EQ(item->GetKdsStation(), 4);
    EXPECT_TRUE(item->IsStarted());
    EXPECT_EQ(item->GetStartSeconds(), 95);
    EXPECT_EQ(item->GetPremodifiers(), (QStringList{"Large", "it's hot"}));
    EXPECT_FLOAT_EQ(item->GetPrepTime(), 4.5f);
    EXPECT_FLOAT_EQ(item->GetFactor(), 1.25f);
    EXPECT_FLOAT_EQ(item->GetDelay(), 2.0f);
    ASSERT_EQ(item->GetCondimentCount(), 2);
    EXPECT_EQ(item->GetCondiments().GetCounter(), 5);
    const CCondiment* first = item->GetCondimentAt(0);
    EXPECT_EQ(first->GetID(), QStringLiteral("serial A"));
    EXPECT_EQ(first->GetName(), QStringLiteral("Salt A"));
    EXPECT_EQ(first->GetAttr(), 77);
    EXPECT_EQ(first->GetAction(), 3);
    EXPECT_EQ(first->GetKind(), KindCondiment);
    EXPECT_EQ(first->GetPremodifiers(), QStringList{"No A"});
    EXPECT_EQ(item->GetCondimentAt(1)->GetName(), QStringLiteral("Salt B"));

    // Without its own delay the category's applies.
    ASSERT_TRUE(db.SetItemDelay(1, 0, "O", "12", -1));
    EXPECT_FLOAT_EQ(db.LoadItem(1, 0, "O", "12")->GetDelay(), 3.0f);
}

TEST_F(ItemRowsTest, LoadItemDefaults)
{
    // No primary station, nothing started, no filter entry, no condiments:
    // the condiment counter keeps its initial value whatever cndmtscnt says.
    const CItemXml record = Item("1");
    ASSERT_TRUE(db.AddItem(1, 0, "s", 0, 0, &record));
    ASSERT_TRUE(db.SetCondimentCount(1, 0, "O", "1", 9));
    EXPECT_EQ(rows("select kdsstation from items"), QStringList{"-1"});
    const std::unique_ptr<CItem> item = db.LoadItem(1, 0, "O", "1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetKdsStation(), -1);
    EXPECT_FALSE(item->IsStarted());
    EXPECT_EQ(item->GetStartSeconds(), -1);
    EXPECT_TRUE(item->GetPremodifiers().isEmpty());
    EXPECT_FLOAT_EQ(item->GetPrepTime(), -1.0f);
    EXPECT_FLOAT_EQ(item->GetFactor(), 0.0f);
    // With neither an own delay nor one from a category, the loaded item has 0, not the -1 that
    // GetItemDelay uses for unset.
    EXPECT_FLOAT_EQ(item->GetDelay(), 0.0f);
    EXPECT_EQ(item->GetCondiments().GetCounter(), 0);
    // Empty text must also mean no station; a plain conversion to a number would yield 0.
    file->run("update items set kdsstation=''");
    EXPECT_EQ(db.LoadItem(1, 0, "O", "1")->GetKdsStation(), -1);
}

TEST_F(ItemRowsTest, ReadsAndDefaults)
{
    const CItemXml record = Item("1");
    ASSERT_TRUE(db.AddItem(1, 0, "s", 0, 0, &record));
    const struct {
        const char* r3;
        int delay;
    } delays[] = {{"NULL", -1}, {"''", -1}, {"'1234567890'", -1}, {"'5'", 5}, {"'-1'", -1}};
    for (const auto& d : delays) {
        file->run(QStringLiteral("update items set r3=%1").arg(d.r3));
        EXPECT_EQ(db.GetItemDelay(1, 0, "O", "1"), d.delay) << d.r3;
    }
    EXPECT_EQ(db.GetItemDelay(1, 0, "O", "none"), -1);

    EXPECT_EQ(db.GetItemStartSeconds("O", "1"), -1);
    EXPECT_TRUE(db.SetItemStartSeconds("O", "1", 1234567));
    EXPECT_EQ(db.GetItemStartSeconds("O", "1"), 1234567);
    EXPECT_EQ(db.GetItemStartSeconds("O", "none"), -1);

    EXPECT_FALSE(db.IsItemWithoutQty("O", "1"));
    EXPECT_TRUE(db.SetItemQty(1, 0, "O", "1", 0));
    EXPECT_TRUE(db.IsItemWithoutQty("O", "1"));
    // A missing item also counts as having no quantity, so true does not prove that the item
    // exists.
    EXPECT_TRUE(db.IsItemWithoutQty("O", "none"));

    // Not opened, so reads fall back to their default and writes report failure.
    CBackupDB closed;
    EXPECT_EQ(closed.GetItemDelay(1, 0, "O", "1"), -1);
    EXPECT_FALSE(closed.SetItemDelay(1, 0, "O", "1", 3));
}

// Both items get condiments with the same ids, so a change that ignored the item id would show in
// the other item's rows. The apostrophes check that text reaches the SQL intact.
TEST_F(ItemRowsTest, ChangesAndDeletesTouchOneElement)
{
    for (const char* id : {"2", "1"}) {
        const CItemXml item = Item(id);
        ASSERT_TRUE(db.AddItem(1, 0, "s", 0, 0, &item));
        for (const char* c : {"b", "a"}) {
            const CCondimentXml condiment = Condiment(id, c);
            ASSERT_TRUE(db.AddCondiment(1, 0, "c", &condiment));
        }
        ASSERT_TRUE(db.SetCondimentCount(1, 0, "O", id, 2));
    }
    EXPECT_TRUE(db.SetItemAttr(1, 0, "O", "1", 5));
    EXPECT_TRUE(db.SetItemName(1, 0, "O", "1", "Bob's"));
    // Each entry is stored with a newline after it, the last one included: x and y become
    // "x\ny\n".
    EXPECT_TRUE(db.SetItemPremod(1, 0, "O", "1", {"x", "y"}));
    EXPECT_TRUE(db.SetItemQty(1, 0, "O", "1", 4));
    EXPECT_TRUE(db.SetCondimentAttr(1, 0, "O", "1", "a", 6));
    EXPECT_TRUE(db.SetCondimentName(1, 0, "O", "1", "a", "Pepper's"));
    EXPECT_EQ(rows("select itemid, attr, name, premod, qty from items order by itemid"),
              (QStringList{"1|5|Bob's|x\ny\n|4", "2|0|Fries||2"}));
    EXPECT_EQ(rows("select itemid, cndmtid, attr, name from condiments order by itemid, cndmtid"),
              (QStringList{"1|a|6|Pepper's", "1|b|0|Salt b", "2|a|0|Salt a", "2|b|0|Salt b"}));

    // The id getters append to the list and return how many they added, hence 2 and not 3 with
    // "kept" already there. Ids come back sorted, although they were inserted in reverse.
    QStringList ids{"kept"};
    EXPECT_EQ(db.GetItemIds(1, 0, "O", ids), 2);
    EXPECT_EQ(db.GetCondimentIds(1, 0, "O", "2", ids), 2);
    EXPECT_EQ(ids, (QStringList{"kept", "1", "2", "a", "b"}));

    EXPECT_TRUE(db.DeleteCondiment(1, 0, "O", "1", "b"));
    // Takes the item's condiments and its condiment counter along. Deleting a single condiment, as
    // just before, leaves the counter row of its item in place.
    EXPECT_TRUE(db.DeleteItem(1, 0, "O", "2"));
    EXPECT_EQ(rows("select itemid from items"), QStringList{"1"});
    EXPECT_EQ(rows("select itemid, cndmtid from condiments"), QStringList{"1|a"});
    EXPECT_EQ(rows("select itemid from cndmtscnt"), QStringList{"1"});
    EXPECT_TRUE(db.CondimentExists(1, 0, "O", "1", "a"));
    EXPECT_FALSE(db.ItemExists(1, 0, "O", "2"));
    EXPECT_TRUE(db.CondimentCountExists(1, 0, "O", "1"));
    // SetItemCounts was not called in this test, so the order has no counter row although it still
    // has an item.
    EXPECT_FALSE(db.ItemCountExists(1, 0, "O"));

    // Preparation start data go to every station's row of the item.
    ASSERT_EQ(db.AddOrder(2, 0, "O", "", "O", clock.now()), 1);
    const CItemXml copy = Item("1");
    ASSERT_TRUE(db.AddItem(2, 0, "s", 0, 0, &copy));
    // There is no station argument, so one call writes "F" to the rows of both stations.
    EXPECT_TRUE(db.SetItemStarted("O", "1", false));
    EXPECT_EQ(rows("select station, r0 from items order by station"), (QStringList{"1|F", "2|F"}));
}
