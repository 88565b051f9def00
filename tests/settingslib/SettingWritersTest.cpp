/*
 * Checks that setting values survive a save and a fresh load, and that failed writes are reported.
 * A table of Setter rows gives every value the same form, a function that changes it and one that
 * reads it as text, so a single loop can test them all for user B while watching user A. The other
 * cases cover the packing of the status bar colours, a flag that is not saved and writing into a
 * folder that refuses it. The settings file is found by its relative name, so the tests count on
 * the current folder being the temporary one.
 */
#include "common/VXSetting.h"

#include "LogText.h"
#include "ReadOnlyFolder.h"
#include "TempDirTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using V = CVXSettingValues;
// User A is the bystander whose values must stay as they were.
constexpr auto kA = SettingUserIndex::A;
// User B is the one whose values the loop changes.
constexpr auto kB = SettingUserIndex::B;

// A value that differs from the one read.
bool Other(bool value) { return !value; }
// Adding 7 gives a different number whatever the getter returned, 0 becoming 7, though it may
// leave the usual range of a setting. A setter that forced the number back to its old value would
// be caught by the ASSERT_NE in the loop.
int Other(int value) { return value + 7; }
// An empty text becomes "-x", so a value that is empty by default changes too.
QString Other(const QString& value) { return value + QStringLiteral("-x"); }
// The Shown overloads turn each value type into text, so that one read signature fits all rows. A
// plain character pointer would pick this bool overload, because that conversion beats building a
// QString; getters have to return a real QString.
QString Shown(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString Shown(int value) { return QString::number(value); }
QString Shown(const QString& value) { return value; }

// One setter: changes the value of a user (ignored for station values) to
// one that differs from what it holds, and reads it back as text.
struct Setter {
    // Added to failure messages, since all rows run through the same lines of the loop.
    const char* name;
    // False for station values. Both users read the same value there, so comparing user A with its
    // earlier text would fail after a correct change.
    bool perUser;
    // Works out the new value from the current one, so it needs a loaded setting and changes only
    // the object in memory until Save is called.
    std::function<void(CVXSetting&, SettingUserIndex)> change;
    // Takes a const setting, so it can also be used on the reloaded copy.
    std::function<QString(const CVXSetting&, SettingUserIndex)> read;
};

// For setters that take the value first and the user second. Set and Get are deduced separately
// because the member pointer types differ from value to value. The lambdas copy the pointers, so a
// row stays usable after this function has returned.
template <typename Set, typename Get>
Setter ValueThenUser(const char* name, Set set, Get get)
{
    // The getter runs first and its result picks the overload of Other: a bool is flipped, a
    // number raised by 7 and a text extended.
    return {name, true, [=](CVXSetting& s, SettingUserIndex u) { (s.*set)(Other((s.*get)(u)), u); },
            [=](const CVXSetting& s, SettingUserIndex u) { return Shown((s.*get)(u)); }};
}

// The counterpart for setters that take the user first. A row has to use the helper that matches
// the argument order of its setter.
template <typename Set, typename Get>
Setter UserThenValue(const char* name, Set set, Get get)
{
    return {name, true, [=](CVXSetting& s, SettingUserIndex u) { (s.*set)(u, Other((s.*get)(u))); },
            [=](const CVXSetting& s, SettingUserIndex u) { return Shown((s.*get)(u)); }};
}

// For values that the station holds once. The accessors take no user, so the index handed in by
// the loop is ignored.
template <typename Set, typename Get>
Setter Station(const char* name, Set set, Get get)
{
    return {name, false, [=](CVXSetting& s, SettingUserIndex) { (s.*set)(Other((s.*get)())); },
            [=](const CVXSetting& s, SettingUserIndex) { return Shown((s.*get)()); }};
}

// Builds the table that the reload test walks through. A new setting is covered by adding a row
// here; the loop itself needs no change.
std::vector<Setter> Setters()
{
    // Rows are written out by hand where an accessor does not fit the helpers: a text with an
    // index, two colours set together, or a flag set from a number and read as a bool. The
    // bump-off row writes 0x100 when the flag is on and 0x101 when it is off. The first is not
    // zero but has a low byte of 0, and the test requires it to read as off.
    return {
        Station("StationFunction", &V::SetStationFunction, &V::GetStationFunction),
        Station("TitleRightType", &V::SetTitleRightType, &V::GetTitleRightType),
        Station("UsePosColors", &V::SetUsePosColors, &V::GetUsePosColors),
        Station("TicketPort", &V::SetTicketPort, &V::GetTicketPort),
        Station("TicketPrinterType", &V::SetTicketPrinterType, &V::GetTicketPrinterType),
        Station("TicketCopies", &V::SetTicketCopies, &V::GetTicketCopies),
        Station("SplitScreenMethod", &V::SetSplitScreenMethod, &V::GetSplitScreenMethod),
        Station("HideStatusBar", &V::SetHideStatusBar, &V::GetHideStatusBar),
        Station("TicketPrintTime", &V::SetTicketPrintTime, &V::GetTicketPrintTime),
        Station("StationIp", &V::SetStationIp, &V::GetStationIp),
        Station("StationPort", &V::SetStationPort, &V::GetStationPort),
        Station("TitleLeft", &V::SetTitleLeft, &V::GetTitleLeft),
        Station("TitleMiddle", &V::SetTitleMiddle, &V::GetTitleMiddle),
        Station("TitleRight", &V::SetTitleRight, &V::GetTitleRight),
        Station("TicketFormat", &V::SetTicketFormat, &V::GetTicketFormat),
        // Station values chosen by a selector: the user picks screen A or B.
        UserThenValue("ScreenSize", &V::SetScreenSize, &V::GetScreenSize),
        UserThenValue("ScreenName", &V::SetScreenName, &V::GetScreenName),
        {"StatusBarText", false,
         [](CVXSetting& s, SettingUserIndex) { s.SetStatusBarText(3, Other(s.GetStatusBarText(3))); },
         [](const CVXSetting& s, SettingUserIndex) { return s.GetStatusBarText(3); }},
        {"StatusBarColors", false, [](CVXSetting& s, SettingUserIndex) { s.SetStatusBarColors(0x1D7, 0x105); },
         [](const CVXSetting& s, SettingUserIndex) {
             // Both colours are joined into one text so that a change in either one shows. This
             // row writes fixed numbers instead of deriving them from the old ones, so it relies
             // on the station not having these colours already. Of 0x1D7 and 0x105 only the low
             // bytes are kept, 215 and 5 in decimal.
             int back = 0;
             int fore = 0;
             s.GetStatusBarColors(back, fore);
             return QStringLiteral("%1/%2").arg(back).arg(fore);
         }},
        {"BumpOffKeysEnabled", true,
         [](CVXSetting& s, SettingUserIndex u) { s.SetBumpOffKeysEnabled(s.IsBumpOffKeysEnabled(u) ? 0x100 : 0x101, u); },
         [](const CVXSetting& s, SettingUserIndex u) { return Shown(s.IsBumpOffKeysEnabled(u)); }},
        {"OrderStatusKeysEnabled", true,
         [](CVXSetting& s, SettingUserIndex u) { s.SetOrderStatusKeysEnabled(s.IsOrderStatusKeysEnabled(u) ? 0 : 1, u); },
         [](const CVXSetting& s, SettingUserIndex u) { return Shown(s.IsOrderStatusKeysEnabled(u)); }},
        ValueThenUser("WaitingInfoPos", &V::SetWaitingInfoPos, &V::GetWaitingInfoPos),
        ValueThenUser("ShowOrderFooter", &V::SetShowOrderFooter, &V::GetShowOrderFooter),
        ValueThenUser("DestinationLine", &V::SetDestinationLine, &V::GetDestinationLine),
        ValueThenUser("ShowDestination", &V::SetShowDestination, &V::GetShowDestination),
        ValueThenUser("ShowOrderId", &V::SetShowOrderId, &V::GetShowOrderId),
        ValueThenUser("OrderIdLine", &V::SetOrderIdLine, &V::GetOrderIdLine),
        ValueThenUser("OrderIdPos", &V::SetOrderIdPos, &V::GetOrderIdPos),
        ValueThenUser("DestinationPos", &V::SetDestinationPos, &V::GetDestinationPos),
        ValueThenUser("ShowServerName", &V::SetShowServerName, &V::GetShowServerName),
        ValueThenUser("ServerNameLine", &V::SetServerNameLine, &V::GetServerNameLine),
        ValueThenUser("ServerNamePos", &V::SetServerNamePos, &V::GetServerNamePos),
        ValueThenUser("ShowTable", &V::SetShowTable, &V::GetShowTable),
        ValueThenUser("TableLine", &V::SetTableLine, &V::GetTableLine),
        ValueThenUser("TablePos", &V::SetTablePos, &V::GetTablePos),
        ValueThenUser("ShowTimer", &V::SetShowTimer, &V::GetShowTimer),
        ValueThenUser("TimerLine", &V::SetTimerLine, &V::GetTimerLine),
        ValueThenUser("TimerPos", &V::SetTimerPos, &V::GetTimerPos),
        ValueThenUser("ShowUserInfo", &V::SetShowUserInfo, &V::GetShowUserInfo),
        ValueThenUser("UserInfoLine", &V::SetUserInfoLine, &V::GetUserInfoLine),
        ValueThenUser("UserInfoPos", &V::SetUserInfoPos, &V::GetUserInfoPos),
        ValueThenUser("OrderStatusPos", &V::SetOrderStatusPos, &V::GetOrderStatusPos),
        ValueThenUser("OrderStatusLine", &V::SetOrderStatusLine, &V::GetOrderStatusLine),
        ValueThenUser("ShowOrderStatus", &V::SetShowOrderStatus, &V::GetShowOrderStatus),
        ValueThenUser("ShowOrderType", &V::SetShowOrderType, &V::GetShowOrderType),
        ValueThenUser("OrderTypeLine", &V::SetOrderTypeLine, &V::GetOrderTypeLine),
        ValueThenUser("OrderTypePos", &V::SetOrderTypePos, &V::GetOrderTypePos),
        ValueThenUser("ShowAddOn", &V::SetShowAddOn, &V::GetShowAddOn),
        ValueThenUser("AddOnAttr", &V::SetAddOnAttr, &V::GetAddOnAttr),
        ValueThenUser("VoidItemAttr", &V::SetVoidItemAttr, &V::GetVoidItemAttr),
        ValueThenUser("CaptionLineMode", &V::SetCaptionLineMode, &V::GetCaptionLineMode),
        ValueThenUser("ShowPanelNumber", &V::SetShowPanelNumber, &V::GetShowPanelNumber),
        ValueThenUser("ShowTableLine", &V::SetShowTableLine, &V::GetShowTableLine),
        ValueThenUser("TableLineType", &V::SetTableLineType, &V::GetTableLineType),
        ValueThenUser("TableLineChar", &V::SetTableLineChar, &V::GetTableLineChar),
        ValueThenUser("DefaultPanelFormat", &V::SetDefaultPanelFormat, &V::GetDefaultPanelFormat),
        ValueThenUser("DefaultItemAttr", &V::SetDefaultItemAttr, &V::GetDefaultItemAttr),
        ValueThenUser("DefaultCondimentAttr", &V::SetDefaultCondimentAttr, &V::GetDefaultCondimentAttr),
        ValueThenUser("ConsolidateItems", &V::SetConsolidateItems, &V::GetConsolidateItems),
        ValueThenUser("SummaryMethod", &V::SetSummaryMethod, &V::GetSummaryMethod),
        ValueThenUser("SummaryWindowMode", &V::SetSummaryWindowMode, &V::GetSummaryWindowMode),
        ValueThenUser("MaxBackupDeleted", &V::SetMaxBackupDeleted, &V::GetMaxBackupDeleted),
        ValueThenUser("SummaryBorderType", &V::SetSummaryBorderType, &V::GetSummaryBorderType),
        ValueThenUser("SummaryColumns", &V::SetSummaryColumns, &V::GetSummaryColumns),
        ValueThenUser("SummaryWindowAttr", &V::SetSummaryWindowAttr, &V::GetSummaryWindowAttr),
        ValueThenUser("SummaryTextAttr", &V::SetSummaryTextAttr, &V::GetSummaryTextAttr),
        ValueThenUser("SummaryBorderChar", &V::SetSummaryBorderChar, &V::GetSummaryBorderChar),
        ValueThenUser("SummaryContents", &V::SetSummaryContents, &V::GetSummaryContents),
        ValueThenUser("VoidDisplayMethod", &V::SetVoidDisplayMethod, &V::GetVoidDisplayMethod),
        ValueThenUser("ContinueInfoPos", &V::SetContinueInfoPos, &V::GetContinueInfoPos),
        ValueThenUser("VoidMessageAttr", &V::SetVoidMessageAttr, &V::GetVoidMessageAttr),
        ValueThenUser("EnabledPanelFormats", &V::SetEnabledPanelFormats, &V::GetEnabledPanelFormats),
        ValueThenUser("ExpoFinishedChar", &V::SetExpoFinishedChar, &V::GetExpoFinishedChar),
        UserThenValue("FocusItemMethod", &V::SetFocusItemMethod, &V::GetFocusItemMethod),
        UserThenValue("FocusItemAttr", &V::SetFocusItemAttr, &V::GetFocusItemAttr),
        UserThenValue("CardTimeout", &V::SetCardTimeout, &V::GetCardTimeout),
        UserThenValue("BeepRushOnly", &V::SetBeepRushOnly, &V::GetBeepRushOnly),
        UserThenValue("KeyboardType", &V::SetKeyboardType, &V::GetKeyboardType),
        UserThenValue("SecondRowDown", &V::SetSecondRowDown, &V::GetSecondRowDown),
        UserThenValue("BumpOffMethod", &V::SetBumpOffMethod, &V::GetBumpOffMethod),
        UserThenValue("VoidSwitchColor", &V::SetVoidSwitchColor, &V::GetVoidSwitchColor),
        UserThenValue("VoidAddMessage", &V::SetVoidAddMessage, &V::GetVoidAddMessage),
        UserThenValue("VoidLineSwitchColor", &V::SetVoidLineSwitchColor, &V::GetVoidLineSwitchColor),
        UserThenValue("VoidLineItemAttr", &V::SetVoidLineItemAttr, &V::GetVoidLineItemAttr),
        UserThenValue("VoidLineColored", &V::SetVoidLineColored, &V::GetVoidLineColored),
        UserThenValue("VoidLineAttr", &V::SetVoidLineAttr, &V::GetVoidLineAttr),
        UserThenValue("VoidQuantityStyle", &V::SetVoidQuantityStyle, &V::GetVoidQuantityStyle),
        UserThenValue("ConfirmBumpUnpaid", &V::SetConfirmBumpUnpaid, &V::GetConfirmBumpUnpaid),
        UserThenValue("SummaryPanelCount", &V::SetSummaryPanelCount, &V::GetSummaryPanelCount),
        UserThenValue("ShowSummaryPanel", &V::SetShowSummaryPanel, &V::GetShowSummaryPanel),
        UserThenValue("ConfirmBumpOutstanding", &V::SetConfirmBumpOutstanding, &V::GetConfirmBumpOutstanding),
        UserThenValue("BumpedItemAttr", &V::SetBumpedItemAttr, &V::GetBumpedItemAttr),
        UserThenValue("FireOrderAttr", &V::SetFireOrderAttr, &V::GetFireOrderAttr),
        UserThenValue("ExpoMarkFinished", &V::SetExpoMarkFinished, &V::GetExpoMarkFinished),
        UserThenValue("MarkBumpedItem", &V::SetMarkBumpedItem, &V::GetMarkBumpedItem),
        UserThenValue("ColorBumpedItem", &V::SetColorBumpedItem, &V::GetColorBumpedItem),
        UserThenValue("ExpoColorFinished", &V::SetExpoColorFinished, &V::GetExpoColorFinished),
        UserThenValue("ShowPosTerminal", &V::SetShowPosTerminal, &V::GetShowPosTerminal),
        UserThenValue("PosTerminalLine", &V::SetPosTerminalLine, &V::GetPosTerminalLine),
        UserThenValue("PosTerminalPos", &V::SetPosTerminalPos, &V::GetPosTerminalPos),
        UserThenValue("SummarySortBy", &V::SetSummarySortBy, &V::GetSummarySortBy),
        UserThenValue("SummarySortOrder", &V::SetSummarySortOrder, &V::GetSummarySortOrder),
        UserThenValue("ChangedQtyAttr", &V::SetChangedQtyAttr, &V::GetChangedQtyAttr),
        UserThenValue("ZeroQtyAttr", &V::SetZeroQtyAttr, &V::GetZeroQtyAttr),
        UserThenValue("UnpaidChangedAttr", &V::SetUnpaidChangedAttr, &V::GetUnpaidChangedAttr),
        UserThenValue("EnableStatusEvent", &V::SetEnableStatusEvent, &V::GetEnableStatusEvent),
        UserThenValue("EnableQtyEvent", &V::SetEnableQtyEvent, &V::GetEnableQtyEvent),
        UserThenValue("StatusEventShowMethod", &V::SetStatusEventShowMethod, &V::GetStatusEventShowMethod),
        UserThenValue("QtyEventShowMethod", &V::SetQtyEventShowMethod, &V::GetQtyEventShowMethod),
        UserThenValue("BlinkFocusedOrder", &V::SetBlinkFocusedOrder, &V::GetBlinkFocusedOrder),
        UserThenValue("FocusItemChar", &V::SetFocusItemChar, &V::GetFocusItemChar),
        UserThenValue("VoidMessage", &V::SetVoidMessage, &V::GetVoidMessage),
        UserThenValue("BumpedItemChar", &V::SetBumpedItemChar, &V::GetBumpedItemChar),
        UserThenValue("ExpoForceBumpedChar", &V::SetExpoForceBumpedChar, &V::GetExpoForceBumpedChar),
    };
}

// Returns a new object filled from what is on disk, so changes made to another object and not
// saved cannot show up in it. User A is passed for loading, but the table's accessors name their
// user themselves.
CVXSetting LoadStation(int station)
{
    CVXSetting s;
    s.Load(station, kA, nullptr, true);
    return s;
}

} // namespace

