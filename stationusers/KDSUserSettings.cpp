/*
 * Loads one user's settings into the view, the key map, the name box and m_settings, and closes a
 * transaction on the user's screen. Both paths can re-sort the main list: a load does so only when
 * the automatic sort's key or direction changed, the end of a transaction whenever the automatic
 * sort is on.
 */
#include "stationusers/KDSUser.h"

#include "common/VXSetting.h"
#include "stations/KeyCommand.h"

namespace {

constexpr int kDefaultAutoBumpMinutes = 60;

QString keyTextOf(const CKDSKeyEvent& keys, int command)
{
    QString caption;
    QString text;
    keys.GetKeyHelp(command, caption, text);
    return text;
}

} // namespace

void CKDSUser::LoadUserSettings(const CVXSetting& settings, int userIndex)
{
    const SettingUserIndex user = ToSettingUserIndex(userIndex);
    m_userIndex = userIndex;
    m_view.LoadSettings(settings, userIndex);
    // Both users of a station work with user A's keys and keyboard.
    m_keyEvent.BuildKeyMap(settings, SettingUserIndex::A);
    m_settings.blinkEnabled = true;

    m_settings.nameAttr = settings.GetScreenNameAttr(user);
    m_settings.focusAttr = settings.GetCaptionFocusAttr(user);
    m_nameText.SetText(settings.GetScreenName(user), m_settings.nameAttr);
    m_nameBox.SetAttribute(settings.GetDefaultScreenAttr(user));
    SetOrderIdInput(m_view.IsOrderIdInputMode());

    // The old sort values are saved before the loads below overwrite them, for the comparison at
    // the end.
    const int sortBy = m_settings.sortBy;
    const int sortDescending = m_settings.sortDescending;
    Settings& s = m_settings;
    s.beepOnNewOrder = settings.GetUserOptionBool(kOptionBpOrd, user, false);
    s.beepDuration = settings.GetUserOptionInt(kOptionBpDur, user, 0);
    s.beepRushOnly = settings.GetBeepRushOnly(user);
    s.keyboardType = settings.GetKeyboardType(user);
    s.beepOnPrompt = settings.GetUserOptionBool(kOptionBpPOS, user, false);
    s.confirmBumpUnpaid = settings.GetConfirmBumpUnpaid(user);
    s.confirmBumpOutstanding = settings.GetConfirmBumpOutstanding(user);
    // Reads the key map, so BuildKeyMap must have run first; otherwise the parked window would
    // name the keys of the former map.
    m_view.GetParkedWindow().SetKeyNames(keyTextOf(m_keyEvent, CmdParkedPageUp),
                                         keyTextOf(m_keyEvent, CmdParkedPageDown));
    s.autoBumpEnabled = settings.GetUserOptionBool(kOptionEnAutoBmp, user, false);
    s.autoBumpMinutes = settings.GetUserOptionInt(kOptionAutoBmpMins, user, kDefaultAutoBumpMinutes);
    s.autoBumpParkedEnabled = settings.GetUserOptionBool(kOptionEnAtBpPo, user, false);
    s.autoBumpParkedMinutes = settings.GetUserOptionInt(kOptionAtBpPoMins, user, kDefaultAutoBumpMinutes);
    s.autoBumpRestore = settings.GetUserOptionBool(kOptionAtBpRes, user, false);
    s.sortMode = settings.GetUserOptionInt(kOptionSortMode, user, Settings::kAutoSort);
    s.sortBy = settings.GetUserOptionInt(kOptionSortBy, user, 0);
    s.sortDescending = settings.GetUserOptionInt(kOptionSortDesc, user, 0);
    s.rushOnTop = settings.GetUserOptionInt(kOptionMRushTop, user, 0) != 0;

    // A reload with the same key and direction skips the sort, because SortOrders also moves the
    // page and the focus to the first order. Going from sortBy 0 to 2 under automatic sort does
    // re-sort.
    if (s.sortMode == Settings::kAutoSort && (s.sortBy != sortBy || s.sortDescending != sortDescending))
        ResortIfAuto();
}

void CKDSUser::EndTransaction()
{
    m_storedHeader.Set({});
    // ResortIfAuto redraws nothing when the automatic sort is off or the sort fails, so the
    // refresh after it does not depend on its result.
    ResortIfAuto();
    RefreshOrders();
    m_view.SetInTransaction(false);
    m_view.RefreshSideSummary();
}

