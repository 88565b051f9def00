/*
 * Gives typed access to the settings of one station and its two users. The named getters and
 * setters are thin wrappers that tie a VxValue id to a type and end in GetText or SetText, where
 * the descriptor of the id picks the station store or the store of one user. Values are kept as
 * text, so a number is parsed at each read and formatted at each write, and the wrappers check no
 * range. The panel sizes, the title switch and the database pointer lie outside this scheme in
 * members of their own.
 */
#pragma once

#include "common/BaseSetting.h"
#include "common/SettingDescriptor.h"
#include "common/SettingUserIndex.h"

#include <QString>
#include <array>
#include <vector>

// The class only stores this pointer and hands it back, so the full type is not needed here.
class CBackupDB;

// The named values of a station, in write order: station-level values, then
// per-user values. The descriptor table (VXSettingTable.cpp) says which is
// which; DvmTable stands for the 24 "DVM" keys, written at its place.
enum class VxValue {
    // Station
    StnIp, StnPort, UserMode, StnFunc, AName, BName, AAttr, BAttr, ASize, BSize, TtlLft, TtlMid,
    // The position of a name is also the index of its row in kValues and of its text in each
    // store. A new name therefore needs a row at the same place in VXSettingTable.cpp, and the
    // size check there stops the build when the row is missing. Inserting a name shifts the
    // numbers after it, so refer to values by name and do not store the numbers.
    ScrTtlAttr, ScrTtlRType, TtlRight, SBItmSel, SBMain, SBOrdFcs, SBSwPOS, SBSWSum, AttrSts, POSCR,
    // DvmTable holds a place in the order and has no useful text of its own: its row is a K::Group
    // with a null default, and the sizes are in m_dvm. Use GetDvmValue and SetDvmValue for them,
    // not GetText.
    TcktDir, TcktPrn, TckCpy, TcktTags, HideSTSB, WPrnTct, DvmTable, SpltScr,
    // Per user
    CapType, SwOrdID, IDLn, IDPos, SwTimer, TimerLn, TimerPos, SwDest, DestLn, DestPos, SwCapSvr,
    // The rows from CapType to ImEvClr have the scope User. It is that scope, and not the position
    // after the station names, that sends a value to the user store.
    SvrLn, SvrPos, SwTb, TbLn, TbPos, SwUrInfo, UrInfoLn, UrInfoPos, SwType, TypeLn, TypePos,
    EnOrdSts, OrdStsLn, OrdStsPos, ShPTml, PTmlLn, LctPTml, AttrCapNor, AttrCapFcs, OrdTyAttr,
    FireOrd, EnRsvDel, AttrDelItem, SwAddOn, AttrAddon, MaxBckupDel, EnOrdFter, AttrOrdFter,
    ConItem, AttrDefItem, AttrDefCond, SumWin, SumType, SumItmC, AttrWLst, WListPos, AttrCont,
    ExpImMt, ExpImCr, ExpFshChr, CfmUnp, BmpImMt, BmpImCr, BmpItmAttr, BmpItmChr, CfmBmpItm,
    ScrFtrUrIf, OrderSwFmt, EnSwFmt, TblLnType, TblLnChar, EnSwPnlNum, AttrPnlNum, EnSwTbLn,
    AttrTblLn, AttrDefPnl, AttrDefScr, SumLnTy, SumCols, SumBrChr, SumWAttr, SumTAttr, AttrSysInfo,
    ContPos, FcsItmMed, FcsItmAttr, FcsItmChar, CrdTmout, BpRush, KeyLgd, LnDown, OrdStsAttr,
    BmpOff, DelMStr, VodQtCC, VodQtMs, VodQtMsA, VodEdCC, VodEdAtr, VodEdChA, VodEdLAtr, VodEdQtD,
    PSumSW, PSumCt, SmSrtBy, SmSrtIn, ExpFBIC, ChgQtyAttr, ChgZeroQty, UnpaidChged, EnStsEvt,
    FOrBlk, EnImQtyEvt, OrdStsClrSh, ImEvClr,
    // Not a value but the number of values before it, so it must stay last. It sizes the stores
    // and is compared with the number of rows in kValues. Do not pass it to a getter, as it
    // indexes one past the end.
    Count
};

// Pairs an enum name with its descriptor. VxValueDescriptor picks the row by position and does not
// read the id, so a wrong id would not redirect a lookup.
struct VxValueRow {
    VxValue id;
    SettingDescriptor value;
};

// Takes any name before Count and does not check it. The scope in the result tells whether the
// value has one copy or one per user.
const SettingDescriptor& VxValueDescriptor(VxValue value);

// One entry of the panel resolution table: a panel display format id and
// the screen size it uses when nothing is stored.
struct DvmRow {
    // Must be within 0..255, because a packed entry keeps the id in its low byte and the search
    // compares that byte alone.
    int id;
    // Limited to one byte as well: UnpackDvmValue masks the rest, so 256 would read back as 0.
    int value;
};
// Sizes the built-in table and m_dvm alike, which lets the constructor copy one to the other by
// index. Giving fewer rows than this would still compile, with the missing ones filled in as id 0
// and value 0.
constexpr int kDvmCount = 24;
const std::array<DvmRow, kDvmCount>& DvmBuiltIns();

