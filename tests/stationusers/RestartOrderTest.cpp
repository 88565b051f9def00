// A restart brings the orders back on the panels they had: the file keeps
// received times to the second, so orders of one second must come back in
// the order they arrived, not in the order of their IDs.
#include "ModeFixture.h"

#include "common/VXSettingOptionIds.h"
#include "orders/ItemXml.h"
#include "orders/Order.h"
#include "orders/Orders.h"
#include "stations/KeyCommand.h"
#include "stations/StationTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>

namespace {

struct SortCase {
    const char* name;
    int sortMode; // 0 Auto, 1 Manual
    int sortDescending;
    QStringList shown; // the main list as the cook sees it
};

void PrintTo(const SortCase& c, std::ostream* out)
{
    *out << c.name;
}

// A station whose orders a restart brings back from the file.
class RestartFixture : public ModeFixture {
protected:
    static QStringList ListIds(const COrders& list)
    {
        QStringList ids;
        for (int i = 0; i < list.GetCount(); ++i)
            ids << list.GetIDAt(i);
        return ids;
    }

    // The panel numbers, the order IDs and the first item lines.
    static std::string PanelRows(const QString& screen)
    {
        return screen.split(QLatin1Char('\n')).mid(1, 3).join(QLatin1Char('\n')).toStdString();
    }

    // The given IDs in the order the screen shows them.
    static QStringList ScreenIds(const QString& screen, QStringList ids)
    {
        ids.removeIf([&](const QString& id) { return !screen.contains(id); });
        std::sort(ids.begin(), ids.end(),
                  [&](const QString& a, const QString& b) { return screen.indexOf(a) < screen.indexOf(b); });
        return ids;
    }

    static CKDSUser& User(CVX7100& station)
    {
        return dynamic_cast<CSingleUserMode&>(*station.GetUserMode()).GetUser();
    }

    // The station with the given sort settings.
    void StartSorted(int sortMode, int sortDescending, int sortBy = 0)
    {
        Start(0, [&](CVXSetting& setting) {
            setting.SetUserOptionInt(kOptionSortMode, SettingUserIndex::A, sortMode);
            setting.SetUserOptionInt(kOptionSortBy, SettingUserIndex::A, sortBy);
            setting.SetUserOptionInt(kOptionSortDesc, SettingUserIndex::A, sortDescending);
        });
    }

    // The program restores all stations from one read, or a station on its
    // own from its rows.
    void Restart(CVX7100& restarted, bool inBulk)
    {
        SetUpRestarted(restarted);
        if (inBulk) {
            ASSERT_TRUE(db.BeginRestore());
        }
        restarted.LoadOrdersFromDatabase();
        db.EndRestore();
    }

    // Restarts the station both ways and lets check look at its user.
    void EachRestart(const std::function<void(CKDSUser&)>& check)
    {
        for (const bool inBulk : {true, false}) {
            SCOPED_TRACE(inBulk ? "restored in bulk" : "restored order by order");
            CVX7100 restarted;
            Restart(restarted, inBulk);
            check(User(restarted));
            restarted.SetManager(nullptr);
        }
    }

    void Arrive(const QString& id, int afterMs)
    {
        clock.advance(std::chrono::milliseconds(afterMs));
        AddOrder(id);
        AddItem(id, QStringLiteral("1"), QStringLiteral("Burger"));
    }

    // Three orders, then the cook's sort by order number, descending.
    void ChooseSortAndRestart(int sortMode, int sortBy)
    {
        StartSorted(sortMode, 1, sortBy);
        Arrive(QStringLiteral("8001"), 0);
        Arrive(QStringLiteral("8002"), 1100);
        Arrive(QStringLiteral("8003"), 300);
        CKDSUser& user = single().GetUser();
        user.ToggleSort();
        user.ChooseSort(&db, Station, 3);
        const QStringList shown = Ids(user);
        ASSERT_EQ(shown, (QStringList{"8003", "8002", "8001"}));

        EachRestart([&](CKDSUser& back) { EXPECT_EQ(Ids(back), shown); });
    }
};

class RestartOrder : public RestartFixture, public ::testing::WithParamInterface<SortCase> {
protected:
    void StartSorted() { RestartFixture::StartSorted(GetParam().sortMode, GetParam().sortDescending); }
};

} // namespace

