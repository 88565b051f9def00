#pragma once

// GCC 12 takes the script's moved-from optional for uninitialised; clang
// knows no such warning.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include "ScriptedFilePicker.h"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#include "ScriptedPrompts.h"
#include "StatisticRowsTest.h"

#include "app/statistics/ReportViewer.h"
#include "common/InstalledSeam.h"
#include "common/SysSetting.h"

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
class PagesTest : public StatisticRowsTest {
protected:
    void SetUp() override
    {
        clock.set(at(13, 5, 30));
        StatisticRowsTest::SetUp();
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

    ScriptedPrompts prompts;
    ScopedPrompts scopedPrompts{prompts};
    ScriptedFilePicker picker;
    ScopedFilePicker scopedPicker{picker};
    RecordingViewer viewer;
    ScopedSeam<IReportViewer> scopedViewer{viewer};
};
