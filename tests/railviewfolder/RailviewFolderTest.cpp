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

// The load test's rows depend on the panel format the program reads: a
// format written where the program does not look would leave every
// station on its default page of 8 orders without a word.
TEST_F(RailviewFolderTest, EveryStationReadsItsAddressAndThePanelFormatWritten)
{
    struct Case {
        const char* name;
        int written;
        int userA;
    };
    const Case cases[] = {
        {"default format", 0, 13},
        {"orders flowing through 8 columns", 25, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRailviewFolder folder(path());
        CRailviewFolder::Settings settings;
        settings.stationPorts = {8001, 8002, 8003};
        settings.panelFormat = c.written;
        ASSERT_TRUE(folder.WriteSettings(settings));
        for (int station = 0; station < 3; ++station) {
            SCOPED_TRACE(station);
            const CVXSetting setting = LoadStation(station);
            EXPECT_EQ(setting.GetDefaultPanelFormat(SettingUserIndex::A), c.userA);
            EXPECT_EQ(setting.GetDefaultPanelFormat(SettingUserIndex::B), 13);
            EXPECT_EQ(setting.GetStationIp(), QStringLiteral("127.0.0.1"));
            EXPECT_EQ(setting.GetStationPort(), QString::number(8001 + station));
        }
    }
}
