/*
 * Feeds orders, items and condiments to the station manager on the test's own thread and compares
 * the calls six fake stations record with those a route or change should cause. Some tests push a
 * whole document through Transaction, where the header waits until an item has found its stations;
 * others call RouteItem, DoOrderAction, DoItemAction or DoCondimentAction directly to see one
 * step's result. Manager and fakes keep their state for the length of a test, so recorded calls
 * are cleared between steps, while later steps build on orders that earlier ones left at the
 * stations.
 */
#include "KitchenSupport.h"

namespace {

// One row of the routing table. The stations in disconnected are taken off line before the item is
// sent; expected must be in ascending order, because HeardBy collects the stations that way.
struct RouteCase {
    const char* name;
    int mode;
    int defaultStation;
    CItemXml item;
    QList<int> disconnected;
    QList<int> expected;
};

// The text under which a station records this item's arrival. Both IDs go in through a single arg
// call, so a percent sign in the first is not taken for a placeholder.
QString AddItemCall(const CItemXml& item)
{
    return QStringLiteral("AddItem(%1,%2,0)").arg(item.OrderID, item.ID);
}

} // namespace

// Runs one item per row through a full transaction. Expediters 1 and 4 appear in each expected
// list, so the rows differ in the preparation stations beside them.
TEST_F(KitchenTest, EachItemReachesTheStationsItsRouteNames)
{
    using records::Item;
    // The filter would send Steak to 2, but the item's own station 3 wins in modes 0, 1 and 2.
    // Fries in mode 0 go to primary 2; with 2 away, secondary 3 steps in; with both away, the item
    // falls back to 2. Mode 2 ignores the connections and takes 2 and 3 together. Each row has its
    // own order ID, so an order left by an earlier row cannot satisfy the HasOrder check.
    const std::vector<RouteCase> cases = {
        {"own station, mode 0", 0, 5, Item("R1", "I1", "Steak", "Grill", 3), {}, {1, 3, 4}},
        {"own station, mode 1", 1, 5, Item("R2", "I1", "Steak", "Grill", 3), {}, {1, 3, 4}},
        {"own station, mode 2", 2, 5, Item("R3", "I1", "Steak", "Grill", 3), {}, {1, 3, 4}},
        {"no filter hit: expediters and the default", 0, 5, Item("R4", "I1", "Mystery", "Misc"), {}, {1, 4, 5}},
        {"mode 0, primary connected", 0, -1, Item("R5", "I1", "Fries", "Sides"), {}, {1, 2, 4}},
        {"mode 0, primary away: first connected Normal", 0, -1, Item("R6", "I1", "Fries", "Sides"), {2}, {1, 3, 4}},
        {"mode 0, nobody connected: the primary anyway", 0, -1, Item("R7", "I1", "Fries", "Sides"), {2, 3}, {1, 2, 4}},
        {"mode 2: every candidate", 2, -1, Item("R8", "I1", "Fries", "Sides"), {2, 3}, {1, 2, 3, 4}},
    };
    for (const RouteCase& test : cases) {
        SCOPED_TRACE(test.name);
        manager->SetDistributionMode(test.mode);
        manager->SetDefaultStation(test.defaultStation);
        // Sets the connection of all six stations for each row, so that a station one row took off
        // line is back for the next.
        for (int n = 0; n < 6; ++n)
            Fake(n)->connected = !test.disconnected.contains(n);
        ClearAllCalls();
        Transaction(records::Order(test.item.OrderID), {test.item});
        EXPECT_EQ(HeardBy(AddItemCall(test.item)), test.expected);
        // Where the item did not go, the order left again.
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(Fake(n)->HasOrder(test.item.OrderID), test.expected.contains(n)) << n;
    }
}

