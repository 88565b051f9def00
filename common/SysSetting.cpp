/*
 * Keeps the system-wide settings in memory as text and moves them between there and the "System"
 * element of the settings document. Named values sit in a vector indexed by SysValue, numbered
 * options in a map keyed by id, and the typed getters and setters convert from or to text at each
 * call. Loading and saving work on half-open SysValue ranges: those before StsPath go together
 * with the options, those from StsPath on go alone. Setters change memory only, so a save has to
 * follow before the file shows a change.
 */
#include "common/SysSetting.h"

#include "common/XML.h"

namespace {

const QString kSystemElement = QStringLiteral("System");
const QString kTimeFormat = QStringLiteral("H:mm");

std::size_t Index(SysValue value)
{
    return static_cast<std::size_t>(value);
}

} // namespace

CSysSetting::CSysSetting()
    : m_values(Index(SysValue::Count))
{
    // Every slot gets its descriptor's default, so the getters have an answer before the first
    // load and after a failed one.
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_values[i] = SysValueDescriptor(static_cast<SysValue>(i)).Default();
    // LoadOptions and SaveOptions walk the names, so without this step no option would be read or
    // written.
    InitOptionNames();
    SetDefaultOptions();
}

bool CSysSetting::EnterSystemElement(CXML& xml)
{
    return EnterSection(&xml, kSystemElement);
}

void CSysSetting::ReadValues(CXML& xml, SysValue first, SysValue end)
{
    // The end is exclusive: DBPath to StsPath covers indexes 0 to 17, StsPath to Count covers 18
    // to 26. The caller must have entered the "System" element.
    for (std::size_t i = Index(first); i < Index(end); ++i) {
        const SettingDescriptor& d = SysValueDescriptor(static_cast<SysValue>(i));
        m_values[i] = SettingValueFromText(d, ReadText(xml, d.Key(), QString()));
    }
}

bool CSysSetting::WriteValues(CXML& xml, SysValue first, SysValue end) const
{
    bool ok = true;
    for (std::size_t i = Index(first); i < Index(end); ++i) {
        const SettingDescriptor& d = SysValueDescriptor(static_cast<SysValue>(i));
        // The element is entered anew before each write. As ok stands last, one failed value does
        // not keep the later ones from being written, yet the result stays false.
        ok = EnterSystemElement(xml) && WriteText(xml, d.Key(), m_values[i]) && ok;
    }
    return ok;
}

bool CSysSetting::Load()
{
    CXML xml;
    // On failure the method returns before any value is touched, so the object keeps what it held.
    if (!OpenSettingsFile(xml) || !EnterSystemElement(xml))
        return false;
    ReadValues(xml, SysValue::DBPath, SysValue::StsPath);
    // LoadOptions does not enter the element itself; it relies on the entry made above.
    LoadOptions(&xml);
    return true;
}

bool CSysSetting::SaveTo(CXML& xml)
{
    // The result speaks for the named values only, as SaveOptions reports nothing.
    const bool ok = WriteValues(xml, SysValue::DBPath, SysValue::StsPath);
    SaveOptions(xml);
    return ok;
}

bool CSysSetting::Save()
{
    return WriteSettingsFile([this](CXML& xml) { SaveTo(xml); });
}

bool CSysSetting::LoadStatistics()
{
    CXML xml;
    if (!OpenSettingsFile(xml) || !EnterSystemElement(xml))
        return false;
    ReadValues(xml, SysValue::StsPath, SysValue::Count);
    return true;
}

bool CSysSetting::SaveStatistics()
{
    return WriteSettingsFile([this](CXML& xml) { WriteValues(xml, SysValue::StsPath, SysValue::Count); });
}

void CSysSetting::InitOptionNames()
{
    for (const SettingOption& option : SysOptionTable())
        SetOptionName(option.id, option.value.Key());
}

void CSysSetting::SetOptionName(int id, const QString& key)
{
    // An id already present gets the new key; a new id joins the options that are loaded and
    // saved.
    m_optionNames[id] = key;
}

void CSysSetting::SetDefaultOptions()
{
    for (const SettingOption& option : SysOptionTable())
        SetMapText(m_options, option.id, option.value.Default());
}

void CSysSetting::LoadOptions(CXML* xml)
{
    if (!xml)
        return;
    // The current text is handed over as the fallback for an option that the element lacks.
    for (const auto& [id, key] : m_optionNames)
        m_options[id] = ReadText(*xml, key, LookupText(m_options, id, QString()));
}

void CSysSetting::SaveOptions(CXML& xml)
{
    // Walking the map backwards gives the highest id first, 1006 down to 1000, the order of
    // SysOptionTable.
    for (auto it = m_optionNames.rbegin(); it != m_optionNames.rend(); ++it) {
        if (EnterSystemElement(xml))
            WriteText(xml, it->second, LookupText(m_options, it->first, QString()));
    }
}

int CSysSetting::GetOption(int id, int defaultValue) const
{
    return LookupInt(m_options, id, defaultValue);
}

bool CSysSetting::GetOptionBool(int id, bool defaultValue) const
{
    return LookupBool(m_options, id, defaultValue);
}

void CSysSetting::SetOption(int id, int value)
{
    SetMapInt(m_options, id, value);
}

void CSysSetting::SetOptionBool(int id, bool value)
{
    SetMapBool(m_options, id, value);
}

QString CSysSetting::GetText(SysValue value) const
{
    return m_values[Index(value)];
}

int CSysSetting::GetInt(SysValue value) const
{
    return ParseInt(m_values[Index(value)]);
}

bool CSysSetting::GetFlag(SysValue value) const
{
    return GetInt(value) != 0;
}

void CSysSetting::SetText(SysValue value, const QString& text)
{
    m_values[Index(value)] = text;
}

void CSysSetting::SetInt(SysValue value, int number)
{
    SetText(value, QString::number(number));
}

void CSysSetting::SetFlag(SysValue value, bool flag)
{
    SetInt(value, flag ? 1 : 0);
}

void CSysSetting::GetTnodeFolders(QString& buildCards, QString& training) const
{
    buildCards = GetText(SysValue::TnodeBc);
    training = GetText(SysValue::TnodeTg);
}

void CSysSetting::SetTnodeFolders(const QString& buildCards, const QString& training)
{
    SetText(SysValue::TnodeBc, buildCards);
    SetText(SysValue::TnodeTg, training);
}

QTime CSysSetting::GetStsTime() const
{
    // The single H also reads the one-digit hour of the default "0:00".
    return QTime::fromString(GetText(SysValue::StsTime).trimmed(), kTimeFormat);
}

void CSysSetting::SetStsTime(const QTime& time)
{
    // Seconds are dropped, so 7:05:30 is kept as "07:05". An invalid time becomes an empty text,
    // which GetStsTime reads back as invalid.
    SetText(SysValue::StsTime, time.toString(QStringLiteral("HH:mm")));
}

bool CSysSetting::GetStsAlerts(int& first, int& second, int& third) const
{
    first = GetInt(SysValue::StsAlt1);
    second = GetInt(SysValue::StsAlt2);
    third = GetInt(SysValue::StsAlt3);
    return true;
}

void CSysSetting::SetStsAlerts(int first, int second, int third)
{
    SetInt(SysValue::StsAlt1, first);
    SetInt(SysValue::StsAlt2, second);
    SetInt(SysValue::StsAlt3, third);
}