// The in-memory values of one station and its two users, with a named
// getter and setter for each. Setters change only the object; the file
// changes when CVXSetting saves it.
class CVXSettingValues : public CBaseSetting {
public:
    // Afterwards every value has its built-in default, so the getters work before anything is
    // loaded. Defaults that come from the language are looked up here and kept as plain text, so
    // the language must be loaded before the object is made for its texts to be used.
    CVXSettingValues();

    // Any named value by its id; the user is ignored for station-level
    // values.
    QString GetText(VxValue value, SettingUserIndex user = SettingUserIndex::A) const;
    // Leaving out the user for a per-user value compiles and reads user A, so pass the user
    // whenever the descriptor's scope is User.
    int GetInt(VxValue value, SettingUserIndex user = SettingUserIndex::A) const;
    // Any number other than 0 counts as true, so a stored "2" reads as on.
    bool GetFlag(VxValue value, SettingUserIndex user = SettingUserIndex::A) const;
    // Stores the text as given, without testing it against the kind or check in the descriptor.
    // For a per-user value only the copy of the given user changes; the other user keeps the old
    // text.
    void SetText(VxValue value, const QString& text, SettingUserIndex user = SettingUserIndex::A);
    void SetInt(VxValue value, int number, SettingUserIndex user = SettingUserIndex::A);
    // Stores 1 or 0, so a flag read as true from another number becomes 1 once it is set again.
    void SetFlag(VxValue value, bool flag, SettingUserIndex user = SettingUserIndex::A);

    // Colour helpers for attribute words: a level 0..5 per primary in the
    // palette's colour cube, a level 0..15 on its grey ramp.
    static int CubeColorIndex(int r, int g, int b);
    // Level 0 gives 239 and level 15 gives 224. The greys thus lie above the cube's 0..215 and the
    // two ranges do not meet. Levels outside 0..15 are clamped.
    static int GrayColorIndex(int level);
    // Puts the background in the high byte and the foreground in the low one; the arguments are
    // palette indexes such as the two helpers above return.
    static int MakeAttrWord(int background, int foreground);

    // The panel resolution table: entry = (value << 8) | format id.
    static int PackDvmValue(int value) { return value << 8; }
    // The shift drops the id and the mask keeps one byte. Entry 525 is 2 * 256 + 13, so it gives
    // 2.
    static int UnpackDvmValue(int entry) { return (entry >> 8) & 0xFF; }
    // The id is written without padding: 0 gives "DVM0" and 13 gives "DVM13".
    static QString DvmKey(int id) { return QStringLiteral("DVM%1").arg(id); }
    // The screen size of a panel display format; 2 for a format not in the table.
    int GetDvmValue(int id) const;
    // A format not in the table changes nothing.
    void SetDvmValue(int id, int value);
    // Takes a position from 0 to 23, not a format id, and does not check it. The result is the
    // packed entry: index 9 starts as 525, which is id 13 with size 2. To look up by id, use
    // GetDvmValue.
    int GetDvmEntry(int index) const { return m_dvm[index]; }

