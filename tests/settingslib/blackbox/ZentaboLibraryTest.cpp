// The settings library as the main program sees it: loaded at start, known
// only by its five exports. The dialogs are driven by their control names.
#include "settingslib/Zentabo.h"

#include "common/LanguageManager.h"

#include "ColourPickerSteps.h"
#include "LanguageFile.h"
#include "ModalDriver.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QCoreApplication>
#include <dlfcn.h>
#include <sqlite3.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Asks the dynamic loader which file holds the address of an export, so the test inspects the
// library that is really loaded. If the lookup fails, the zeroed info gives an empty path.
QString LibraryPath()
{
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&Zentabo_AttributeDlg), &info);
    return QString::fromLocal8Bit(info.dli_fname);
}

// The exports open modal dialogs and return only when these close. Each test therefore queues its
// steps on the driver before it makes the call; a step queued afterwards would come too late.
class ZentaboLibrary : public TempDirTest {
protected:
    void writeSettings(const QByteArray& body) const
    {
        writeFile("zentabo.xml", "<Setting Version=\"1.0.0.2\">" + body + "</Setting>");
    }

    // Every log file the library wrote here, and the one it holds open:
    // the library's own log cannot be closed from outside, so after an
    // earlier case of this process logged it stays below that case's folder.
    QString logText() const
    {
        QStringList files;
        // Holds the resolved paths already listed, so a log that is both in the folder and held
        // open is read once. Counting lines in the text depends on this.
        QSet<QString> targets;
        const QDir folder(path("log"));
        for (const QString& name : folder.entryList({"*.log"}, QDir::Files)) {
            files << folder.filePath(name);
            targets.insert(QFileInfo(files.last()).canonicalFilePath());
        }
        // On Linux each entry here is a link to an open file. QDir::System keeps links whose
        // target no longer exists, which is the case for a log in a removed folder.
        for (const QFileInfo& fd : QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System)) {
            const QString target = fd.symLinkTarget();
            // Read through the descriptor: that folder may be gone already.
            if (QFileInfo(target).fileName().startsWith("KDSLog_") && !targets.contains(target)) {
                // The descriptor's own path still opens a deleted file, and from its beginning,
                // where the target's path would fail.
                targets.insert(target);
                files << fd.filePath();
            }
        }
        QString text;
        for (const QString& name : files) {
            QFile file(name);
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    ModalDriver driver;
};

} // namespace

TEST_F(ZentaboLibrary, ExportsExactlyTheFiveFunctions)
{
    QProcess nm;
    // Lists the dynamic symbols with readable C++ names and leaves out those the library merely
    // imports.
    nm.start("nm", {"-D", "-C", "--defined-only", LibraryPath()});
    ASSERT_TRUE(nm.waitForFinished(kWaitLimitMs));
    QStringList names;
    // A line holds address, type and name. Taking everything from the third field on keeps the
    // spaces inside the parameter list, as in "Zentabo_AttributeDlg(int, int)".
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        names << line.section(' ', 2);
    names.sort();
    // The lists must be equal, so one extra exported symbol fails the test just as a missing one
    // does.
    EXPECT_EQ(names, QStringList({
                         "Zentabo_AttributeDlg(int, int)",
                         "Zentabo_ChangeBumpSetting(unsigned char*, unsigned char*, unsigned char*, unsigned "
                         "char*, unsigned char*, unsigned char*)",
                         "Zentabo_ChangeKsNormalSetting(int, int*, int*)",
                         "Zentabo_ItemsFilter(QWidget*, int, int, QString, int)",
                         "Zentabo_ShowAttributeDlg(int*, int*, int)",
                     }));
}

