/*
 * Rewrites the key assignments in a settings file that has no version value, turning device codes
 * into virtual key codes through the codec given to the constructor. ConvertIfNeeded drives the
 * work: it checks the version, opens one XML document, converts the default settings and then the
 * numbered stations in it, and saves once. The defaults go through a loaded CVXSetting and its
 * accessors, while station values are edited directly in the XML. Both routes end in
 * ConvertKeyText, which recodes the two codes of an assignment. A second pass over the result
 * would read converted codes as device codes, so the version check has to come first.
 */
#include "common/VersionConversion.h"

#include "common/Log.h"
#include "common/VXSetting.h"
#include "common/XML.h"

#include <QFileInfo>

namespace {

// Root element that NeedsConversion expects when it opens the settings file.
const QString kRootName = QStringLiteral("Setting");
// Value under the root whose presence, with non-empty text, tells that the key codes need no
// conversion.
const QString kVersion = QStringLiteral("Version");

// The key options of the converted fields, in conversion order: refresh,
// bump, unbump, item bump, highlight first, last, next, previous, dialog
// yes, no, page down, up, transfer, panels per screen, next item, previous
// item, status dialog, help, summary, summary page down, up, training,
// picture next, previous, exit.
constexpr int kKeyOptions[] = {113, 115, 116, 118, 119, 121, 122, 124, 126, 128, 129, 131, 132,
                               133, 134, 136, 138, 140, 142, 143, 145, 146, 148, 149, 151, 153,
                               154, 159, 160, 162, 164, 166, 167, 169, 171, 156, 157};

} // namespace

// Takes the codec by value and moves it into the member, so the converter holds its own codec for
// all later parsing, translation and formatting.
CVersionConversion::CVersionConversion(SettingsKeyCodec codec)
    : m_codec(std::move(codec))
{
}

// Gives the XML names of the key values that ConvertStoredKeys looks up in a station. It must
// cover the same fields as the converter table in ConvertDefault; a field added to only one of
// them would be converted for the defaults or for the stations, but not for both.
const QStringList& CVersionConversion::ConvertedKeyNames()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and the option lookups run once.
    static const QStringList names = [] {
        QStringList list;
        // Each number must be an option that FindVxOption knows, because its result is used
        // directly. A field with two keys has two numbers here, such as 115 and 116 for bump.
        for (int id : kKeyOptions)
            list << FindVxOption(id)->value.Key();
        // These names are numbered from zero: FnshKey0, FnshKey1 and so on up to the count minus
        // one. The ordstsk names below follow the same pattern.
        for (int i = 0; i < CVXSetting::kBumpOffKeyCount; ++i)
            list << QStringLiteral("FnshKey%1").arg(i);
        for (int i = 0; i < CVXSetting::kOrderStatusKeyCount; ++i)
            list << QStringLiteral("ordstsk%1").arg(i);
        return list;
    }();
    return names;
}

// Decides from the file alone and changes nothing. A missing file counts as needing conversion, a
// file that cannot be read does not, and otherwise the version value decides.
bool CVersionConversion::NeedsConversion()
{
    const QString file = CBaseSetting::SettingsFileName();
    if (!QFileInfo::exists(file))
        return true;
    CXML xml;
    if (!xml.Open(file, kRootName, false)) {
        // Without a readable file the version is unknown, so the answer is no and the codes stay
        // as they are; the log entry is the only trace of this.
        theLog.Write(QStringLiteral("Settings file %1 cannot be read; key codes not converted").arg(file));
        return false;
    }
    QString version;
    // The version is looked up from the root, so the cursor has to be there before GetValue.
    xml.GoToRoot();
    // An empty version is treated like an absent one.
    return !xml.GetValue(kVersion, version) || version.isEmpty();
}

