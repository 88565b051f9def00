/*
 * Loads the view's options, sets the shape of its panel grid and turns an order's copy into what
 * is shown. LoadSettings fills m_options, the caption fields and m_preparation, which the other
 * methods read. The marker layout and line attribute are held both in m_options and in m_table;
 * SetFormat and SetRect hand them to the table again after it is rebuilt. Changes end in
 * ForgetDrawn, because what was drawn under the old settings no longer holds.
 */
#include "screen/OrdersShow.h"

#include "common/Clock.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "orders/OrderDisplay.h"

namespace {

// System options.
constexpr int kOptionPreparationEnabled = 1000, kOptionHoldLimit = 1001, kOptionPreparationMethod = 1002,
              kOptionPreparationAttr = 1003, kOptionItemShowingMode = 1004;

} // namespace

// Members are initialised in the order of their declaration, so m_lastBlink has to be declared
// before m_relayoutStamp, which copies it. Both intervals start at construction.
COrdersShow::COrdersShow()
    : m_lastBlink(Clock::current().now())
    , m_relayoutStamp(m_lastBlink)
{
    // Before settings every field sits at line 0, left.
    for (COrderCaptionSetting& field : m_captionFields) {
        field.SetShown(true);
        field.SetLine(0);
        field.SetPosition(0);
    }
}