TEST_P(RestartOrder, KeepsTheOrdersOfOneSecondInTheOrderTheyArrived)
{
    const SortCase& c = GetParam();
    StartSorted();
    // 1001 at 12:00:00.000; 1002, 0999 and 1003 within 12:00:01, in an
    // order that neither way of sorting their IDs gives; 1005 and 1004
    // within 12:00:02, parked as they arrived.
    Arrive(QStringLiteral("1001"), 0);
    Arrive(QStringLiteral("1002"), 1200);
    Arrive(QStringLiteral("0999"), 300);
    Arrive(QStringLiteral("1003"), 200);
    Arrive(QStringLiteral("1005"), 600);
    Arrive(QStringLiteral("1004"), 300);
    CKDSUser& user = single().GetUser();
    user.ParkOrder(&device, &db, Station, QStringLiteral("1005"), true);
    user.ParkOrder(&device, &db, Station, QStringLiteral("1004"), true);
    ASSERT_EQ(Ids(user), c.shown);
    ASSERT_EQ(ListIds(user.GetView().GetParkedOrders()), (QStringList{"1005", "1004"}));
    const QString screen = Draw();

    for (const bool inBulk : {true, false}) {
        SCOPED_TRACE(inBulk ? "restored in bulk" : "restored order by order");
        CVX7100 restarted;
        Restart(restarted, inBulk);
        CKDSUser& back = User(restarted);
        EXPECT_EQ(Ids(back), c.shown);
        EXPECT_EQ(ListIds(back.GetView().GetParkedOrders()), (QStringList{"1005", "1004"}));
        // On a controller of its own, connected and redrawn as the program
        // does after its first run: the same panels.
        RecordingCellLink fresh;
        ASSERT_TRUE(fresh.IsReady());
        restarted.OnConnect(fresh);
        restarted.RedrawAll();
        for (int pass = 0; pass < 2; ++pass) {
            clock.advance(std::chrono::milliseconds(1001));
            restarted.OnIdle(fresh);
        }
        EXPECT_EQ(PanelRows(fresh.Dump()), PanelRows(screen));
        restarted.SetManager(nullptr);
    }
}

// A recalled order goes back where it stood, and a restart brings it back
// there: its new row must not put it behind the orders of its second.
TEST_P(RestartOrder, BringsARecalledOrderBackWhereItStood)
{
    StartSorted();
    // 4000 a second earlier, 4001 and 4002 within 12:00:01, 4003 later.
    Arrive(QStringLiteral("4000"), 0);
    Arrive(QStringLiteral("4001"), 1100);
    Arrive(QStringLiteral("4002"), 300);
    Arrive(QStringLiteral("4003"), 1000);
    CKDSUser& user = single().GetUser();
    const QStringList shown = Ids(user);
    ASSERT_TRUE(user.BumpOrderById(&device, nullptr, &db, Station, QStringLiteral("4001"), true));
    ASSERT_FALSE(Ids(user).contains(QStringLiteral("4001")));
    user.RecallOrder(&device, &db, Station, QStringLiteral("4001"), true);
    ASSERT_EQ(Ids(user), shown);

    EachRestart([&](CKDSUser& back) { EXPECT_EQ(Ids(back), shown); });
}