// Calls RouteItem directly, because HeardBy sorts by station number and would hide the order of
// the route. With 2 away, Fries give 1, 4, 3: the substitute comes last although its number is
// lower than 4.
TEST_F(KitchenTest, RouteListsTheDefaultAndSubstituteAfterTheExpediters)
{
    manager->SetDefaultStation(5);
    EXPECT_EQ(manager->RouteItem(records::Item("X", "I1", "Mystery", "Misc")), (std::vector<int>{1, 4, 5}));
    manager->SetDefaultStation(-1);
    Fake(2)->connected = false;
    EXPECT_EQ(manager->RouteItem(records::Item("X", "I1", "Fries", "Sides")), (std::vector<int>{1, 4, 3}));
    // An expediter named as the default gets the item once.
    manager->SetDefaultStation(4);
    EXPECT_EQ(manager->RouteItem(records::Item("X", "I1", "Mystery", "Misc")), (std::vector<int>{1, 4}));
}

TEST_F(KitchenTest, ItemNobodyTakesLeavesTheOrderNowhere)
{
    // Expediters would take the item whatever the filter says, so both become Normal stations.
    // With no default station and no filter entry for Mystery, the route is then empty.
    Fake(1)->function = StationNormal;
    Fake(4)->function = StationNormal;
    manager->SetDefaultStation(-1);
    const CItemXml item = records::Item("N1", "I1", "Mystery", "Misc");
    Transaction(records::Order("N1"), {item});
    EXPECT_TRUE(HeardBy(AddItemCall(item)).isEmpty());
    // The header waits for a station an item reaches: none here.
    EXPECT_TRUE(HeardBy("AddOrder(N1,Dine In,0)").isEmpty());
    // The cleanup at the end of the transaction skips stations that never got the header, and no
    // row for the order reaches the database either.
    EXPECT_TRUE(HeardBy("RemoveOrderIfEmpty(N1)").isEmpty());
    for (int n = 0; n < 6; ++n)
        EXPECT_TRUE(Fake(n)->ShownOrders().isEmpty()) << n;
    EXPECT_TRUE(Rows("select station from orders").isEmpty());
}

TEST_F(KitchenTest, WorkLoadModeSendsTheFirstItemToTheLeastLoadedAndTheRestAfterTheOrder)
{
    manager->SetDistributionMode(1);
    // Soup is made at 2, 3 and 5; 2 is idle but unreachable, 3 and 5 tie.
    Fake(2)->connected = false;
    // The lowest load of the three must not win while its station is away. Of 3 and 5, both at 2,
    // the lower number gets the item, so with the expediters the result is 1, 3, 4.
    Fake(2)->pendingTotal = 0;
    Fake(3)->pendingTotal = 2;
    Fake(5)->pendingTotal = 2;
    const CItemXml first = records::Item("W1", "I1", "Soup", "Soups");
    Transaction(records::Order("W1"), {first});
    EXPECT_EQ(HeardBy(AddItemCall(first)), (QList<int>{1, 3, 4}));

    // The order's largest open quantity draws the next item, whatever the load.
    Fake(2)->connected = true;
    // Station 3 has 1 open for W1 and station 5 has 4, so 5 wins although its total of 50 is far
    // above the others.
    Fake(3)->SetPendingQty("W1", 1);
    Fake(5)->pendingTotal = 50;
    Fake(5)->SetPendingQty("W1", 4);
    // The first item went to 3, so 5 does not show W1 yet. An item under a change is dropped at
    // stations without its order, so the order is put there by hand.
    Fake(5)->AddOrder("W1", "Dine In", false);
    const CItemXml next = records::Item("W1", "I2", "Soup", "Soups");
    COrderXml modify = records::Order("W1", COrderXml::Modify);
    Transaction(modify, {next});
    EXPECT_EQ(HeardBy(AddItemCall(next)), (QList<int>{1, 4, 5}));

    // Without an order of its own anywhere, the least loaded again; the
    // earlier of a tie.
    EXPECT_EQ(manager->FindStationWithOrder({2, 3, 5}, "none"), -1);
    Fake(2)->pendingTotal = 2;
    // Stations 3 and 2 tie at 2 and 5 stands at 50. The tie goes to 3 because it comes before 2 in
    // the list passed in, not because of its number; expediter 1 heads the list and is still not
    // chosen.
    EXPECT_EQ(manager->FindLeastLoadedStation({1, 5, 3, 2}), 3);
}

