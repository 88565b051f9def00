#pragma once

#include "FakeClock.h"
#include "SqliteScript.h"
#include "TempDirTest.h"

#include "orderdb/BackupDB.h"

#include <memory>

// An open order database in a temporary folder, a fake clock at
// 2026-12-13 12:00:00, and a second connection to look at the rows.
class OrderRowsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        file = std::make_unique<SqliteFile>(path(QStringLiteral("backup.db")));
    }
    void TearDown() override
    {
        file.reset();
        db.Close();
        TempDirTest::TearDown();
    }

    QStringList rows(const QString& sql) { return file->select(sql); }
    static QDateTime at(int day, int hour, int minute = 0, int second = 0)
    {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second));
    }

    FakeClock clock;
    ScopedClock scopedClock{clock};
    CBackupDB db;
    std::unique_ptr<SqliteFile> file;
};