TEST_F(ZentaboLibrary, AttributeDialog)
{
    driver.ThenClick("2");
    EXPECT_EQ(Zentabo_AttributeDlg(0xD7EA, 1), 0xD7EA) << "cancelled";

    bool backgroundEnabled = true;
    // The low byte is the foreground and the high byte the background: 0xD7EA with swatch 5
    // becomes 0xD705. In this call the background choice is disabled, which the step reports
    // through the flag.
    driver.Then(PickAndConfirm(5, &backgroundEnabled));
    EXPECT_EQ(Zentabo_AttributeDlg(0xD7EA, 1), 0xD705) << "swatch 5 as foreground";
    EXPECT_FALSE(backgroundEnabled);

    driver.ThenClick("1");
    // 0x1D7EA has bit 16 set; the result keeps the low 16 bits, 0xD7EA.
    EXPECT_EQ(Zentabo_AttributeDlg(0x1D7EA, 0), 0xD7EA) << "confirmed, bits above 15 dropped";
    EXPECT_TRUE(driver.Finished());
}

TEST_F(ZentaboLibrary, ShowAttributeDialog)
{
    int background = 0x12;
    int foreground = 0x34;
    driver.ThenClick("2");
    EXPECT_EQ(Zentabo_ShowAttributeDlg(&background, &foreground, 0), 0);
    EXPECT_EQ(background, 0x12);
    EXPECT_EQ(foreground, 0x34);

    // With 2 as the last argument the picked swatch goes to the background, and the foreground
    // keeps 0x34. The return value 1 tells the caller that the dialog was confirmed.
    driver.Then(PickAndConfirm(200));
    EXPECT_EQ(Zentabo_ShowAttributeDlg(&background, &foreground, 2), 1);
    EXPECT_EQ(background, 200);
    EXPECT_EQ(foreground, 0x34);

    // No dialog shows for a null pointer; the driver fails on any.
    EXPECT_EQ(Zentabo_ShowAttributeDlg(nullptr, &foreground, 0), 0);
    EXPECT_EQ(Zentabo_ShowAttributeDlg(&background, nullptr, 0), 0);
    EXPECT_TRUE(driver.Finished());
}

TEST_F(ZentaboLibrary, CallFromAWorkerThreadGivesTheCancelResultAndAnError)
{
    int background = 0x12;
    int foreground = 0x34;
    // Both start at -1, which neither call is expected to return, so the checks below prove that
    // the worker really stored its results.
    int result = -1;
    int attr = -1;
    const QString line = QStringLiteral("Error:Zentabo_ShowAttributeDlg: called off the user-interface thread");
    // The log may still hold lines from earlier cases in this process, so only the increase is
    // checked. The text names one export, so the second call's own entry does not count.
    const qsizetype before = logText().count(line);
    std::thread worker([&] {
        result = Zentabo_ShowAttributeDlg(&background, &foreground, 0);
        attr = Zentabo_AttributeDlg(0xD7EA, 0);
    });
    // The worker writes to local variables by reference; they may be read only after it has ended.
    worker.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(attr, 0xD7EA);
    EXPECT_EQ(background, 0x12);
    EXPECT_EQ(foreground, 0x34);
    EXPECT_EQ(logText().count(line), before + 1) << logText().toStdString();
}

TEST_F(ZentaboLibrary, DefaultSettingsConfirmedAreSavedWithZeroOldValues)
{
    // Preset to 7 so that the zeros below can only come from the call. Station -1 is the Default
    // entry.
    int userMode = 7;
    int splitScreen = 7;
    driver.ThenClick("1");
    EXPECT_EQ(Zentabo_ChangeKsNormalSetting(-1, &userMode, &splitScreen), 1);
    EXPECT_EQ(userMode, 0);
    EXPECT_EQ(splitScreen, 0);
    EXPECT_TRUE(readFile("zentabo.xml").contains("<Default"));
}

