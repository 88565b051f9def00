#pragma once

#include "FakeClock.h"
#include "RecordingNotifier.h"
#include "SqliteScript.h"
#include "TempDirTest.h"

#include "orderdb/BackupDB.h"

// A fresh "backup.db" in the test's folder, opened by the object under test,
// with direct access beside it that does not go through that object.
class FilterDatabaseTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
    }

    void run(const QString& script)
    {
        SqliteFile file(path(QStringLiteral("backup.db")));
        ASSERT_TRUE(file.run(script));
    }
    QStringList select(const QString& sql)
    {
        SqliteFile file(path(QStringLiteral("backup.db")));
        return file.select(sql);
    }

    // Busy retries wait on this clock, not on the real one.
    FakeClock clock;
    ScopedClock scopedClock{clock};
    RecordingNotifier notifier;
    ScopedNotifier scopedNotifier{notifier};
    CBackupDB db;
};
