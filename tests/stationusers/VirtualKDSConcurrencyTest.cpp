#include "RecordingCellLink.h"
#include "UserFixture.h"

#include "screen/BuildCardWin.h"
#include "stations/KeyCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class VirtualKDSConcurrency : public UserFixture {};

} // namespace

// The intake queues beeps and frames while the status thread draws: every
// beep leaves once and every frame whole.
TEST_F(VirtualKDSConcurrency, QueueWhileDrawing)
{
    constexpr int kCount = 300;
    RecordingCellLink link;
    ASSERT_TRUE(link.IsReady());
    LoadScreenSettings(LoadStation(Station));
    user.GetSettings().beepRushOnly = false;
    CVirtualKDS& view = user.GetView();

    std::atomic<bool> done{false};
    std::atomic<bool> stop{false};
    std::thread intake([&] {
        for (int i = 0; i < kCount; ++i) {
            // Leave the draw room, so no frame is dropped for lack of it.
            while (view.GetQueuedBytes() > 800 && !stop)
                std::this_thread::yield();
            user.RequestBeep("new", 3);
            view.QueueBytes(BuildHidePictureFrame());
        }
        done = true;
    });
    while (!done || view.GetQueuedBytes() > 0 || view.GetPendingBeeps() > 0) {
        if (!view.Draw(&link)) {
            ADD_FAILURE() << "a draw failed";
            stop = true;
            break;
        }
    }
    intake.join();

    EXPECT_EQ(link.FramesOf(ControllerCommand::Beep).size(), kCount);
    EXPECT_EQ(link.FramesOf(ControllerCommand::HidePicture).size(), kCount);
}

// Order numbers are typed on the user-interface thread while the status
// thread's draw puts the prompt back: the prompt only ever shows digits that
// were typed.
TEST_F(VirtualKDSConcurrency, TypeOrderNumbersWhileDrawing)
{
    constexpr int kRounds = 200;
    RecordingCellLink link(nullptr, OutputCopy);
    ASSERT_TRUE(link.IsReady());
    CVXSetting settings = LoadStation(Station);
    settings.SetBumpOffMethod(SettingUserIndex::A, 1);
    user.LoadUserSettings(settings, 0);
    user.SetRect(kArea, kArea);
    AddOrder("105");

    std::atomic<bool> stop{false};
    std::thread status([&] {
        while (!stop)
            user.Draw(&link, &device, &db, Station, true);
    });
    CKDSKeyEvent& keys = user.GetKeyEvent();
    for (int i = 0; i < kRounds; ++i) {
        for (int code : {0x31, 0x30, 0x35}) {
            ASSERT_EQ(keys.Dispatch(code, ScreenOrders, 1, nullptr), CmdNumericKey);
            user.ShowInput();
        }
        ASSERT_EQ(keys.Dispatch(0x0D, ScreenOrders, 1, nullptr), CmdNumericEnter);
        user.OnEnter(&device);
    }
    stop = true;
    status.join();

    EXPECT_EQ(user.GetView().GetMainOrders().GetSelectedOrderID(), "105");
    const QString prompt = user.GetView().GetOrderWindow().GetFooter().SystemInfoBox().GetText().trimmed();
    EXPECT_EQ(prompt, "Input Order ID:");
}
