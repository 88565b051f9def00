#include "stations/VX4200.h"
#include "stations/VX7100.h"

#include "platform/WindowMessage.h"
#include "stations/ControllerFrame.h"
#include "stations/UserMode.h"

#include "RecordingUserMode.h"
#include "RecordingWindow.h"
#include "StationFixture.h"

#include <gtest/gtest.h>

namespace {

using Message = RecordingWindow::Message;

// The recorders are fixture members and so outlive a device declared in a test body, which holds
// the window's address until it is destroyed.
class StationDevice : public StationFixture {
protected:
    void Prepare(CVX7100& device, int station)
    {
        device.SetStationNumber(station);
        device.SetDatabase(&db);
        device.SetNotifyWindow(&window);
    }

    // Loaded from the file and applied as the manager does: user A, and
    // user B on a two-user station.
    void Apply(CVX7100& device, int station)
    {
        CVXSetting setting = LoadStation(station);
        device.ApplySettings(setting, 0);
        // The second pass depends on the loaded mode: for mode 0 it is skipped, and the user mode
        // never sees settings for user 1.
        if (setting.GetUserMode() != 0)
            device.ApplySettings(setting, 1);
    }

    RecordingUserModes modes;
    RecordingWindow window;
};

} // namespace

TEST_F(StationDevice, SettingsChooseTheUserModeAndReachIt)
{
    WriteStation(4, QStringLiteral("10.0.0.4"), 8001, 1);
    CVXSetting setting = LoadStation(4);
    setting.SetStationFunction(StationExpediter);
    setting.SetStationOptionInt(14, CodePage852);
    setting.SetStationOptionBool(92, true);
    // Apply reads the station from the file again, so changes to this setting object count only
    // once they are saved.
    ASSERT_TRUE(setting.Save());

    CVX7100 device;
    Prepare(device, 4);
    Apply(device, 4);
    EXPECT_EQ(device.GetUserModeKind(), 1);
    EXPECT_EQ(device.GetIpAddress(), QStringLiteral("10.0.0.4"));
    EXPECT_EQ(device.GetPort(), 8001);
    EXPECT_EQ(device.GetStationFunction(), StationExpediter);
    EXPECT_EQ(device.GetCodePageType(), CodePage852);
    EXPECT_TRUE(db.GetStationStatistics(4));
    RecordingUserMode* mode = modes.Last();
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetDevice(), &device);
    EXPECT_EQ(mode->GetDatabase(), &db);
    EXPECT_EQ(mode->GetStationNumber(), 4);
    // The screen is laid out once, when the mode is created; LoadSettings and Refresh then come
    // twice, once for each user.
    EXPECT_EQ(mode->CallNames(),
              (QStringList{"LayoutScreen", "LoadSettings", "Refresh", "LoadSettings", "Refresh"}));
    EXPECT_TRUE(mode->Heard(QStringLiteral("LoadSettings(1)")));

    // The same kind again keeps the mode and its orders; another replaces it.
    Apply(device, 4);
    EXPECT_EQ(modes.Created(), 1);
    WriteStation(4, QStringLiteral("10.0.0.4"), 8001, 0);
    Apply(device, 4);
    EXPECT_EQ(device.GetUserModeKind(), 0);
    // A second mode was created but just one is alive, so the first was destroyed and pointers to
    // it are no longer valid.
    EXPECT_EQ(modes.Created(), 2);
    EXPECT_EQ(modes.Alive(), 1);
    EXPECT_FALSE(modes.Last()->Heard(QStringLiteral("LoadSettings(1)")));
}

TEST_F(StationDevice, KitchenTNodeAndVX4200PrintFast)
{
    struct Case {
        const char* name;
        bool vx4200;
        int deviceType;
        bool fast;
    };
    // The second row is a plain CVX7100 with another device type, which shows that the type set on
    // the device is enough for fast printing, without the derived class.
    const Case cases[] = {
        {"VX7100", false, DeviceVX7100, false},
        {"Kitchen_tNode", false, DeviceKitchenTNode, true},
        {"VX4200", true, DeviceVX4200, true},
    };
    WriteStation(1, QStringLiteral("10.0.0.1"), 8000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CVX7100> device = c.vx4200 ? std::make_unique<CVX4200>() : std::make_unique<CVX7100>();
        EXPECT_EQ(device->IsVX4200Type(), c.vx4200);
        // The type is set before Apply creates the mode, whose printer flag is read at the end of
        // the row.
        device->SetDeviceType(c.deviceType);
        Prepare(*device, 1);
        Apply(*device, 1);
        ASSERT_NE(modes.Last(), nullptr);
        EXPECT_EQ(modes.Last()->fastPrinter, c.fast);
    }
}