// Returns -1 when no conversion is needed, 0 when the settings file could not be opened or saved,
// and 1 when the converted file was saved.
int CVersionConversion::ConvertIfNeeded()
{
    if (!NeedsConversion())
        return -1;
    theLog.Write(QStringLiteral("Settings file without version: converting key codes"));
    CXML xml;
    if (!CBaseSetting::OpenSettingsFile(xml))
        return 0;
    // Station -1 stands for the default settings. It shares the XML document with the numbered
    // stations, so all changes gather in memory until the save.
    ConvertStation(-1, xml);
    // The upper bound is included: with a kMaxStation of 3, stations 0, 1, 2 and 3 would be
    // visited.
    for (int station = 0; station <= CVXSetting::kMaxStation; ++station)
        ConvertStation(station, xml);
    // One save, so a file is either converted whole and marked, or untouched.
    return CBaseSetting::SaveSettingsFile(xml) ? 1 : 0;
}

void CVersionConversion::ConvertStation(int station, CXML& xml) const
{
    if (station == -1)
        ConvertDefault(xml);
    else
        ConvertStoredKeys(xml, station);
}

// Loads the defaults into one CVXSetting, lets every converter in the table change its own field
// there, and then puts the result back into the same XML document. Nothing reaches the document
// before PutStation.
void CVersionConversion::ConvertDefault(CXML& xml) const
{
    CVXSetting setting;
    setting.Load(-1, SettingUserIndex::A, &xml, false);
    using Converter = void (CVersionConversion::*)(CVXSetting&) const;
    // A new key field needs its converter here as well as its name in ConvertedKeyNames. Each
    // entry must appear once, since a repeated one would translate codes that are already
    // converted.
    static constexpr Converter kConverters[] = {
        &CVersionConversion::ConvertRefreshKey,         &CVersionConversion::ConvertBumpKey,
        &CVersionConversion::ConvertUnbumpKey,          &CVersionConversion::ConvertItemBumpKey,
        &CVersionConversion::ConvertHighlightFirstKey,  &CVersionConversion::ConvertHighlightLastKey,
        &CVersionConversion::ConvertHighlightNextKey,   &CVersionConversion::ConvertHighlightPrevKey,
        &CVersionConversion::ConvertDialogYesKey,       &CVersionConversion::ConvertDialogNoKey,
        &CVersionConversion::ConvertPageDownKey,        &CVersionConversion::ConvertPageUpKey,
        &CVersionConversion::ConvertTransferKey,        &CVersionConversion::ConvertPanelsPerScreenKey,
        &CVersionConversion::ConvertNextItemKey,        &CVersionConversion::ConvertPrevItemKey,
        &CVersionConversion::ConvertStatusDialogKey,    &CVersionConversion::ConvertHelpKey,
        &CVersionConversion::ConvertSummaryKey,         &CVersionConversion::ConvertSummaryPageDownKey,
        &CVersionConversion::ConvertSummaryPageUpKey,   &CVersionConversion::ConvertTrainingKey,
        &CVersionConversion::ConvertPictureNextKey,     &CVersionConversion::ConvertPicturePrevKey,
        &CVersionConversion::ConvertExitKey,            &CVersionConversion::ConvertBumpOffKey,
        &CVersionConversion::ConvertOrderStatusKey,
    };
    for (Converter convert : kConverters)
        (this->*convert)(setting);
    setting.PutStation(xml);
}

