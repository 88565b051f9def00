/*
 * Checks which command a key map built from a user's settings gives for each key event. A test
 * changes settings, builds the map, then sends keys through Key() or Tap(), which encode them as
 * scan codes, decode those again and dispatch the result with a mode. Some tests call Dispatch()
 * directly, with no decoder, for events that need no held keys. Map and decoder carry state from
 * one event to the next, so the order of the events is part of each test.
 */
#include "stations/KDSKeyEvent.h"

#include "common/VXSetting.h"
#include "stations/KeyCommand.h"
#include "stations/KeyboardStatus.h"
#include "stations/VkXtAt.h"

#include "TempDirTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int Press = 1, Release = 0;
// The mode given to Dispatch() decides which bindings may fire. PageDown gives CmdHelpPageDown in
// the help window, but nothing in the orders view, although SetUp() binds it to SumPgDn as well.
constexpr int kOrdersView = 0, Summary = 1, Dialog = 3, kStatusDialog = 4, kHelpWindow = 5;
constexpr int kKeyA = 0x41, kKeyB = 0x42, kKeyH = 0x48, kKeyS = 0x53, kKeyZ = 0x5A;
constexpr int Enter = 0x0D, PageDown = 0x22, PageUp = 0x21, kNumpad0 = 0x60;

// Option ids of the settings the scripts change.
enum : int {
    EnDelFcs = 114, KeyDelFcs1 = 115, EnDelFcsItm = 120, KeyDelItmFcs1 = 121, KeyDelItmFcs2 = 122,
    EStsDlg = 150, KStsDlg = 151, KHelp1 = 154, EnSumPD = 161, SumPgDn = 162, EnSumPU = 163, SumPgUp = 164,
    MUFKEn = 172, MUFKSet1 = 173, MUFKSet2 = 174, SortMode = 175, StByEn = 178, StByKey1 = 179,
};

struct Step {
    int code;
    int make;
    int mode;
    // Here -1 is NoCommand, the usual answer to an event that completes no binding.
    int expected;
};

// A user's key map on a station's settings, fed through a real key decoder;
// after each command the bindings and the decoder start afresh, as the
// user mode does.
class KeyMapTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        settings.Load(3, SettingUserIndex::A, nullptr, true);
        // Bump on A alone, item bump on the chord A+B.
        SetKey(KeyDelFcs1, "065");
        // A key is written as three decimal digits: 065 is 0x41 and 066 is 0x42, so six digits
        // name a chord of two keys.
        SetKey(KeyDelItmFcs1, "065066");
        SetKey(KeyDelItmFcs2, "");
        SetKey(KStsDlg, "083");
        // The padding keeps every key at three digits: n = 0 gives 096 for 0x60, and n = 4 gives
        // 100 for 0x64.
        for (int n = 0; n < CVXSetting::kOrderStatusKeyCount; ++n)
            settings.SetOrderStatusKey(SettingUserIndex::A, n, QString::asprintf("%03d", kNumpad0 + n));
        SetKey(KHelp1, "072");
        settings.SetUserOptionBool(EnSumPD, SettingUserIndex::A, true);
        SetKey(SumPgDn, "034");
        settings.SetUserOptionBool(EnSumPU, SettingUserIndex::A, true);
        SetKey(SumPgUp, "033");
        settings.SetUserOptionBool(StByEn, SettingUserIndex::A, true);
        SetKey(StByKey1, "090");
        settings.SetUserOptionBool(EStsDlg, SettingUserIndex::A, true);
        Build();
    }

    void SetKey(int option, const char* text) { settings.SetUserOptionText(option, SettingUserIndex::A, QString::fromLatin1(text)); }
    // The map takes its bindings from the settings at this call, so a test that changes a setting
    // builds again before it sends keys.
    void Build() { map.BuildKeyMap(settings, SettingUserIndex::A); }

    // The answer to one key event, its scan codes through the decoder.
    int Key(int code, int make, int mode)
    {
        const CVkXtAt::Key* key = CVkXtAt::GetKey(CVkXtAt::FindByVk(code));
        // Starts at a value that is neither press nor release, so a decoder that leaves the flag
        // alone fails the check below.
        int decodedMake = -1;
        int decoded = 0;
        // The byte order matters: an extended key sends its prefix first, then the break prefix on
        // a release, then its own byte. The prefixes only prepare the decoder; the last byte
        // yields the key.
        if (key->set2Prefix)
            decoder.ProcessByte(key->set2Prefix, decodedMake);
        if (!make)
            decoder.ProcessByte(CKeyboardStatus::kBreakPrefix, decodedMake);
        decoded = decoder.ProcessByte(key->set2, decodedMake);
        EXPECT_EQ(decoded, code);
        EXPECT_EQ(decodedMake, make);
        const int command = map.Dispatch(code, mode, make, &decoder);
        // After a chord has fired on its second press, this reset is why the releases that follow
        // give nothing. Without it, letting go of A after A+B could still count as A alone and
        // bump the order.
        if (command != NoCommand) {
            map.ResetAll();
            decoder.Reset();
        }
        return command;
    }

    // Presses and releases a key, answering what the release gave.
    int Tap(int code, int mode = kOrdersView)
    {
        // A chord or a digit answers on the press, a single key on its release, so both events are
        // sent and the press's command wins if there is one.
        const int pressed = Key(code, Press, mode);
        const int released = Key(code, Release, mode);
        return pressed != NoCommand ? pressed : released;
    }

    // The steps share one map and one decoder, so an expected answer depends on the steps before
    // it.
    void Run(const char* name, const std::vector<Step>& steps)
    {
        int n = 0;
        for (const Step& s : steps)
            EXPECT_EQ(Key(s.code, s.make, s.mode), s.expected) << name << ", step " << ++n;
    }

    CVXSetting settings;
    CKDSKeyEvent map;
    CKeyboardStatus decoder;
};

