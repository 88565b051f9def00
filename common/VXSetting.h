#pragma once

#include "common/SettingDescriptor.h"
#include "common/VXSettingOptionIds.h"
#include "common/VXSettingValues.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class CXML;
class VXSettingSections;


// Every table option in id order, with its key, scope and built-in default.
const std::vector<SettingOption>& VxOptionTable();
// The row of an option id; nullptr for an id outside the table.
const SettingOption* FindVxOption(int id);
// Key options a load without default keys leaves unassigned unless stored.
const std::vector<int>& VxKeyOptionsClearedWithoutDefaults();

// The settings of one station (0..199) or of the "Default" section (-1):
// named values, table options, icon options and key assignments, with the
// fallback from the station to "Default" to the built-in default.
class CVXSetting : public CVXSettingValues {
public:
    static constexpr int kUserCount = 2;
    static constexpr int kBumpOffKeyCount = 32;
    static constexpr int kOrderStatusKeyCount = 5;
    static constexpr int kMaxStation = 199;

    CVXSetting();

    // Loads a station (-1: "Default") from the given open settings document,
    // or from the settings file when none is given. Both users are read; the
    // second argument is not used.
    void Load(int station, SettingUserIndex user, CXML* xml, bool keepDefaultKeys);
    // Writes this station into the settings file.
    bool Save();
    void PutStation(CXML& xml);
    int ReadStationPart(int station, CXML& xml);
    void ReadUserPart(int station, SettingUserIndex user, CXML& xml, bool keepDefaultKeys);
    void PutStationPart(CXML& xml, int station);
    void PutUserPart(CXML& xml, int station, SettingUserIndex user);
    void ReadOrderStatusKeys(CXML& xml, int station, SettingUserIndex user, bool fallBack);
    void PutOrderStatusKeys(CXML& xml, int station, SettingUserIndex user);

    // Element navigation; a missing element is created.
    static bool EnterDefaultElement(CXML& xml);
    static bool EnterSystemElement(CXML* xml);
    static bool EnterStationElement(CXML& xml, int station);
    static bool EnterUserElement(CXML& xml, int station, SettingUserIndex user);
    static QString GetStationElementName(int station);

    // Lookups with fallback to "Default".
    static QString GetStationText(CXML& xml, int station, const QString& key, const QString& defaultText);
    static int GetStationInt(CXML& xml, int station, const QString& key, int defaultValue);
    static QString GetUserText(CXML& xml, int station, SettingUserIndex user, const QString& key,
                               const QString& defaultText, bool fallBack);
    static int GetUserInt(CXML& xml, int station, SettingUserIndex user, const QString& key, int defaultValue);
    static QString ReadDefaultText(CXML& xml, const QString& key);
    static QString ReadSystemText(CXML* xml, const QString& key, const QString& defaultText);

    // Writers; with compare, a station value equal to "Default"'s is removed.
    static bool PutStationText(CXML& xml, int station, const QString& key, const QString& text, bool compare);
    static bool PutStationInt(CXML& xml, int station, const QString& key, int value, bool compare);
    static bool PutUserText(CXML& xml, int station, SettingUserIndex user, const QString& key, const QString& text,
                            bool compare);
    static bool PutUserInt(CXML& xml, int station, SettingUserIndex user, const QString& key, int value, bool compare);
    static bool PutSystemText(CXML& xml, const QString& key, const QString& text);
    static bool DropUserB(CXML& xml, int station);
    // Runs the visitor with the cursor on each user element the station
    // stores itself ("UserA", then "UserB"); creates nothing.
    static void VisitOwnUserElements(CXML& xml, int station, const std::function<void(CXML&)>& visit);

    int GetStationNumber() const { return m_station; }

    // Table options. The names are the table's, built once for every setting.
    static const SettingOptionMap& OptionNames();
    void SetOptionDefaults();
    void SetStationOptionDefaults();
    void SetUserOptionDefaults();
    void ClearIconOptions();
    void ReadIconOptions(CXML* xml);
    void PutIconOptions(CXML& xml);

