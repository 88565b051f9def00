/*
 * Forwards the picture loading to the manager and hands out its database only while that is open.
 */
#include "app/KdsStationControl.h"

KdsStationControl::KdsStationControl(const QString& databasePath)
    : m_manager(databasePath)
{
}

bool KdsStationControl::LoadStatusBarPictureFile(const QString& path, int which)
{
    return m_manager.LoadStatusBarPictureFile(path, which);
}

bool KdsStationControl::LoadStatusBarPictureResource(const QString& name, const QString& type, int which)
{
    return m_manager.LoadStatusBarPictureResource(name, type, which);
}

bool KdsStationControl::CompactDatabase()
{
    CBackupDB* database = GetBackupDB();
    return database && database->Compact(QString());
}

// A closed database reads as null here, so CompactDatabase returns false for it instead of calling
// Compact.
CBackupDB* KdsStationControl::GetBackupDB()
{
    CBackupDB* database = m_manager.GetBackupDB();
    return database->IsOpen() ? database : nullptr;
}
