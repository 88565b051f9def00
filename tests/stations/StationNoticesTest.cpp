/*
 * Checks which stations hear of an event that starts at one station or at the manager: expediter
 * events, mirrored actions, messages, status files, clearing and transfers. The kitchen tests send
 * through the manager and compare the numbers of the fake devices that recorded a given call text.
 * Stations 1 and 4 act as expediters, and 0, 2, 3 and 5 as normal stations. The transfer tests
 * replace station 0 with a real CVX7100, so that calls begin at the station and pass through the
 * manager to a fake one.
 */
#include "KitchenSupport.h"

#include "RecordingUserMode.h"

#include "orders/Order.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7100.h"

#include <QDir>
#include <QFile>

namespace {

// Changes the caller's order and returns its address, so it can be used inside a call; ownership
// stays with the caller.
COrder* Named(COrder& order, const QString& id)
{
    order.GetCaption().SetID(id);
    return &order;
}

} // namespace

TEST_F(KitchenTest, ExpediterEventsReachTheOtherExpeditersOnly)
{
    COrder order;
    manager->SendPrepStationEvent(0, Named(order, "E1"), nullptr, PrepOrderBumped);
    // The sender is station 0, a normal station, so both expediters hear it. The last number in
    // the text is the event: 0 for bumped, 2 for parked.
    EXPECT_EQ(HeardBy("OnPrepStationEvent(0,E1,0)"), (QList<int>{1, 4}));
    ClearAllCalls();
    manager->SendPrepStationEvent(1, &order, nullptr, PrepOrderParked);
    // Sent by expediter 1, the event skips its sender and leaves only 4.
    EXPECT_EQ(HeardBy("OnPrepStationEvent(1,E1,2)"), QList<int>{4});
    ClearAllCalls();
    // Without an order there is nothing to report, and no station is called.
    manager->SendPrepStationEvent(0, nullptr, nullptr, PrepOrderBumped);
    for (FakeDevice* fake : fakes)
        EXPECT_TRUE(fake->Calls().isEmpty());
}

TEST_F(KitchenTest, MirroredActionsReachTheOtherNormalStationsInMirroringModeOnly)
{
    COrder order;
    Named(order, "M1");
    // Mode 2 is the mirroring mode; the loop below shows that modes 0 and 1 pass nothing on.
    manager->SetDistributionMode(2);
    manager->SendMirrorAction(0, 1, MirrorBumpItem, "M1", "I1", &order, 7);
    // Sender 0 and the expediters 1 and 4 are left out. In the text the first number is the user
    // and the second the action, 2 for a bumped item.
    EXPECT_EQ(HeardBy("OnMirrorAction(1,2,M1,I1,7)"), (QList<int>{2, 3, 5}));
    for (int mode : {0, 1}) {
        ClearAllCalls();
        manager->SetDistributionMode(mode);
        manager->SendMirrorAction(0, 1, MirrorBumpItem, "M1", "I1", &order, 7);
        EXPECT_TRUE(HeardBy("OnMirrorAction(1,2,M1,I1,7)").isEmpty()) << mode;
    }
}

namespace {

// A limit of one: "S1" is shown at station 2, "H2" held.
class HoldingKitchenTest : public KitchenTest {
protected:
    // The limit must be set before the orders come in, and their order matters: "S1" takes the
    // only place, so "H2" has to wait. If the closing assertion fails, the test body is not run.
    void SetUp() override
    {
        KitchenTest::SetUp();
        manager->SetHoldEnabled(true);
        manager->SetHoldLimit(1);
        Transaction(records::Order("S1"), {records::Item("S1", "I1", "Steak", "Grill", 2)});
        Transaction(records::Order("H2"), {records::Item("H2", "I1", "Steak", "Grill", 2)});
        ASSERT_EQ(manager->GetHeldOrders().GetCount(), 1);
    }
};

} // namespace

TEST_F(HoldingKitchenTest, MirroredBumpReleasesAHeldOrder)
{
    // Takes "S1" off the fake by hand, since the mirror call only reports a bump that has already
    // happened at the station.
    Fake(2)->DeleteOrder("S1", 1, 1, 0);
    manager->SendMirrorAction(2, 0, MirrorBumpOrder, "S1", "", nullptr, 0);
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 0);
    // With "S1" gone the count falls below the limit of 1, and "H2" goes out to station 2 and to
    // the expediters 1 and 4.
    EXPECT_EQ(HeardBy("AddItem(H2,I1,0)"), (QList<int>{1, 2, 4}));
}

