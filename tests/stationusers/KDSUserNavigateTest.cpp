/*
 * Moves the highlight and the page through a long list, then covers removal, reloading, line
 * changes and pending quantities across the main and parked lists. The highlight (Selected) and
 * the order the page starts with (Current) are two separate states, and the navigation tests
 * follow how a key or call moves one, the other or both. Where a page ends depends on the layout,
 * so SetUp refreshes the orders after adding them, and tests read page limits from the view
 * instead of assuming them.
 */
#include "UserKitchenFixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Twenty orders O01-O20 of one item each; the panels show a page of a few.
class KDSUserNavigate : public UserKitchen {
protected:
    void SetUp() override
    {
        UserKitchen::SetUp();
        for (int i = 1; i <= 20; ++i)
            Add(Id(i), i == bigOrder ? 40 : 1);
        user.RefreshOrders();
    }
    // Pads to two digits, so 3 gives O03 and the ids sort as text in the same sequence as by
    // number.
    static QString Id(int n) { return QStringLiteral("O%1").arg(n, 2, 10, QLatin1Char('0')); }
    void Add(const QString& id, int condiments)
    {
        AddOrder(id);
        QStringList names;
        for (int k = 0; k < condiments; ++k)
            names << QStringLiteral("extra %1").arg(k);
        AddItem(id, "1", "Steak", 1, names);
    }
    COrders& Main() { return user.GetView().GetMainOrders(); }
    QString Current() { return user.GetView().GetCurrentOrderId(); }
    // Clears the highlight but leaves the page where it is, which the first-press cases depend on.
    void SelectNothing() { Main().SetSelectedOrderID(QString()); }

    // 0: no order cut at the page's end.
    int bigOrder = 0;
};

// O05 carries forty condiments: the first page ends inside it, on a condiment line.
class KDSUserNavigateCut : public KDSUserNavigate {
protected:
    void SetUp() override
    {
        // Must come before the base set-up, which reads it while adding the orders.
        bigOrder = 5;
        KDSUserNavigate::SetUp();
    }
};

} // namespace

TEST_F(KDSUserNavigate, FirstPressesStartFromThePage)
{
    // With no highlight, Next takes the order the page starts with.
    SelectNothing();
    EXPECT_EQ(Tap(kKeyN), CmdHighlightNext);
    EXPECT_EQ(Selected(), "O01");

    // Previous from the first page wraps to the last order.
    SelectNothing();
    EXPECT_EQ(Tap(kKeyB), CmdHighlightPrevious);
    EXPECT_EQ(Selected(), "O20");
    EXPECT_EQ(Current(), "O20");

    // Next on the last order wraps to the first page.
    Tap(kKeyN);
    EXPECT_EQ(Selected(), "O01");
    EXPECT_EQ(Current(), "O01");

    // With the page further on, Previous takes the order before it.
    user.PageDown();
    const QString pageStart = Current();
    // On the first page Previous would wrap to O20, and the step to the order before the page
    // could not be seen.
    ASSERT_NE(pageStart, "O01");
    SelectNothing();
    Tap(kKeyB);
    EXPECT_EQ(Selected(), Main().GetPrevID(pageStart));
}

TEST_F(KDSUserNavigate, FirstLastAndAFocusOnThePageKeepThePage)
{
    EXPECT_TRUE(user.FocusLastOrder());
    EXPECT_EQ(Selected(), "O20");
    EXPECT_TRUE(user.FocusFirstOrder());
    EXPECT_EQ(Current(), "O01");
    // An order already on the page takes the highlight without turning the page.
    const QString last = user.GetView().GetLastShownOrderId();
    user.FocusOrder(last);
    EXPECT_EQ(Selected(), last);
    EXPECT_EQ(Current(), "O01");
}

TEST_F(KDSUserNavigate, PagingStopsAtBothEnds)
{
    user.PageUp();
    EXPECT_EQ(Current(), "O01");

    QStringList starts{Current()};
    // The limit of 20 ends the loop even if PageDown should get stuck; twenty orders cannot need
    // more turns. The start of each page is kept for the way back.
    for (int i = 0; i < 20 && user.GetView().CountOrdersAfterPage() > 0; ++i) {
        user.PageDown();
        starts << Current();
        EXPECT_EQ(Selected(), Current());
    }
    // At least three pages are needed, so that the page before the last is not also the first.
    ASSERT_GT(starts.size(), 2);
    ASSERT_EQ(user.GetView().CountOrdersAfterPage(), 0);
    user.PageDown();
    EXPECT_EQ(Current(), starts.last());

    user.PageUp();
    // Paging back lands on the same start that paging down went through.
    EXPECT_EQ(Current(), starts[starts.size() - 2]);
}

TEST_F(KDSUserNavigateCut, FocusOnTheOrderCutAtTheEndTurnsThePage)
{
    // The test makes sense only if the first page breaks off among O05's condiments, so this is
    // established first.
    ASSERT_EQ(user.GetView().GetLastShownOrderId(), "O05");
    ASSERT_FALSE(user.GetView().IsLastCellNotCondiment());
    user.FocusOrder("O04");
    EXPECT_EQ(Current(), "O01");
    // O04 is shown whole and keeps the page. O05 is on the page too, but cut, so the page turns to
    // start with it.
    Tap(kKeyN);
    EXPECT_EQ(Selected(), "O05");
    EXPECT_EQ(Current(), "O05");
}

