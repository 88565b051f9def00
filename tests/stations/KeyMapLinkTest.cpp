/*
 * Sends scan codes from a simulated controller over a local TCP connection and checks what a key
 * map makes of them. CVX7Socket turns the bytes into key events and hands each to its owner, which
 * dispatches it to the map and records the answer. After a command the owner resets both the map
 * and the key state.
 */
#include "stations/KDSKeyEvent.h"

#include "common/VXSetting.h"
#include "stations/KeyCommand.h"
#include "stations/VX7Socket.h"
#include "tools/vxsim/VxSimulator.h"

#include "RecordingLinkOwner.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// A station owner that hands every key to its user's key map, as the user
// mode does, and keeps the answers.
class KeyMapOwner : public RecordingSocketDevice {
public:
    bool OnKey(int code, int make, CKeyboardStatus& keys) override
    {
        const int command = map.Dispatch(code, 0, make, &keys);
        answers << command;
        if (command != NoCommand) {
            map.ResetAll();
            keys.Reset();
        }
        return true;
    }

    CKDSKeyEvent map;
    QList<int> answers;
};

using KeyMapLinkTest = TempDirTest;

TEST_F(KeyMapLinkTest, ScanCodesFromTheControllerBecomeNumericInput)
{
    CVXSetting settings;
    settings.Load(0, SettingUserIndex::A, nullptr, true);
    KeyMapOwner owner;
    owner.map.BuildKeyMap(settings, SettingUserIndex::A);
    owner.map.SetNumericInput(true);

    CVxSimulator sim;
    ASSERT_TRUE(sim.Listen(0));
    CVX7Socket link;
    link.SetDevice(&owner);
    link.Connect(QStringLiteral("127.0.0.1"), sim.Port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.IsConnected() && sim.HasHost(); }, kWaitLimitMs));

    sim.SendKeyBytes(QByteArray::fromHex("3df03d")); // '7' down and up
    ASSERT_TRUE(QTest::qWaitFor([&] { return owner.answers.size() == 2; }, kWaitLimitMs));
    // The press answers with a command, so the key state is reset before the release arrives. That
    // release is still reported, but gives no command and adds no second digit.
    EXPECT_EQ(owner.answers, (QList<int>{CmdNumericKey, NoCommand}));
    EXPECT_EQ(owner.map.GetInputText(), QStringLiteral("7"));
}

} // namespace