// Null settings change nothing and return false. Most values belong to the given user; the
// preparation options and the item showing mode are read from the system options without a user.
bool COrdersShow::LoadSettings(const CVXSetting* settings, SettingUserIndex user)
{
    if (!settings)
        return false;
    const CVXSetting& s = *settings;
    COrderPanelOptions& o = m_options;
    m_table.LoadSettings(s, user);
    o.showFooter = s.GetShowOrderFooter(user);

    auto field = [&](int index, bool shown, int line, int position) {
        m_captionFields[index].SetShown(shown);
        m_captionFields[index].SetLine(line);
        m_captionFields[index].SetPosition(position);
    };
    field(FieldDestination, s.GetShowDestination(user), s.GetDestinationLine(user), s.GetDestinationPos(user));
    field(FieldOrderID, s.GetShowOrderId(user), s.GetOrderIdLine(user), s.GetOrderIdPos(user));
    field(FieldOrderType, s.GetShowOrderType(user), s.GetOrderTypeLine(user), s.GetOrderTypePos(user));
    field(FieldOrderStatus, s.GetShowOrderStatus(user), s.GetOrderStatusLine(user), s.GetOrderStatusPos(user));
    field(FieldServerName, s.GetShowServerName(user), s.GetServerNameLine(user), s.GetServerNamePos(user));
    field(FieldGuestTable, s.GetShowTable(user), s.GetTableLine(user), s.GetTablePos(user));
    field(FieldTimer, s.GetShowTimer(user), s.GetTimerLine(user), s.GetTimerPos(user));
    field(FieldUserInfo, s.GetShowUserInfo(user), s.GetUserInfoLine(user), s.GetUserInfoPos(user));
    field(FieldPosTerminal, s.GetShowPosTerminal(user), s.GetPosTerminalLine(user), s.GetPosTerminalPos(user));
    field(FieldOrderIcon, s.GetUserOptionBool(kOptionOdIcoEn, user, true),
          s.GetUserOptionInt(kOptionOdIcoLn, user, 0), s.GetUserOptionInt(kOptionOdIcoPos, user, 0));

    o.showAddOn = s.GetShowAddOn(user);
    o.addOnAttr = s.GetAddOnAttr(user);
    o.footerAttr = s.GetOrderFooterAttr(user);
    // Goes through the setter because the table keeps its own copy for lines and markers; a plain
    // assignment would leave that one old. The marker layout below is set the same way.
    SetTableLineAttr(s.GetTableLineAttr(user));
    o.removedAttr = s.GetVoidItemAttr(user);
    o.captionFocusAttr = s.GetCaptionFocusAttr(user);
    o.captionNormalAttr = s.GetCaptionNormalAttr(user);
    static constexpr std::array<int, COrderPanelOptions::kAlertCount> alertAttrDefaults{0x17, 0x20, 0x23};
    static constexpr std::array<int, COrderPanelOptions::kAlertCount> alertMinuteDefaults{2, 4, 6};
    // Colour and minutes of an alert are neighbouring options: alert 1 has its colour at offset 2
    // and its minutes at offset 3. The loop below reads the odd offsets.
    for (int a = 0; a < COrderPanelOptions::kAlertCount; ++a)
        o.alertAttr[a] = s.GetUserOptionInt(kOptionAttrAlt1 + 2 * a, user, alertAttrDefaults[a]);
    o.captionLineMode = s.GetCaptionLineMode(user);
    for (int a = 0; a < COrderPanelOptions::kAlertCount; ++a)
        o.alertMinutes[a] = s.GetUserOptionInt(kOptionAttrAlt1 + 2 * a + 1, user, alertMinuteDefaults[a]);
    o.defaultItemAttr = s.GetDefaultItemAttr(user);
    o.defaultCondimentAttr = s.GetDefaultCondimentAttr(user);
    o.consolidate = s.GetConsolidateItems(user);
    o.markFinished = s.GetExpoMarkFinished(user);
    o.colourFinished = s.GetExpoColorFinished(user);
    o.finishedAttr = s.GetUserOptionInt(kOptionExpFshAtr, user, 0x1F);
    o.finishedChar = s.GetExpoFinishedChar(user);
    SetMarkerLayout(s.GetContinueInfoPos(user));
    o.voidMethod = s.GetVoidDisplayMethod(user);
    o.focusMethod = s.GetFocusItemMethod(user);
    o.focusAttr = s.GetFocusItemAttr(user);
    o.focusChar = s.GetFocusItemChar(user);
    o.orderTypeAttr = s.GetOrderTypeAttr(user);
    o.fireAttr = s.GetFireOrderAttr(user);
    o.orderStatusAttr = s.GetOrderStatusAttr(user);
    o.voidMessage = s.GetVoidMessage(user);
    o.voidAddMessage = s.GetVoidAddMessage(user);
    o.voidMessageAttr = s.GetVoidMessageAttr(user);
    o.voidLineSwitchColour = s.GetVoidLineSwitchColor(user);
    o.voidLineItemAttr = s.GetVoidLineItemAttr(user);
    o.voidLineColoured = s.GetVoidLineColored(user);
    o.voidLineAttr = s.GetVoidLineAttr(user);
    o.voidQtyStyle = s.GetVoidQuantityStyle(user);
    o.voidQtySwitchColour = s.GetVoidSwitchColor(user);

    CSysSetting system;
    system.Load();
    m_preparation.SetEnabled(system.GetOptionBool(kOptionPreparationEnabled, false));
    m_preparation.SetWaitingAttr(system.GetOption(kOptionPreparationAttr, CPreparationSetting::kDefaultWaitingAttr));
    m_preparation.SetHoldLimit(system.GetOption(kOptionHoldLimit, 0));
    m_preparation.SetMode(system.GetOption(kOptionPreparationMethod, CPreparationSetting::ColourWaiting));

    o.bumpedChar = s.GetBumpedItemChar(user);
    o.markBumped = s.GetMarkBumpedItem(user);
    o.colourBumped = s.GetColorBumpedItem(user);
    o.bumpedAttr = s.GetBumpedItemAttr(user);
    o.forceBumpedMark = s.GetExpoForceBumpedChar(user);
    o.qtyChangeAttr = s.GetChangedQtyAttr(user);
    o.orderChangeAttr = s.GetUnpaidChangedAttr(user);
    o.statusEvent = s.GetEnableStatusEvent(user);
    o.qtyEvent = s.GetEnableQtyEvent(user);
    o.statusEventMethod = s.GetStatusEventShowMethod(user);
    o.qtyEventMethod = s.GetQtyEventShowMethod(user);
    o.blinkFocused = s.GetBlinkFocusedOrder(user);

    for (int n = 0; n < kIconFileCount; ++n)
        m_iconFiles[n] = s.GetIconOptionText(kOptionFirstIconFile + n, QString());

    o.ageMethod = s.GetUserOptionInt(kOptionTmShM, user, 1);
    o.itemShowingMode = system.GetOption(kOptionItemShowingMode, ShowOnTheFly);
    // Settings without a database leave the database and station set earlier in place, and only
    // the user changes.
    if (s.GetDatabase())
        SetDatabase(s.GetDatabase(), s.GetStationNumber(), SlotOf(user));
    else
        m_user = SlotOf(user);
    // The options assigned directly above pass through no setter, so the drawn state is dropped
    // once more after the last of them.
    ForgetDrawn();
    return true;
}