    // Station values.
    QString GetStationIp() const { return GetText(VxValue::StnIp); }
    void SetStationIp(const QString& ip) { SetText(VxValue::StnIp, ip); }
    QString GetStationPort() const { return GetText(VxValue::StnPort); }
    // The port is kept as text like the address, so nothing here makes sure that it is a number.
    void SetStationPort(const QString& port) { SetText(VxValue::StnPort, port); }
    int GetUserMode() const { return GetInt(VxValue::UserMode); }
    void SetUserMode(int mode) { SetInt(VxValue::UserMode, mode); }
    int GetStationFunction() const { return GetInt(VxValue::StnFunc); }
    void SetStationFunction(int function) { SetInt(VxValue::StnFunc, function); }
    // Screen A for user 0, screen B for any other.
    QString GetScreenName(SettingUserIndex user) const
    {
        // Both names are station values with an id of their own, so the user picks the id and is
        // not passed on to GetText. The name colour and the screen size work the same way.
        return GetText(user == SettingUserIndex::A ? VxValue::AName : VxValue::BName);
    }
    void SetScreenName(SettingUserIndex user, const QString& name)
    {
        SetText(user == SettingUserIndex::A ? VxValue::AName : VxValue::BName, name);
    }
    int GetScreenNameAttr(SettingUserIndex user) const
    {
        // The result is an attribute word. Both screens start at 55040, which is 215 * 256 + 0:
        // background 215, foreground 0.
        return GetInt(user == SettingUserIndex::A ? VxValue::AAttr : VxValue::BAttr);
    }
    // Picks AAttr or BAttr as the getter does. The result is true in every case and tells nothing
    // about the value.
    bool SetScreenNameAttr(SettingUserIndex user, int value);
    int GetScreenSize(SettingUserIndex user) const
    {
        return GetInt(user == SettingUserIndex::A ? VxValue::ASize : VxValue::BSize);
    }
    void SetScreenSize(SettingUserIndex user, int value)
    {
        SetInt(user == SettingUserIndex::A ? VxValue::ASize : VxValue::BSize, value);
    }
    QString GetTitleLeft() const { return GetText(VxValue::TtlLft); }
    void SetTitleLeft(const QString& text) { SetText(VxValue::TtlLft, text); }
    QString GetTitleMiddle() const { return GetText(VxValue::TtlMid); }
    void SetTitleMiddle(const QString& text) { SetText(VxValue::TtlMid, text); }
    int GetTitleRightType() const { return GetInt(VxValue::ScrTtlRType); }
    // The type and the text of the right title are stored apart, so changing the type leaves the
    // text returned by GetTitleRight as it is.
    void SetTitleRightType(int type) { SetInt(VxValue::ScrTtlRType, type); }
    QString GetTitleRight() const { return GetText(VxValue::TtlRight); }
    void SetTitleRight(const QString& text) { SetText(VxValue::TtlRight, text); }
    int GetTitleAttr() const { return GetInt(VxValue::ScrTtlAttr); }
    void SetTitleAttr(int value) { SetInt(VxValue::ScrTtlAttr, value); }
    // States 0..4; any other state has no text.
    QString GetStatusBarText(int state) const;
    // A state out of range is ignored: nothing is stored and the caller gets no sign of it.
    void SetStatusBarText(int state, const QString& text);
    // Both colours are parts of the one AttrSts value, and SetStatusBarColors writes them
    // together. To change one of them, read both here first and pass the other back unchanged.
    void GetStatusBarColors(int& background, int& foreground) const;
    void SetStatusBarColors(int background, int foreground);
    bool GetUsePosColors() const { return GetFlag(VxValue::POSCR); }
    void SetUsePosColors(bool on) { SetFlag(VxValue::POSCR, on); }
    // Stored under TcktDir, a key that does not mention a port; search for that name when tracing
    // the stored value.
    int GetTicketPort() const { return GetInt(VxValue::TcktDir); }
    void SetTicketPort(int port) { SetInt(VxValue::TcktDir, port); }
    int GetTicketPrinterType() const { return GetInt(VxValue::TcktPrn); }
    void SetTicketPrinterType(int type) { SetInt(VxValue::TcktPrn, type); }
    int GetTicketCopies() const { return GetInt(VxValue::TckCpy); }
    // Starts at 1. There is no lower limit here, so 0 or a negative count is stored as given.
    void SetTicketCopies(int copies) { SetInt(VxValue::TckCpy, copies); }
    QString GetTicketFormat() const { return GetText(VxValue::TcktTags); }
    void SetTicketFormat(const QString& format) { SetText(VxValue::TcktTags, format); }
    bool GetHideStatusBar() const { return GetFlag(VxValue::HideSTSB); }
    // True means hidden, the opposite sense of SetShowTitle.
    void SetHideStatusBar(bool on) { SetFlag(VxValue::HideSTSB, on); }
    int GetTicketPrintTime() const { return GetInt(VxValue::WPrnTct); }
    void SetTicketPrintTime(int when) { SetInt(VxValue::WPrnTct, when); }
    int GetSplitScreenMethod() const { return GetInt(VxValue::SpltScr); }
    void SetSplitScreenMethod(int method) { SetInt(VxValue::SpltScr, method); }
    // Kept in the object only; never stored.
    bool GetShowTitle() const { return m_showTitle; }
    void SetShowTitle(bool on) { m_showTitle = on; }
    // The order database the station manager hands to the stations; not owned.
    CBackupDB* GetDatabase() const { return m_database; }
    // Keeps the address and nothing more. GetDatabase returns null until this is called, and the
    // database must not be destroyed while it can still be reached through this object.
    void SetDatabase(CBackupDB* database) { m_database = database; }

