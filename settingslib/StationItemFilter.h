#pragma once

class CBackupDB;
class CVXSetting;

// Runs the item filter dialog for the station being edited (no parent: the
// sheet owns it); true when the dialog changed the filter.
bool RunStationItemFilter(CBackupDB* database, int deviceType, CVXSetting* setting);
