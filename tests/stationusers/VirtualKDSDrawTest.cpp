/*
 * Checks what a single Draw call of the view sends over a recording link, and what stays pending
 * afterwards. Beeps and raw frames wait in the view until Draw runs, so each test queues work,
 * draws, and compares the recorded frames with the remaining counters. SetUp draws once and clears
 * the recording, which means later frames come from the test itself.
 */
#include "RecordingCellLink.h"
#include "UserFixture.h"

#include "screen/BuildCardWin.h"
#include "stations/ControllerFrame.h"

#include <gtest/gtest.h>

namespace {

QByteArray WireOf(const HostFrame& frame)
{
    // Rebuilds the bytes as sent: 02 01, the code, the payload, then 03. A frame without payload
    // is therefore four bytes long.
    return QByteArray("\x02\x01", 2) + char(frame.code) + frame.payload + '\x03';
}

class VirtualKDSDraw : public UserFixture {
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        ASSERT_TRUE(link.IsReady());
        LoadScreenSettings(LoadStation(Station));
        user.GetSettings().beepRushOnly = false;
        // A first pass leaves nothing dirty.
        ASSERT_TRUE(view().Draw(&link));
        link.ClearFrames();
    }
    CVirtualKDS& view() { return user.GetView(); }
    int HidePictureFrames() const { return int(link.FramesOf(ControllerCommand::HidePicture).size()); }

    RecordingCellLink link;
};

} // namespace

TEST_F(VirtualKDSDraw, BeepsWaitForTheOrderViewAndTakeTheLaterValues)
{
    // Each request is made under different values, yet both beeps leave with 4 and 7, the later
    // pair.
    user.GetSettings().beepDuration = 2;
    user.RequestBeep("new", 5);
    user.GetSettings().beepDuration = 4;
    user.RequestBeep("new", 7);

    view().ShowSummary(true);
    EXPECT_TRUE(view().Draw(&link));
    EXPECT_TRUE(link.FramesOf(ControllerCommand::Beep).isEmpty());

    view().ShowSummary(false);
    EXPECT_TRUE(view().Draw(&link));
    const QList<HostFrame> beeps = link.FramesOf(ControllerCommand::Beep);
    ASSERT_EQ(beeps.size(), 2);
    for (const HostFrame& beep : beeps)
        EXPECT_EQ(WireOf(beep), ControllerFrame::Beep(4, 7));
    EXPECT_EQ(view().GetPendingBeeps(), 0);
}

TEST_F(VirtualKDSDraw, QueuedFramesDrainByHalfAKilobytePerDraw)
{
    // 150 frames of 4 bytes make 600. One draw takes 512 bytes, which is 128 whole frames, and
    // leaves 88 bytes, or 22 frames, for the next.
    for (int i = 0; i < 150; ++i)
        view().QueueBytes(BuildHidePictureFrame());
    ASSERT_EQ(view().GetQueuedBytes(), 600);

    EXPECT_TRUE(view().Draw(&link));
    EXPECT_EQ(view().GetQueuedBytes(), 88);
    EXPECT_EQ(HidePictureFrames(), 128);
    EXPECT_TRUE(view().Draw(&link));
    EXPECT_EQ(view().GetQueuedBytes(), 0);
    EXPECT_EQ(HidePictureFrames(), 150);
}

TEST_F(VirtualKDSDraw, ClosingAPictureQueuesTheHideFrameOnly)
{
    user.ClosePicture();
    EXPECT_EQ(view().GetQueuedBytes(), 4);
    EXPECT_EQ(view().GetScreenMode(), ScreenOrders);
    EXPECT_TRUE(view().Draw(&link));
    const QList<HostFrame> frames = link.FramesOf(ControllerCommand::HidePicture);
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(WireOf(frames[0]), QByteArray("\x02\x01\x41\x03", 4));
}

TEST_F(VirtualKDSDraw, AFailedBeepKeepsEveryBeepAndFramePending)
{
    user.RequestBeep("new", 3);
    user.RequestBeep("new", 3);
    view().QueueBytes(BuildHidePictureFrame());
    // The refused write makes Draw return false with both beeps and the 4 queued bytes still
    // counted, so the draw after the reconnect can send them all.
    link.RefuseWrites(21);
    EXPECT_FALSE(view().Draw(&link));
    EXPECT_EQ(view().GetPendingBeeps(), 2);
    EXPECT_EQ(view().GetQueuedBytes(), 4);

    ASSERT_TRUE(link.Reconnect());
    link.ClearFrames();
    EXPECT_TRUE(view().Draw(&link));
    EXPECT_EQ(link.FramesOf(ControllerCommand::Beep).size(), 2);
    EXPECT_EQ(HidePictureFrames(), 1);
    EXPECT_EQ(view().GetPendingBeeps(), 0);
}

TEST_F(VirtualKDSDraw, NoLinkDrawsNothing)
{
    user.RequestBeep("new", 3);
    EXPECT_FALSE(view().Draw(nullptr));
    EXPECT_EQ(view().GetPendingBeeps(), 1);
}
