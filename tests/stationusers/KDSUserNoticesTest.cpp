/*
 * Checks which peer stations hear of a bump, through NotifyExpediters for preparation notices and
 * NotifyPeers for mirror notices. The fixture's peers record the calls they get, so a test can
 * tell who was told and who was not. The result is 1 even when there is nobody to tell, and 0 when
 * the device or its manager is missing.
 */
#include "BumpFixture.h"

#include <gtest/gtest.h>

namespace {

class KDSUserNotices : public UserPeersFixture {
protected:
    void SetUp() override
    {
        UserPeersFixture::SetUp();
        AddOrder("A");
    }
    int NotifyAboutA(CVX7100* from)
    {
        // The notice goes out with no list lock held; nothing else runs
        // here, so the order stays put meanwhile.
        COrder* order = nullptr;
        user.GetView().GetMainOrders().WithOrder("A", [&](COrder& found) { order = &found; });
        return NotifyExpediters(from, Station, order, nullptr, PrepOrderBumped);
    }
};

} // namespace

TEST_F(KDSUserNotices, NormalStationTellsTheExpediters)
{
    EXPECT_EQ(NotifyAboutA(&device), 1);
    EXPECT_EQ(expediter->Calls().filter("OnPrepStationEvent"),
              QStringList{QStringLiteral("OnPrepStationEvent(3,A,%1)").arg(PrepOrderBumped)});
    EXPECT_TRUE(normal->Calls().filter("OnPrepStationEvent").isEmpty());
}

TEST_F(KDSUserNotices, ExpediterSendsNothingAndSucceeds)
{
    mode->SetStationFunction(StationExpediter);
    // Having nothing to send counts as success, so the result alone does not show that a peer was
    // told.
    EXPECT_EQ(NotifyAboutA(&device), 1);
    EXPECT_TRUE(expediter->Calls().filter("OnPrepStationEvent").isEmpty());
}

TEST_F(KDSUserNotices, NoDeviceOrManagerSendsNothing)
{
    EXPECT_EQ(NotifyAboutA(nullptr), 0);
    device.SetManager(nullptr);
    EXPECT_EQ(NotifyAboutA(&device), 0);
    EXPECT_EQ(CKDSUser::NotifyPeers(nullptr, 0, MirrorBumpOrder, "A", "", nullptr, 0), 0);
}

TEST_F(KDSUserNotices, MirrorNoticeReachesNormalPeersWhenMirroring)
{
    // Mode 2 turns mirroring on. The last argument, 4, arrives as the last value of the recorded
    // call, and the Expediter is passed over.
    manager->SetDistributionMode(2);
    EXPECT_EQ(CKDSUser::NotifyPeers(&device, 0, MirrorBumpOrder, "A", "", nullptr, 4), 1);
    EXPECT_TRUE(normal->Heard(QStringLiteral("OnMirrorAction(0,%1,A,,4)").arg(MirrorBumpOrder)));
    EXPECT_TRUE(expediter->Calls().filter("OnMirrorAction").isEmpty());

    manager->SetDistributionMode(0);
    // Forgets the notice from the mirroring case, which would otherwise be found again below.
    normal->ClearCalls();
    EXPECT_EQ(CKDSUser::NotifyPeers(&device, 0, MirrorBumpOrder, "A", "", nullptr, 4), 1);
    EXPECT_TRUE(normal->Calls().filter("OnMirrorAction").isEmpty());
}
