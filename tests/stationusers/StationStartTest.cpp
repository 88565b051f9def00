#include "PacedClock.h"
#include "StationFixture.h"

#include "common/BaseSetting.h"
#include "common/SettingsFileCache.h"
#include "common/VXSetting.h"
#include "common/XML.h"
#include "stations/MVDevice.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stationusers/UserModes.h"

#include <gtest/gtest.h>

namespace {

class StationStart : public StationFixture {
protected:
    void TearDown() override
    {
        SetUserModeFactory({});
        StationFixture::TearDown();
    }
};

} // namespace

// Every loader of every station reads the settings from one parse of the
// file, however many stations it holds.
TEST_F(StationStart, TwoHundredStationsShareOneReadOfTheSettingsFile)
{
    PacedClock paced;
    ScopedClock usePaced(paced);
    InstallUserModes();
    ASSERT_TRUE(CBaseSetting::WriteSettingsFile([](CXML& xml) {
        for (int n = 0; n < CVXSetting::kStationCount; ++n) {
            // Port 1 on loopback: nobody answers, nothing waits.
            CVXSetting::PutStationText(xml, n, QStringLiteral("StnIp"), QStringLiteral("127.0.0.1"), false);
            CVXSetting::PutStationText(xml, n, QStringLiteral("StnPort"), QStringLiteral("1"), false);
            CVXSetting::PutStationInt(xml, n, QStringLiteral("UserMode"), n % 2, false);
        }
    }));
    const int before = SettingsFileCache::Instance().ParseCount();
    CVX7KDS manager(path(QStringLiteral("backup.db")));
    CVX7KDS::ReloadFlags flags{};
    manager.Start(false, flags);
    const int parses = SettingsFileCache::Instance().ParseCount() - before;
    manager.Stop();
    for (int n = 0; n < CVXSetting::kStationCount; ++n)
        ASSERT_NE(manager.GetStation(n), nullptr) << n;
    // Once, or a few times should a save come between: never per station.
    EXPECT_GE(parses, 1);
    EXPECT_LE(parses, 3);
}
