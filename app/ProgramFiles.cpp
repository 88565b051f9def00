/*
 * Writes the station list out of the settings for outside tools, and empties the folder of error
 * files, each below the folder the caller names. Both report failure by returning false.
 */
#include "app/ProgramFiles.h"

#include "common/BaseSetting.h"
#include "common/Log.h"
#include "common/VXSetting.h"
#include "common/XML.h"

#include <QDir>
#include <QFileInfo>

bool WriteConfigXml(const QString& folder)
{
    CXML settings;
    CBaseSetting::OpenSettingsFile(settings);
    CVXSetting::StationTexts addresses;
    CVXSetting::StationTexts ports;
    CVXSetting::LoadStationAddresses(addresses, ports, nullptr, &settings);

    CXML config;
    config.CreateNew(QStringLiteral("config"));
    int count = 0;
    for (int n = 0; n < CVXSetting::kStationCount; ++n) {
        if (addresses[n].isEmpty())
            continue;
        config.CreateChild(QStringLiteral("station"), true);
        // The id is the station's index, so a station without an address leaves a gap: addresses
        // at 0 and 3 give ids 0 and 3 and a count of 2.
        config.SetAttribute(QStringLiteral("id"), QString::number(n));
        config.SetAttribute(QStringLiteral("ip"), addresses[n]);
        config.SetAttribute(QStringLiteral("port"), ports[n]);
        // Back to the root, so the next element becomes a sibling, not a child of this station.
        config.GoToParent();
        ++count;
    }
    config.AddTextChild(QStringLiteral("stations"), QString::number(count));
    const QString path = QDir(folder).filePath(QStringLiteral("config.xml"));
    if (config.Save(path))
        return true;
    theLog.WriteError(QStringLiteral("cannot write ") + path);
    return false;
}

bool ClearErrorsFolder(const QString& folder)
{
    const QDir errors(QDir(folder).filePath(QStringLiteral("Errors")));
    if (!errors.exists())
        return true;
    bool cleared = true;
    // Hidden brings in the dot files, and System the links whose target is gone.
    const auto entries = errors.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link is removed itself, never what it points to.
        const bool removed = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                                 : QFile::remove(entry.filePath());
        // The removal has already run, so one failure is remembered without stopping the rest.
        cleared = cleared && removed;
    }
    return cleared;
}
