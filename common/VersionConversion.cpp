#include "common/VersionConversion.h"

#include "common/Log.h"
#include "common/VXSetting.h"
#include "common/XML.h"

#include <QFileInfo>

namespace {

const QString kRootName = QStringLiteral("Setting");
const QString kVersion = QStringLiteral("Version");
const QString kUserElements[] = {QStringLiteral("UserA"), QStringLiteral("UserB")};

// The key options of the converted fields, in conversion order: refresh,
// bump, unbump, item bump, highlight first, last, next, previous, dialog
// yes, no, page down, up, transfer, panels per screen, next item, previous
// item, status dialog, help, summary, summary page down, up, training,
// picture next, previous, exit.
constexpr int kKeyOptions[] = {113, 115, 116, 118, 119, 121, 122, 124, 126, 128, 129, 131, 132,
                               133, 134, 136, 138, 140, 142, 143, 145, 146, 148, 149, 151, 153,
                               154, 159, 160, 162, 164, 166, 167, 169, 171, 156, 157};

} // namespace

CVersionConversion::CVersionConversion(SettingsKeyCodec codec)
    : m_codec(std::move(codec))
{
}

const QStringList& CVersionConversion::ConvertedKeyNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (int id : kKeyOptions)
            list << FindVxOption(id)->value.Key();
        for (int i = 0; i < CVXSetting::kBumpOffKeyCount; ++i)
            list << QStringLiteral("FnshKey%1").arg(i);
        for (int i = 0; i < CVXSetting::kOrderStatusKeyCount; ++i)
            list << QStringLiteral("ordstsk%1").arg(i);
        return list;
    }();
    return names;
}

bool CVersionConversion::NeedsConversion()
{
    const QString file = CBaseSetting::SettingsFileName();
    if (!QFileInfo::exists(file))
        return true;
    CXML xml;
    if (!xml.Open(file, kRootName, false)) {
        theLog.Write(QStringLiteral("Settings file %1 cannot be read; key codes not converted").arg(file));
        return false;
    }
    QString version;
    xml.GoToRoot();
    return !xml.GetValue(kVersion, version) || version.isEmpty();
}

int CVersionConversion::ConvertIfNeeded()
{
    if (!NeedsConversion())
        return -1;
    theLog.Write(QStringLiteral("Settings file without version: converting key codes"));
    CXML xml;
    if (!CBaseSetting::OpenSettingsFile(xml))
        return 0;
    ConvertStation(-1, xml);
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

void CVersionConversion::ConvertDefault(CXML& xml) const
{
    CVXSetting setting;
    setting.Load(-1, 0, &xml, false);
    const auto convert = [this](const QString& text) { return text.isEmpty() ? text : ConvertKeyText(text); };
    for (int user = 0; user < CVXSetting::kUserCount; ++user) {
        for (int id : kKeyOptions) {
            const QString text = setting.GetUserOptionText(id, user, QString());
            if (!text.isEmpty())
                setting.SetUserOptionText(id, user, convert(text));
        }
        for (int i = 0; i < CVXSetting::kBumpOffKeyCount; ++i)
            setting.SetBumpOffKey(i, convert(setting.GetBumpOffKey(i, user)), user);
        for (int i = 0; i < CVXSetting::kOrderStatusKeyCount; ++i)
            setting.SetOrderStatusKey(user, i, convert(setting.GetOrderStatusKey(user, i)));
    }
    setting.PutStation(xml);
}

void CVersionConversion::ConvertStoredKeys(CXML& xml, int station) const
{
    xml.GoToRoot();
    if (!xml.EnterChild(CVXSetting::GetStationElementName(station)))
        return;
    for (const QString& user : kUserElements) {
        if (!xml.EnterChild(user))
            continue;
        for (const QString& key : ConvertedKeyNames()) {
            QString text;
            if (!xml.GetValue(key, text) || text.isEmpty())
                continue;
            const QString converted = ConvertKeyText(text);
            if (xml.GetCursor().hasAttribute(key))
                xml.SetAttribute(key, converted);
            else
                xml.SetChildText(key, converted);
        }
        xml.GoToParent();
    }
}

int CVersionConversion::ConvertCode(int code) const
{
    if (code == 0)
        return 0;
    const int vk = m_codec.vkFromDeviceCode(code);
    if (vk < 0) {
        theLog.Write(QStringLiteral("Key code %1 is not a known device code; kept as it was").arg(code));
        return code;
    }
    return vk;
}

QString CVersionConversion::ConvertKeyText(const QString& text) const
{
    int first = 0;
    int second = 0;
    m_codec.parseKeyAssignment(text, first, second);
    return m_codec.formatKeyAssignment(ConvertCode(first), ConvertCode(second));
}