    // Per-user values; mind the differing argument orders of the setters.
    // Order caption: show flag, line and position of each field.
    int GetCaptionLineMode(SettingUserIndex user) const { return GetInt(VxValue::CapType, user); }
    // In this group the setters take the value first and the user second, except the three for the
    // POS terminal.
    void SetCaptionLineMode(int value, SettingUserIndex user) { SetInt(VxValue::CapType, value, user); }
    bool GetShowOrderId(SettingUserIndex user) const { return GetFlag(VxValue::SwOrdID, user); }
    void SetShowOrderId(bool value, SettingUserIndex user) { SetFlag(VxValue::SwOrdID, value, user); }
    int GetOrderIdLine(SettingUserIndex user) const { return GetInt(VxValue::IDLn, user); }
    void SetOrderIdLine(int value, SettingUserIndex user) { SetInt(VxValue::IDLn, value, user); }
    int GetOrderIdPos(SettingUserIndex user) const { return GetInt(VxValue::IDPos, user); }
    void SetOrderIdPos(int value, SettingUserIndex user) { SetInt(VxValue::IDPos, value, user); }
    bool GetShowOrderType(SettingUserIndex user) const { return GetFlag(VxValue::SwType, user); }
    void SetShowOrderType(bool value, SettingUserIndex user) { SetFlag(VxValue::SwType, value, user); }
    int GetOrderTypeLine(SettingUserIndex user) const { return GetInt(VxValue::TypeLn, user); }
    void SetOrderTypeLine(int value, SettingUserIndex user) { SetInt(VxValue::TypeLn, value, user); }
    int GetOrderTypePos(SettingUserIndex user) const { return GetInt(VxValue::TypePos, user); }
    void SetOrderTypePos(int value, SettingUserIndex user) { SetInt(VxValue::TypePos, value, user); }
    bool GetShowOrderStatus(SettingUserIndex user) const { return GetFlag(VxValue::EnOrdSts, user); }
    void SetShowOrderStatus(bool value, SettingUserIndex user) { SetFlag(VxValue::EnOrdSts, value, user); }
    int GetOrderStatusLine(SettingUserIndex user) const { return GetInt(VxValue::OrdStsLn, user); }
    void SetOrderStatusLine(int value, SettingUserIndex user) { SetInt(VxValue::OrdStsLn, value, user); }
    int GetOrderStatusPos(SettingUserIndex user) const { return GetInt(VxValue::OrdStsPos, user); }
    void SetOrderStatusPos(int value, SettingUserIndex user) { SetInt(VxValue::OrdStsPos, value, user); }
    bool GetShowPosTerminal(SettingUserIndex user) const { return GetFlag(VxValue::ShPTml, user); }
    // This setter and the next two for the POS terminal take the user first, unlike their
    // neighbours.
    void SetShowPosTerminal(SettingUserIndex user, bool value) { SetFlag(VxValue::ShPTml, value, user); }
    int GetPosTerminalLine(SettingUserIndex user) const { return GetInt(VxValue::PTmlLn, user); }
    void SetPosTerminalLine(SettingUserIndex user, int value) { SetInt(VxValue::PTmlLn, value, user); }
    // The position is in LctPTml and the line in PTmlLn, so the two keys do not share a prefix as
    // those of the other fields do.
    int GetPosTerminalPos(SettingUserIndex user) const { return GetInt(VxValue::LctPTml, user); }
    void SetPosTerminalPos(SettingUserIndex user, int value) { SetInt(VxValue::LctPTml, value, user); }
    bool GetShowTimer(SettingUserIndex user) const { return GetFlag(VxValue::SwTimer, user); }
    void SetShowTimer(bool value, SettingUserIndex user) { SetFlag(VxValue::SwTimer, value, user); }
    int GetTimerLine(SettingUserIndex user) const { return GetInt(VxValue::TimerLn, user); }
    void SetTimerLine(int value, SettingUserIndex user) { SetInt(VxValue::TimerLn, value, user); }
    int GetTimerPos(SettingUserIndex user) const { return GetInt(VxValue::TimerPos, user); }
    void SetTimerPos(int value, SettingUserIndex user) { SetInt(VxValue::TimerPos, value, user); }
    bool GetShowDestination(SettingUserIndex user) const { return GetFlag(VxValue::SwDest, user); }
    void SetShowDestination(bool value, SettingUserIndex user) { SetFlag(VxValue::SwDest, value, user); }
    int GetDestinationLine(SettingUserIndex user) const { return GetInt(VxValue::DestLn, user); }
    void SetDestinationLine(int value, SettingUserIndex user) { SetInt(VxValue::DestLn, value, user); }
    int GetDestinationPos(SettingUserIndex user) const { return GetInt(VxValue::DestPos, user); }
    void SetDestinationPos(int value, SettingUserIndex user) { SetInt(VxValue::DestPos, value, user); }
    bool GetShowServerName(SettingUserIndex user) const { return GetFlag(VxValue::SwCapSvr, user); }
    void SetShowServerName(bool value, SettingUserIndex user) { SetFlag(VxValue::SwCapSvr, value, user); }
    int GetServerNameLine(SettingUserIndex user) const { return GetInt(VxValue::SvrLn, user); }
    void SetServerNameLine(int value, SettingUserIndex user) { SetInt(VxValue::SvrLn, value, user); }
    int GetServerNamePos(SettingUserIndex user) const { return GetInt(VxValue::SvrPos, user); }
    void SetServerNamePos(int value, SettingUserIndex user) { SetInt(VxValue::SvrPos, value, user); }
    bool GetShowTable(SettingUserIndex user) const { return GetFlag(VxValue::SwTb, user); }
    void SetShowTable(bool value, SettingUserIndex user) { SetFlag(VxValue::SwTb, value, user); }
    // This is the caption line on which the table field stands, kept in TbLn. GetTableLineAttr,
    // GetTableLineType and GetTableLineChar sound related but read separate values, AttrTblLn,
    // TblLnType and TblLnChar.
    int GetTableLine(SettingUserIndex user) const { return GetInt(VxValue::TbLn, user); }
    void SetTableLine(int value, SettingUserIndex user) { SetInt(VxValue::TbLn, value, user); }
    int GetTablePos(SettingUserIndex user) const { return GetInt(VxValue::TbPos, user); }
    void SetTablePos(int value, SettingUserIndex user) { SetInt(VxValue::TbPos, value, user); }
    bool GetShowUserInfo(SettingUserIndex user) const { return GetFlag(VxValue::SwUrInfo, user); }
    void SetShowUserInfo(bool value, SettingUserIndex user) { SetFlag(VxValue::SwUrInfo, value, user); }
    // Places the field in the order caption. The colour from GetFooterUserInfoAttr is another
    // value, ScrFtrUrIf, and is not affected.
    int GetUserInfoLine(SettingUserIndex user) const { return GetInt(VxValue::UrInfoLn, user); }
    void SetUserInfoLine(int value, SettingUserIndex user) { SetInt(VxValue::UrInfoLn, value, user); }
    int GetUserInfoPos(SettingUserIndex user) const { return GetInt(VxValue::UrInfoPos, user); }
    void SetUserInfoPos(int value, SettingUserIndex user) { SetInt(VxValue::UrInfoPos, value, user); }

