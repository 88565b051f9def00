// The five entry points. Each builds its dialog and whatever it edits in its
// own frame, runs it modally and tears everything down before returning.
#include "settingslib/Zentabo.h"

#include "common/Log.h"
#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"
#include "settingslib/BumpBarKeyDlg.h"
#include "settingslib/ExportCall.h"
#include "settingslib/ItemFilterDlg.h"
#include "settingslib/KDSPropSheet.h"
#include "settingslib/LibraryLanguage.h"
#include "settingslib/VX256ColorPickerDlg.h"

namespace {

constexpr int kSheetTreeWidth = 170;

// Station -1 gives "VX Default Setting", station 3 gives "VX# 3 Setting".
QString SheetTitle(int station)
{
    return station == -1 ? QStringLiteral("VX Default Setting") : QStringLiteral("VX# %1 Setting").arg(station);
}

}

int Zentabo_AttributeDlg(int attr, int mode)
{
    return ExportCall::Run("Zentabo_AttributeDlg", attr, [&] {
        // Declared before the picker and so destroyed after it: the language scope covers the
        // dialog's whole life.
        ScopedLibraryLanguage language;
        CVX256ColorPickerDlg picker;
        picker.SetAttribute(attr);
        picker.SetMode(mode);
        // Only an accepted dialog is asked for its attribute; a cancel hands back the caller's own
        // value, bits outside the two colours included.
        return picker.exec() == QDialog::Accepted ? picker.GetAttribute() : attr;
    });
}

int Zentabo_ShowAttributeDlg(int* background, int* foreground, int mode)
{
    // Tested before the picker is built, because both values are read to set its starting colours.
    if (!background || !foreground) {
        theLog.WriteError(QStringLiteral("Zentabo_ShowAttributeDlg: called with a null pointer"));
        return 0;
    }
    return ExportCall::Run("Zentabo_ShowAttributeDlg", 0, [&] {
        ScopedLibraryLanguage language;
        CVX256ColorPickerDlg picker;
        picker.SetBackIndex(*background);
        picker.SetForeIndex(*foreground);
        picker.SetMode(mode);
        // The caller's integers are written only past this test, so a cancel leaves both as they
        // were.
        if (picker.exec() != QDialog::Accepted)
            return 0;
        *background = picker.GetBackIndex();
        *foreground = picker.GetForeIndex();
        return 1;
    });
}

int Zentabo_ChangeBumpSetting(unsigned char*, unsigned char*, unsigned char*, unsigned char*, unsigned char*,
                              unsigned char*)
{
    return ExportCall::Run("Zentabo_ChangeBumpSetting", 0, [] {
        ScopedLibraryLanguage language;
        CBumpBarKeyDlg keys;
        keys.LoadKeyMaps();
        // The dialog's result is ignored: OK and cancel both return 0.
        keys.exec();
        return 0;
    });
}

int Zentabo_ItemsFilter(QWidget* parent, int station, int deviceType, QString address, int port)
{
    return ExportCall::Run("Zentabo_ItemsFilter", 0, [&] {
        ScopedLibraryLanguage language;
        // A database that cannot be opened leaves the dialog without rows.
        CBackupDB database;
        database.OpenDefault();
        CItemFilterDlg filter(parent);
        filter.SetStation(station);
        // The dialog gets a pointer to the local database, which is declared first and therefore
        // outlives it.
        filter.SetDatabase(&database);
        filter.SetDeviceType(deviceType);
        filter.SetStationAddress(address, port);
        filter.exec();
        // A close that fails is logged; what the dialog changed stays changed.
        GuardedCall("Zentabo_ItemsFilter: closing the order database", [&] { database.Close(); });
        // Asks the dialog for its changes instead of using the result of exec, so changes count
        // however it was closed.
        return filter.IsChanged() ? 1 : 0;
    });
}

// The sheet edits a local setting object, which reaches storage only through Save after an OK. Any
// earlier return discards the edits together with that object.
int Zentabo_ChangeKsNormalSetting(int station, int* oldUserMode, int* oldSplitScreen)
{
    return ExportCall::Run("Zentabo_ChangeKsNormalSetting", 0, [&] {
        // An unknown number would be saved as a station element of its own.
        if (station < -1 || station >= CVXSetting::kStationCount) {
            theLog.WriteError(QStringLiteral("Zentabo_ChangeKsNormalSetting: no station %1").arg(station));
            return 0;
        }
        ScopedLibraryLanguage language;
        CKDSPropSheet sheet(SheetTitle(station), nullptr, 0);
        sheet.SetTreeWidth(kSheetTreeWidth);
        CVXSetting setting;
        setting.Load(station, SettingUserIndex::A, nullptr, true);
        sheet.SetSetting(&setting);

        const bool isDefault = station == -1;
        // Both old values are read before the sheet runs, since the sheet edits this same object
        // and they would be gone afterwards. For the default settings both are reported as 0.
        const int userMode = isDefault ? 0 : setting.GetUserMode();
        const int splitScreen = isDefault ? 0 : setting.GetSplitScreenMethod();
        // User mode 0 opens the sheet for one user, any other mode for two. A result other than 1
        // returns before Save.
        if (sheet.SetUserCount(userMode != 0 ? 2 : 1, true) != 1)
            return 0;
        // A failed save returns before the out pointers are written, so a caller that gets 0 finds
        // its variables unchanged.
        if (!setting.Save()) {
            theLog.WriteError(QStringLiteral("Zentabo_ChangeKsNormalSetting: station %1 not saved").arg(station));
            return 0;
        }
        // Each pointer is tested on its own, so a caller may ask for just one of the values.
        if (oldUserMode)
            *oldUserMode = userMode;
        if (oldSplitScreen)
            *oldSplitScreen = splitScreen;
        return 1;
    });
}