namespace {

// Re-codes keys 0..count-1 of both users through a field's accessors; an
// unassigned key stays empty.
void RecodeKeys(const CVersionConversion& conversion, int count,
                const std::function<QString(SettingUserIndex user, int index)>& get,
                const std::function<void(SettingUserIndex user, int index, const QString& text)>& set)
{
    // Get and set receive the same user and index, so each key is replaced in place. With a count
    // of 2 and two users, up to four keys are rewritten.
    for (SettingUserIndex user : kSettingUsers) {
        for (int i = 0; i < count; ++i) {
            const QString text = get(user, i);
            if (!text.isEmpty())
                set(user, i, conversion.ConvertKeyText(text));
        }
    }
}

using SingleGet = QString (CVXSetting::*)(SettingUserIndex) const;
using SingleSet = void (CVXSetting::*)(const QString&, SettingUserIndex);
using PairGet = QString (CVXSetting::*)(SettingUserIndex, int) const;
using PairSet = void (CVXSetting::*)(const QString&, SettingUserIndex, int);

// Adapts a field with one key per user to RecodeKeys: the count is 1 and the index is ignored. The
// setter takes the text before the user, so the lambda reorders the arguments.
void RecodeSingle(const CVersionConversion& conversion, CVXSetting& s, SingleGet get, SingleSet set)
{
    RecodeKeys(conversion, 1, [&](SettingUserIndex user, int) { return (s.*get)(user); },
               [&](SettingUserIndex user, int, const QString& text) { (s.*set)(text, user); });
}

// Does the same for a field with two keys per user, passing index 0 or 1 on to the accessors.
void RecodePair(const CVersionConversion& conversion, CVXSetting& s, PairGet get, PairSet set)
{
    RecodeKeys(conversion, 2, [&](SettingUserIndex user, int which) { return (s.*get)(user, which); },
               [&](SettingUserIndex user, int which, const QString& text) { (s.*set)(text, user, which); });
}

} // namespace

// This and the following methods up to ConvertExitKey only choose the accessors of one field.
// RecodeSingle or RecodePair must match the accessor signatures; the wrong helper does not
// compile.
void CVersionConversion::ConvertRefreshKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetRefreshKey, &CVXSetting::SetRefreshKey);
}

void CVersionConversion::ConvertBumpKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetBumpKey, &CVXSetting::SetBumpKey);
}

void CVersionConversion::ConvertUnbumpKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetUnbumpKey, &CVXSetting::SetUnbumpKey);
}

void CVersionConversion::ConvertItemBumpKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetItemBumpKey, &CVXSetting::SetItemBumpKey);
}

void CVersionConversion::ConvertHighlightFirstKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetHighlightFirstKey, &CVXSetting::SetHighlightFirstKey);
}

void CVersionConversion::ConvertHighlightLastKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetHighlightLastKey, &CVXSetting::SetHighlightLastKey);
}

void CVersionConversion::ConvertHighlightNextKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetHighlightNextKey, &CVXSetting::SetHighlightNextKey);
}

void CVersionConversion::ConvertHighlightPrevKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetHighlightPrevKey, &CVXSetting::SetHighlightPrevKey);
}

void CVersionConversion::ConvertDialogYesKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetDialogYesKey, &CVXSetting::SetDialogYesKey);
}

void CVersionConversion::ConvertDialogNoKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetDialogNoKey, &CVXSetting::SetDialogNoKey);
}

void CVersionConversion::ConvertPageDownKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetPageDownKey, &CVXSetting::SetPageDownKey);
}

void CVersionConversion::ConvertPageUpKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetPageUpKey, &CVXSetting::SetPageUpKey);
}

void CVersionConversion::ConvertTransferKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetTransferKey, &CVXSetting::SetTransferKey);
}

void CVersionConversion::ConvertPanelsPerScreenKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetPanelsPerScreenKey, &CVXSetting::SetPanelsPerScreenKey);
}

void CVersionConversion::ConvertNextItemKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetNextItemKey, &CVXSetting::SetNextItemKey);
}

void CVersionConversion::ConvertPrevItemKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetPrevItemKey, &CVXSetting::SetPrevItemKey);
}

void CVersionConversion::ConvertStatusDialogKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetStatusDialogKey, &CVXSetting::SetStatusDialogKey);
}

void CVersionConversion::ConvertHelpKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetHelpKey, &CVXSetting::SetHelpKey);
}

void CVersionConversion::ConvertSummaryKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetSummaryKey, &CVXSetting::SetSummaryKey);
}

