// A park the POS orders through the order's parked flag is a park like the
// cook's: the station's mirror peers hear of it, and the order keeps what
// comes for it.
#include "FakeDevice.h"
#include "ModeFixture.h"

#include "stationusers/SingleUserMode.h"
#include "stationusers/TwoUserMode.h"

#include <gtest/gtest.h>

namespace {

class PosParkTest : public ModeFixture, public ::testing::WithParamInterface<int> {
protected:
    // Station 2 beside a Normal FakeDevice peer, station 6, mirroring orders.
    void StartWithPeer()
    {
        Start(GetParam());
        WriteStation(6, QStringLiteral("127.0.0.6"), 9000);
        manager->SetStationFactory([](int) { return std::make_unique<FakeDevice>(); });
        manager->LoadStations();
        manager->SetDistributionMode(2);
        peer = dynamic_cast<FakeDevice*>(manager->GetStation(6));
        ASSERT_NE(peer, nullptr);
    }
    QStringList ParkedIds(int user)
    {
        CKDSUser& kdsUser = GetParam() == 0 ? single().GetUser() : two().GetUser(user);
        QStringList ids;
        COrders& parked = kdsUser.GetView().GetParkedOrders();
        for (int i = 0; i < parked.GetCount(); ++i)
            ids << parked.GetIDAt(i);
        return ids;
    }

    FakeDevice* peer = nullptr;
};

} // namespace

TEST_P(PosParkTest, ThePosParkTellsTheMirrorPeersOnceAndParksOnce)
{
    StartWithPeer();
    AddOrder(QStringLiteral("A"));
    AddItem(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Steak"));
    peer->ClearCalls();

    mode().BeginTransaction(QStringLiteral("A"));
    mode().SetOrderParked(QStringLiteral("A"), true);
    mode().EndTransaction();

    const QStringList notices = peer->Calls().filter(QStringLiteral("OnMirrorAction"));
    ASSERT_FALSE(notices.isEmpty());
    for (const QString& notice : notices) {
        SCOPED_TRACE(notice.toStdString());
        EXPECT_TRUE(notice.endsWith(QStringLiteral(",%1,A,,0)").arg(MirrorParkOrder)));
    }
    // The notices back from the peers park nothing twice.
    for (int user = 0; user < (GetParam() == 0 ? 1 : 2); ++user) {
        SCOPED_TRACE(user);
        EXPECT_EQ(ParkedIds(user).count(QStringLiteral("A")), 1);
    }

    // The POS's unpark is no park notice.
    peer->ClearCalls();
    mode().SetOrderParked(QStringLiteral("A"), false);
    EXPECT_TRUE(peer->Calls().filter(QStringLiteral(",%1,A,").arg(MirrorParkOrder)).isEmpty());
}

// An order the POS sends already parked keeps its items and stays held by
// the station, so later changes and its delete still reach it.
TEST_P(PosParkTest, AnOrderThatComesParkedKeepsItsItems)
{
    Start(GetParam());
    AddOrder(QStringLiteral("B"));
    mode().SetOrderParked(QStringLiteral("B"), true);
    EXPECT_EQ(AddItem(QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("Steak")), 1);
    mode().RemoveOrderIfEmpty(QStringLiteral("B"));
    EXPECT_TRUE(mode().HasOrder(QStringLiteral("B"), nullptr));
    EXPECT_EQ(mode().GetOrderItemCount(QStringLiteral("B")), 1);
    EXPECT_TRUE(ParkedIds(0).contains(QStringLiteral("B")));
}

INSTANTIATE_TEST_SUITE_P(UserModes, PosParkTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("OneUser") : std::string("TwoUsers");
                         });