// An order restored from the parked history goes back to its place in the
// parked list, and a restart brings it back there: its new row must not put
// it last.
TEST_F(RestartFixture, BringsARestoredParkedOrderBackWhereItStood)
{
    StartSorted(0, 1);
    CKDSUser& user = single().GetUser();
    for (const char* id : {"5001", "5002", "5003"}) {
        Arrive(QString::fromLatin1(id), 400);
        user.ParkOrder(&device, &db, Station, QString::fromLatin1(id), true);
    }
    COrders& parked = user.GetView().GetParkedOrders();
    ASSERT_TRUE(user.BumpOrder(&device, nullptr, &db, Station, &parked, QStringLiteral("5002"), true));
    clock.advance(std::chrono::seconds(5));
    ASSERT_NE(user.RestoreOrder(&device, &db, Station, QStringLiteral("5002"), true), nullptr);
    const QStringList shown = ListIds(parked);
    ASSERT_EQ(shown, (QStringList{"5001", "5002", "5003"}));

    EachRestart([&](CKDSUser& back) { EXPECT_EQ(ListIds(back.GetView().GetParkedOrders()), shown); });
}

// Parked in another order than they arrived: the parked list shows them as
// they were parked.
TEST_F(RestartFixture, BringsParkedOrdersBackInTheOrderTheyWereParked)
{
    StartSorted(0, 1);
    CKDSUser& user = single().GetUser();
    Arrive(QStringLiteral("6001"), 0);
    Arrive(QStringLiteral("6002"), 300);
    user.ParkOrder(&device, &db, Station, QStringLiteral("6002"), true);
    user.ParkOrder(&device, &db, Station, QStringLiteral("6001"), true);
    const QStringList shown = ListIds(user.GetView().GetParkedOrders());
    ASSERT_EQ(shown, (QStringList{"6002", "6001"}));

    EachRestart([&](CKDSUser& back) { EXPECT_EQ(ListIds(back.GetView().GetParkedOrders()), shown); });
}

// An unparked order comes back where the list put it: among the others by
// its time where the list is sorted, last where it is kept as it comes.
TEST_P(RestartOrder, BringsAnUnparkedOrderBackWhereItStood)
{
    StartSorted();
    Arrive(QStringLiteral("7001"), 0);
    Arrive(QStringLiteral("7002"), 1100);
    Arrive(QStringLiteral("7003"), 300);
    CKDSUser& user = single().GetUser();
    user.ParkOrder(&device, &db, Station, QStringLiteral("7002"), true);
    ASSERT_TRUE(user.UnparkOrder(&device, &db, Station, QStringLiteral("7002"), 0));
    const QStringList shown = Ids(user);

    EachRestart([&](CKDSUser& back) { EXPECT_EQ(Ids(back), shown); });
}

// The parked window's restore is an unpark like the POS's: a sorted list
// puts the order back by its time at once, as a restart will.
TEST_F(RestartFixture, BringsAnOrderRestoredFromTheParkedWindowBackWhereItStands)
{
    StartSorted(0, 1);
    for (const char* id : {"4301", "4302", "4303"})
        Arrive(QString::fromLatin1(id), 1000);
    CKDSUser& user = single().GetUser();
    user.ParkOrder(&device, &db, Station, QStringLiteral("4301"), true);

    single().ExecuteCommand(CmdParkedList);
    ASSERT_TRUE(user.IsParkedMode());
    single().ExecuteCommand(CmdParkedDigit0); // selects the row
    single().ExecuteCommand(CmdParkedDigit0); // restores it
    ASSERT_FALSE(user.IsParkedMode());
    const QStringList shown{"4301", "4302", "4303"};
    EXPECT_EQ(Ids(user), shown);
    EXPECT_EQ(ScreenIds(Draw(), shown), shown);
    EXPECT_EQ(user.GetView().GetMainOrders().GetSelectedOrderID(), QStringLiteral("4301"));

    EachRestart([&](CKDSUser& back) { EXPECT_EQ(Ids(back), shown); });
}

// A sort the cook chose for a list kept as it comes holds until the next
// one, and a restart brings the list back in it.
TEST_F(RestartFixture, BringsAManualListBackInTheSortItsCookChose)
{
    ChooseSortAndRestart(1, 0);
}

// An automatic sort by a key it does not know keeps the list as it comes.
TEST_F(RestartFixture, BringsAListSortedByAnUnknownKeyBackInTheSortItsCookChose)
{
    ChooseSortAndRestart(0, 5);
}

