/*
 * Turns a setting's stored text into the text the program keeps, as its descriptor says.
 * SettingValueFromText swaps empty text for the default, returns non-numeric text untouched and
 * puts numbers through the check. Default asks the language table first and then the built-in
 * text, which TableText converts once and shares between threads.
 */
#include "common/SettingDescriptor.h"

#include "common/BaseSetting.h"
#include "common/LanguageManager.h"
#include "common/Log.h"
#include "common/TextHelpers.h"

#include <mutex>
#include <unordered_map>

namespace {

bool IsWholePort(const QString& text, int& port)
{
    bool ok = false;
    // The whole text must be a number: " 8080 " passes after trimming, while "80x" or an
    // overflowing number fails. port is overwritten even then.
    port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

QString FromLatin1(const char* text)
{
    return QString::fromLatin1(text);
}

QString FromUtf8(const char* text)
{
    return QString::fromUtf8(text);
}

// A table's text as a QString, made at its first use and kept for the
// program's life: the tables are static, so the text's address names it.
// Each way of reading the bytes keeps its own texts.
template <QString (*Make)(const char*)>
const QString& TableText(const char* text)
{
    static std::mutex mutex; // guards made
    static std::unordered_map<const char*, QString> made;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto [it, inserted] = made.try_emplace(text);
    if (inserted)
        it->second = Make(text);
    // Usable after the lock is released: no entry is ever erased or changed again, and a rehash
    // leaves references to elements valid.
    return it->second;
}

} // namespace

const QString& SettingDescriptor::Key() const
{
    return TableText<FromLatin1>(key);
}

QString SettingDescriptor::Default() const
{
    if (textId != 0) {
        const QString text = CLanguageManager::GetInstance().GetText(textId);
        if (!text.isEmpty())
            return text;
    }
    return TableText<FromUtf8>(defaultText ? defaultText : "");
}

QString SettingValueFromText(const SettingDescriptor& descriptor, const QString& text)
{
    if (text.isEmpty())
        return descriptor.Default();
    if (!descriptor.IsNumeric())
        return text;
    // Flags leave here, so a check set on one has no effect.
    if (descriptor.kind == SettingKind::Flag)
        return CBaseSetting::ParseBool(text) ? QStringLiteral("1") : QStringLiteral("0");

    int value = CBaseSetting::ParseInt(text);
    switch (descriptor.check) {
    case SettingCheck::None:
        break;
    case SettingCheck::NotNegative:
        if (value < 0) {
            theLog.Write(QStringLiteral("Setting %1 \"%2\" is negative; 0 used").arg(descriptor.Key(), text));
            value = 0;
        }
        break;
    case SettingCheck::Port:
        // Parses the text anew and replaces value, so what ParseInt made of a malformed port does
        // not count.
        if (!IsWholePort(text, value)) {
            theLog.Write(QStringLiteral("Setting %1 \"%2\" is not a port number from 1 to 65535; %3 used")
                             .arg(descriptor.Key(), text, descriptor.Default()));
            return descriptor.Default();
        }
        break;
    }
    return IntToText(value);
}