using SettingWriters = TempDirTest;

// Each setter changes one value of user B (or of the station) of a
// two-user station; after a save and a fresh load the change is there and
// user A still has what it had.
TEST_F(SettingWriters, EverySetterSurvivesSaveAndReloadForItsUserOnly)
{
    {
        // Prepares the file for the loop. The inner block drops this object, and later loads get
        // the two-user mode from the saved file.
        CVXSetting s = LoadStation(3);
        s.SetUserMode(1);
        // Without this file the loop would not be working on a two-user station, so a failure ends
        // the test here.
        ASSERT_TRUE(s.Save());
    }
    // The file is not reset between rows, so the saved changes pile up and later rows start from a
    // station that holds the earlier ones. That is why the old values are read anew each time.
    for (const Setter& setter : Setters()) {
        CVXSetting s = LoadStation(3);
        // User A has to be read before the change, or a setter that wrote to both users would go
        // unnoticed.
        const QString userA = setter.read(s, kA);
        const QString before = setter.read(s, kB);
        setter.change(s, kB);
        // The new text is read back from the object instead of being worked out, so a setter that
        // stores only part of its argument is compared with what it really kept. For example, a
        // number 3 becomes 10, and "10" is then expected after the reload.
        const QString changed = setter.read(s, kB);
        // Equal texts would make the reload check pass without proving anything, so a setter
        // without effect ends the test.
        ASSERT_NE(changed, before) << setter.name;
        ASSERT_TRUE(s.Save()) << setter.name;

        // A second object is needed: reading from s would only show the value in memory, not that
        // it reached the file.
        const CVXSetting back = LoadStation(3);
        EXPECT_EQ(setter.read(back, kB), changed) << setter.name;
        if (setter.perUser) {
            EXPECT_EQ(setter.read(back, kA), userA) << setter.name;
        }
    }
}

