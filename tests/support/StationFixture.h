#pragma once

#include "FakeClock.h"
#include "TempDirTest.h"

#include "common/VXSetting.h"
#include "orderdb/BackupDB.h"

#include <QStringList>

#include <memory>

class CppSQLite3DB;

// A program folder for station tests: a temporary current folder with
// "zentabo.xml" written by the settings classes and an open "backup.db", a
// second connection to read its rows, and a fake clock at 2026-12-13 12:00.
class StationFixture : public TempDirTest {
protected:
    StationFixture();
    ~StationFixture() override;

    void SetUp() override;
    void TearDown() override;

    // A station's settings as the file gives them (-1: "Default").
    static CVXSetting LoadStation(int station);
    // Writes the station's address, port, user mode and device type into
    // the file; everything else comes from "Default".
    static void WriteStation(int station, const QString& address, int port, int userMode = 0, int deviceType = 0);
    // Each row as its columns joined by "|", NULL as "<null>".
    QStringList Rows(const QString& sql);

    FakeClock clock;
    ScopedClock scopedClock{clock};
    CBackupDB db;

private:
    std::unique_ptr<CppSQLite3DB> m_reader;
};