TEST_F(KitchenTest, StationInfoReachesOneStationOrAll)
{
    struct InfoCase {
        int station;
        QList<int> heardBy;
    };
    // -1 stands for all stations. Other numbers without a station, -2 and 7, reach nobody and are
    // not widened to all.
    for (const InfoCase& test : std::vector<InfoCase>{{-1, {0, 1, 2, 3, 4, 5}}, {3, {3}}, {-2, {}}, {7, {}}}) {
        SCOPED_TRACE(test.station);
        ClearAllCalls();
        CInfoXml info;
        info.Station = test.station;
        info.User = 1;
        info.SetText("Fryer down");
        manager->ShowStationInfo(info);
        EXPECT_EQ(HeardBy("ShowInfoMessage(1,Fryer down)"), test.heardBy);
    }
}

TEST_F(KitchenTest, StatusFileCarriesTheStationsAddressAndStatusName)
{
    ASSERT_TRUE(QDir().mkpath(path("msg")));
    manager->SetMessagePath(path("msg"));
    manager->WriteStatusFile("A1", 2, -1);
    const QString written = QString::fromUtf8(readFile("msg/StatusA1_2.xml"));
    // Station 2 has the address ending in 3, as the addresses begin at 1 and the station numbers
    // at 0.
    EXPECT_TRUE(written.contains("<IPAddr>127.0.0.3</IPAddr>")) << written.toStdString();
    // A status of -1 writes the fixed word "Parked"; from 0 on the number picks a configured name.
    EXPECT_TRUE(written.contains("<KitchenStatus>Parked</KitchenStatus>"));
    // A status by its configured name.
    manager->WriteStatusFile("A1", 3, 0);
    QStringList names;
    manager->CopyStatusNames(names);
    // Guards the access to names[0]. The list started out empty, so its first entry is the first
    // configured name.
    ASSERT_FALSE(names.isEmpty());
    const QString named = QString::fromUtf8(readFile("msg/StatusA1_3.xml"));
    EXPECT_TRUE(named.contains("<KitchenStatus>" + names[0] + "</KitchenStatus>"));
    // No station object, no file.
    manager->WriteStatusFile("A1", 7, -1);
    // Compares the whole folder, so a file for station 7 would show under whatever name. entryList
    // sorts by name, which fixes the order.
    EXPECT_EQ(QDir(path("msg")).entryList(QDir::Files), (QStringList{"StatusA1_2.xml", "StatusA1_3.xml"}));
}

