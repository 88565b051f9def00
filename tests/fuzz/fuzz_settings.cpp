// The settings file: the bytes as "zentabo.xml", loaded by the station and
// system settings, saved, and loaded again. A save must always load back,
// and a second round must write what the first wrote.
#include "FuzzSupport.h"

#include "common/BaseSetting.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "common/XML.h"

#include <QFile>

namespace {

// The stations a round touches: the "Default" section and one station the
// input picks.
void LoadAndSave(int station)
{
    CVXSetting defaults;
    defaults.Load(-1, SettingUserIndex::A, nullptr, false);
    CVXSetting one;
    one.Load(station, SettingUserIndex::A, nullptr, false);
    CSysSetting system;
    system.Load();
    if (!defaults.Save() || !one.Save() || !system.Save())
        FuzzSupport::Fail("a settings save failed");
}

QByteArray SavedFile()
{
    QFile file(CBaseSetting::SettingsFileName());
    if (!file.open(QIODevice::ReadOnly))
        FuzzSupport::Fail("the saved settings file cannot be read");
    return file.readAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce();
    FuzzSupport::ClearWorkFolder();
    FuzzSupport::WriteFile(CBaseSetting::SettingsFileName(), data, size);
    const int station = size > 0 ? data[size - 1] % (CVXSetting::kMaxStation + 1) : 0;

    LoadAndSave(station);
    const QByteArray first = SavedFile();
    CXML saved;
    if (!saved.Open(CBaseSetting::SettingsFileName(), QStringLiteral("Setting"), false))
        FuzzSupport::Fail("a saved settings file does not load back");

    LoadAndSave(station);
    if (SavedFile() != first)
        FuzzSupport::Fail("a saved settings file loads back to other values");
    return 0;
}