TEST_F(KeyMapTest, ScriptsOfKeysGiveTheirCommands)
{
    // A alone has to wait for its release, because its press may be the start of A+B; the chord
    // fires as soon as B goes down. The same holds for help: H answers on release, 0xA2 with 0x31
    // on the second press. Keys bound for one mode stay silent in the others, as A does in the
    // dialog and the summary.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } scripts[] = {
        {"chord: release the second key first",
         {{kKeyA, Press, 0, -1}, {kKeyB, Press, 0, CmdItemBump}, {kKeyB, Release, 0, -1}, {kKeyA, Release, 0, -1}}},
        {"chord: release the first key first",
         {{kKeyA, Press, 0, -1}, {kKeyB, Press, 0, CmdItemBump}, {kKeyA, Release, 0, -1}, {kKeyB, Release, 0, -1}}},
        {"single key alone", {{kKeyA, Press, 0, -1}, {kKeyA, Release, 0, CmdBump}}},
        {"dialog answers only yes and no",
         {{kKeyA, Press, Dialog, -1}, {kKeyA, Release, Dialog, -1}, {0x31, Press, Dialog, -1},
          {0x31, Release, Dialog, CmdDialogYes}, {0x30, Press, Dialog, -1}, {0x30, Release, Dialog, CmdDialogNo}}},
        {"both help keys", {{kKeyH, Press, 0, -1}, {kKeyH, Release, 0, CmdHelp}, {0xA2, Press, 0, -1},
                            {0x31, Press, 0, CmdHelp}}},
        {"help window pages", {{PageDown, Press, kHelpWindow, -1}, {PageDown, Release, kHelpWindow, CmdHelpPageDown},
                               {PageUp, Press, kHelpWindow, -1}, {PageUp, Release, kHelpWindow, CmdHelpPageUp},
                               {PageDown, Press, 0, -1}, {PageDown, Release, 0, -1}}},
        {"status keys only in the status dialog",
         {{kNumpad0 + 2, Press, 0, -1}, {kNumpad0 + 2, Release, 0, -1},
          {kNumpad0 + 2, Press, kStatusDialog, -1}, {kNumpad0 + 2, Release, kStatusDialog, CmdOrderStatus0 + 2}}},
        {"summary window", {{kKeyA, Press, Summary, -1}, {kKeyA, Release, Summary, -1}}},
    };
    for (const auto& script : scripts) {
        Run(script.name, script.steps);
        // Key() resets only after a command, so a script ending without one would hand its state
        // to the next script.
        map.ResetAll();
        decoder.Reset();
    }
}

