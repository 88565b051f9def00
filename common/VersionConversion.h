#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class CXML;
class CVXSetting;

// How key-assignment texts are read and written and how an old device code
// becomes a virtual-key code. The station keyboard supplies the real ones
// (stations/StationKeyCodec.h); the settings code does not depend on it.
struct SettingsKeyCodec {
    // -1 for a device code the key table does not know.
    std::function<int(int deviceCode)> vkFromDeviceCode;
    std::function<bool(const QString& text, int& first, int& second)> parseKeyAssignment;
    std::function<QString(int first, int second)> formatKeyAssignment;
};

// Converts a settings file of the earlier format, which has no "Version" on
// its root, once: every stored key assignment of "Default" and of each
// station's users is re-coded from device codes to virtual-key codes, and
// the save marks the file with the current version.
class CVersionConversion {
public:
    explicit CVersionConversion(SettingsKeyCodec codec);
    virtual ~CVersionConversion() = default;

    int Run() { return ConvertIfNeeded(); }
    // -1 when there is nothing to do; 1 after a converted file was saved, 0
    // when the save failed.
    int ConvertIfNeeded();
    // True for a missing file and for a settings file without a version; a
    // file that cannot be parsed is never converted.
    static bool NeedsConversion();
    // Station -1: "Default", through a settings object loaded with its key
    // options emptied. Any other: the texts stored in that station's user
    // elements, changed where they stand, so nothing falls back or doubles.
    void ConvertStation(int station, CXML& xml) const;
    // A code that is not known is kept, with a log line.
    QString ConvertKeyText(const QString& text) const;

    // The settings keys of every converted field, in conversion order.
    static const QStringList& ConvertedKeyNames();

    // One field each: the stored key texts of both users in the settings
    // object are re-coded; unassigned keys stay empty.
    void ConvertRefreshKey(CVXSetting& setting) const;
    void ConvertBumpKey(CVXSetting& setting) const;
    void ConvertUnbumpKey(CVXSetting& setting) const;
    void ConvertItemBumpKey(CVXSetting& setting) const;
    void ConvertHighlightFirstKey(CVXSetting& setting) const;
    void ConvertHighlightLastKey(CVXSetting& setting) const;
    void ConvertHighlightNextKey(CVXSetting& setting) const;
    void ConvertHighlightPrevKey(CVXSetting& setting) const;
    void ConvertDialogYesKey(CVXSetting& setting) const;
    void ConvertDialogNoKey(CVXSetting& setting) const;
    void ConvertPageDownKey(CVXSetting& setting) const;
    void ConvertPageUpKey(CVXSetting& setting) const;
    void ConvertTransferKey(CVXSetting& setting) const;
    void ConvertPanelsPerScreenKey(CVXSetting& setting) const;
    void ConvertNextItemKey(CVXSetting& setting) const;
    void ConvertPrevItemKey(CVXSetting& setting) const;
    void ConvertStatusDialogKey(CVXSetting& setting) const;
    void ConvertHelpKey(CVXSetting& setting) const;
    void ConvertSummaryKey(CVXSetting& setting) const;
    void ConvertSummaryPageDownKey(CVXSetting& setting) const;
    void ConvertSummaryPageUpKey(CVXSetting& setting) const;
    void ConvertTrainingKey(CVXSetting& setting) const;
    void ConvertPictureNextKey(CVXSetting& setting) const;
    void ConvertPicturePrevKey(CVXSetting& setting) const;
    void ConvertExitKey(CVXSetting& setting) const;
    void ConvertBumpOffKey(CVXSetting& setting) const;
    void ConvertOrderStatusKey(CVXSetting& setting) const;

private:
    void ConvertDefault(CXML& xml) const;
    void ConvertStoredKeys(CXML& xml, int station) const;
    int ConvertCode(int code) const;

    SettingsKeyCodec m_codec;
};
