#pragma once

#include "common/SettingOptionMap.h"

#include <QString>
#include <functional>

class CXML;

// Base of the classes that read and write "zentabo.xml": opening and saving
// the file, single values at a document's cursor, typed access to option
// tables. Holds no data; every operation works on what the caller passes.
class CBaseSetting {
public:
    static QString SettingsFileName();

    // Loads the settings file into the document, cursor on the root
    // "Setting", "Version" set. A file that exists but is not a settings
    // document is moved aside first so no later save can overwrite it. The
    // file is parsed again only when it changed on disk or was saved here.
    static bool OpenSettingsFile(CXML& xml);
    // Writes the whole document to the settings file and closes it. Refuses
    // to replace a file that is not a settings document.
    static bool SaveSettingsFile(CXML& xml);
    static bool GoToRoot(CXML& xml);
    // Cursor into the child of that name, created when missing.
    static bool EnterOrCreateChild(CXML& xml, const QString& name);
    // The write sequence: open the file, let the writer change the
    // document, save it whole.
    static bool WriteSettingsFile(const std::function<void(CXML&)>& writer);

    static QString ReadText(CXML& xml, const QString& key, const QString& defaultText);
    static bool WriteText(CXML& xml, const QString& key, const QString& text);
    static bool WriteInt(CXML& xml, const QString& key, int value);

    // Leading decimal number as the C library reads it; 0 without digits.
    static int ParseInt(const QString& text);
    static bool ParseBool(const QString& text);
    // ParseInt of a text of 1 to 9 characters; the default otherwise.
    static int TextToInt(const QString& text, int defaultValue);

    static QString LookupText(const SettingOptionMap& map, int id, const QString& defaultText);
    static int LookupInt(const SettingOptionMap& map, int id, int defaultValue);
    static bool LookupBool(const SettingOptionMap& map, int id, bool defaultValue);
    static void SetMapText(SettingOptionMap& map, int id, const QString& text);
    static void SetMapInt(SettingOptionMap& map, int id, int value);
    static void SetMapBool(SettingOptionMap& map, int id, bool value);

protected:
    // Never deleted through this base. Without a virtual destructor the
    // settings classes are not polymorphic, and the sanitizer builds put
    // no type check behind each of their member calls.
    ~CBaseSetting() = default;

    // Cursor to the root, then into the section, creating it when missing.
    static bool EnterSection(CXML* xml, const QString& name);
};
