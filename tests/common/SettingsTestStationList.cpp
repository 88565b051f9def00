/*
 * Tests the static CVXSetting functions that deal with the station list and not with a loaded
 * object. LoadStationAddresses fills arrays indexed by station number with an address, a port and,
 * if wanted, a device type. ResetStationToDefault strips one station's element down to its number,
 * address and port, so that its other settings follow "Default" again.
 */
#include "common/VXSetting.h"
#include "common/XML.h"

#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

using StationList = SettingsFileTest;

TEST_F(StationList, ListsAddressPortAndDeviceTypeOfEveryStation)
{
    writeSettings("<Default StnIp=\"10.0.0.1\" StnPort=\"9000\"/>"
                  "<VX0 StnIp=\"0.0.0.0\"/><VX1 StnIp=\"0.0.0.1\" StnPort=\"7000\" DevTyp=\"2\"/>"
                  "<VX2 DevTyp=\"5\"/><VX3><DevTyp>x</DevTyp></VX3><VX199 StnIp=\"kitchen\"/>");
    CVXSetting::StationTexts addresses;
    CVXSetting::StationTexts ports;
    CVXSetting::StationInts types;
    // A value that no station can end up with, so an entry the call skipped would show as -7
    // instead of 0.
    types.fill(-7);
    EXPECT_EQ(CVXSetting::LoadStationAddresses(addresses, ports, &types, nullptr), 1);
    struct Case {
        int station;
        const char* address;
        const char* port;
        int type;
    };
    const std::vector<Case> cases = {
        {0, "", "9000", 0},           // "0.0.0.0" is no address
        {1, "0.0.0.1", "7000", 2},    // own values
        {2, "10.0.0.1", "9000", 0},   // Default's address; unknown type
        {3, "10.0.0.1", "9000", 0},   // type not a number
        {150, "10.0.0.1", "9000", 0}, // no element at all
        {199, "kitchen", "9000", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.station);
        EXPECT_EQ(addresses[c.station], c.address);
        EXPECT_EQ(ports[c.station], c.port);
        EXPECT_EQ(types[c.station], c.type);
    }

    // A caller's document, and no device types wanted.
    CXML xml;
    ASSERT_TRUE(xml.OpenString("<Setting><VX4 StnIp=\"1.2.3.4\"/></Setting>", "Setting"));
    CVXSetting::LoadStationAddresses(addresses, ports, nullptr, &xml);
    EXPECT_EQ(addresses[4], "1.2.3.4");
    EXPECT_EQ(addresses[5], "");
    // Neither the station nor a "Default" section gives a port here, which leaves the built-in
    // 8888.
    EXPECT_EQ(ports[4], "8888");
}

TEST_F(StationList, ResetLeavesOnlyNumberAddressAndPort)
{
    writeSettings("<Default StnPort=\"9000\"><UserMode>0</UserMode></Default>"
                  "<VX3><VxNum>3</VxNum><StnIp>10.0.0.3</StnIp><UserMode>1</UserMode><AAttr>5</AAttr>"
                  "<BpPtch>9</BpPtch><UserA><CapType>1</CapType></UserA><UserB><CapType>0</CapType></UserB></VX3>"
                  "<VX4 StnIp=\"10.0.0.4\"/>");
    CVXSetting::ResetStationToDefault(3);
    EXPECT_EQ(childNames("Setting/VX3"), (QStringList{"VxNum", "StnIp", "StnPort"}));
    EXPECT_EQ(text("Setting/VX3", "StnIp"), "10.0.0.3");
    // The station had no port of its own, so the reset writes the 9000 from "Default" into its
    // element.
    EXPECT_EQ(text("Setting/VX3", "StnPort"), "9000");
    EXPECT_EQ(element("Setting/VX4").attribute("StnIp"), "10.0.0.4");
    CVXSetting s;
    s.Load(3, kUserA, nullptr, true);
    // The station's own UserMode 1 is gone, so the 0 from "Default" applies.
    EXPECT_EQ(s.GetUserMode(), 0);
    EXPECT_EQ(s.GetScreenNameAttr(kUserA), 55040);

    // A station without an element takes Default's address and port.
    writeSettings("<Default StnIp=\"10.9.9.9\"/>");
    CVXSetting::ResetStationToDefault(7);
    EXPECT_EQ(childNames("Setting/VX7"), (QStringList{"VxNum", "StnIp", "StnPort"}));
    EXPECT_EQ(text("Setting/VX7", "VxNum"), "7");
    EXPECT_EQ(text("Setting/VX7", "StnIp"), "10.9.9.9");
    // "Default" has an address but no port this time, so the built-in port is written.
    EXPECT_EQ(text("Setting/VX7", "StnPort"), "8888");

    const QByteArray before = readFile(kFile);
    // Number 200 lies just past 199, the highest station used above. The call must not create an
    // element or rewrite the file.
    CVXSetting::ResetStationToDefault(200);
    EXPECT_EQ(readFile(kFile), before);
}
