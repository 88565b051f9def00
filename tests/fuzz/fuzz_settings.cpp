// The settings file: the bytes as "zentabo.xml", loaded by the settings of
// "Default" or of one station (the input's last byte picks which) and by the
// system settings, and written back in one save; the saved file loaded and
// saved again. A save must always load back, and the second round must
// write what the first wrote. A file that is not a settings file must be
// kept aside whole.
//
// Nearly every mutation leaves the file unreadable, and what is saved after
// that is the built-in settings, the same whatever the input held. That save
// is checked once for every station at start, and an unreadable input stops
// once it is kept aside: the runs go to reading files, not to the same save.
#include "FuzzSupport.h"

#include "common/BaseSetting.h"
#include "common/SettingsFileCache.h"
#include "common/SysSetting.h"
#include "common/VXSetting.h"

#include <QFile>

#include <vector>

namespace {

// One station's settings ("Default" for -1) as loaded from the file.
CVXSetting Loaded(int station)
{
    // A new station setting builds its tables of option names and defaults,
    // the same for every input: copies of one built once start the same.
    static const CVXSetting fresh;
    CVXSetting one = fresh;
    one.Load(station, SettingUserIndex::A, nullptr, false);
    return one;
}

// The station's settings and the system settings written back in one save.
// "Default" writes every value it has and a station only what differs from
// "Default"'s, each in its own inputs: written together, every run would
// write and read back the full "Default" section whatever the input holds.
void SaveWithSystem(CVXSetting& one)
{
    CSysSetting system;
    system.Load();
    const bool saved = CBaseSetting::WriteSettingsFile([&](CXML& xml) {
        one.PutStation(xml);
        system.SaveTo(xml);
    });
    if (!saved)
        FuzzSupport::Fail("a settings save failed");
}

QByteArray ReadWorkFile(const QString& name)
{
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        FuzzSupport::Fail("a file of the work folder cannot be read");
    return file.readAll();
}

// The loaded settings saved, the saved file loaded and saved again. A file
// set aside by the second load is one the first save wrote unreadable.
void CheckRoundTrip(CVXSetting& first, int station)
{
    SaveWithSystem(first);
    const QByteArray saved = ReadWorkFile(CBaseSetting::SettingsFileName());
    const size_t files = FuzzSupport::WorkFolderEntries().size();

    CVXSetting again = Loaded(station);
    SaveWithSystem(again);
    if (FuzzSupport::WorkFolderEntries().size() != files)
        FuzzSupport::Fail("a saved settings file does not load back");
    if (ReadWorkFile(CBaseSetting::SettingsFileName()) != saved)
        FuzzSupport::Fail("a saved settings file loads back to other values");
}

// An unreadable settings file is moved aside as it was, and nothing takes
// its place until the settings are saved.
void CheckKeptAside(const std::vector<QString>& files, const uint8_t* data, size_t size)
{
    const QString keptPrefix = CBaseSetting::SettingsFileName() + QStringLiteral(".bad-");
    if (files.size() != 1 || !files.front().startsWith(keptPrefix))
        FuzzSupport::Fail("an unreadable settings file is not kept aside alone");
    if (ReadWorkFile(files.front()) != QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))
        FuzzSupport::Fail("an unreadable settings file is not kept as it was");
}

// The cache would keep this input's document into the next run: every run
// would then end with more allocations than frees, and libFuzzer runs each
// such input again and searches the whole heap for a leak.
void ForgetDocument()
{
    SettingsFileCache::Instance().Forget();
}

int StationOf(const uint8_t* data, size_t size)
{
    // -1 ("Default"), 0 ... the last station.
    return size > 0 ? data[size - 1] % (CVXSetting::kMaxStation + 2) - 1 : -1;
}

} // namespace

// The save after an unreadable file, for every station: the built-in
// settings, kept aside file and all, as an unreadable input leaves them.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::SetUpOnce();
    for (int station = -1; station <= CVXSetting::kMaxStation; ++station) {
        FuzzSupport::ClearWorkFolder();
        const uint8_t none = 0;
        FuzzSupport::WriteFile(CBaseSetting::SettingsFileName(), &none, 0);
        CVXSetting one = Loaded(station);
        CheckRoundTrip(one, station);
        ForgetDocument();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce();
    FuzzSupport::ClearWorkFolder();
    FuzzSupport::WriteFile(CBaseSetting::SettingsFileName(), data, size);
    const int station = StationOf(data, size);

    CVXSetting loaded = Loaded(station);
    const std::vector<QString> files = FuzzSupport::WorkFolderEntries();
    if (files.size() == 1 && files.front() == CBaseSetting::SettingsFileName())
        CheckRoundTrip(loaded, station);
    else
        CheckKeptAside(files, data, size);
    ForgetDocument();
    return 0;
}
