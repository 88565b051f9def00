#include "RecordingCellLink.h"
#include "UserFixture.h"

#include "screen/BuildCardWin.h"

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