    // Colours of orders and items, events.
    int GetCaptionNormalAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrCapNor, user); }
    // The colours in this group are whole attribute words, background and foreground in one
    // number, so a new foreground cannot be set alone. The default 60119 is 234 * 256 + 215;
    // MakeAttrWord(234, 215) returns it.
    void SetCaptionNormalAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrCapNor, value, user); }
    int GetCaptionFocusAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrCapFcs, user); }
    void SetCaptionFocusAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrCapFcs, value, user); }
    int GetOrderTypeAttr(SettingUserIndex user) const { return GetInt(VxValue::OrdTyAttr, user); }
    // Argument orders are mixed from here on: the setters for order type, order status and fire
    // order take the user first, and those for add-ons, default items, condiments and the order
    // footer take the value first.
    void SetOrderTypeAttr(SettingUserIndex user, int value) { SetInt(VxValue::OrdTyAttr, value, user); }
    int GetOrderStatusAttr(SettingUserIndex user) const { return GetInt(VxValue::OrdStsAttr, user); }
    void SetOrderStatusAttr(SettingUserIndex user, int value) { SetInt(VxValue::OrdStsAttr, value, user); }
    // FireOrd holds a colour, not a switch. Its default 8960 is 35 * 256 + 0, and these indexes
    // are what CubeColorIndex returns for 5, 0, 0 and for 5, 5, 5.
    int GetFireOrderAttr(SettingUserIndex user) const { return GetInt(VxValue::FireOrd, user); }
    void SetFireOrderAttr(SettingUserIndex user, int value) { SetInt(VxValue::FireOrd, value, user); }
    int GetAddOnAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrAddon, user); }
    void SetAddOnAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrAddon, value, user); }
    int GetDefaultItemAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrDefItem, user); }
    void SetDefaultItemAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrDefItem, value, user); }
    int GetDefaultCondimentAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrDefCond, user); }
    void SetDefaultCondimentAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrDefCond, value, user); }
    int GetOrderFooterAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrOrdFter, user); }
    void SetOrderFooterAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrOrdFter, value, user); }
    int GetChangedQtyAttr(SettingUserIndex user) const { return GetInt(VxValue::ChgQtyAttr, user); }
    void SetChangedQtyAttr(SettingUserIndex user, int value) { SetInt(VxValue::ChgQtyAttr, value, user); }
    // ChgZeroQty is an attribute word too, although its key has no "Attr" in it. It starts with
    // the same 8960 as the fire order colour but is stored apart, so changing one leaves the
    // other.
    int GetZeroQtyAttr(SettingUserIndex user) const { return GetInt(VxValue::ChgZeroQty, user); }
    void SetZeroQtyAttr(SettingUserIndex user, int value) { SetInt(VxValue::ChgZeroQty, value, user); }
    int GetUnpaidChangedAttr(SettingUserIndex user) const { return GetInt(VxValue::UnpaidChged, user); }
    void SetUnpaidChangedAttr(SettingUserIndex user, int value) { SetInt(VxValue::UnpaidChged, value, user); }
    bool GetEnableStatusEvent(SettingUserIndex user) const { return GetFlag(VxValue::EnStsEvt, user); }
    void SetEnableStatusEvent(SettingUserIndex user, bool value) { SetFlag(VxValue::EnStsEvt, value, user); }
    bool GetEnableQtyEvent(SettingUserIndex user) const { return GetFlag(VxValue::EnImQtyEvt, user); }
    void SetEnableQtyEvent(SettingUserIndex user, bool value) { SetFlag(VxValue::EnImQtyEvt, value, user); }
    // The switch for an event and the way it is shown are separate values: EnStsEvt with
    // OrdStsClrSh, and EnImQtyEvt with ImEvClr. Switching an event off keeps its method for later.
    int GetStatusEventShowMethod(SettingUserIndex user) const { return GetInt(VxValue::OrdStsClrSh, user); }
    void SetStatusEventShowMethod(SettingUserIndex user, int value) { SetInt(VxValue::OrdStsClrSh, value, user); }
    int GetQtyEventShowMethod(SettingUserIndex user) const { return GetInt(VxValue::ImEvClr, user); }
    void SetQtyEventShowMethod(SettingUserIndex user, int value) { SetInt(VxValue::ImEvClr, value, user); }
    bool GetBlinkFocusedOrder(SettingUserIndex user) const { return GetFlag(VxValue::FOrBlk, user); }
    void SetBlinkFocusedOrder(SettingUserIndex user, bool value) { SetFlag(VxValue::FOrBlk, value, user); }
    bool GetShowAddOn(SettingUserIndex user) const { return GetFlag(VxValue::SwAddOn, user); }
    void SetShowAddOn(bool value, SettingUserIndex user) { SetFlag(VxValue::SwAddOn, value, user); }
    bool GetShowOrderFooter(SettingUserIndex user) const { return GetFlag(VxValue::EnOrdFter, user); }
    void SetShowOrderFooter(bool value, SettingUserIndex user) { SetFlag(VxValue::EnOrdFter, value, user); }
    bool GetConsolidateItems(SettingUserIndex user) const { return GetFlag(VxValue::ConItem, user); }
    void SetConsolidateItems(bool value, SettingUserIndex user) { SetFlag(VxValue::ConItem, value, user); }
    bool GetBeepRushOnly(SettingUserIndex user) const { return GetFlag(VxValue::BpRush, user); }
    void SetBeepRushOnly(SettingUserIndex user, bool value) { SetFlag(VxValue::BpRush, value, user); }
    int GetMaxBackupDeleted(SettingUserIndex user) const { return GetInt(VxValue::MaxBckupDel, user); }
    // Only stores the number, which starts at 10; lowering it removes nothing by itself.
    void SetMaxBackupDeleted(int value, SettingUserIndex user) { SetInt(VxValue::MaxBckupDel, value, user); }

    // Panels, screen and footer.
    int GetDefaultPanelFormat(SettingUserIndex user) const { return GetInt(VxValue::OrderSwFmt, user); }
    // The default format is one number, while the enabled formats are a separate text; both start
    // as 13. Setting the default does not add it to the enabled formats, so a caller that needs
    // them to agree must update both.
    void SetDefaultPanelFormat(int value, SettingUserIndex user) { SetInt(VxValue::OrderSwFmt, value, user); }
    QString GetEnabledPanelFormats(SettingUserIndex user) const { return GetText(VxValue::EnSwFmt, user); }
    void SetEnabledPanelFormats(const QString& value, SettingUserIndex user) { SetText(VxValue::EnSwFmt, value, user); }
    bool GetShowPanelNumber(SettingUserIndex user) const { return GetFlag(VxValue::EnSwPnlNum, user); }
    void SetShowPanelNumber(bool value, SettingUserIndex user) { SetFlag(VxValue::EnSwPnlNum, value, user); }
    int GetPanelNumberAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrPnlNum, user); }
    void SetPanelNumberAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrPnlNum, value, user); }
    bool GetShowTableLine(SettingUserIndex user) const { return GetFlag(VxValue::EnSwTbLn, user); }
    void SetShowTableLine(bool value, SettingUserIndex user) { SetFlag(VxValue::EnSwTbLn, value, user); }
    int GetTableLineAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrTblLn, user); }
    void SetTableLineAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrTblLn, value, user); }
    int GetTableLineType(SettingUserIndex user) const { return GetInt(VxValue::TblLnType, user); }
    void SetTableLineType(int value, SettingUserIndex user) { SetInt(VxValue::TblLnType, value, user); }
    int GetTableLineChar(SettingUserIndex user) const { return GetInt(VxValue::TblLnChar, user); }
    // The character is passed and stored as a number, as is the summary border character. The
    // marks for focused, bumped and finished items are kept as text instead.
    void SetTableLineChar(int value, SettingUserIndex user) { SetInt(VxValue::TblLnChar, value, user); }
    int GetDefaultPanelAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrDefPnl, user); }
    void SetDefaultPanelAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrDefPnl, value, user); }
    int GetDefaultScreenAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrDefScr, user); }
    void SetDefaultScreenAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrDefScr, value, user); }
    int GetFooterUserInfoAttr(SettingUserIndex user) const { return GetInt(VxValue::ScrFtrUrIf, user); }
    void SetFooterUserInfoAttr(int value, SettingUserIndex user) { SetInt(VxValue::ScrFtrUrIf, value, user); }
    int GetSystemInfoAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrSysInfo, user); }
    void SetSystemInfoAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrSysInfo, value, user); }
    int GetWaitingInfoAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrWLst, user); }
    void SetWaitingInfoAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrWLst, value, user); }
    int GetWaitingInfoPos(SettingUserIndex user) const { return GetInt(VxValue::WListPos, user); }
    void SetWaitingInfoPos(int value, SettingUserIndex user) { SetInt(VxValue::WListPos, value, user); }
    int GetContinueInfoPos(SettingUserIndex user) const { return GetInt(VxValue::ContPos, user); }
    void SetContinueInfoPos(int value, SettingUserIndex user) { SetInt(VxValue::ContPos, value, user); }
    bool GetSecondRowDown(SettingUserIndex user) const { return GetFlag(VxValue::LnDown, user); }
    // The setters from here to the end of this group take the user first; those above them take
    // the value first.
    void SetSecondRowDown(SettingUserIndex user, bool value) { SetFlag(VxValue::LnDown, value, user); }
    int GetCardTimeout(SettingUserIndex user) const { return GetInt(VxValue::CrdTmout, user); }
    void SetCardTimeout(SettingUserIndex user, int value) { SetInt(VxValue::CrdTmout, value, user); }
    int GetKeyboardType(SettingUserIndex user) const { return GetInt(VxValue::KeyLgd, user); }
    void SetKeyboardType(SettingUserIndex user, int value) { SetInt(VxValue::KeyLgd, value, user); }

    // Focus and marks.
    int GetFocusItemMethod(SettingUserIndex user) const { return GetInt(VxValue::FcsItmMed, user); }
    // The setters in this group take the user first, with the single exception of
    // SetExpoFinishedChar.
    void SetFocusItemMethod(SettingUserIndex user, int value) { SetInt(VxValue::FcsItmMed, value, user); }
    int GetFocusItemAttr(SettingUserIndex user) const { return GetInt(VxValue::FcsItmAttr, user); }
    void SetFocusItemAttr(SettingUserIndex user, int value) { SetInt(VxValue::FcsItmAttr, value, user); }
    QString GetFocusItemChar(SettingUserIndex user) const { return GetText(VxValue::FcsItmChar, user); }
    void SetFocusItemChar(SettingUserIndex user, const QString& value) { SetText(VxValue::FcsItmChar, value, user); }
    bool GetMarkBumpedItem(SettingUserIndex user) const { return GetFlag(VxValue::BmpImMt, user); }
    // Marking and colouring a bumped item are two switches that do not exclude each other. By
    // default the mark is on, with "#", and the colour is off. The character and colour stay
    // stored while their switch is off.
    void SetMarkBumpedItem(SettingUserIndex user, bool value) { SetFlag(VxValue::BmpImMt, value, user); }
    QString GetBumpedItemChar(SettingUserIndex user) const { return GetText(VxValue::BmpItmChr, user); }
    void SetBumpedItemChar(SettingUserIndex user, const QString& value) { SetText(VxValue::BmpItmChr, value, user); }
    bool GetColorBumpedItem(SettingUserIndex user) const { return GetFlag(VxValue::BmpImCr, user); }
    void SetColorBumpedItem(SettingUserIndex user, bool value) { SetFlag(VxValue::BmpImCr, value, user); }
    int GetBumpedItemAttr(SettingUserIndex user) const { return GetInt(VxValue::BmpItmAttr, user); }
    void SetBumpedItemAttr(SettingUserIndex user, int value) { SetInt(VxValue::BmpItmAttr, value, user); }
    bool GetExpoMarkFinished(SettingUserIndex user) const { return GetFlag(VxValue::ExpImMt, user); }
    void SetExpoMarkFinished(SettingUserIndex user, bool value) { SetFlag(VxValue::ExpImMt, value, user); }
    QString GetExpoFinishedChar(SettingUserIndex user) const { return GetText(VxValue::ExpFshChr, user); }
    // Value first here, while the setter for the force-bumped character just below takes the user
    // first. Check the order when copying a call from one to the other.
    void SetExpoFinishedChar(const QString& value, SettingUserIndex user) { SetText(VxValue::ExpFshChr, value, user); }
    QString GetExpoForceBumpedChar(SettingUserIndex user) const { return GetText(VxValue::ExpFBIC, user); }
    void SetExpoForceBumpedChar(SettingUserIndex user, const QString& value) { SetText(VxValue::ExpFBIC, value, user); }
    // Only the switch is found here. The matching colour, ExpFshAtr, is a numbered option and is
    // reached through the option table.
    bool GetExpoColorFinished(SettingUserIndex user) const { return GetFlag(VxValue::ExpImCr, user); }
    void SetExpoColorFinished(SettingUserIndex user, bool value) { SetFlag(VxValue::ExpImCr, value, user); }

    // Bumping and voids.
    int GetBumpOffMethod(SettingUserIndex user) const { return GetInt(VxValue::BmpOff, user); }
    void SetBumpOffMethod(SettingUserIndex user, int value) { SetInt(VxValue::BmpOff, value, user); }
    bool GetConfirmBumpUnpaid(SettingUserIndex user) const { return GetFlag(VxValue::CfmUnp, user); }
    void SetConfirmBumpUnpaid(SettingUserIndex user, bool value) { SetFlag(VxValue::CfmUnp, value, user); }
    bool GetConfirmBumpOutstanding(SettingUserIndex user) const { return GetFlag(VxValue::CfmBmpItm, user); }
    void SetConfirmBumpOutstanding(SettingUserIndex user, bool value) { SetFlag(VxValue::CfmBmpItm, value, user); }
    // Read as a number, although the key begins like those of the on/off flags. Do not change it
    // to GetFlag, which would merge all values other than 0.
    int GetVoidDisplayMethod(SettingUserIndex user) const { return GetInt(VxValue::EnRsvDel, user); }
    // This setter, SetVoidItemAttr and SetVoidMessageAttr take the value first; the others in this
    // group take the user first.
    void SetVoidDisplayMethod(int value, SettingUserIndex user) { SetInt(VxValue::EnRsvDel, value, user); }
    int GetVoidItemAttr(SettingUserIndex user) const { return GetInt(VxValue::AttrDelItem, user); }
    void SetVoidItemAttr(int value, SettingUserIndex user) { SetInt(VxValue::AttrDelItem, value, user); }
    // The methods with "VoidLine" in their names read the VodEd keys. The VodQt keys are behind
    // this one, GetVoidAddMessage and GetVoidMessageAttr, so the two sets can be changed without
    // touching each other.
    bool GetVoidSwitchColor(SettingUserIndex user) const { return GetFlag(VxValue::VodQtCC, user); }
    void SetVoidSwitchColor(SettingUserIndex user, bool value) { SetFlag(VxValue::VodQtCC, value, user); }
    bool GetVoidAddMessage(SettingUserIndex user) const { return GetFlag(VxValue::VodQtMs, user); }
    void SetVoidAddMessage(SettingUserIndex user, bool value) { SetFlag(VxValue::VodQtMs, value, user); }
    int GetVoidMessageAttr(SettingUserIndex user) const { return GetInt(VxValue::VodQtMsA, user); }
    void SetVoidMessageAttr(int value, SettingUserIndex user) { SetInt(VxValue::VodQtMsA, value, user); }
    // The text comes from DelMStr and is a language text by default, "QTY Modified" when the
    // language has none. It stays stored when GetVoidAddMessage is off.
    QString GetVoidMessage(SettingUserIndex user) const { return GetText(VxValue::DelMStr, user); }
    void SetVoidMessage(SettingUserIndex user, const QString& value) { SetText(VxValue::DelMStr, value, user); }
    bool GetVoidLineSwitchColor(SettingUserIndex user) const { return GetFlag(VxValue::VodEdCC, user); }
    void SetVoidLineSwitchColor(SettingUserIndex user, bool value) { SetFlag(VxValue::VodEdCC, value, user); }
    int GetVoidLineItemAttr(SettingUserIndex user) const { return GetInt(VxValue::VodEdAtr, user); }
    void SetVoidLineItemAttr(SettingUserIndex user, int value) { SetInt(VxValue::VodEdAtr, value, user); }
    bool GetVoidLineColored(SettingUserIndex user) const { return GetFlag(VxValue::VodEdChA, user); }
    void SetVoidLineColored(SettingUserIndex user, bool value) { SetFlag(VxValue::VodEdChA, value, user); }
    // VodEdLAtr differs by one letter from VodEdAtr, which GetVoidLineItemAttr reads. Both start
    // at 224, so a mix-up does not show until one of them is changed.
    int GetVoidLineAttr(SettingUserIndex user) const { return GetInt(VxValue::VodEdLAtr, user); }
    void SetVoidLineAttr(SettingUserIndex user, int value) { SetInt(VxValue::VodEdLAtr, value, user); }
    int GetVoidQuantityStyle(SettingUserIndex user) const { return GetInt(VxValue::VodEdQtD, user); }
    void SetVoidQuantityStyle(SettingUserIndex user, int value) { SetInt(VxValue::VodEdQtD, value, user); }

    // Summary window.
    int GetSummaryWindowMode(SettingUserIndex user) const { return GetInt(VxValue::SumWin, user); }
    void SetSummaryWindowMode(int value, SettingUserIndex user) { SetInt(VxValue::SumWin, value, user); }
    int GetSummaryMethod(SettingUserIndex user) const { return GetInt(VxValue::SumType, user); }
    void SetSummaryMethod(int value, SettingUserIndex user) { SetInt(VxValue::SumType, value, user); }
    int GetSummaryContents(SettingUserIndex user) const { return GetInt(VxValue::SumItmC, user); }
    void SetSummaryContents(int value, SettingUserIndex user) { SetInt(VxValue::SumItmC, value, user); }
    int GetSummaryBorderType(SettingUserIndex user) const { return GetInt(VxValue::SumLnTy, user); }
    void SetSummaryBorderType(int value, SettingUserIndex user) { SetInt(VxValue::SumLnTy, value, user); }
    int GetSummaryBorderChar(SettingUserIndex user) const { return GetInt(VxValue::SumBrChr, user); }
    // Takes a number and not a QString. The border type is a separate value and is not changed by
    // setting a character.
    void SetSummaryBorderChar(int value, SettingUserIndex user) { SetInt(VxValue::SumBrChr, value, user); }
    int GetSummaryColumns(SettingUserIndex user) const { return GetInt(VxValue::SumCols, user); }
    void SetSummaryColumns(int value, SettingUserIndex user) { SetInt(VxValue::SumCols, value, user); }
    int GetSummaryWindowAttr(SettingUserIndex user) const { return GetInt(VxValue::SumWAttr, user); }
    void SetSummaryWindowAttr(int value, SettingUserIndex user) { SetInt(VxValue::SumWAttr, value, user); }
    // SumTAttr is one letter away from SumWAttr, the window colour above. They start at 215 and
    // 210.
    int GetSummaryTextAttr(SettingUserIndex user) const { return GetInt(VxValue::SumTAttr, user); }
    void SetSummaryTextAttr(int value, SettingUserIndex user) { SetInt(VxValue::SumTAttr, value, user); }
    bool GetShowSummaryPanel(SettingUserIndex user) const { return GetFlag(VxValue::PSumSW, user); }
    // From here on the summary setters take the user first; the ones above take the value first.
    void SetShowSummaryPanel(SettingUserIndex user, bool value) { SetFlag(VxValue::PSumSW, value, user); }
    int GetSummaryPanelCount(SettingUserIndex user) const { return GetInt(VxValue::PSumCt, user); }
    void SetSummaryPanelCount(SettingUserIndex user, int value) { SetInt(VxValue::PSumCt, value, user); }
    // Concerns SmSrtBy only. The numbered options SortBy and SortDesc are separate settings with
    // their own defaults.
    int GetSummarySortBy(SettingUserIndex user) const { return GetInt(VxValue::SmSrtBy, user); }
    void SetSummarySortBy(SettingUserIndex user, int value) { SetInt(VxValue::SmSrtBy, value, user); }
    int GetSummarySortOrder(SettingUserIndex user) const { return GetInt(VxValue::SmSrtIn, user); }
    void SetSummarySortOrder(SettingUserIndex user, int value) { SetInt(VxValue::SmSrtIn, value, user); }