// A restart lays the restored orders out on its own: rows already in the
// list's order leave the sort nothing to move, and no connection need come
// to draw them.
TEST_F(RestartFixture, LaysTheRestoredOrdersOutWhenTheSortMovesNone)
{
    StartSorted(0, 1);
    for (const char* id : {"9001", "9002", "9003"})
        Arrive(QString::fromLatin1(id), 1000);
    const QStringList shown = Ids(single().GetUser());
    ASSERT_EQ(ScreenIds(Draw(), shown), shown);

    for (const bool inBulk : {true, false}) {
        SCOPED_TRACE(inBulk ? "restored in bulk" : "restored order by order");
        CVX7100 restarted;
        Restart(restarted, inBulk);
        RecordingCellLink fresh;
        ASSERT_TRUE(fresh.IsReady());
        clock.advance(std::chrono::milliseconds(1001));
        restarted.GetUserMode()->Draw(&fresh);
        EXPECT_EQ(ScreenIds(fresh.Dump(), shown), shown);
        restarted.SetManager(nullptr);
    }
}

namespace {

struct ArrivalCase {
    const char* name;
    int gapMs; // between one arrival and the next
    int sortDescending; // 1 oldest first
};

void PrintTo(const ArrivalCase& c, std::ostream* out)
{
    *out << c.name;
}

// Orders 5101, 5102 and 5103 arrive in turn, a second apart or at one
// instant, on a list sorted by waiting time: an order put last by mistake
// shows, and so does 5102, the middle one, put first. At one instant the
// later arrival counts as the later time.
class WaysOntoAList : public RestartFixture, public ::testing::WithParamInterface<ArrivalCase> {
protected:
    void ArriveInTurn(const QStringList& ids = {"5101", "5102", "5103"})
    {
        for (const QString& id : ids)
            Arrive(id, GetParam().gapMs);
    }

    void ArriveAndParkTheMiddle()
    {
        ArriveInTurn();
        single().GetUser().ParkOrder(&device, &db, Station, QStringLiteral("5102"), true);
    }

    void Keys(std::initializer_list<int> commands)
    {
        for (const int command : commands)
            single().ExecuteCommand(command);
    }

    // 5102 arrives at station 0 between the others here, and station 0
    // hands it over as its transfer does.
    void TransferTheMiddleIn()
    {
        WriteStation(0, QStringLiteral("127.0.0.3"), 8888);
        CVX7100 source;
        SetUpDevice(source, 0);
        Arrive(QStringLiteral("5101"), GetParam().gapMs);
        clock.advance(std::chrono::milliseconds(GetParam().gapMs));
        CItemXml item;
        item.OrderID = QStringLiteral("5102");
        item.ID = QStringLiteral("1");
        item.Name = QStringLiteral("Burger");
        item.Quantity = 1;
        source.BeginTransaction(item.OrderID);
        source.AddOrder(item.OrderID, QString(), false);
        source.AddItem(&item, 0);
        source.EndTransaction();
        Arrive(QStringLiteral("5103"), GetParam().gapMs);
        std::unique_ptr<COrder> order = source.RemoveOrder(item.OrderID);
        ASSERT_TRUE(device.ReceiveOrder(order));
        source.SetManager(nullptr);
    }

    // The orders in the order they arrived, as the list's direction shows them.
    static QStringList Sorted(QStringList arrived)
    {
        if (GetParam().sortDescending == 0)
            std::reverse(arrived.begin(), arrived.end());
        return arrived;
    }
};

} // namespace