TEST_F(KDSUserNavigate, NextItemTreatsMergedItemsAsOneLine)
{
    settings.SetConsolidateItems(true, SettingUserIndex::A);
    ApplySettings();
    AddOrder("M");
    for (const char* id : {"1", "2", "3"})
        AddItem("M", id, "Fries", 1);
    AddItem("M", "4", "Soup", 1);
    user.FocusOrder("M");

    user.SelectNextItem();
    EXPECT_EQ(Main().GetSelectedItemID(), Main().GetItemElementID("M", "1"));
    // Items 2 and 3 are folded into item 1's line, so the next step goes from 1 to 4, and the step
    // back from 4 to 1.
    user.SelectNextItem();
    EXPECT_EQ(Main().GetSelectedItemID(), Main().GetItemElementID("M", "4"));
    user.SelectPreviousItem();
    EXPECT_EQ(Main().GetSelectedItemID(), Main().GetItemElementID("M", "1"));

    // Another order clears the item.
    user.FocusOrder("O01");
    EXPECT_TRUE(Main().GetSelectedItemID().isEmpty());
}

TEST_F(KDSUserNavigate, RemovalForATransferLeavesNothingToRecall)
{
    // The caller becomes the owner of the order, which leaves both the list and the database.
    std::unique_ptr<COrder> order = user.RemoveOrder(&db, Station, "O01");
    ASSERT_TRUE(order);
    EXPECT_EQ(order->GetID(), "O01");
    EXPECT_FALSE(MainIds().contains("O01"));
    EXPECT_TRUE(Rows("select orderid from orders where orderid = 'O01'").isEmpty());
    // A deleted order with items can be restored; after this removal nothing comes back.
    EXPECT_EQ(Main().RestoreDeletedOrder(QString()), nullptr);
    // The page and the highlight moved off the order.
    EXPECT_EQ(Current(), "O02");
    EXPECT_EQ(Selected(), "O02");

    user.ParkOrder(&device, &db, Station, "O02", false);
    // The call does not reach the parked list: O02 still exists there, but the result is null, as
    // for an unknown id.
    EXPECT_EQ(user.RemoveOrder(&db, Station, "O02"), nullptr);
    EXPECT_EQ(user.RemoveOrder(&db, Station, "missing"), nullptr);
}

TEST_F(KDSUserNavigate, DatabaseLoadRefillsEmptiedListsParkedOnesParked)
{
    user.ParkOrder(&device, &db, Station, "O03", false);
    // Empties both lists in memory; the rows stay, which is what makes the reload below possible.
    ASSERT_TRUE(user.ClearOrders());
    EXPECT_TRUE(MainIds().isEmpty());
    EXPECT_TRUE(ParkedIds().isEmpty());

    EXPECT_FALSE(user.LoadOrdersFromDatabase(nullptr, Station));
    EXPECT_TRUE(user.LoadOrdersFromDatabase(&db, Station));
    // Twenty orders less the parked one. That O03 is parked is known from the database alone, as
    // the lists were empty.
    EXPECT_EQ(MainIds().size(), 19);
    EXPECT_FALSE(MainIds().contains("O03"));
    EXPECT_EQ(ParkedIds(), QStringList{"O03"});
    EXPECT_TRUE(user.GetView().GetParkedOrders().WithOrder("O03", &COrder::IsParked).value_or(false));
}

TEST_F(KDSUserNavigate, LineChangesNeedTheLineAndWriteItsRow)
{
    AddItem("O02", "2", "Fries", 3, {"salt"});
    // Parked first, so the changes below also show that lines in the parked list are reached.
    user.ParkOrder(&device, &db, Station, "O02", false);
    // The changes are held as functions and run in the loop, in the sequence of the table; done
    // tells whether the line was found.
    const struct {
        const char* name;
        std::function<bool()> change;
        bool done;
    } cases[] = {
        {"item colour", [&] { return user.SetItemColor(&db, Station, "O02", "2", 0x1234, true); }, true},
        {"item quantity", [&] { return user.SetItemQuantity(&db, Station, "O02", "2", 5, false); }, true},
        {"condiment colour", [&] { return user.SetCondimentColor(&db, Station, "O02", "2", "1", 0x0F0F, true); }, true},
        {"unknown item", [&] { return user.SetItemColor(&db, Station, "O02", "9", 1, true); }, false},
        {"unknown order", [&] { return user.SetItemQuantity(&db, Station, "X", "2", 1, true); }, false},
        {"unknown condiment", [&] { return user.SetCondimentColor(&db, Station, "O02", "2", "7", 1, true); }, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.change(), c.done) << c.name;
    // Colours are stored as decimal numbers: 0x1234 reads as 4660, so the row is 4660|5. The
    // refused changes left no trace in it.
    EXPECT_EQ(Rows("select attr, qty from items where orderid = 'O02' and itemid = '2'"),
              QStringList{QString::number(0x1234) + "|5"});
    EXPECT_EQ(Rows("select attr from condiments where orderid = 'O02' and itemid = '2'"),
              QStringList{QString::number(0x0F0F)});
}

TEST_F(KDSUserNavigate, PendingQuantitiesCountTheMainListOnly)
{
    AddItem("O02", "2", "Fries", 3);
    // Twenty Steaks and three Fries make 23, of which O02 holds 1 + 3 = 4. Once it is parked the
    // total falls to 19, but asking for the order by id still finds its 4.
    EXPECT_EQ(user.GetPendingQtyTotal(), 23);
    EXPECT_EQ(user.GetOrderPendingQty("O02"), 4);
    user.ParkOrder(&device, &db, Station, "O02", false);
    EXPECT_EQ(user.GetPendingQtyTotal(), 19);
    EXPECT_EQ(user.GetOrderPendingQty("O02"), 4);
    // An unknown order gives -1, which cannot be mistaken for an order with nothing pending.
    EXPECT_EQ(user.GetOrderPendingQty("missing"), -1);
}