TEST_F(KeyMapTest, PendingBlinkTakesAnyEventFirst)
{
    map.SetBlinkPending(true);
    // A release, in dialog mode, of a key that means nothing there still clears the blink: the
    // flag is looked at before mode, direction or binding. Dispatch() itself clears the flag, so
    // the next key works normally.
    EXPECT_EQ(map.Dispatch(kKeyZ, Dialog, Release, nullptr), CmdClearBlink);
    EXPECT_FALSE(map.IsBlinkPending());
    EXPECT_EQ(Tap(kKeyA), CmdBump);
}

TEST_F(KeyMapTest, StatusPromptTakesItsDialogKeyThenAStatusKey)
{
    map.SetStatusPrompt(true);
    EXPECT_EQ(Tap(kKeyS), CmdStatusDialog);
    // The prompt outlives the reset that Key() does after a command. Only the status key ends it,
    // which is why the same key gives nothing the second time.
    EXPECT_TRUE(map.IsStatusPrompt());
    EXPECT_EQ(Tap(kNumpad0 + 4), CmdOrderStatusLast);
    EXPECT_FALSE(map.IsStatusPrompt());
    EXPECT_EQ(Tap(kNumpad0 + 4), NoCommand);
}

TEST_F(KeyMapTest, SortKeysFireOnlyWithASortMode)
{
    // SetUp() has enabled and bound this key, so it is the missing sort mode alone that silences
    // it and keeps it out of the help.
    EXPECT_EQ(Tap(kKeyZ), NoCommand);
    QString caption, keys;
    EXPECT_FALSE(map.GetKeyHelp(CmdSortBy, caption, keys));

    settings.SetUserOptionInt(SortMode, SettingUserIndex::A, 1);
    Build();
    EXPECT_EQ(Tap(kKeyZ), CmdSortBy);
    // Same key, same binding: mode 8 turns it into the command that closes.
    EXPECT_EQ(Tap(kKeyZ, 8), CmdSortClose);
}

TEST_F(KeyMapTest, DisabledOrUnassignedBindingsNeverFire)
{
    // The key texts stay as SetUp() left them, so the switches alone must silence the bindings.
    settings.SetUserOptionBool(EnDelFcs, SettingUserIndex::A, false);
    settings.SetUserOptionBool(EnDelFcsItm, SettingUserIndex::A, false);
    Build();
    EXPECT_EQ(Tap(kKeyA), NoCommand);
    EXPECT_EQ(Tap(kKeyB), NoCommand);
    EXPECT_FALSE(map.IsItemBumpOnBumpKey(false));
    EXPECT_FALSE(map.IsItemBumpOnBumpKey(true)); // neither bound: not the same key
}

TEST_F(KeyMapTest, ItemBumpSharesTheBumpKeysByDefault)
{
    // Loading again replaces the separate keys from SetUp() with the defaults, under which both
    // pairs match.
    settings.Load(3, SettingUserIndex::A, nullptr, true);
    Build();
    EXPECT_TRUE(map.IsItemBumpOnBumpKey(false));
    EXPECT_TRUE(map.IsItemBumpOnBumpKey(true));
    // Only the first item bump key changes, which is enough to part it from the first bump key.
    settings.SetUserOptionText(KeyDelItmFcs1, SettingUserIndex::A, QStringLiteral("065"));
    Build();
    EXPECT_FALSE(map.IsItemBumpOnBumpKey(false));
}