TEST_P(WaysOntoAList, EachKeepsTheListInArrivalOrderAndARestartBringsItBack)
{
    StartSorted(0, GetParam().sortDescending);
    CKDSUser& user = single().GetUser();
    const QString middle = QStringLiteral("5102");
    const QStringList all{"5101", "5102", "5103"};
    const QStringList outer{"5101", "5103"};
    const struct {
        const char* name;
        QStringList main; // in arrival order
        QStringList parked;
        std::function<void()> bring;
    } ways[] = {
        {"new orders", all, {}, [&] { ArriveInTurn(); }},
        {"two new orders", {"5101", "5102"}, {}, [&] { ArriveInTurn({"5101", "5102"}); }},
        {"an order sent again with more items", all, {},
         [&] {
             ArriveInTurn();
             AddOrder(middle);
             AddItem(middle, QStringLiteral("2"), QStringLiteral("Fries"));
         }},
        {"a recall with the Unbump key", all, {},
         [&] {
             ArriveInTurn();
             user.FocusOrder(middle);
             Keys({CmdBump, CmdUnbump});
         }},
        {"a recall by a mirror station", all, {},
         [&] {
             ArriveInTurn();
             ASSERT_TRUE(user.BumpOrderById(&device, nullptr, &db, Station, middle, true));
             device.OnMirrorAction(0, MirrorRecallOrder, middle, QString(), nullptr, 0);
         }},
        // Back onto the parked list, the main list as it was.
        {"a restore from the parked history", outer, {middle},
         [&] {
             ArriveAndParkTheMiddle();
             Keys({CmdParkedList, CmdParkedDigit0, CmdParkedSpace, CmdParkedSpace, CmdParkedClose});
         }},
        {"an unpark by the POS", all, {},
         [&] {
             ArriveAndParkTheMiddle();
             device.SetOrderParked(middle, false);
         }},
        {"an unpark by a mirror station", all, {},
         [&] {
             ArriveAndParkTheMiddle();
             device.OnMirrorAction(0, MirrorUnparkOrder, middle, QString(), nullptr, 0);
         }},
        {"an unpark from the parked window", all, {},
         [&] {
             ArriveAndParkTheMiddle();
             Keys({CmdParkedList, CmdParkedDigit0, CmdParkedDigit0});
         }},
        {"a transfer in from another station", all, {}, [&] { TransferTheMiddleIn(); }},
        {"the restore at start", all, {},
         [&] {
             ArriveInTurn();
             user.ClearOrders();
             device.LoadOrdersFromDatabase();
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        user.ClearOrders();
        ASSERT_TRUE(db.DeleteAllOrders());
        way.bring();
        ASSERT_FALSE(user.IsParkedMode());
        const QStringList shown = Ids(user);
        EXPECT_EQ(shown, Sorted(way.main));
        EXPECT_EQ(ListIds(user.GetView().GetParkedOrders()), way.parked);
        EXPECT_EQ(ScreenIds(Draw(), shown), shown);
        EachRestart([&](CKDSUser& back) {
            EXPECT_EQ(Ids(back), shown);
            EXPECT_EQ(ListIds(back.GetView().GetParkedOrders()), way.parked);
        });
    }
}

INSTANTIATE_TEST_SUITE_P(
    ArrivalsAndDirections, WaysOntoAList,
    ::testing::Values(ArrivalCase{"a second apart, newest first", 1000, 0},
                      ArrivalCase{"a second apart, oldest first", 1000, 1},
                      ArrivalCase{"at one instant, newest first", 0, 0},
                      ArrivalCase{"at one instant, oldest first", 0, 1}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) {
        const ArrivalCase& c = info.param;
        return std::string(c.gapMs > 0 ? "SecondApart" : "OneInstant")
               + (c.sortDescending ? "OldestFirst" : "NewestFirst");
    });

INSTANTIATE_TEST_SUITE_P(
    SortSettings, RestartOrder,
    ::testing::Values(SortCase{"oldest first, the default", 0, 1, {"1001", "1002", "0999", "1003"}},
                      SortCase{"newest first", 0, 0, {"1003", "0999", "1002", "1001"}},
                      SortCase{"manual: as they came", 1, 1, {"1001", "1002", "0999", "1003"}}),
    [](const ::testing::TestParamInfo<SortCase>& info) {
        return std::string(info.index == 0 ? "OldestFirst" : info.index == 1 ? "NewestFirst" : "Manual");
    });
