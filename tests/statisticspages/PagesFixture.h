#pragma once

#include "FakeClock.h"
// GCC 12 takes the script's moved-from optional for uninitialised.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "ScriptedFilePicker.h"
#pragma GCC diagnostic pop
#include "ScriptedPrompts.h"
#include "TempDirTest.h"

#include "app/statistics/ReportViewer.h"
#include "common/InstalledSeam.h"
#include "common/SysSetting.h"
#include "orderdb/BackupDB.h"

#include <QStringList>

class RecordingViewer : public IReportViewer {
public:
    bool Open(const QString& path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

// The statistics pages in a temporary program folder: an order database,
// the clock at 2026-12-13 05:30, scripted prompts and pickers and a viewer
// that records.
class PagesTest : public TempDirTest {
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

    // Statistics values in "zentabo.xml"; the folder "" leaves it unset.
    static void settings(const QString& folder, int keepDays = 30, bool automatic = true, int format = 0,
                         const QString& start = QStringLiteral("6:00"), int interval = 60)
    {
        CSysSetting setting;
        setting.LoadStatistics();
        setting.SetStsPath(folder);
        setting.SetStsDays(keepDays);
        setting.SetStsEnb(automatic);
        setting.SetStsFmt(format);
        setting.SetText(SysValue::StsTime, start);
        setting.SetStsInter(interval);
        ASSERT_TRUE(setting.SaveStatistics());
    }

    void history(int station, const QString& orderID, const QString& dest, const QString& start,
                 const QString& finish)
    {
        ASSERT_TRUE(db.ExecuteSql(QStringLiteral("insert into st_orders(station,user,orderid,dest,stdt,finish_dt) "
                                                 "values(?,0,?,?,?,?)"),
                                  {station, orderID, dest, start, finish}));
    }
    int statisticRows() { return db.Scalar(QStringLiteral("select count(*) from st_orders")); }

    static QDateTime at(int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(2026, 12, day), QTime(hour, minute));
    }

    FakeClock clock{at(13, 5, 30)};
    ScopedClock scopedClock{clock};
    ScriptedPrompts prompts;
    ScopedPrompts scopedPrompts{prompts};
    ScriptedFilePicker picker;
    ScopedFilePicker scopedPicker{picker};
    RecordingViewer viewer;
    ScopedSeam<IReportViewer> scopedViewer{viewer};
    CBackupDB db;
};