TEST_F(SettingWriters, StatusBarColoursKeepOneByteEachAndTheTitleFlagIsNotSaved)
{
    CVXSetting s = LoadStation(2);
    s.SetStatusBarColors(0x1D7, 0x2EA);
    // The first colour goes into the high byte and the second into the low byte, each cut to 8
    // bits: 0x1D7 gives 0xD7 and 0x2EA gives 0xEA, together 0xD7EA. Without the cut, the extra bit
    // of the second colour would spill into the first.
    EXPECT_EQ(s.GetInt(VxValue::AttrSts), 0xD7EA);
    // This changes the flag in memory only. Save succeeds, yet a fresh load reports true again.
    s.SetShowTitle(false);
    ASSERT_TRUE(s.Save());
    EXPECT_TRUE(LoadStation(2).GetShowTitle());
}

TEST_F(SettingWriters, WritersInAReadOnlyFolderFailAndLogAnError)
{
    // Wrapping each writer in a function without arguments gives the static savers and the
    // station's own Save one form. It also delays them: nothing is written until the loop calls
    // them, after the folder has become read-only.
    const struct {
        const char* name;
        std::function<bool()> write;
    } writers[] = {
        {"bump-bar keys", [] { return CVXSetting::SaveBumpBarKeys(5, CVXSetting::BuiltInBumpBarKeys()); }},
        {"order status names", [] { return CVXSetting::SaveOrderStatusNames({"a", "b", "c"}); }},
        {"printer width", [] { return CVXSetting::SaveTicketPrinterWidth(1, 42); }},
        {"printer tags", [] { return CVXSetting::SaveTicketFormatTags(2, {"1", "2", "3", "4", "5", "6", "7"}); }},
        {"station", [] { return LoadStation(4).Save(); }},
    };
    ReadOnlyFolder readOnly;
    for (const auto& writer : writers) {
        EXPECT_FALSE(writer.write()) << writer.name;
        // Reporting failure is not enough; a writer must not leave an empty or partial file behind
        // either. The file is absent at the start, so its presence would point to the writer just
        // called.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("zentabo.xml"))) << writer.name;
    }
    // One error is expected for each of the five writers, and a writer may log more than one line,
    // hence the lower bound. Adding a writer to the table means raising this number.
    EXPECT_GE(LogText().count(QStringLiteral("Error:")), 5);
}
