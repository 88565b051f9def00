/*
 * Bumps single item lines, takes the bumps back, and checks the traces a press leaves. These are
 * the item's state in the main list, bit 0x04 in its row, the types of the bump files and the
 * notices that peers hear. The user's calls address a line by its element id, so the helpers first
 * turn an item id into that. A refused press must leave none of these traces.
 */
#include "BumpFixture.h"

#include "screen/OrdersShow.h"

#include <gtest/gtest.h>

namespace {

class KDSUserItemBump : public BumpFixture {
protected:
    QString Element(const QString& orderId, const QString& itemId) { return Main().GetItemElementID(orderId, itemId); }
    bool Toggle(const QString& orderId, const QString& itemId)
    {
        return user.ToggleItemBump(&device, &db, Station, orderId, Element(orderId, itemId));
    }
    // Looks only at order A; a missing row reads as 0, the same as no mark.
    int Marked(const QString& itemId)
    {
        return Rows("select marked from items where station=3 and orderid='A' and itemid='" + itemId + "'")
            .value(0)
            .toInt();
    }
};

} // namespace

TEST_F(KDSUserItemBump, SecondPressTakesTheBumpBack)
{
    AddOrderWithItems("A", {"1", "2"});

    EXPECT_TRUE(Toggle("A", "1"));
    EXPECT_TRUE(Main().IsItemBumped("A", Element("A", "1")));
    EXPECT_EQ(Marked("1") & 0x04, 0x04);
    EXPECT_EQ(Marked("2") & 0x04, 0);
    // Reading the types also takes them away, so after the second press the list holds only the 5
    // and not the 1 as well.
    EXPECT_EQ(TakeBumpTypes(), QList<int>{1});

    EXPECT_TRUE(Toggle("A", "1"));
    EXPECT_FALSE(Main().IsItemBumped("A", Element("A", "1")));
    EXPECT_EQ(Marked("1") & 0x04, 0);
    EXPECT_EQ(TakeBumpTypes(), QList<int>{5});
    EXPECT_EQ(ExpediterEvents(), (QStringList{QStringLiteral("OnPrepStationEvent(3,A,%1)").arg(PrepItemBumped),
                                              QStringLiteral("OnPrepStationEvent(3,A,%1)").arg(PrepItemUnbumped)}));
}

TEST_F(KDSUserItemBump, ExpediterWritesItsTypesAndNoNotice)
{
    mode->SetStationFunction(StationExpediter);
    AddOrderWithItems("A", {"1"});
    EXPECT_TRUE(Toggle("A", "1"));
    EXPECT_TRUE(Toggle("A", "1"));
    // An Expediter writes 3 for the bump and 7 for taking it back, where a Normal station writes 1
    // and 5. Both appear together because the types were not read between the presses.
    EXPECT_EQ(TakeBumpTypes(), (QList<int>{3, 7}));
    EXPECT_TRUE(ExpediterEvents().isEmpty());
}

TEST_F(KDSUserItemBump, MergedLineMarksEveryRow)
{
    // Has to be on before the orders are laid out, since the layout does the folding.
    user.GetView().GetOrderWindow().GetOrdersShow().Options().consolidate = true;
    AddOrder("A");
    for (const char* id : {"1", "2", "3"})
        AddItem("A", id, "Burger", 1);
    AddItem("A", "4", "Fries", 1);
    // The layout folds the three Burgers into item 1's line.
    user.RefreshOrders();
    // Items 2 and 3 are folded into item 1, hence 2. The test stops here otherwise, because
    // without a merged line the press would prove nothing about the other rows.
    ASSERT_EQ(Main().WithItem("A", "1", [](const CItem& item) { return item.GetMergedIDCount(); }).value_or(0), 2);

    EXPECT_TRUE(Toggle("A", "1"));
    for (const char* id : {"1", "2", "3"})
        EXPECT_EQ(Marked(id) & 0x04, 0x04) << id;
    EXPECT_EQ(Marked("4") & 0x04, 0);
    // Item 3 counts as bumped under its own element id, although the press was on item 1's line.
    EXPECT_TRUE(Main().IsItemBumped("A", Element("A", "3")));
}

TEST_F(KDSUserItemBump, ItemWithoutQuantityIsRefusedWithoutAFile)
{
    AddOrderWithItems("A", {"1"});
    // Brings the quantity to 0 while the item stays in the order, so the line is found but has
    // nothing to bump.
    ASSERT_TRUE(Main().ModifyItem("A", "1", ModifyQty, 0, QString(), 0));
    EXPECT_FALSE(Toggle("A", "1"));
    EXPECT_TRUE(TakeBumpTypes().isEmpty());
    EXPECT_EQ(Marked("1") & 0x04, 0);
    EXPECT_TRUE(ExpediterEvents().isEmpty());
}

TEST_F(KDSUserItemBump, MissingOrderOrItemChangesNothing)
{
    AddOrderWithItems("A", {"1"});
    EXPECT_FALSE(user.ToggleItemBump(&device, &db, Station, "A", QString()));
    // The element id exists, but in A: order and line have to belong together.
    EXPECT_FALSE(user.ToggleItemBump(&device, &db, Station, "B", Element("A", "1")));
    EXPECT_FALSE(user.BumpItem(&device, &db, Station, "A", "no such line", true));
    EXPECT_TRUE(TakeBumpTypes().isEmpty());
}

TEST_F(KDSUserItemBump, ItemKeyTellsTheMirrorsOnlyOfAChange)
{
    AddOrderWithItems("A", {"1"});
    // The item key acts on the selected order and item, so both are set first.
    Main().SetSelectedOrderID("A");
    Main().SetSelectedItemID(Element("A", "1"));
    user.BumpFocusedItem(&device, &db, Station);
    EXPECT_EQ(MirrorActions(),
              QStringList{QStringLiteral("OnMirrorAction(0,%1,A,%2,0)").arg(MirrorBumpItem).arg(Element("A", "1"))});

    // Cleared so that the empty list below speaks for the second press alone. Quantity 0 makes
    // that bump fail, and with nothing changed the mirrors are not told.
    normal->ClearCalls();
    ASSERT_TRUE(Main().ModifyItem("A", "1", ModifyQty, 0, QString(), 0));
    user.BumpFocusedItem(&device, &db, Station);
    EXPECT_TRUE(MirrorActions().isEmpty());
}