void CVersionConversion::ConvertSummaryPageDownKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetSummaryPageDownKey, &CVXSetting::SetSummaryPageDownKey);
}

void CVersionConversion::ConvertSummaryPageUpKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetSummaryPageUpKey, &CVXSetting::SetSummaryPageUpKey);
}

void CVersionConversion::ConvertTrainingKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetTrainingKey, &CVXSetting::SetTrainingKey);
}

void CVersionConversion::ConvertPictureNextKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetPictureNextKey, &CVXSetting::SetPictureNextKey);
}

void CVersionConversion::ConvertPicturePrevKey(CVXSetting& s) const
{
    RecodeSingle(*this, s, &CVXSetting::GetPicturePrevKey, &CVXSetting::SetPicturePrevKey);
}

// The exit options 156 and 157 stand last in kKeyOptions because that list follows the conversion
// order, not the numbers.
void CVersionConversion::ConvertExitKey(CVXSetting& s) const
{
    RecodePair(*this, s, &CVXSetting::GetExitKey, &CVXSetting::SetExitKey);
}

// Calls RecodeKeys directly because the number of keys comes from CVXSetting. These accessors take
// the index before the user.
void CVersionConversion::ConvertBumpOffKey(CVXSetting& s) const
{
    RecodeKeys(
        *this, CVXSetting::kBumpOffKeyCount, [&](SettingUserIndex user, int i) { return s.GetBumpOffKey(i, user); },
        [&](SettingUserIndex user, int i, const QString& text) { s.SetBumpOffKey(i, text, user); });
}

// Here the user comes before the index, the reverse of the bump-off accessors.
void CVersionConversion::ConvertOrderStatusKey(CVXSetting& s) const
{
    RecodeKeys(
        *this, CVXSetting::kOrderStatusKeyCount,
        [&](SettingUserIndex user, int i) { return s.GetOrderStatusKey(user, i); },
        [&](SettingUserIndex user, int i, const QString& text) { s.SetOrderStatusKey(user, i, text); });
}

// Changes only values that the station's user elements already hold. An absent or empty key is
// skipped, so the conversion adds no assignment to a station that had none.
void CVersionConversion::ConvertStoredKeys(CXML& xml, int station) const
{
    CVXSetting::VisitOwnUserElements(xml, station, [this](CXML& user) {
        for (const QString& key : ConvertedKeyNames()) {
            QString text;
            if (!user.GetValue(key, text) || text.isEmpty())
                continue;
            const QString converted = ConvertKeyText(text);
            // The value is written back in the form it was found in, attribute or child element.
            // Using the other form would leave the old code in the file beside the new one.
            if (user.CursorHasAttribute(key))
                user.SetAttribute(key, converted);
            else
                user.SetChildText(key, converted);
        }
    });
}

// Translates one device code. Zero means no key and is returned before the codec is asked, so an
// unused slot causes no log entry.
int CVersionConversion::ConvertCode(int code) const
{
    if (code == 0)
        return 0;
    const int vk = m_codec.vkFromDeviceCode(code);
    // Only a negative result means unknown. The code is then kept, so one odd key does not stop
    // the rest of the conversion.
    if (vk < 0) {
        theLog.Write(QStringLiteral("Key code %1 is not a known device code; kept as it was").arg(code));
        return code;
    }
    return vk;
}

// Splits the text into two codes, translates each on its own and formats them again. For example,
// if the codec maps 30 to 65 and does not know 999, the pair 30 and 999 becomes 65 and 999, with
// one log entry.
QString CVersionConversion::ConvertKeyText(const QString& text) const
{
    // Both start at zero, so a code that the parser does not set passes through ConvertCode as no
    // key.
    int first = 0;
    int second = 0;
    m_codec.parseKeyAssignment(text, first, second);
    return m_codec.formatKeyAssignment(ConvertCode(first), ConvertCode(second));
}
