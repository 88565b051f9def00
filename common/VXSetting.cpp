/*
 * Moves one station's settings between the settings document and memory. Load resets the options,
 * reads the station part and then both users; Save has PutStation write the same parts back
 * through VXSettingSections, which does the lookups and writes by section. Named values are walked
 * by descriptor, so their scope and kind decide which part handles them and how. Table options are
 * walked by the entries in their maps, so the defaults must be in place before reading.
 */
#include "common/VXSetting.h"

#include "common/VXSettingSections.h"
#include "common/XML.h"

#include <array>
#include <memory>

namespace {

const QString kVxNum = QStringLiteral("VxNum");

// Names asked for at every load and save of a station, made once.
template <std::size_t N>
std::array<QString, N> NumberedNames(const char* prefix)
{
    std::array<QString, N> names;
    for (std::size_t i = 0; i < N; ++i)
        names[i] = QString::fromLatin1(prefix) + QString::number(i);
    return names;
}

const QString& BumpOffKeyName(int index)
{
    // Built on the first call and shared by all settings objects. The index is not checked here;
    // callers stay within 0 to 31.
    static const auto names = NumberedNames<CVXSetting::kBumpOffKeyCount>("FnshKey");
    return names[std::size_t(index)];
}

const QString& OrderStatusKeyName(int index)
{
    static const auto names = NumberedNames<CVXSetting::kOrderStatusKeyCount>("ordstsk");
    return names[std::size_t(index)];
}

// The key of each row of the built-in panel resolution table.
const QString& DvmRowKey(int index)
{
    // Keys follow the row order of DvmBuiltIns(), so one index serves the key, the built-in row
    // and the table entry alike.
    static const std::array<QString, kDvmCount> keys = [] {
        std::array<QString, kDvmCount> made;
        for (int i = 0; i < kDvmCount; ++i)
            made[std::size_t(i)] = CVXSetting::DvmKey(DvmBuiltIns()[std::size_t(i)].id);
        return made;
    }();
    return keys[std::size_t(index)];
}

// Used when none of the five order-status keys is stored: the digits 0 to 3.
const QString kBuiltInOrderStatusKeys[CVXSetting::kOrderStatusKeyCount] = {
    QStringLiteral("048000"), QStringLiteral("049000"), QStringLiteral("050000"), QStringLiteral("051000"), QString()};

// Stands for "nothing stored" in the order-status key lookup.
const QString kNotStored = QStringLiteral("-1");

} // namespace

CVXSetting::CVXSetting()
{
    SetOptionDefaults();
}

// ---- Loading

void CVXSetting::Load(int station, SettingUserIndex /*user*/, CXML* xml, bool keepDefaultKeys)
{
    // Owns the document opened here until Load returns, because xml points into it during all the
    // reads below.
    std::unique_ptr<CXML> own;
    if (!xml) {
        own = std::make_unique<CXML>();
        OpenSettingsFile(*own);
        xml = own.get();
    }
    // Every load starts from the built-in options, so nothing of a station
    // loaded before into this object carries over.
    SetOptionDefaults();
    m_station = station;
    // The result is kept until both users are read: Save writes the whole station, so saving at
    // once would store user values that are not yet loaded.
    const int reset = ReadStationPart(station, *xml);
    for (SettingUserIndex user : kSettingUsers)
        ReadUserPart(station, user, *xml, keepDefaultKeys);
    if (reset == 1)
        Save();
}

// Returns 1 when a stored value had to be replaced and the station should be saved, otherwise 0.
int CVXSetting::ReadStationPart(int station, CXML& xml)
{
    VXSettingSections lookup(xml, station);
    for (std::size_t i = 0; i < m_stationValues.size(); ++i) {
        const SettingDescriptor& d = VxValueDescriptor(static_cast<VxValue>(i));
        if (d.scope != SettingScope::Station)
            continue;
        // A group descriptor stands for the whole panel resolution table, which has its own keys
        // and no single text in m_stationValues.
        if (d.kind == SettingKind::Group) {
            ReadDvmTable(lookup);
            continue;
        }
        QString text = lookup.StationText(d.Key(), QString());
        // Only numbers are trimmed; blanks in a text setting are kept as part of its value.
        if (d.IsNumeric())
            text = text.trimmed();
        m_stationValues[i] = SettingValueFromText(d, text);
    }
    // The entry's present text is the fallback, so an option that is stored nowhere keeps its
    // built-in default.
    for (auto& [id, text] : m_stationOptions)
        text = lookup.StationText(LookupText(OptionNames(), id, QString()), text);

    int reset = 0;
    // Device types from 3 up are replaced by 0: a stored 5 becomes 0, and the returned 1 makes
    // Load write that back.
    if (GetStationOptionInt(kOptionDevTyp, 0) >= 3) {
        SetStationOptionInt(kOptionDevTyp, 0);
        reset = 1;
    }
    ReadIconOptions(&xml);
    return reset;
}