TEST_F(KeyMapTest, NumericInputCollectsDigitsByTheirCode)
{
    for (const char* name : {"1", "2"}) {
        // Asking under a bump-bar type leaves the keyboard there, where 0x37 is "8".
        const int type = name[0] == '1' ? 0 : 3;
        EXPECT_EQ(map.GetKey(CmdDialogYes)->GetKeyText(type), QString::fromLatin1(name));
        map.SetNumericInput(true);
        // The text stays readable after Enter, so the second round must empty it or it would start
        // with 73.
        map.ClearInputText();
        EXPECT_EQ(Key(0x37, Press, 0), CmdNumericKey);
        EXPECT_EQ(Key(0x37, Release, 0), NoCommand);
        EXPECT_EQ(Key(0x33, Press, 0), CmdNumericKey);
        EXPECT_EQ(Key(0x33, Release, 0), NoCommand);
        EXPECT_EQ(Key(Enter, Press, 0), CmdNumericEnter);
        // The digits come from the codes 0x37 and 0x33, the characters 7 and 3, whatever the
        // keyboard type calls those keys.
        EXPECT_EQ(map.GetInputText(), QStringLiteral("73")) << "type " << type;
        EXPECT_FALSE(map.IsNumericInput());
    }

    map.SetNumericInput(true);
    map.ClearInputText();
    EXPECT_EQ(map.Dispatch(0x08, 0, Press, nullptr), CmdNumericKey); // Backspace on nothing
    // Touch keys have codes of their own and need no decoder. From empty, the text goes to 5, then
    // 51, and Backspace takes it back to 5.
    const int five = StatusTouchKeyCode(CmdStatusDigit0 + 5);
    EXPECT_EQ(map.Dispatch(five, 0, Press, nullptr), CmdNumericKey);
    EXPECT_EQ(map.Dispatch(StatusTouchKeyCode(CmdStatusDigit0 + 1), 0, Press, nullptr), CmdNumericKey);
    EXPECT_EQ(map.Dispatch(StatusTouchKeyCode(CmdStatusBackspace), 0, Press, nullptr), CmdNumericKey);
    EXPECT_EQ(map.GetInputText(), QStringLiteral("5"));
    EXPECT_EQ(map.Dispatch(StatusTouchKeyCode(CmdStatusEnter), 0, Press, nullptr), CmdNumericEnter);
}

TEST_F(KeyMapTest, EnterWithoutInputIsAnOrdinaryKey)
{
    // With no digit typed there is nothing to enter, so Enter falls through to its ordinary
    // binding, one that SetUp() does not touch.
    map.SetNumericInput(true);
    EXPECT_EQ(Tap(Enter), CmdBumpSecond);
}

TEST_F(KeyMapTest, HelpListsNameTheBoundKeys)
{
    settings.SetStationOptionInt(kOptionDevTyp, 1);
    settings.SetUserOptionBool(MUFKEn, SettingUserIndex::A, true);
    // 077 and 078 are M and N. Two keys for one command share a single help row, joined by a line
    // break.
    SetKey(MUFKSet1, "077");
    SetKey(MUFKSet2, "078");
    Build();

    QStringList captions, keys;
    ASSERT_TRUE(map.BuildHelpList(0, captions, keys));
    EXPECT_EQ(captions.last(), QStringLiteral("Exit"));
    EXPECT_EQ(keys.last(), QStringLiteral("Ctrl+9"));
    EXPECT_EQ(captions.count(QStringLiteral("Move User Focus")), 1);
    EXPECT_EQ(keys[captions.indexOf(QStringLiteral("Move User Focus"))], QStringLiteral("m\nn"));
    EXPECT_EQ(keys[captions.indexOf(QStringLiteral("Help Menu*"))], QStringLiteral("LCtrl+1\nh"));
    EXPECT_FALSE(captions.contains(QStringLiteral("Dialog button yes")));
    EXPECT_FALSE(captions.contains(QStringLiteral("Order status 0")));

    ASSERT_TRUE(map.BuildHelpList(1, captions, keys));
    EXPECT_EQ(captions.first(), QStringLiteral("Summary*"));
    // These modes have no help list, and the false return says so.
    for (int mode = 2; mode <= 5; ++mode)
        EXPECT_FALSE(map.BuildHelpList(mode, captions, keys)) << mode;
}

} // namespace