// Only the pointer is kept, so the database must stay alive while this view uses it. Station and
// user go with it to RemoveLastInsertedItem.
void COrdersShow::SetDatabase(CBackupDB* database, int station, int user)
{
    m_database = database;
    m_station = station;
    m_user = user;
    ForgetDrawn();
}

// An index out of range changes no file name.
void COrdersShow::SetIconFile(int index, const QString& path)
{
    if (index >= 0 && index < kIconFileCount)
        m_iconFiles[index] = path;
    ForgetDrawn();
}

// The copy in m_options decides which mark is written and outlives a rebuild of the table; the
// table's copy places the markers. They must not drift apart.
void COrdersShow::SetMarkerLayout(int layout)
{
    m_options.markerLayout = layout;
    m_table.SetMarkerLayout(layout);
    ForgetDrawn();
}

void COrdersShow::SetTableLineAttr(int attribute)
{
    m_options.tableLineAttr = attribute;
    m_table.SetLineAttr(attribute);
    m_table.SetMarkerAttribute(attribute);
    ForgetDrawn();
}

// The tens of the code choose the rows and the units the columns: 13 gives 2 rows of 4, 52 gives 4
// rows of 3. On false both outputs are untouched.
bool COrdersShow::GetFormatGrid(int code, int& rows, int& columns)
{
    static constexpr int columnsByDigit[] = {1, 2, 3, 4, 6, 8};
    // The remainder of a negative code is negative too, so the sign is tested before the digit
    // serves as an index.
    const int digit = code % 10;
    if (code < 0 || digit > 5)
        return false;
    switch (code / 10) {
    case 0: rows = 1; break;
    case 1: rows = 2; break;
    case 2: rows = 1; break;
    case 5: rows = 4; break;
    default: return false;
    }
    columns = columnsByDigit[digit];
    return true;
}

// Codes 20 to 25 have one row like 0 to 5, but are no panels and get no marker layout. A negative
// code also answers true, which is why SetRect tests m_format first.
bool COrdersShow::IsPanelFormat(int code)
{
    return code < 20 || code > 25;
}

bool COrdersShow::SetFormat(int code)
{
    int rows = 0, columns = 0;
    // Checked before anything is changed, so a refused code leaves the current format working.
    if (!GetFormatGrid(code, rows, columns))
        return false;
    m_format = code;
    m_table.SetLayout(rows, columns);
    m_table.SetMarkerAttribute(m_options.tableLineAttr);
    m_table.SetDirty(1);
    if (IsPanelFormat(code))
        m_table.SetMarkerLayout(m_options.markerLayout);
    ForgetDrawn();
    return true;
}

void COrdersShow::SetRect(const KDSRect& rect)
{
    // An unchanged rectangle would only cost a rebuild and a full redraw.
    if (rect == m_table.GetRect())
        return;
    m_table.SetRect(rect);
    // The rebuild put the markers back below their panels.
    m_table.SetMarkerAttribute(m_options.tableLineAttr);
    if (m_format >= 0 && IsPanelFormat(m_format))
        m_table.SetMarkerLayout(m_options.markerLayout);
    ForgetDrawn();
}

// The order of the steps matters. Items are dropped and merged while the copy holds only the
// order's own items; separators, premodifier lines, void lines and messages go in afterwards,
// because they become items of the copy too and would get in the way of merging.
void COrdersShow::PrepareDisplayCopy(COrderDisplay* copy, COrder* source) const
{
    if (!copy)
        return;
    const COrderPanelOptions& o = m_options;
    copy->SetDatabase(m_database);
    // In this mode the item inserted last is held back from the copy, unless the copy's status is
    // 1. The lookup needs the database, so without one the item is shown.
    if (o.itemShowingMode == ShowOneItemBehind && copy->GetStatus() != 1 && m_database)
        copy->RemoveLastInsertedItem(m_station, m_user);
    if (o.consolidate)
        copy->MergeIdenticalItems(o.showAddOn, source);
    if (m_preparation.IsEnabled())
        copy->ApplyPreparation(source, &m_preparation);
    copy->InsertAddonSeparators(o.showAddOn);
    copy->InsertPremodifierLines(true);
    // Method 0 adds notes, and only if they are switched on; method 1 adds the lines that
    // ComposeItemLine labels "VOID". Other methods add neither.
    if (o.voidMethod == 0 && o.voidAddMessage)
        copy->AddRemovedQtyNotes(o.voidMessage, o.voidMessageAttr);
    else if (o.voidMethod == 1)
        copy->AddRemovedQtyLines();
    copy->AddMessageLines(true);
}