void CVXSetting::ReadUserPart(int station, SettingUserIndex user, CXML& xml, bool keepDefaultKeys)
{
    const int slot = Slot(user);
    // Has to run before the option loop at the end, which uses each entry's present text as its
    // fallback; a key cleared here stays empty unless one is stored.
    if (!keepDefaultKeys) {
        for (int id : VxKeyOptionsClearedWithoutDefaults())
            SetUserOptionText(id, user, QString());
    }
    VXSettingSections lookup(xml, station);
    for (int i = 0; i < kBumpOffKeyCount; ++i)
        m_bumpOffKeys[slot][i] = lookup.UserText(user, BumpOffKeyName(i), QString(), true);

    std::vector<QString>& values = m_userValues[slot];
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SettingDescriptor& d = VxValueDescriptor(static_cast<VxValue>(i));
        if (d.scope == SettingScope::User)
            values[i] = SettingValueFromText(d, lookup.UserText(user, d.Key(), QString(), true));
    }
    ReadOrderStatusKeys(xml, station, user, true);

    for (auto& [id, text] : m_userOptions[slot])
        text = lookup.UserText(user, LookupText(OptionNames(), id, QString()), text, true);
}

// Treats the five keys as one set: the built-in keys apply only if none is found. With just
// "ordstsk2" stored, the other four stay empty instead of taking their built-in digits.
void CVXSetting::ReadOrderStatusKeys(CXML& xml, int station, SettingUserIndex user, bool fallBack)
{
    auto& keys = m_orderStatusKeys[Slot(user)];
    VXSettingSections lookup(xml, station);
    bool found = false;
    for (int i = 0; i < kOrderStatusKeyCount; ++i) {
        // The marker tells a missing key from one that comes back empty; an empty text counts as
        // found and so holds off the built-in set.
        const QString text = lookup.UserText(user, OrderStatusKeyName(i), kNotStored, fallBack);
        keys[i] = text == kNotStored ? QString() : text;
        found = found || text != kNotStored;
    }
    if (!found) {
        for (int i = 0; i < kOrderStatusKeyCount; ++i)
            keys[i] = kBuiltInOrderStatusKeys[i];
    }
}

// ---- Saving

bool CVXSetting::Save()
{
    return WriteSettingsFile([this](CXML& xml) { PutStation(xml); });
}

void CVXSetting::PutStation(CXML& xml)
{
    PutStationPart(xml, m_station);
    PutUserPart(xml, m_station, SettingUserIndex::A);
    // User mode 0 drops the second user's element from a numbered station. In other modes that
    // user is written, except for station -1, so the second user of "Default" is left alone in
    // both cases.
    if (GetUserMode() == 0) {
        if (m_station >= 0 && m_station <= kMaxStation)
            DropUserB(xml, m_station);
    } else if (m_station != -1) {
        PutUserPart(xml, m_station, SettingUserIndex::B);
    }
}

