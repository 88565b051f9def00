/*
 * Checks what the station manager loads at a start and what it keeps from one run to the next. The
 * usual path is to write rows, call Run and Stop, then read the manager's answers, the database
 * and the calls recorded by the fake devices; stopping first keeps the state still while it is
 * read. Several tests run the same manager twice, because station objects, held orders and the
 * treatment of the order tables depend on whether it has run before. Others ask for stations that
 * do not exist or load status-bar pictures that fail.
 */
#include "StationManagerSupport.h"

#include "orders/ItemXml.h"
#include "orders/Order.h"
#include "orders/OrderXml.h"
#include "stations/VX4200.h"
#include "stations/VX7100.h"

#include <QImage>

namespace {

std::vector<int> Active(const CVX7KDS& manager)
{
    return manager.GetActiveStations();
}

TEST_F(StationManagerTest, RunKeepsStationsWhoseTypeStaysAndReplacesTheOthers)
{
    WriteStation(0, "127.0.0.1", 9);
    WriteStation(1, "0.0.0.0", 9);
    WriteStation(2, "127.0.0.2", 9, 0, DeviceVX4200);
    // A type the program has no device for (values of 3 and more read as 0).
    WriteStation(3, "127.0.0.3", 9, 0, -1);
    std::vector<int> created;
    // Notes each type asked for and then creates the usual device, so the list shows which
    // stations got a new object in a run. It refers to the local list and must not be called after
    // the test.
    manager->SetStationFactory([&](int type) {
        created.push_back(type);
        return CVX7KDS::CreateStation(type);
    });

    Run();
    manager->Stop();
    EXPECT_EQ(Active(*manager), (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(created, (std::vector<int>{0, 2, -1}));
    EXPECT_TRUE(dynamic_cast<CVX7100*>(manager->GetStation(0)));
    EXPECT_FALSE(dynamic_cast<CVX4200*>(manager->GetStation(0)));
    EXPECT_TRUE(dynamic_cast<CVX4200*>(manager->GetStation(2)));
    EXPECT_EQ(manager->GetStation(1), nullptr);
    // Null for another reason than station 1: this station is active but has no object, so code
    // that walks the active stations has to check the pointer.
    EXPECT_EQ(manager->GetStation(3), nullptr);
    EXPECT_EQ(manager->GetStationIpAddress(0), "127.0.0.1");
    EXPECT_EQ(manager->GetStationPort(2), 9);

    WriteStation(0, "127.0.0.1", 9, 0, DeviceKitchenTNode);
    WriteStation(2, "", 9, 0, DeviceVX4200);
    created.clear();
    Run();
    manager->Stop();
    EXPECT_EQ(Active(*manager), (std::vector<int>{0, 3}));
    // Station 0 changed its type and is made anew. Station 3 has no object to keep, so its type is
    // tried again in each run.
    EXPECT_EQ(created, (std::vector<int>{DeviceKitchenTNode, -1}));
    ASSERT_TRUE(manager->GetStation(0));
    EXPECT_EQ(manager->GetStation(0)->GetDeviceType(), DeviceKitchenTNode);
    EXPECT_EQ(manager->GetStation(2), nullptr);
}

TEST_F(StationManagerTest, QueriesOfStationsWithoutObjectGiveTheirNoneAnswers)
{
    WriteStation(3, "127.0.0.3", 9, 0, -1);
    Run();
    manager->Stop();
    // Four ways to have no object: 3 is active without a device, 5 has no row, and -1 and 200 lie
    // outside the stations written here.
    for (int n : {3, 5, -1, 200}) {
        SCOPED_TRACE(n);
        // Only the printer status uses -1 for none; the controller status and the counts use 0.
        EXPECT_EQ(manager->GetStationPrinterStatus(n), -1);
        EXPECT_EQ(manager->GetStationControllerStatus(n), 0);
        EXPECT_EQ(manager->GetStationOrderCount(n), 0);
        EXPECT_EQ(manager->GetStationPort(n), 0);
        EXPECT_EQ(manager->GetStationIpAddress(n), "");
        EXPECT_EQ(manager->GetStationScreen(n), nullptr);
        EXPECT_FALSE(manager->IsStationConnected(n));
        EXPECT_FALSE(manager->IsExpediterStation(n));
        // Handlers find nothing to do.
        manager->ConnectStation(n);
        manager->DisconnectStation(n);
        manager->ResetStationPrinter(n);
        manager->ToggleStationSummary(n, 1);
    }
}

TEST_F(StationManagerTest, RunReloadsTheStatusNames)
{
    Run();
    manager->Stop();
    QStringList names{"kept"};
    manager->CopyStatusNames(names);
    // The names are appended to the caller's list: 1 already there plus 5 loaded make 6. A caller
    // that wants only the names has to pass an empty list.
    EXPECT_EQ(names.size(), 6);
    EXPECT_EQ(names.first(), "kept");
}

TEST_F(StationManagerTest, WithoutRestoreTheFirstRunEmptiesTheOrderTablesAndLaterRunsKeepThem)
{
    WriteStation(0, "127.0.0.1", 9);
    UseFakeDevices();
    const QDateTime received = clock.now();
    ASSERT_EQ(db.AddOrder(0, 0, "A1", "Dine", "1", received), 1);

    Run(false);
    manager->Stop();
    // The order was stored before the manager's first run, and starting without restore removed
    // it.
    EXPECT_TRUE(Rows("select orderid from orders").isEmpty());

    ASSERT_EQ(db.AddOrder(0, 0, "A2", "Dine", "2", received), 1);
    Run(false);
    manager->Stop();
    // The tables are emptied once for a manager, not at each start, so an order added between two
    // runs survives.
    EXPECT_EQ(Rows("select orderid from orders"), QStringList{"A2"});
    // Two runs and one device: a station whose type stays the same keeps its object.
    EXPECT_EQ(fakes.size(), 1u);
    EXPECT_FALSE(Fake(0)->Heard("LoadOrdersFromDatabase"));
}

TEST_F(StationManagerTest, RestoreReloadsEveryStationFirstThenOnlyFlaggedOnes)
{
    WriteStation(0, "127.0.0.1", 9);
    WriteStation(2, "127.0.0.2", 9);
    UseFakeDevices();

    // No flag is set yet, and still both stations load: the first restore does not look at the
    // flags.
    Run(true);
    manager->Stop();
    EXPECT_TRUE(Fake(0)->Heard("LoadOrdersFromDatabase"));
    EXPECT_TRUE(Fake(2)->Heard("LoadOrdersFromDatabase"));

    // Heard looks through all recorded calls, so those of the first run have to go before the
    // second can be judged.
    Fake(0)->ClearCalls();
    Fake(2)->ClearCalls();
    reloadFlags[2] = true;
    Run(true);
    manager->Stop();
    EXPECT_FALSE(Fake(0)->Heard("LoadOrdersFromDatabase"));
    EXPECT_TRUE(Fake(2)->Heard("LoadOrdersFromDatabase"));
    // The manager clears the flag in the caller's array once it has acted on it, so one request
    // causes one reload.
    EXPECT_FALSE(reloadFlags[2]);
}

TEST_F(StationManagerTest, HeldOrdersReloadWithoutDoubledItemsAndEveryStationHearsTheirCount)
{
    WriteStation(0, "127.0.0.1", 9);
    WriteStation(1, "127.0.0.2", 9);
    UseFakeDevices();
    // Has to be on before the orders are given to the held list and before the run that loads them
    // again.
    manager->SetHoldEnabled(true);
    Run(true);
    manager->Stop();
    COrderXml order;
    order.ID = "H1";
    order.TransType = COrderXml::Add;
    CItemXml item;
    item.OrderID = "H1";
    item.ID = "I1";
    item.TransType = CItemXml::Add;
    item.Name = "Burger";
    item.Quantity = 1;
    manager->GetHeldOrders().DoOrderAction(&order);
    manager->GetHeldOrders().DoItemAction(&order, &item);

    Run(true);
    manager->Stop();
    ASSERT_EQ(manager->GetHeldOrders().GetCount(), 1);
    // Order and item are still in memory when the second run reads them from the tables. Adding
    // the rows to what is there would give 2 items.
    EXPECT_EQ(manager->GetHeldOrders().GetOrders().FindOrder("H1")->GetItemCount(), 1);
    EXPECT_TRUE(Fake(0)->Heard("SetHeldOrderCount(1)"));
    EXPECT_TRUE(Fake(1)->Heard("SetHeldOrderCount(1)"));
}

TEST_F(StationManagerTest, UserModeChangeMovesTheStationRows)
{
    const QDateTime received = clock.now();
    // Both modes must give the same result: the row is stored for user 1 and ends up under user 0.
    for (int userMode : {0, 1}) {
        ASSERT_EQ(db.AddOrder(4, 1, "A1", "Dine", "1", received), 1);
        manager->SetStationDbUser(4, userMode);
        EXPECT_EQ(Rows("select user from orders where station = 4"), QStringList{"0"}) << userMode;
        // Finds the order under user 0, where it was just moved, and clears the way for adding
        // "A1" again in the next round.
        ASSERT_TRUE(db.DeleteOrder(4, 0, "A1"));
    }
}

TEST_F(StationManagerTest, StatusBarPictureLoadsKeepThePreviousPictureOnFailure)
{
    WriteStation(0, "127.0.0.1", 9);
    WriteStation(1, "127.0.0.2", 9);
    UseFakeDevices();
    Run();
    manager->Stop();
    // Ten bytes, the size the stations report below. The loader passes the content on without
    // checking that it is a real bitmap.
    writeFile("sb_btn.bmp", "BM-buttons");
    writeFile("empty.bmp", "");

    EXPECT_TRUE(manager->LoadStatusBarPictureFile("sb_btn.bmp", CVX7StatusBarPic::Buttons));
    // The picture goes to the stations at once; no new run is needed.
    EXPECT_TRUE(Fake(0)->Heard("SetStatusBarPicture(10 bytes,0)"));
    EXPECT_TRUE(Fake(1)->Heard("SetStatusBarPicture(10 bytes,0)"));
    EXPECT_FALSE(manager->LoadStatusBarPictureFile("missing.bmp", CVX7StatusBarPic::Buttons));
    EXPECT_FALSE(manager->LoadStatusBarPictureFile("empty.bmp", CVX7StatusBarPic::Buttons));
    // A missing file and an empty one both return false and leave the ten bytes loaded before,
    // along with their source.
    EXPECT_EQ(manager->GetStatusBarPictures().GetButtonsData(), "BM-buttons");
    EXPECT_EQ(manager->GetStatusBarPictures().GetSource(0), CVX7StatusBarPic::SourceFile);
    // Only pictures 0 and 1 exist.
    EXPECT_TRUE(manager->LoadStatusBarPictureFile("sb_btn.bmp", 2));
    // The load for number 2 returned true yet stored nothing, so the result tells that the file
    // was read, not that a picture changed.
    EXPECT_TRUE(manager->GetStatusBarPictures().GetDigitsData().isEmpty());

    // The built-in pictures: bitmaps of 20 and 36 cells of 16 pixels.
    EXPECT_TRUE(manager->LoadStatusBarPictureResource("IDR_BINARY_STATUS_BAR", "BINARY", 0));
    EXPECT_TRUE(manager->LoadStatusBarPictureResource("IDR_BINARY_STATUS_BAR_DIGIT", "BINARY", 1));
    EXPECT_FALSE(manager->LoadStatusBarPictureResource("IDR_NONE", "BINARY", 1));
    const CVX7StatusBarPic& pictures = manager->GetStatusBarPictures();
    // The failed load of "IDR_NONE" came after the good one, and source and data are still those
    // of the good one.
    EXPECT_EQ(pictures.GetSource(1), CVX7StatusBarPic::SourceResource);
    const QImage buttons = QImage::fromData(pictures.GetButtonsData(), "BMP");
    const QImage digits = QImage::fromData(pictures.GetDigitsData(), "BMP");
    // 20 cells of 16 pixels make 320, and 36 make 576 for the digits; decoding also shows that the
    // data is a complete bitmap file.
    EXPECT_EQ(buttons.size(), QSize(320, 16));
    EXPECT_EQ(digits.size(), QSize(576, 16));
    EXPECT_TRUE(Fake(1)->Heard(QStringLiteral("SetStatusBarPicture(%1 bytes,1)").arg(pictures.GetDigitsSize())));
}

} // namespace
