#include "tools/railviewfolder/RailviewFolder.h"

#include "common/VXSetting.h"

#include "TempDirTest.h"

#include <gtest/gtest.h>

namespace {

using RailviewFolderTest = TempDirTest;

CVXSetting LoadStation(int station)
{
    CVXSetting setting;
    setting.Load(station, SettingUserIndex::A, nullptr, true);
    return setting;
}

} // namespace

// The load test's rows depend on the panel format and screen the program
// reads: written where the program does not look, they would leave every
// station on a smaller page without a word.
TEST_F(RailviewFolderTest, EveryStationReadsItsAddressAndThePanelFormatWritten)
{
    struct Case {
        const char* name;
        int written;
        int screenWritten;
        int userA;
        int screenOf25;
    };
    const Case cases[] = {
        {"default format", 0, -1, 13, 3},
        {"orders flowing through 8 columns", 25, -1, 25, 3},
        {"the same on the largest screen", 25, 5, 25, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRailviewFolder folder(path());
        CRailviewFolder::Settings settings;
        settings.stationPorts = {8001, 8002, 8003};
        settings.panelFormat = c.written;
        settings.screenSize = c.screenWritten;
        ASSERT_TRUE(folder.WriteSettings(settings));
        for (int station = 0; station < 3; ++station) {
            SCOPED_TRACE(station);
            const CVXSetting setting = LoadStation(station);
            EXPECT_EQ(setting.GetDefaultPanelFormat(SettingUserIndex::A), c.userA);
            EXPECT_EQ(setting.GetDefaultPanelFormat(SettingUserIndex::B), 13);
            EXPECT_EQ(setting.GetDvmValue(25), c.screenOf25);
            EXPECT_EQ(setting.GetStationIp(), QStringLiteral("127.0.0.1"));
            EXPECT_EQ(setting.GetStationPort(), QString::number(8001 + station));
        }
    }
}