// The device has its number, database and window, but no mode. Numbers come back as -1, yes-or-no
// answers as false and a lookup as null; the station function is the exception with 0.
TEST_F(StationDevice, WithoutUserModeEveryOperationAnswersNone)
{
    CVX7100 device;
    Prepare(device, 2);
    EXPECT_EQ(device.GetUserModeKind(), -1);
    EXPECT_EQ(device.GetDisplayType(), -1);
    EXPECT_EQ(device.GetOrderCount(), -1);
    EXPECT_EQ(device.GetPrinterStatus(), -1);
    EXPECT_EQ(device.AddOrder(QStringLiteral("1"), QString(), true), -1);
    EXPECT_EQ(device.PassOrderText(QStringLiteral("1"), QStringLiteral("x"), 0), -1);
    EXPECT_FALSE(device.HasOrder(QStringLiteral("1")));
    EXPECT_FALSE(device.AddItem(nullptr, 0));
    EXPECT_FALSE(device.DeleteOrder(QStringLiteral("1"), 0, 0, 0));
    EXPECT_FALSE(device.Refresh());
    EXPECT_FALSE(device.OnKey(0x30, 1, device.GetSocket()->KeyDecoder()));
    EXPECT_EQ(device.GetStationFunction(), 0);
    EXPECT_EQ(device.FindOrder(QStringLiteral("1")), nullptr);
    device.LoadOrdersFromDatabase();
    device.OnPrinterStatus(1, 3);
    // Covers the whole test: neither the refused AddOrder and DeleteOrder nor the printer status
    // sent a message.
    EXPECT_TRUE(window.Delivered().isEmpty());
}

TEST_F(StationDevice, OrderCountGoesToTheWindowAfterEveryAddAndDelete)
{
    CVX7100 device;
    Prepare(device, 6);
    device.SetUserMode(0);
    RecordingUserMode* mode = modes.Last();
    ASSERT_NE(mode, nullptr);

    EXPECT_EQ(device.AddOrder(QStringLiteral("101"), QStringLiteral("Dine In"), false), 1);
    EXPECT_EQ(mode->Calls(), QStringList{"AddOrder(101,Dine In)"});
    // The message carries the station number 6 and the new count 1.
    EXPECT_EQ(window.Delivered(), (QList<Message>{{WM_KDS_ORDER_COUNT_CHANGED, 6, 1}}));
    EXPECT_EQ(device.AddOrder(QStringLiteral("102"), QString(), true), 1);
    // The last argument of AddOrder asks for a redraw: with false above, AddOrder was the mode's
    // sole call; with true, Refresh follows.
    EXPECT_EQ(mode->CallNames().last(), QStringLiteral("Refresh"));
    EXPECT_TRUE(device.DeleteOrder(QStringLiteral("101"), 1, 2, 3));
    EXPECT_TRUE(mode->Heard(QStringLiteral("DeleteOrder(101,1,2)")));
    // Two adds and one delete make three messages.
    EXPECT_EQ(window.Delivered().size(), 3);

    // Clearing resets the printer too; text passes only on two-user stations.
    mode->ClearCalls();
    EXPECT_TRUE(device.ClearOrders());
    EXPECT_EQ(mode->Calls(), (QStringList{"ClearOrders", "ResetPrinter"}));
    EXPECT_EQ(device.PassOrderText(QStringLiteral("1"), QStringLiteral("x"), 0), -1);
    device.SetUserMode(1);
    EXPECT_EQ(device.PassOrderText(QStringLiteral("1"), QStringLiteral("x"), 0), 1);
    // Changing from mode 0 to 1 replaced the mode, so the earlier pointer must not be used here.
    EXPECT_EQ(modes.Last()->CallNames(), (QStringList{"PassOrderText", "Refresh"}));
    device.ToggleSummary(1);
    EXPECT_TRUE(modes.Last()->Heard(QStringLiteral("ToggleSummary(1)")));
}

// User 1 does not exist in mode 0, so the request for 1 arrives at the mode as 0. On the two-user
// station above, the same call keeps its 1.
TEST_F(StationDevice, OneUserStationToggleSummaryForUserA)
{
    CVX7100 device;
    device.SetUserMode(0);
    device.ToggleSummary(1);
    EXPECT_TRUE(modes.Last()->Heard(QStringLiteral("ToggleSummary(0)")));
}
