/*
 * Sets up an order database whose st_orders rows a test writes directly with history(), counts
 * with statisticRows() and dates with at(), all within December 2026. Expected report output is
 * read with golden().
 */
#pragma once

#include "FakeClock.h"
#include "TempDirTest.h"

#include "orderdb/BackupDB.h"

#include <QFile>

// An open order database in a temporary folder and a fake clock at
// 2026-12-13 12:00:00; statistics rows go straight into the table.
class StatisticRowsTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
    }
    void TearDown() override
    {
        db.Close();
        TempDirTest::TearDown();
    }

    void history(int station, const QString& orderID, const QString& dest, const QString& start,
                 const QString& finish)
    {
        // The values are bound in the order of the question marks; user is fixed at 0.
        ASSERT_TRUE(db.ExecuteSql(QStringLiteral("insert into st_orders(station,user,orderid,dest,stdt,finish_dt) "
                                                 "values(?,0,?,?,?,?)"),
                                  {station, orderID, dest, start, finish}));
    }

    int statisticRows() { return db.Scalar(QStringLiteral("select count(*) from st_orders")); }

    static QDateTime at(int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
    }

    // A golden file of tests/fixtures/reports.
    static QByteArray golden(const QString& name)
    {
        QFile file(fixture(QStringLiteral("reports/") + name));
        // An unreadable file yields a text with its name, so the comparison fails and shows which
        // file was wanted.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing golden file " + name.toUtf8());
    }

    // Declared before scopedClock, which refers to it and so must be destroyed first.
    FakeClock clock;
    ScopedClock scopedClock{clock};
    CBackupDB db;
};