TEST_F(ZentaboLibrary, StationSheetReportsTheValuesFromBeforeTheEdit)
{
    writeSettings("<VX5><StnIp>10.0.0.5</StnIp><UserMode>1</UserMode><SpltScr>1</SpltScr></VX5>");
    const QByteArray before = readFile("zentabo.xml");
    int userMode = 7;
    int splitScreen = 7;

    // Cancelling returns 0 and leaves the caller's variables alone, so both still hold 7.
    driver.ThenClick("2");
    EXPECT_EQ(Zentabo_ChangeKsNormalSetting(5, &userMode, &splitScreen), 0);
    EXPECT_EQ(userMode, 7);
    EXPECT_EQ(splitScreen, 7);
    EXPECT_EQ(readFile("zentabo.xml"), before) << "cancel writes nothing";

    driver.ThenClick("1");
    EXPECT_EQ(Zentabo_ChangeKsNormalSetting(5, &userMode, &splitScreen), 1);
    EXPECT_EQ(userMode, 1);
    EXPECT_EQ(splitScreen, 1);

    // Without a settings file the next call starts from nothing, and the <VX9 found afterwards
    // must have been written by that confirmation.
    QFile::remove(path("zentabo.xml"));
    driver.ThenClick("1");
    EXPECT_EQ(Zentabo_ChangeKsNormalSetting(9, nullptr, nullptr), 1) << "null pointers are skipped";
    EXPECT_TRUE(readFile("zentabo.xml").contains("<VX9"));
}

TEST_F(ZentaboLibrary, AStationOutsideTheKitchenOpensNoSheet)
{
    writeSettings("<VX5><StnIp>10.0.0.5</StnIp></VX5>");
    const QByteArray before = readFile("zentabo.xml");
    // The values -2 and 200 lie just outside the accepted range of -1 to 199. No driver step is
    // queued, since no sheet may open; the refusal shows in the log and in the untouched variable.
    for (const int station : {-2, 200, 999}) {
        SCOPED_TRACE(station);
        int userMode = 7;
        EXPECT_EQ(Zentabo_ChangeKsNormalSetting(station, &userMode, nullptr), 0);
        EXPECT_EQ(userMode, 7);
        EXPECT_TRUE(logText().contains(QStringLiteral("no station %1").arg(station))) << logText().toStdString();
    }
    EXPECT_EQ(readFile("zentabo.xml"), before);
}

TEST_F(ZentaboLibrary, SwitchingToSingleScreenDropsUserB)
{
    writeSettings("<VX6><UserMode>1</UserMode><UserA><CapType>1</CapType></UserA>"
                  "<UserB><CapType>1</CapType></UserB></VX6>");
    int userMode = 7;
    int splitScreen = 7;
    // The first click selects mode 0 and the second confirms. The caller still receives the old
    // mode 1, while the file holds 0 and has lost the whole UserB element, not just its values.
    driver.Then([](QWidget& sheet) {
        ModalDriver::Click(sheet, "11316");
        ModalDriver::Click(sheet, "1");
    });
    EXPECT_EQ(Zentabo_ChangeKsNormalSetting(6, &userMode, &splitScreen), 1);
    EXPECT_EQ(userMode, 1);
    const QString file = QString::fromUtf8(readFile("zentabo.xml"));
    EXPECT_TRUE(file.contains("<UserMode>0</UserMode>")) << file.toStdString();
    EXPECT_FALSE(file.contains("UserB")) << file.toStdString();
}

