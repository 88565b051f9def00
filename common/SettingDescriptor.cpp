#include "common/SettingDescriptor.h"

#include "common/BaseSetting.h"
#include "common/LanguageManager.h"
#include "common/Log.h"

namespace {

bool IsWholePort(const QString& text, int& port)
{
    bool ok = false;
    port = text.trimmed().toInt(&ok);
    return ok && port >= 1 && port <= 65535;
}

} // namespace

QString SettingDescriptor::Default() const
{
    if (textId != 0) {
        const QString text = CLanguageManager::GetInstance().GetText(textId);
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(defaultText ? defaultText : "");
}

QString SettingValueFromText(const SettingDescriptor& descriptor, const QString& text)
{
    if (text.isEmpty())
        return descriptor.Default();
    if (!descriptor.IsNumeric())
        return text;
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
        if (!IsWholePort(text, value)) {
            theLog.Write(QStringLiteral("Setting %1 \"%2\" is not a port number from 1 to 65535; %3 used")
                             .arg(descriptor.Key(), text, descriptor.Default()));
            return descriptor.Default();
        }
        break;
    }
    return QString::number(value);
}
