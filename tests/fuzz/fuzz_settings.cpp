// The settings file: the bytes as "zentabo.xml", loaded by the station and
// system settings and saved; the saved file loaded and saved again. A save
// must always load back, and the second round must write what the first
// wrote.
#include "FuzzSupport.h"

#include "common/BaseSetting.h"
#include "common/SettingsFileCache.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"

#include <QFile>

#include <dirent.h>

namespace {

// The "Default" section, one station the input picks and the system
// settings, loaded from the file and written back in one save, as the
// version conversion writes several stations into one document. Three
// saves of their own would parse and write the whole file three times for
// the same writers.
void LoadAndSave(int station)
{
    // A new station setting builds its tables of option names and defaults,
    // the same for every input: copies of one built once start the same.
    static const CVXSetting fresh;
    CVXSetting defaults = fresh;
    defaults.Load(-1, SettingUserIndex::A, nullptr, false);
    CVXSetting one = fresh;
    one.Load(station, SettingUserIndex::A, nullptr, false);
    CSysSetting system;
    system.Load();
    const bool saved = CBaseSetting::WriteSettingsFile([&](CXML& xml) {
        defaults.PutStation(xml);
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
    const int station = size > 0 ? data[size - 1] % (CVXSetting::kMaxStation + 1) : 0;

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