TEST_F(HoldingKitchenTest, ClearingEmptiesTablesStatisticsHeldOrdersAndStations)
{
    // Makes sure there are statistics to clear; on a table that was empty from the start the check
    // below would prove nothing.
    ASSERT_FALSE(Rows("select orderid from st_orders").isEmpty());
    // The set-up has already sent orders and held counts to the stations; only calls made by the
    // clearing may count.
    ClearAllCalls();

    manager->ClearAllOrders();
    for (const char* table : {"orders", "items", "itemscnt", "st_orders"})
        EXPECT_TRUE(Rows(QStringLiteral("select * from %1").arg(table)).isEmpty()) << table;
    EXPECT_EQ(manager->GetHeldOrders().GetCount(), 0);
    EXPECT_EQ(HeardBy("SetHeldOrderCount(0)"), (QList<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(HeardBy("ClearOrders"), (QList<int>{0, 1, 2, 3, 4, 5}));
    for (FakeDevice* fake : fakes)
        EXPECT_TRUE(fake->ShownOrders().isEmpty());
}

namespace {

// A user mode that holds one order for the station to give away.
class HoldingUserMode : public RecordingUserMode {
public:
    COrder* FindOrder(const QString& orderId) override
    {
        // Called only to record the request. The answer comes from the order held here, and is
        // null when there is none or the id differs.
        RecordingUserMode::FindOrder(orderId);
        return order && order->GetID() == orderId ? order.get() : nullptr;
    }
    std::unique_ptr<COrder> RemoveOrder(const QString& orderId) override
    {
        RecordingUserMode::RemoveOrder(orderId);
        // Moving the order out leaves the member null, so a second removal gives null and later
        // lookups find nothing. An unknown id leaves the order in place. The check goes through
        // FindOrder and so records that call as well.
        return FindOrder(orderId) ? std::move(order) : nullptr;
    }
    std::unique_ptr<COrder> order;
};

// Station 0 a VX7100 on a holding user mode, station 1 a FakeDevice.
class StationTransferTest : public StationManagerTest {
protected:
    void SetUp() override
    {
        StationManagerTest::SetUp();
        WriteStation(0, "127.0.0.1", 9);
        WriteStation(1, "127.0.0.2", 9);
        // The return type is written out because the two branches give pointers to different
        // classes. The first call makes the real station, which relies on station 0 being created
        // before station 1.
        manager->SetStationFactory([this](int type) -> std::unique_ptr<CSocketDevice> {
            if (!first) {
                first = true;
                return CVX7KDS::CreateStation(type);
            }
            auto fake = std::make_unique<FakeDevice>();
            fakes.push_back(fake.get());
            return fake;
        });
        Run();
        manager->Stop();
        station = dynamic_cast<CVX7100*>(manager->GetStation(0));
        ASSERT_TRUE(station);
        // The cast succeeds only because the mode factory below is a member and thus in place
        // before SetUp creates the station.
        mode = dynamic_cast<HoldingUserMode*>(station->GetUserMode());
        ASSERT_TRUE(mode);
        // Handed over once the manager has stopped, so the run itself cannot touch it.
        mode->order = std::make_unique<COrder>();
        mode->order->GetCaption().SetID("T1");
    }

    bool first = false;
    // Outlives the manager, which TearDown destroys before the fixture's members go.
    ScopedUserModeFactory modes{[](int) { return std::make_unique<HoldingUserMode>(); }};
    CVX7100* station = nullptr;
    HoldingUserMode* mode = nullptr;
};

} // namespace

TEST_F(StationTransferTest, OrderMovesOnlyToAConnectedOtherStation)
{
    // The target's connection is tested before the order is taken out: the transfer fails,
    // RemoveOrder is not called and the order stays where it was.
    Fake(1)->connected = false;
    EXPECT_FALSE(station->TransferOrder("T1", 1));
    EXPECT_FALSE(mode->Heard("RemoveOrder(T1)"));
    EXPECT_TRUE(mode->order);
    // The station itself and a number without a station are refused as targets.
    EXPECT_FALSE(station->TransferOrder("T1", 0));
    EXPECT_FALSE(station->TransferOrder("T1", 5));
    EXPECT_FALSE(station->TransferOrder("other", 1));
    EXPECT_FALSE(Fake(1)->Heard("ReceiveOrder(T1)"));

    Fake(1)->connected = true;
    EXPECT_TRUE(station->TransferOrder("T1", 1));
    EXPECT_TRUE(mode->Heard("RemoveOrder(T1)"));
    // The order has exactly one owner: it has left the mode and is now shown by the fake.
    EXPECT_FALSE(mode->order);
    EXPECT_TRUE(Fake(1)->Heard("ReceiveOrder(T1)"));
    EXPECT_EQ(Fake(1)->ShownOrders(), QStringList{"T1"});
}

TEST_F(StationTransferTest, StationReachesTheManagerAsItsSource)
{
    ASSERT_TRUE(QDir().mkpath(path("msg")));
    manager->SetMessagePath(path("msg"));
    // The caller gives no station number; the 0 in the file name and in the content is the one the
    // station passes along.
    station->WriteStatusFile("T1", -1);
    EXPECT_TRUE(QString::fromUtf8(readFile("msg/StatusT1_0.xml")).contains("<KitchenStation>0</KitchenStation>"));

    manager->SetDistributionMode(2);
    station->SendMirrorAction(1, MirrorParkOrder, "T1", "", nullptr, 0);
    // Action 3 is a parked order, and the empty item id leaves nothing between the two commas. The
    // source's own mode does not hear its action.
    EXPECT_TRUE(Fake(1)->Heard("OnMirrorAction(1,3,T1,,0)"));
    EXPECT_FALSE(mode->Heard("OnMirrorAction(1,3,T1,,0)"));

    CBackupDB& filter = *manager->GetBackupDB();
    filter.AddFilterItem("Steak", "Grill");
    // Takes the two names in the opposite order to AddFilterItem and GetItemCards.
    ASSERT_TRUE(filter.SetItemCards("Grill", "Steak", {"a.bmp"}, DeviceVX7100));
    ASSERT_TRUE(filter.SetItemCards("Grill", "Steak", {"b.bmp", "c.bmp"}, DeviceVX4200));
    QStringList cards;
    // Cards are stored by device type. The station asks with its own type, so it gets the one card
    // for DeviceVX7100 and not the two for DeviceVX4200.
    EXPECT_EQ(station->GetItemCards("Steak", "Grill", cards), 1);
    EXPECT_EQ(cards, QStringList{"a.bmp"});
}
