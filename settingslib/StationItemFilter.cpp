/*
 * Hands the station's data to an item filter dialog, runs it and reports whether the filter
 * changed.
 */
#include "settingslib/StationItemFilter.h"

#include "common/VXSetting.h"
#include "settingslib/ItemFilterDlg.h"

bool RunStationItemFilter(CBackupDB* database, int deviceType, CVXSetting* setting)
{
    CItemFilterDlg dialog;
    dialog.SetDatabase(database);
    dialog.SetDeviceType(deviceType);
    if (setting) {
        dialog.SetStationAddress(setting->GetStationIp(), setting->GetStationPort().toInt());
        dialog.SetStation(setting->GetStationNumber());
    }
    dialog.SetStationSetting(setting);
    dialog.exec();
    // The result of exec is ignored; IsChanged alone decides what the caller hears.
    return dialog.IsChanged();
}