// Transaction would set ItemsFollow when there are items and so hold the header back. Called on
// its own, DoOrderAction sends it to all six stations at once and returns how many it reached.
TEST_F(KitchenTest, NewOrderReachesEveryStationWithItsHeaderInOrder)
{
    COrderXml order = records::Order("N1");
    order.Destination = "Patio";
    order.ServerName = "Ann";
    order.GuestTable = "12";
    order.UserInfo = "VIP";
    order.PosTerminal = "POS2";
    order.OrderStatus = 1;
    order.OrderMessages = QStringList{"no salt", "birthday"};
    order.Parked = true;
    order.IconIndex = 3;
    EXPECT_EQ(manager->DoOrderAction(&order), 6);
    const QStringList expected = {
        "AddOrder(N1,Dine In,0)",      "SetDestination(N1,Patio,0)",  "SetServerName(N1,Ann,0)",
        "SetTable(N1,12,0)",           "SetUserInfo(N1,VIP,0)",       "SetTerminal(N1,POS2,0)",
        "SetOrderStatus(N1,1)",        "SetOrderMessages(N1,no salt|birthday)", "SetOrderParked(N1,1)",
        "SetOrderIcon(N1,3)",
    };
    // Comparing the whole call list, joined by line breaks, checks the order of the calls and
    // catches extra ones; a mismatch prints as readable text.
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(Fake(n)->Calls().join('\n'), expected.join('\n')) << n;
}

TEST_F(KitchenTest, OrderChangesReachOnlyTheStationsThatShowTheOrder)
{
    // Steak with its own station 2 puts M1 on 2 and on the expediters, so 1, 2 and 4 are the
    // stations later changes may reach.
    Transaction(records::Order("M1"), {records::Item("M1", "I1", "Steak", "Grill", 2)});
    ClearAllCalls();

    COrderXml modify = records::Order("M1", COrderXml::Modify);
    modify.Destination = "Bar";
    modify.OrderStatus = 2;
    modify.IconIndex = 4;
    // The mask decides which fields are sent: three bits give three setter calls and a closing
    // Refresh. Fields outside the mask cause no call, whatever value they hold.
    modify.OrderFieldMask = COrderXml::DestinationField | COrderXml::OrderStatusField | COrderXml::IconIndexField;
    // A change answers 1 although three stations take it; the result is not a station count as it
    // is for the new order above.
    EXPECT_EQ(manager->DoOrderAction(&modify), 1);
    const QStringList expected = {"SetDestination(M1,Bar,0)", "SetOrderStatus(M1,2)", "SetOrderIcon(M1,4)",
                                  "Refresh"};
    for (int n = 0; n < 6; ++n)
        EXPECT_EQ(Fake(n)->Calls(), (QList<int>{1, 2, 4}).contains(n) ? expected : QStringList()) << n;

    struct ActionCase {
        const char* name;
        int transType;
        int result;
        QString call;
        QList<int> heardBy;
    };
    // The rows run in this order on the same M1. Delete comes last, since the status prompt needs
    // an order that is still shown.
    const std::vector<ActionCase> cases = {
        {"unknown TransType", 9, 0, "", {}},
        {"TransType 4", 4, 0, "", {}},
        {"status prompt, Normal stations only", COrderXml::StatusPrompt, 1, "PromptOrderStatus(M1)", {2}},
        {"delete", COrderXml::Delete, 1, "DeleteOrder(M1,1,1,0)", {1, 2, 4}},
    };
    for (const ActionCase& test : cases) {
        SCOPED_TRACE(test.name);
        ClearAllCalls();
        COrderXml order = records::Order("M1", test.transType);
        EXPECT_EQ(manager->DoOrderAction(&order), test.result);
        int heard = 0;
        for (FakeDevice* fake : fakes)
            heard += int(fake->Calls().size());
        // Counts the calls across all fakes, so each named station may record just one and the
        // others none. For rows without a call text, this is the check that nothing was sent.
        EXPECT_EQ(heard, test.heardBy.size());
        if (!test.call.isEmpty()) {
            EXPECT_EQ(HeardBy(test.call), test.heardBy);
        }
    }
    EXPECT_EQ(manager->DoOrderAction(nullptr), 0);
}

