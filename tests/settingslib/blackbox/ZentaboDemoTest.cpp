// The demo program as a script runs it: its command line is checked before
// any window opens, with or without a display.
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// An exit code of -1 means the demo crashed or did not finish in time; after a timeout both texts
// stay empty as well.
struct DemoRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

// The demo in the current (temporary) folder, without a display.
DemoRun RunDemo(const QStringList& args)
{
    QProcess demo;
    // The child inherits everything but the display variables, so the result is the same on a
    // desktop and on a machine without one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    demo.setProcessEnvironment(environment);
    demo.start(QStringLiteral(ZENTABO_DEMO_BINARY), args);
    DemoRun run;
    // After a timeout the process is killed and waited for again, so the QProcess object is not
    // destroyed while its child still runs.
    if (!demo.waitForFinished(kWaitLimitMs)) {
        demo.kill();
        demo.waitForFinished(kWaitLimitMs);
        return run;
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    run.exitCode = demo.exitStatus() == QProcess::NormalExit ? demo.exitCode() : -1;
    run.output = QString::fromLocal8Bit(demo.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(demo.readAllStandardError());
    return run;
}

using ZentaboDemo = TempDirTest;

TEST_F(ZentaboDemo, CommandLineIsCheckedBeforeAnyDialog)
{
    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* output;
        const char* errors;
    };
    // Exit code 2 stands for a rejected command line, 1 for a missing display and 0 for success.
    // Most rejected cases also pass "--press ok", so the error has to come from the argument check
    // and not from the missing display. The "station" command accepts -1 to 199, "items" only 0 to
    // 199.
    const Case cases[] = {
        {"help", {"--help"}, 0, "usage: zentabo-demo", ""},
        {"help after press", {"--press", "ok", "--help"}, 0, "usage: zentabo-demo", ""},
        {"station past the last", {"--press", "ok", "station", "999"}, 2, "", "station 999 is out of range (-1 to 199)"},
        {"station below Default", {"--press", "ok", "station", "-2"}, 2, "", "station -2 is out of range"},
        {"items of no station", {"--press", "ok", "items", "200"}, 2, "", "station 200 is out of range (0 to 199)"},
        {"attribute not a number", {"--press", "ok", "attribute", "zz"}, 2, "", "\"zz\" is not a number"},
        {"mode not a number", {"--press", "ok", "attribute", "0xD7EA", "1x"}, 2, "", "\"1x\" is not a number"},
        {"unknown command", {"--press", "ok", "stations"}, 2, "", "no command \"stations\""},
        {"no display, no press", {"station", "3"}, 1, "", "no display"},
        {"last station", {"--press", "ok", "station", "199"}, 0, "Zentabo_ChangeKsNormalSetting(199) = 1", ""},
        {"hexadecimal attribute", {"--press", "cancel", "attribute", "0xd7ea", "1"}, 0,
         "Zentabo_AttributeDlg(0xD7EA, 1) = 0xD7EA", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DemoRun run = RunDemo(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        EXPECT_TRUE(run.output.contains(QString::fromUtf8(c.output))) << run.output.toStdString();
        EXPECT_TRUE(run.errors.contains(QString::fromUtf8(c.errors))) << run.errors.toStdString();
        // A rejected command line must print the usage along with its specific error.
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.errors.contains(QStringLiteral("usage: zentabo-demo")));
        }
    }
    // Only the one station that was allowed was written.
    const QByteArray settings = readFile(QStringLiteral("zentabo.xml"));
    // All cases run in the same folder, so this file shows what the whole table left behind.
    EXPECT_TRUE(settings.contains("<VX199")) << settings.toStdString();
    EXPECT_FALSE(settings.contains("<VX999")) << settings.toStdString();
}

} // namespace