TEST_F(ZentaboLibrary, BumpBarKeysAndItemFilterReportNothingChanged)
{
    // The first key-map dialog is confirmed and the second cancelled; both must return 0.
    driver.ThenClick("1").ThenClick("2");
    EXPECT_EQ(Zentabo_ChangeBumpSetting(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Zentabo_ChangeBumpSetting(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);

    driver.ThenClick("1");
    EXPECT_EQ(Zentabo_ItemsFilter(nullptr, 3, 0, QStringLiteral("10.0.0.3"), 8888), 0);
    EXPECT_TRUE(driver.Finished());
    // A result of 0 could also mean that no dialog came up, so the names of the windows seen prove
    // that all three opened.
    EXPECT_EQ(driver.Seen(), QStringList({"10300", "10300", "10700"}));
}

// A cell edit in the filter counts as a change, however the dialog closes.
TEST_F(ZentaboLibrary, ItemsFilterReportsACellEdit)
{
    // The library keeps the order database in the program's folder.
    driver.ThenClick("1");
    // This first run lets the library set up its database, so that the table is there for the
    // insert below. Confirming without an edit returns 0, which also gives the baseline for the
    // second call.
    ASSERT_EQ(Zentabo_ItemsFilter(nullptr, 3, 0, QStringLiteral("127.0.0.1"), 8888), 0);
    const QString database = QCoreApplication::applicationDirPath() + "/backup.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open16(database.utf16(), &db), SQLITE_OK);
    // The database lies outside the temporary folder, so the test row would survive the test. The
    // guard removes it and closes the connection on every way out, including a failed assertion.
    const auto closeDb = qScopeGuard([&] {
        sqlite3_exec(db, "delete from f_category where name = 'BlackBoxEdit'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    });
    // Waits for a lock held by another connection to clear instead of failing at once.
    sqlite3_busy_timeout(db, kWaitLimitMs);
    ASSERT_EQ(sqlite3_exec(db, "insert into f_category(name, bg, fg) values('BlackBoxEdit', 0, 0)", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);

    driver.Then([](QWidget& dialog) {
        auto* grid = qobject_cast<QTableWidget*>(ModalDriver::Find(dialog, "8024"));
        ASSERT_NE(grid, nullptr);
        // The row is looked up by name because the table may hold other categories and its
        // position is not known.
        const QList<QTableWidgetItem*> rows = grid->findItems("BlackBoxEdit", Qt::MatchExactly);
        ASSERT_FALSE(rows.isEmpty());
        // Setting the text makes the table report a change as typing would. The dialog is then
        // closed with the same button as in the first run, so the edit alone turns the result from
        // 0 into 1.
        grid->item(rows.first()->row(), 5)->setText("2");
        ModalDriver::Click(dialog, "1");
    });
    EXPECT_EQ(Zentabo_ItemsFilter(nullptr, 3, 0, QStringLiteral("127.0.0.1"), 8888), 1);
    EXPECT_TRUE(driver.Finished());
}

// The library reads the language file the settings name into a table of its
// own, and empties it after; the caller's table is another one and stays.
TEST_F(ZentaboLibrary, TheLibraryHasALanguageTableOfItsOwn)
{
    // The two files translate different ids, so each text shows which table it came from.
    writeFile("Language/own.xml", LanguageFile(R"(<Str Id="90000" Foreign="Eigener Text"/>)"));
    writeFile("Language/lib.xml", LanguageFile(R"(<Str Id="10102" Foreign="Hintergrund"/>)"));
    writeSettings("<System><LanFN>lib.xml</LanFN></System>");
    CLanguageManager& own = CLanguageManager::GetInstance();
    ASSERT_TRUE(own.Load("own.xml"));

    driver.ThenClick("2");
    EXPECT_EQ(Zentabo_ChangeKsNormalSetting(-1, nullptr, nullptr), 0);

    QString radioText;
    // The text is copied while the dialog is open, because the button is gone once the call
    // returns.
    driver.Then([&](QWidget& dialog) {
        radioText = qobject_cast<QRadioButton*>(ModalDriver::Find(dialog, "10102"))->text();
        ModalDriver::Click(dialog, "2");
    });
    Zentabo_AttributeDlg(0, 0);
    EXPECT_EQ(radioText, "Hintergrund");

    // The caller's table still has its own entry, and id 10102, which own.xml does not translate,
    // gives the English text. Had the library shared this table, "Hintergrund" could appear here
    // or 90000 could be lost.
    EXPECT_EQ(own.FileName(), "own.xml");
    EXPECT_EQ(own.GetText(90000), "Eigener Text");
    EXPECT_EQ(own.GetText(10102), "Background Color");
}