TEST_F(KitchenTest, ItemAndCondimentChangesReachOnlyTheStationsThatShowThem)
{
    // Mode 2 puts Fries on both 2 and 3, so the changes below have a primary and a secondary
    // station to reach besides the expediters.
    manager->SetDistributionMode(2);
    CItemXml fries = records::Item("C1", "I1", "Fries", "Sides");
    CItemXml steak = records::Item("C1", "I2", "Steak", "Grill", 2);
    CCondimentXml restricted = records::Condiment(steak, "K1");
    CCondimentXml salt = records::Condiment(fries, "K2");
    Transaction(records::Order("C1"), {fries, steak}, {restricted, salt});
    EXPECT_EQ(HeardBy("AddItem(C1,I1,0)"), (QList<int>{1, 2, 3, 4}));
    // A condiment of an item with a station of its own: that station and
    // the expediters only, even where the item shows.
    Fake(3)->AddItem(&steak, 0);
    // The transaction already sent both condiments; without clearing, those calls would be counted
    // as the result of the next line.
    ClearAllCalls();
    EXPECT_EQ(manager->DoCondimentAction(&restricted), 1);
    EXPECT_EQ(HeardBy("AddCondiment(C1,I2,K1,0)"), (QList<int>{1, 2, 4}));
    EXPECT_EQ(HeardBy("AddCondiment(C1,I1,K2,0)"), QList<int>{});

    struct ChangeCase {
        const char* name;
        // The lambdas hold references to the items and condiments declared below, which therefore
        // have to stay in scope until the table has run.
        std::function<int()> act;
        QStringList calls;
        QList<int> heardBy;
    };
    // The ID stays I1 while the name becomes Chips, which the filter does not know. The change
    // still reaches 1 to 4, so it follows the stations that show the item and not a new route by
    // name.
    CItemXml modify = records::Item("C1", "I1", "Chips", "Sides", -1, CItemXml::Modify);
    modify.Color = 0x0102;
    modify.PreModifiers = QStringList{"Large"};
    modify.Quantity = 2;
    modify.ItemFieldMask = CItemXml::ColorField | CItemXml::NameField | CItemXml::QuantityField
                           | CItemXml::PreModifierField;
    CItemXml voided = records::Item("C1", "I1", "Fries", "Sides", -1, CItemXml::Void);
    CCondimentXml changed = records::Condiment(fries, "K2", CCondimentXml::Modify);
    changed.Color = 0x0304;
    changed.Name = "Salt";
    changed.CondimentFieldMask = CCondimentXml::ColorField | CCondimentXml::NameField;
    CCondimentXml deleted = records::Condiment(fries, "K2", CCondimentXml::Delete);
    COrderXml order = records::Order("C1", COrderXml::Modify);
    // The rows share one order: the condiment is changed before it is deleted, and the item is
    // voided last. Colours are recorded in hex without leading zeros, so 0x0304 reads 0x304.
    const std::vector<ChangeCase> cases = {
        {"modify item",
         [&] { return manager->DoItemAction(&order, &modify); },
         {"SetItemColor(C1,I1,0x102,0)", "SetItemName(C1,I1,Chips,0)", "SetItemQuantity(C1,I1,2,0)",
          "SetItemPremodifier(C1,I1,Large,0)"},
         {1, 2, 3, 4}},
        {"modify condiment",
         [&] { return manager->DoCondimentAction(&changed); },
         {"SetCondimentColor(C1,I1,K2,0x304,0)", "SetCondimentName(C1,I1,K2,Salt,0)"},
         {1, 2, 3, 4}},
        {"delete condiment", [&] { return manager->DoCondimentAction(&deleted); }, {"DeleteCondiment(C1,I1,K2,1)"},
         {1, 2, 3, 4}},
        {"void item", [&] { return manager->DoItemAction(&order, &voided); }, {"VoidItem(C1,I1)"}, {1, 2, 3, 4}},
    };
    for (const ChangeCase& test : cases) {
        SCOPED_TRACE(test.name);
        ClearAllCalls();
        EXPECT_EQ(test.act(), 1);
        for (int n = 0; n < 6; ++n)
            EXPECT_EQ(Fake(n)->Calls(), test.heardBy.contains(n) ? test.calls : QStringList()) << n;
    }

    struct CodeCase {
        int transType;
        int itemResult;
        int condimentResult;
    };
    // Items and condiments do not accept the same codes: 4 gives 1 for an item but 0 for a
    // condiment, while 5 gives 1 for both. Even where the result is 1, no station is called.
    for (const CodeCase& test : std::vector<CodeCase>{{4, 1, 0}, {5, 1, 1}, {0, 0, 0}, {9, 0, 0}}) {
        SCOPED_TRACE(test.transType);
        ClearAllCalls();
        CItemXml item = records::Item("C1", "I1", "Fries", "Sides", -1, test.transType);
        CCondimentXml condiment = records::Condiment(fries, "K2", test.transType);
        EXPECT_EQ(manager->DoItemAction(&order, &item), test.itemResult);
        EXPECT_EQ(manager->DoCondimentAction(&condiment), test.condimentResult);
        EXPECT_TRUE(HeardBy("").isEmpty());
        for (FakeDevice* fake : fakes)
            EXPECT_TRUE(fake->Calls().isEmpty());
    }
    EXPECT_EQ(manager->DoItemAction(&order, nullptr), 0);
    // A missing order is refused even when the item itself is valid.
    EXPECT_EQ(manager->DoItemAction(nullptr, &modify), 0);
    EXPECT_EQ(manager->DoCondimentAction(nullptr), 0);
}