protected:
    // The result is used unchecked as an index into m_userValues, so it has to be 0 or 1.
    static int Slot(SettingUserIndex user) { return SlotOf(user); }
    // Replaces the whole packed entry at a position from 0 to 23, without a check. The low byte
    // must stay the id of that row, or GetDvmValue no longer finds the format. PackDvmValue leaves
    // the low byte at 0, so add the id to its result.
    void SetDvmEntry(int index, int entry) { m_dvm[index] = entry; }

    // One text per VxValue, indexed by the enum number. The slots of per-user values exist here
    // too but keep their first default, since GetText and SetText go to the user store for them.
    std::vector<QString> m_stationValues;
    // The outer index is the user's slot, the inner one the enum number. Slots of station-level
    // values are present but not used by GetText or SetText. The constructor gives the vectors
    // their full length; they must not shrink, because access is not checked.
    std::array<std::vector<QString>, 2> m_userValues;

private:
    // Packed entries in the order of DvmBuiltIns. They are private, so derived classes go through
    // GetDvmEntry and SetDvmEntry.
    std::array<int, kDvmCount> m_dvm{};
    // Has no VxValue id, so every new object starts with the title shown, whatever was set in an
    // earlier one.
    bool m_showTitle = true;
    CBackupDB* m_database = nullptr;
};
