// The settings file: the bytes as "zentabo.xml", loaded by the settings of
// "Default" or of one station (the input's last byte picks which) and by the
// system settings, and written back in one save; the saved file loaded and
// saved again. A save must always load back, and the second
// round must write what the first wrote.
#include "FuzzSupport.h"

#include "common/BaseSetting.h"
#include "common/SettingsFileCache.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"

#include <QFile>

#include <dirent.h>

namespace {

// One station's settings ("Default" for -1) and the system settings, loaded
// from the file and written back in one save. "Default" writes every value
// it has and a station only what differs from "Default"'s, each in its own
// inputs: written together, every run would write and read back the full
// "Default" section whatever the input holds.
void LoadAndSave(int station)
{
    // A new station setting builds its tables of option names and defaults,
    // the same for every input: copies of one built once start the same.
    static const CVXSetting fresh;
    CVXSetting one = fresh;
    one.Load(station, SettingUserIndex::A, nullptr, false);
    CSysSetting system;
    system.Load();
    const bool saved = CBaseSetting::WriteSettingsFile([&](CXML& xml) {
        one.PutStation(xml);
        system.SaveTo(xml);
    });
    if (!saved)
        FuzzSupport::Fail("a settings save failed");
}

QByteArray SavedFile()
{
    QFile file(CBaseSetting::SettingsFileName());
    if (!file.open(QIODevice::ReadOnly))
        FuzzSupport::Fail("the saved settings file cannot be read");
    return file.readAll();
}

// A settings file that does not load is kept aside under a new name.
// Counted without Qt's list of file details, which cost more than the rest
// of the check.
qsizetype FilesInWorkFolder()
{
    DIR* dir = ::opendir(QFile::encodeName(FuzzSupport::WorkFolder()).constData());
    if (!dir)
        FuzzSupport::Fail("the work folder cannot be listed");
    qsizetype files = 0;
    while (const dirent* entry = ::readdir(dir))
        files += qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0;
    ::closedir(dir);
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce();
    FuzzSupport::ClearWorkFolder();
    FuzzSupport::WriteFile(CBaseSetting::SettingsFileName(), data, size);
    // -1 ("Default"), 0 ... the last station.
    const int station = size > 0 ? data[size - 1] % (CVXSetting::kMaxStation + 2) - 1 : -1;

    LoadAndSave(station);
    const QByteArray first = SavedFile();
    const qsizetype files = FilesInWorkFolder();

    LoadAndSave(station);
    if (FilesInWorkFolder() != files)
        FuzzSupport::Fail("a saved settings file does not load back");
    if (SavedFile() != first)
        FuzzSupport::Fail("a saved settings file loads back to other values");
    // The cache would keep this input's document into the next run: every
    // run would then end with more allocations than frees, and libFuzzer
    // runs each such input again and searches the whole heap for a leak.
    SettingsFileCache::Instance().Forget();
    return 0;
}