TEST_F(KitchenTest, NewItemAndCategoryNamesAreLearnedAndReported)
{
    COrderXml order = records::Order("L1");
    manager->DoOrderAction(&order);
    CBackupDB& filter = *manager->GetBackupDB();
    filter.AddCategory("Desserts", 2, 7);
    filter.SetCategoryDelay("Desserts", 1.5f);

    CItemXml cake = records::Item("L1", "I1", "Cake", "Desserts");
    // The result is 2 when a name is learned and 1 when it is known. Pie below brings a new item
    // and a new category at once and still gives 2, not 3.
    EXPECT_EQ(manager->DoItemAction(&order, &cake), 2);
    EXPECT_TRUE(filter.FilterItemExists("Desserts", "Cake"));
    // The category's delay, taken as such; the category's colour.
    EXPECT_FLOAT_EQ(cake.CategoryDelay, 1.5f);
    // DoItemAction writes the category's delay into the caller's item and marks where it came
    // from, so the item passed in is changed by the call.
    EXPECT_EQ(cake.DelayFromCategory, 1);
    CItemXml again = records::Item("L1", "I2", "Cake", "Desserts");
    EXPECT_EQ(manager->DoItemAction(&order, &again), 1);
    CItemXml pie = records::Item("L1", "I3", "Pie", "Pies");
    EXPECT_EQ(manager->DoItemAction(&order, &pie), 2);
    EXPECT_TRUE(filter.FilterCategoryExists("Pies"));
}

TEST_F(KitchenTest, EachStationGetsTheItemColourItsOwnSettingAsksFor)
{
    // The category's two colour numbers end up as the high and low byte of one value: 2 and 7
    // become 0x0207.
    manager->GetBackupDB()->UpdateCategory("Grill", "Grill", 2, 7);
    // Expediter 1 colours by category, the others keep the POS's colour.
    Fake(1)->SetUsePosColors(false);
    COrderXml order = records::Order("P1");
    manager->DoOrderAction(&order);
    CItemXml steak = records::Item("P1", "I1", "Steak", "Grill", 2);
    steak.Color = 0x0405;
    manager->DoItemAction(&order, &steak);
    EXPECT_EQ(Fake(1)->ItemColor("P1", "I1"), 0x0207);
    EXPECT_EQ(Fake(2)->ItemColor("P1", "I1"), 0x0405);
    EXPECT_EQ(Fake(4)->ItemColor("P1", "I1"), 0x0405);
    // Without a colour of its own, the category's everywhere.
    CItemXml plain = records::Item("P1", "I2", "Steak", "Grill", 2);
    manager->DoItemAction(&order, &plain);
    // Station 2 keeps the POS's colour, but this item brings none, so the category's 0x0207 is
    // used there as well.
    EXPECT_EQ(Fake(2)->ItemColor("P1", "I2"), 0x0207);
}