void CVXSetting::PutStationPart(CXML& xml, int station)
{
    VXSettingSections sections(xml, station);
    // Written without comparing, so the station number stays in the element even if "Default"
    // holds the same one.
    sections.PutStationInt(kVxNum, station, false);
    for (std::size_t i = 0; i < m_stationValues.size(); ++i) {
        const SettingDescriptor& d = VxValueDescriptor(static_cast<VxValue>(i));
        if (d.scope != SettingScope::Station)
            continue;
        if (d.kind == SettingKind::Group)
            PutDvmTable(sections);
        else if (d.IsNumeric())
            sections.PutStationInt(d.Key(), ParseInt(m_stationValues[i]), d.compare);
        else
            sections.PutStationText(d.Key(), m_stationValues[i], d.compare);
    }
    // Comparing drops a value equal to the one in "Default", so the station goes on following
    // "Default" when that changes later.
    for (const auto& [id, text] : m_stationOptions)
        sections.PutStationText(LookupText(OptionNames(), id, QString()), text, true);
    PutIconOptions(xml);
}

void CVXSetting::PutUserPart(CXML& xml, int station, SettingUserIndex user)
{
    const int slot = Slot(user);
    VXSettingSections sections(xml, station);
    for (int i = 0; i < kBumpOffKeyCount; ++i)
        sections.PutUserText(user, BumpOffKeyName(i), m_bumpOffKeys[slot][i], true);
    const std::vector<QString>& values = m_userValues[slot];
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SettingDescriptor& d = VxValueDescriptor(static_cast<VxValue>(i));
        if (d.scope != SettingScope::User)
            continue;
        // Numbers go through ParseInt, so what is stored is the parsed value and not the text held
        // in memory.
        if (d.IsNumeric())
            sections.PutUserInt(user, d.Key(), ParseInt(values[i]), d.compare);
        else
            sections.PutUserText(user, d.Key(), values[i], d.compare);
    }
    for (const auto& [id, text] : m_userOptions[slot])
        sections.PutUserText(user, LookupText(OptionNames(), id, QString()), text, true);
    PutOrderStatusKeys(xml, station, user);
}

void CVXSetting::PutOrderStatusKeys(CXML& xml, int station, SettingUserIndex user)
{
    const auto& keys = m_orderStatusKeys[Slot(user)];
    VXSettingSections sections(xml, station);
    // All five are put, including empty ones and those taken from the built-in set. A key dropped
    // for matching "Default" is found there again by the fallback in ReadOrderStatusKeys.
    for (int i = 0; i < kOrderStatusKeyCount; ++i)
        sections.PutUserText(user, OrderStatusKeyName(i), keys[i], true);
}

// ---- Panel resolution table

void CVXSetting::ReadDvmTable(VXSettingSections& lookup)
{
    for (int i = 0; i < kDvmCount; ++i) {
        const DvmRow& row = DvmBuiltIns()[i];
        const QString text = lookup.StationText(DvmRowKey(i), QString()).trimmed();
        // A negative value keeps what the entry holds.
        const int value = text.isEmpty() ? -1 : ParseInt(text);
        // Zero is a valid stored value. The row's id is combined into the packed entry, and
        // PutDvmTable unpacks the entry to get back the number to store.
        if (value >= 0)
            SetDvmEntry(i, PackDvmValue(value) | row.id);
    }
}

void CVXSetting::PutDvmTable(VXSettingSections& sections)
{
    for (int i = 0; i < kDvmCount; ++i)
        sections.PutStationInt(DvmRowKey(i), UnpackDvmValue(GetDvmEntry(i)), true);
}

// ---- Keys

QString CVXSetting::GetBumpOffKey(int index, SettingUserIndex user) const
{
    // An index outside 0 to 31 gives a null text, the same as an unassigned key; the setter
    // ignores such an index.
    return index >= 0 && index < kBumpOffKeyCount ? m_bumpOffKeys[Slot(user)][index] : QString();
}

void CVXSetting::SetBumpOffKey(int index, const QString& key, SettingUserIndex user)
{
    if (index >= 0 && index < kBumpOffKeyCount)
        m_bumpOffKeys[Slot(user)][index] = key;
}

QString CVXSetting::GetOrderStatusKey(SettingUserIndex user, int index) const
{
    return index >= 0 && index < kOrderStatusKeyCount ? m_orderStatusKeys[Slot(user)][index] : QString();
}

void CVXSetting::SetOrderStatusKey(SettingUserIndex user, int index, const QString& key)
{
    // An index outside 0 to 4 changes nothing, and the caller is not told.
    if (index >= 0 && index < kOrderStatusKeyCount)
        m_orderStatusKeys[Slot(user)][index] = key;
}
