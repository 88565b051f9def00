#include "common/BaseSetting.h"

#include "common/Clock.h"
#include "common/GlobalFunction.h"
#include "common/LanguageManager.h"
#include "common/LanguageTexts.h"
#include "common/Log.h"
#include "common/SettingsFileCache.h"
#include "common/TextHelpers.h"
#include "common/XML.h"

#include <QFile>
#include <QFileInfo>
#include <limits>

namespace {

const QString kRootName = QStringLiteral("Setting");
const QString kVersionAttribute = QStringLiteral("Version");
const QString kVersion = QStringLiteral("1.0.0.2");
const QString kDefaultSection = QStringLiteral("Default");

// A settings file is one that opens with a "Setting" root, either as the
// document element or as its child.
bool IsSettingsDocument(const QString& file)
{
    CXML probe;
    return probe.Open(file, kRootName, false);
}

// Moves an unreadable settings file out of the way, so that the defaults the
// program goes on with never replace what the user had; what the user is to
// be told goes into notices.
void KeepAside(const QString& file, QStringList& notices)
{
    const QString stamp = Clock::current().now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = file + QStringLiteral(".bad-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = file + QStringLiteral(".bad-") + stamp + QLatin1Char('-') + QString::number(n);

    if (QFile::rename(file, aside)) {
        theLog.WriteError(QStringLiteral("settings file %1 is not readable; kept as %2, built-in settings used")
                              .arg(file, aside));
        notices << CLanguageManager::GetInstance().FormatOrBuiltIn(SettingsFileKeptTextId, {file, aside});
    } else {
        theLog.WriteError(QStringLiteral("settings file %1 is not readable and could not be kept aside; built-in settings used")
                              .arg(file));
        notices << CLanguageManager::GetInstance().FormatOrBuiltIn(SettingsFileLeftTextId, {file});
    }
}

} // namespace

QString CBaseSetting::SettingsFileName()
{
    return QStringLiteral("zentabo.xml");
}

namespace {

// What opening the file gives when read afresh; opened tells whether it
// was the file's own document.
bool ParseSettingsFile(const QString& file, CXML& xml, bool& opened, QStringList& notices)
{
    opened = false;
    if (QFileInfo::exists(file)) {
        opened = xml.Open(file, kRootName, false);
        if (!opened) {
            xml.Close();
            KeepAside(file, notices);
        }
    }
    if (!opened && !xml.CreateNew(kRootName))
        return false;
    xml.GoToRoot();
    xml.SetAttribute(kVersionAttribute, kVersion);
    // Every load looks its values up in "Default": the index of its values,
    // made here once, goes to every reader of the parsed file with it,
    // instead of being made again by each.
    QString unused;
    if (xml.EnterChild(kDefaultSection))
        xml.GetValue(kVersionAttribute, unused);
    xml.GoToRoot();
    return true;
}

SettingsFileCache::Parser FileParser(const QString& file)
{
    return [file](CXML& parsed, bool& readFile, QStringList& notices) {
        return ParseSettingsFile(file, parsed, readFile, notices);
    };
}

} // namespace

bool CBaseSetting::OpenSettingsFile(CXML& xml)
{
    const QString file = SettingsFileName();
    return SettingsFileCache::Instance().Lend(file, xml, FileParser(file));
}

bool CBaseSetting::SaveSettingsFile(CXML& xml)
{
    const QString file = SettingsFileName();
    // A file another program put there is never overwritten; the one the
    // settings were just read from needs no second parse to know that.
    const bool known = SettingsFileCache::Instance().HoldsReadOf(file);
    if (!known && QFileInfo::exists(file) && !IsSettingsDocument(file)) {
        theLog.WriteError(QStringLiteral("settings not saved: %1 is not a settings file and is left as it is").arg(file));
        xml.Close();
        return false;
    }
    const bool saved = xml.Save(file);
    SettingsFileCache::Instance().Forget();
    return saved;
}

bool CBaseSetting::WriteSettingsFile(const std::function<void(CXML&)>& writer)
{
    // The document is changed and saved at once: the parsed file is taken,
    // not copied, where nothing else reads it.
    const QString file = SettingsFileName();
    CXML xml;
    if (!SettingsFileCache::Instance().Give(file, xml, FileParser(file)))
        return false;
    writer(xml);
    return SaveSettingsFile(xml);
}

bool CBaseSetting::GoToRoot(CXML& xml)
{
    return xml.GoToRoot();
}

bool CBaseSetting::EnterOrCreateChild(CXML& xml, const QString& name)
{
    return xml.EnterChild(name) || (xml.CreateChild(name, false) && xml.EnterChild(name));
}

bool CBaseSetting::EnterSection(CXML* xml, const QString& name)
{
    return xml && xml->GoToRoot() && EnterOrCreateChild(*xml, name);
}

QString CBaseSetting::ReadText(CXML& xml, const QString& key, const QString& defaultText)
{
    QString text;
    return xml.GetValue(key, text) ? text : defaultText;
}

bool CBaseSetting::WriteText(CXML& xml, const QString& key, const QString& text)
{
    // Reads take an attribute before a child element, so a value stored as
    // an attribute is changed where it is; otherwise the write would not show.
    if (xml.CursorHasAttribute(key))
        return xml.SetAttribute(key, text);
    return xml.SetChildText(key, text) || xml.AddTextChild(key, text);
}

bool CBaseSetting::WriteInt(CXML& xml, const QString& key, int value)
{
    return WriteText(xml, key, QString::number(value));
}

int CBaseSetting::ParseInt(const QString& text)
{
    return CGlobalFunction::StrToInt(text);
}

bool CBaseSetting::ParseBool(const QString& text)
{
    return ParseInt(text) != 0;
}

int CBaseSetting::TextToInt(const QString& text, int defaultValue)
{
    return ::TextToInt(text, defaultValue);
}

QString CBaseSetting::LookupText(const SettingOptionMap& map, int id, const QString& defaultText)
{
    const auto it = map.find(id);
    return it == map.end() ? defaultText : it->second;
}

int CBaseSetting::LookupInt(const SettingOptionMap& map, int id, int defaultValue)
{
    const auto it = map.find(id);
    if (it == map.end() || it->second.isEmpty())
        return defaultValue;
    return TextToInt(it->second, defaultValue);
}

bool CBaseSetting::LookupBool(const SettingOptionMap& map, int id, bool defaultValue)
{
    return LookupInt(map, id, defaultValue ? 1 : 0) != 0;
}

void CBaseSetting::SetMapText(SettingOptionMap& map, int id, const QString& text)
{
    map[id] = text;
}

void CBaseSetting::SetMapInt(SettingOptionMap& map, int id, int value)
{
    SetMapText(map, id, QString::number(value));
}

void CBaseSetting::SetMapBool(SettingOptionMap& map, int id, bool value)
{
    SetMapInt(map, id, value ? 1 : 0);
}