    QString GetStationOptionText(int index, const QString& defaultText) const;
    QString GetUserOptionText(int index, SettingUserIndex user, const QString& defaultText) const;
    QString GetIconOptionText(int index, const QString& defaultText) const;
    int GetStationOptionInt(int index, int defaultValue) const;
    int GetUserOptionInt(int index, SettingUserIndex user, int defaultValue) const;
    bool GetStationOptionBool(int index, bool defaultValue) const;
    bool GetUserOptionBool(int index, SettingUserIndex user, bool defaultValue) const;
    bool SetStationOptionText(int index, const QString& text);
    bool SetUserOptionText(int index, SettingUserIndex user, const QString& text);
    bool SetIconOptionText(int index, const QString& text);
    void SetStationOptionInt(int index, int value);
    void SetUserOptionInt(int index, SettingUserIndex user, int value);
    void SetStationOptionBool(int index, bool value);
    void SetUserOptionBool(int index, SettingUserIndex user, bool value);
    // Whether a table option currently has an entry (a built-in default or a
    // stored value).
    bool HasStationOption(int index) const;
    bool HasUserOption(int index, SettingUserIndex user) const;

    // Key assignments of a user; "which" 0 is the first key of a pair, any
    // other value the second.
    QString GetRefreshKey(SettingUserIndex user) const { return KeyOption(kOptionKeyRefh, kOptionKeyRefh, user, 0); }
    void SetRefreshKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionKeyRefh, kOptionKeyRefh, key, user, 0);
    }
    QString GetBumpKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKeyDelFcs1, kOptionKeyDelFcs2, user, which);
    }
    void SetBumpKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKeyDelFcs1, kOptionKeyDelFcs2, key, user, which);
    }
    QString GetUnbumpKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKeyRst1, kOptionKeyRst2, user, which);
    }
    void SetUnbumpKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKeyRst1, kOptionKeyRst2, key, user, which);
    }
    QString GetItemBumpKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKeyDelItmFcs1, kOptionKeyDelItmFcs2, user, which);
    }
    void SetItemBumpKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKeyDelItmFcs1, kOptionKeyDelItmFcs2, key, user, which);
    }
    QString GetHighlightFirstKey(SettingUserIndex user) const
    {
        return KeyOption(kOptionKeyFirst, kOptionKeyFirst, user, 0);
    }
    void SetHighlightFirstKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionKeyFirst, kOptionKeyFirst, key, user, 0);
    }
    QString GetHighlightLastKey(SettingUserIndex user) const
    {
        return KeyOption(kOptionKeyLast, kOptionKeyLast, user, 0);
    }
    void SetHighlightLastKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionKeyLast, kOptionKeyLast, key, user, 0);
    }
    QString GetHighlightNextKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKeyNext1, kOptionKeyNext2, user, which);
    }
    void SetHighlightNextKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKeyNext1, kOptionKeyNext2, key, user, which);
    }
    QString GetHighlightPrevKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKeyPrev1, kOptionKeyPrev2, user, which);
    }
    void SetHighlightPrevKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKeyPrev1, kOptionKeyPrev2, key, user, which);
    }
    QString GetDialogYesKey(SettingUserIndex user) const { return KeyOption(kOptionCfmYes, kOptionCfmYes, user, 0); }
    void SetDialogYesKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionCfmYes, kOptionCfmYes, key, user, 0);
    }
    QString GetDialogNoKey(SettingUserIndex user) const { return KeyOption(kOptionCfmNo, kOptionCfmNo, user, 0); }
    void SetDialogNoKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionCfmNo, kOptionCfmNo, key, user, 0);
    }
    QString GetPageDownKey(SettingUserIndex user) const { return KeyOption(kOptionKeyPgDn, kOptionKeyPgDn, user, 0); }
    void SetPageDownKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionKeyPgDn, kOptionKeyPgDn, key, user, 0);
    }
    QString GetPageUpKey(SettingUserIndex user) const { return KeyOption(kOptionKeyPgUP, kOptionKeyPgUP, user, 0); }
    void SetPageUpKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionKeyPgUP, kOptionKeyPgUP, key, user, 0);
    }
    QString GetTransferKey(SettingUserIndex user) const { return KeyOption(kOptionKeyTrsf, kOptionKeyTrsf, user, 0); }
    void SetTransferKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionKeyTrsf, kOptionKeyTrsf, key, user, 0);
    }
    QString GetPanelsPerScreenKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionChgFmtK1, kOptionChgFmtK2, user, which);
    }
    void SetPanelsPerScreenKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionChgFmtK1, kOptionChgFmtK2, key, user, which);
    }
    QString GetNextItemKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKeyItmNxt1, kOptionKeyItmNxt2, user, which);
    }
    void SetNextItemKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKeyItmNxt1, kOptionKeyItmNxt2, key, user, which);
    }
    QString GetPrevItemKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKeyItmPrv1, kOptionKeyItmPrv2, user, which);
    }
    void SetPrevItemKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKeyItmPrv1, kOptionKeyItmPrv2, key, user, which);
    }
    QString GetStatusDialogKey(SettingUserIndex user) const
    {
        return KeyOption(kOptionKStsDlg, kOptionKStsDlg, user, 0);
    }
    void SetStatusDialogKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionKStsDlg, kOptionKStsDlg, key, user, 0);
    }
    QString GetHelpKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKHelp0, kOptionKHelp1, user, which);
    }
    void SetHelpKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKHelp0, kOptionKHelp1, key, user, which);
    }
    QString GetExitKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKExit0, kOptionKExit1, user, which);
    }
    void SetExitKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKExit0, kOptionKExit1, key, user, which);
    }
    QString GetSummaryKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKeySum1, kOptionKeySum2, user, which);
    }
    void SetSummaryKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKeySum1, kOptionKeySum2, key, user, which);
    }
    QString GetSummaryPageDownKey(SettingUserIndex user) const
    {
        return KeyOption(kOptionSumPgDn, kOptionSumPgDn, user, 0);
    }
    void SetSummaryPageDownKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionSumPgDn, kOptionSumPgDn, key, user, 0);
    }
    QString GetSummaryPageUpKey(SettingUserIndex user) const
    {
        return KeyOption(kOptionSumPgUp, kOptionSumPgUp, user, 0);
    }
    void SetSummaryPageUpKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionSumPgUp, kOptionSumPgUp, key, user, 0);
    }
    QString GetTrainingKey(SettingUserIndex user, int which) const
    {
        return KeyOption(kOptionKeySwCd1, kOptionKeySwCd2, user, which);
    }
    void SetTrainingKey(const QString& key, SettingUserIndex user, int which)
    {
        SetKeyOption(kOptionKeySwCd1, kOptionKeySwCd2, key, user, which);
    }
    QString GetPictureNextKey(SettingUserIndex user) const
    {
        return KeyOption(kOptionKeyPicNxt, kOptionKeyPicNxt, user, 0);
    }
    void SetPictureNextKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionKeyPicNxt, kOptionKeyPicNxt, key, user, 0);
    }
    QString GetPicturePrevKey(SettingUserIndex user) const
    {
        return KeyOption(kOptionKeyPicPrv, kOptionKeyPicPrv, user, 0);
    }
    void SetPicturePrevKey(const QString& key, SettingUserIndex user)
    {
        SetKeyOption(kOptionKeyPicPrv, kOptionKeyPicPrv, key, user, 0);
    }

    // Bump-off keys "FnshKey0".."FnshKey31" and order-status keys
    // "ordstsk0".."ordstsk4"; mind the differing argument orders.
    QString GetBumpOffKey(int index, SettingUserIndex user) const;
    void SetBumpOffKey(int index, const QString& key, SettingUserIndex user);
    QString GetOrderStatusKey(SettingUserIndex user, int index) const;
    void SetOrderStatusKey(SettingUserIndex user, int index, const QString& key);
    bool IsBumpOffKeysEnabled(SettingUserIndex user) const { return GetUserOptionBool(kOptionEnDel, user, false); }
    bool IsOrderStatusKeysEnabled(SettingUserIndex user) const
    {
        return GetUserOptionBool(kOptionEnStatus, user, false);
    }
    void SetBumpOffKeysEnabled(int enabled, SettingUserIndex user)
    {
        SetUserOptionBool(kOptionEnDel, user, (enabled & 0xFF) != 0);
    }
    void SetOrderStatusKeysEnabled(int enabled, SettingUserIndex user)
    {
        SetUserOptionBool(kOptionEnStatus, user, (enabled & 0xFF) != 0);
    }

    // Shared printer definitions, order status names and bump-bar maps. Each
    // opens the settings file on its own; the readers never save it.
    static QString GetPrinterElementName(int printerType);
    static bool EnterTicketPrinterElement(CXML& xml);
    // Characters per line of the printer type; 40 when none is stored.
    static int GetTicketPrinterWidth(int printerType);
    // Appends exactly seven texts, "t0" to "t6", empty when absent.
    static void LoadTicketFormatTags(int printerType, QStringList& tags);
    static bool SaveTicketPrinterWidth(int printerType, int width);
    static bool SaveTicketFormatTags(int printerType, const QStringList& tags);
    // Appends the five names of order status 0..4 to an empty list, the
    // built-in names when none is stored; returns the list's size.
    static int ReadOrderStatusNames(CXML& xml, QStringList& names);
    static int LoadOrderStatusNames(QStringList& names);
    // Writes one name per position; positions past the list stay as they are.
    static bool WriteOrderStatusNames(CXML& xml, const QStringList& names);
    static bool SaveOrderStatusNames(const QStringList& names);
    static QString GetBumpBarElementName(int bumpBarType);
    static constexpr int kBumpBarKeyCount = 17;
    using BumpBarKeys = std::array<quint8, kBumpBarKeyCount>;
    // The codes every model sends when the file stores none.
    static const BumpBarKeys& BuiltInBumpBarKeys();
    static void LoadBumpBarKeys(int bumpBarType, BumpBarKeys& keys);
    static bool SaveBumpBarKeys(int bumpBarType, const BumpBarKeys& keys);
    // Puts one model's map into an open settings document.
    static bool WriteBumpBarKeys(CXML& xml, int bumpBarType, const BumpBarKeys& keys);
    // The maps of all six models, Option-A to Option-E, then Option-G.
    static constexpr int kBumpBarTypeCount = 6;
    using BumpBarMaps = std::array<BumpBarKeys, kBumpBarTypeCount>;
    // All six maps in one save.
    static bool SaveBumpBarMaps(const BumpBarMaps& maps);

    // Every station's controller address ("0.0.0.0" lists as empty), port
    // and device type (0 for an unknown one), from the given document or
    // the settings file. The device types may be left out.
    static constexpr int kStationCount = 200;
    using StationTexts = std::array<QString, kStationCount>;
    using StationInts = std::array<int, kStationCount>;
    static int LoadStationAddresses(StationTexts& addresses, StationTexts& ports, StationInts* deviceTypes, CXML* xml);
    // Leaves the station element with only its number, address and port, so
    // everything else comes from "Default"; saves the file.
    static void ResetStationToDefault(int station);

private:
    QString KeyOption(int first, int second, SettingUserIndex user, int which) const;
    void SetKeyOption(int first, int second, const QString& key, SettingUserIndex user, int which);

    void ReadDvmTable(VXSettingSections& lookup);
    void PutDvmTable(VXSettingSections& sections);

    int m_station = -1;
    std::array<std::array<QString, kBumpOffKeyCount>, kUserCount> m_bumpOffKeys;
    std::array<std::array<QString, kOrderStatusKeyCount>, kUserCount> m_orderStatusKeys;

    SettingOptionMap m_stationOptions;
    std::array<SettingOptionMap, kUserCount> m_userOptions;
    SettingOptionMap m_iconOptions;
};
