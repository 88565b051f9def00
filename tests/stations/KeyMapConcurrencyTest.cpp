#include "stations/KDSKeyEvent.h"

#include "stations/KeyCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Info messages arrive on the intake thread and set the blink flag while the
// user-interface thread turns keys into commands and reads the prompt
// flags: each message waiting is cleared by exactly one key.
TEST(KeyMapConcurrency, EachBlinkSetElsewhereIsClearedByExactlyOneKey)
{
    CKDSKeyEvent map;
    constexpr int Messages = 500;
    std::atomic<bool> intakeDone{false};
    std::thread intake([&] {
        for (int i = 0; i < Messages; ++i) {
            map.SetStatusPrompt(i % 2 == 0);
            map.SetBlinkPending(true);
            // The next message only once a key took this one.
            while (map.IsBlinkPending())
                std::this_thread::yield();
        }
        intakeDone = true;
    });

    // The dispatch reads the prompt and numeric-input flags as well.
    int cleared = 0;
    while (!intakeDone) {
        map.SetNumericInput(cleared % 2 == 0);
        if (map.Dispatch(0x41, 0, 1, nullptr) == CmdClearBlink)
            ++cleared;
        std::this_thread::yield();
    }
    intake.join();

    EXPECT_EQ(cleared, Messages);
    EXPECT_FALSE(map.IsBlinkPending());
}
