/*
 * Drives CLog inside a temporary folder under a fake clock and compares the exact bytes of the
 * files it leaves. A log opens its day's file at the first line that passes the level, appends
 * stamped lines ending in CR LF, and on Close adds one byte that counts clean runs. The next
 * opening reads that byte to choose between appending and emptying, and old log files are purged
 * by age. The LogSyncer tests stand apart: they use real time and count calls of a sync callback.
 */
#include "common/Log.h"
#include "common/LogSyncer.h"
#include "platform/GuardedCall.h"

#include "FakeClock.h"
#include "TempDirTest.h"
#include "WaitLimit.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <csignal>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// The date in this name is the fake clock's start, so a test that moves the clock to another day
// gets another file.
const QString kToday = QStringLiteral("log/KDSLog_20261213.log");

class LogTest : public TempDirTest {
protected:
    // Must be declared before the scope that refers to it: members are destroyed in reverse order,
    // so the scope ends while the clock still exists.
    FakeClock clock; // 2026-12-13 12:00:00
    ScopedClock scope{clock};

    // One program run: a line, then a clean close.
    void cleanRun(int keep, const QString& text)
    {
        CLog log;
        log.SetKeepDays(keep);
        log.Write(text);
        // Close is what appends the counter byte. A CLog that merely goes out of scope leaves the
        // file ending in its last line, and the tests of unclean ends rely on that difference.
        log.Close();
    }

    // A log file last written the given hours before the fake now.
    void oldFile(const QString& name, int hoursAgo)
    {
        writeFile("log/" + name, "x\r\n\x01");
        QFile file(path("log/" + name));
        // Setting a file time needs an open file, and ReadWrite opens it without emptying it. A
        // failed assertion here leaves just this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(clock.now().addSecs(-3600LL * hoursAgo),
                                     QFileDevice::FileModificationTime));
    }

    QStringList logFiles() const { return QDir(path("log")).entryList(QDir::Files, QDir::Name); }
};

}

TEST_F(LogTest, LevelsFilterLines)
{
    {
        CLog log;
        log.SetLevel(CLog::Off);
        log.Write("nothing");
        log.WriteError("nothing either");
        EXPECT_TRUE(log.IsOff());
        EXPECT_FALSE(log.IsOpen());
        // A log that is off doesn't even create the folder, so a refused line leaves no trace on
        // disk.
        EXPECT_FALSE(QDir(path("log")).exists());
    }
    {
        CLog log; // basic by default
        EXPECT_TRUE(log.IsBasic());
        log.Write("detail", true);
        EXPECT_FALSE(log.IsOpen());
        EXPECT_FALSE(QDir(path("log")).exists());
        log.Write("basic");
        EXPECT_TRUE(log.IsOpen());
    }
    EXPECT_EQ(readFile(kToday), QByteArray("2026-12-13 12:00:00>>basic\r\n"));

    // A level above the named ones, here 7, acts as Detailed. The file is removed first so that
    // both passes start from nothing and can expect the same two lines.
    for (int level : {int(CLog::Detailed), 7}) {
        QFile::remove(path(kToday));
        CLog log;
        log.SetLevel(level);
        log.Write("detail", true);
        log.Write("basic");
        EXPECT_EQ(readFile(kToday),
                  QByteArray("2026-12-13 12:00:00>>detail\r\n2026-12-13 12:00:00>>basic\r\n"));
    }
}

TEST_F(LogTest, LineTextsAndFormat)
{
    CLog log;
    log.WriteValue("condiment count=", 3);
    log.WriteError("Remove file error, try again");
    log.WritePair("Order", "1234");
    // 61.5 seconds after 12:00:00 is 12:01:01.5; the stamp drops the fraction and shows 12:01:01.
    clock.advance(std::chrono::milliseconds(61500));
    log.Write(QStringLiteral("caf\u00e9"));
    EXPECT_EQ(log.FileName(), "KDSLog_20261213.log");
    EXPECT_EQ(readFile(kToday), QByteArray("2026-12-13 12:00:00>>condiment count=:3\r\n"
                                          "2026-12-13 12:00:00>>Error:Remove file error, try again\r\n"
                                          "2026-12-13 12:00:00>>Order:1234\r\n"
                                          "2026-12-13 12:01:01>>caf\xc3\xa9\r\n"));
}

TEST_F(LogTest, OverlongLineIsCutButKeepsItsLineEnd)
{
    {
        CLog log;
        log.Write(QString(300, 'x'));
        log.Write(QString(300, QChar(0xE9))); // two bytes each: never split
        log.Write("next");
    }
    // No Close ran, so there is no counter byte: three line feeds give three lines and an empty
    // fourth part. Splitting also takes the line feed away, hence the + 1 in the size checks.
    const QList<QByteArray> lines = readFile(kToday).split('\n');
    ASSERT_EQ(lines.size(), 4);
    // The stamp and >> take 21 bytes and CR LF takes 2, which leaves 236 of the 300 letters in a
    // line of 259 bytes.
    EXPECT_EQ(lines[0].size() + 1, 259);
    EXPECT_TRUE(lines[0].endsWith("xx\r"));
    EXPECT_LE(lines[1].size() + 1, 259);
    // A character cut in half would decode to a replacement character and come back as different
    // bytes, so an unchanged round trip proves the cut fell between characters.
    EXPECT_EQ(QString::fromUtf8(lines[1].chopped(1)).toUtf8(), lines[1].chopped(1));
    EXPECT_EQ(lines[2], "2026-12-13 12:00:00>>next\r");
    EXPECT_TRUE(lines[3].isEmpty());
}

TEST_F(LogTest, SecondWriterTakesTheNextNumberedFile)
{
    CLog first;
    CLog second;
    // The file is chosen at the first write, not at construction, so the order of these writes
    // decides who gets the plain name and who gets -1.
    first.Write("one");
    second.Write("two");
    EXPECT_EQ(first.FileName(), "KDSLog_20261213.log");
    EXPECT_EQ(second.FileName(), "KDSLog_20261213-1.log");
    CLog third;
    third.Write("three");
    EXPECT_EQ(third.FileName(), "KDSLog_20261213-2.log");
    EXPECT_EQ(readFile("log/KDSLog_20261213-1.log"), QByteArray("2026-12-13 12:00:00>>two\r\n"));

    // With every writer gone, a new run continues in the latest file.
    first.Close();
    second.Close();
    third.Close();
    CLog again;
    again.Write("four");
    EXPECT_EQ(again.FileName(), "KDSLog_20261213-2.log");
}

TEST_F(LogTest, NonNumericSuffixCountsAsZero)
{
    // In name order '-' (0x2D) comes before '.' (0x2E), so the plain name is the later of the two.
    writeFile("log/KDSLog_20261213-abc.log", "");
    writeFile("log/KDSLog_20261213.log", "");
    CLog log;
    log.Write("line");
    // Both count 0; the one found later in name order wins.
    EXPECT_EQ(log.FileName(), "KDSLog_20261213.log");
}

TEST_F(LogTest, ThreeCleanRunsWithKeepTwoFollowTheCounter)
{
    cleanRun(2, "run1");
    EXPECT_EQ(readFile(kToday), QByteArray("2026-12-13 12:00:00>>run1\r\n\x01"));
    cleanRun(2, "run2");
    // The literal is split after \x01 because a hex escape takes in all hex digits that follow,
    // and the year would become part of it.
    EXPECT_EQ(readFile(kToday),
              QByteArray("2026-12-13 12:00:00>>run1\r\n\x01" "2026-12-13 12:00:00>>run2\r\n\x02"));
    cleanRun(2, "run3");
    // The counter stood at 2, which has reached the keep of 2, so the third opening emptied the
    // file and counting began again at 1.
    EXPECT_EQ(readFile(kToday), QByteArray("2026-12-13 12:00:00>>run3\r\n\x01"));
}

TEST_F(LogTest, CounterByteRules)
{
    // keep 0 empties at every clean opening; 255 empties whatever the keep.
    cleanRun(0, "a");
    cleanRun(0, "b");
    EXPECT_EQ(readFile(kToday), QByteArray("2026-12-13 12:00:00>>b\r\n\x01"));

    writeFile(kToday, QByteArray("old\r\n\xff"));
    // 255 is below the keep of 300, yet the file is emptied: one byte can't count any further.
    cleanRun(300, "c");
    EXPECT_EQ(readFile(kToday), QByteArray("2026-12-13 12:00:00>>c\r\n\x01"));

    // A counter that happens to be a line feed is still a counter.
    writeFile(kToday, QByteArray("old\r\n\n"));
    cleanRun(20, "d");
    // Line feed is 10, below the keep of 20, so the old text stays and the new counter is 11
    // (0x0b). What marks it as a counter is that it follows a line feed; the end of an unclosed
    // run has a carriage return there.
    EXPECT_EQ(readFile(kToday), QByteArray("old\r\n\n2026-12-13 12:00:00>>d\r\n\x0b"));
}

TEST_F(LogTest, RunEndedWithoutCloseKeepsItsLines)
{
    for (int keep : {2, 0, -1}) {
        SCOPED_TRACE(keep);
        QFile::remove(path(kToday));
        cleanRun(keep, "before");
        {
            CLog crashed;
            crashed.SetKeepDays(keep);
            crashed.Write("last words");
        } // gone without Close, as a killed process leaves the file
        const QByteArray crashedRun = readFile(kToday);
        EXPECT_TRUE(crashedRun.endsWith(">>last words\r\n"));

        cleanRun(keep, "after");
        // Even keep 0 and -1 leave the crashed run's lines alone, since without a counter byte the
        // opening appends. Counting then starts again at 1.
        EXPECT_EQ(readFile(kToday), crashedRun + "2026-12-13 12:00:00>>after\r\n\x01");
    }
}

TEST_F(LogTest, KilledProcessKeepsItsLines)
{
    cleanRun(2, "before");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // SIGKILL runs no destructor and no exit handler, so the 200 lines survive only if Write
        // has handed its bytes to the system before it returns.
        auto* log = new CLog;
        for (int i = 0; i < 200; ++i)
            log->Write(QStringLiteral("killed %1").arg(i));
        ::kill(::getpid(), SIGKILL);
        ::_exit(1);
    }
    int status = 0;
    // The child must be gone before the next run opens the log: a file still held by a living
    // writer would send that run to a numbered file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    cleanRun(2, "after");
    QByteArray expected = "2026-12-13 12:00:00>>before\r\n\x01";
    for (int i = 0; i < 200; ++i)
        expected += "2026-12-13 12:00:00>>killed " + QByteArray::number(i) + "\r\n";
    expected += "2026-12-13 12:00:00>>after\r\n\x01";
    EXPECT_EQ(readFile(kToday), expected);
}

TEST(LogSyncerTest, StopSyncsOnlyWhatIsPending)
{
    int syncs = 0;
    // With an interval of an hour no timed sync is due during the test, which leaves Stop as the
    // cause of the one counted below.
    LogSyncer syncer(std::chrono::hours(1));
    syncer.Start([&syncs] { ++syncs; });
    syncer.Stop();
    EXPECT_EQ(syncs, 0);

    syncer.Start([&syncs] { ++syncs; });
    for (int i = 0; i < 100; ++i)
        syncer.MarkWritten();
    syncer.Stop();
    EXPECT_EQ(syncs, 1);
}

TEST(LogSyncerTest, ABurstSharesOneSyncPerIntervalAndItsTailIsSynced)
{
    using namespace std::chrono;
    constexpr auto interval = milliseconds(20);
    std::atomic<int> syncs{0};
    LogSyncer syncer(interval);
    syncer.Start([&syncs] { ++syncs; });
    const auto start = steady_clock::now();
    for (int i = 0; i < 2000; ++i)
        syncer.MarkWritten();
    // No further line comes: the last ones still reach the disk.
    for (const auto deadline = steady_clock::now() + kWaitLimit; syncs == 0 && steady_clock::now() < deadline;)
        std::this_thread::sleep_for(milliseconds(10));
    const auto intervals = duration_cast<milliseconds>(steady_clock::now() - start) / interval;
    EXPECT_GE(syncs, 1);
    // The bound follows the time really spent, so a slow machine doesn't fail it: 45 ms hold two
    // whole intervals of 20 ms and allow three syncs.
    EXPECT_LE(syncs, 1 + intervals);
    syncer.Stop();
}

TEST_F(LogTest, PurgeByAge)
{
    // Keep 0: 23 hours is age 0 and stays, 36 hours is age 1 and goes.
    oldFile("KDSLog_20261212.log", 23);
    oldFile("KDSLog_20261211.log", 36);
    oldFile("other.log", 2000);
    cleanRun(0, "x");
    EXPECT_EQ(logFiles(), (QStringList{"KDSLog_20261212.log", "KDSLog_20261213.log", "other.log"}));

    // Keep 2: two whole days stay, three go; a negative keep acts as 0.
    oldFile("KDSLog_20261210.log", 71);
    oldFile("KDSLog_20261209.log", 72);
    cleanRun(2, "y");
    EXPECT_EQ(logFiles(), (QStringList{"KDSLog_20261210.log", "KDSLog_20261212.log",
                                       "KDSLog_20261213.log", "other.log"}));
    cleanRun(-5, "z");
    EXPECT_EQ(logFiles(), (QStringList{"KDSLog_20261212.log", "KDSLog_20261213.log", "other.log"}));
}

TEST_F(LogTest, PurgeLeavesAFileAnotherWriterHolds)
{
    clock.set(QDateTime(QDate(2026, 12, 10), QTime(12, 0)));
    CLog longRunning;
    // This log is neither closed nor destroyed before the check, so it still holds its file when
    // the run with keep 0 purges.
    longRunning.Write("still running");
    clock.set(QDateTime(QDate(2026, 12, 20), QTime(12, 0)));
    cleanRun(0, "new day");
    EXPECT_EQ(logFiles(), (QStringList{"KDSLog_20261210.log", "KDSLog_20261220.log"}));
}

TEST_F(LogTest, ConcurrentWritersKeepWholeLines)
{
    CLog log;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 50; ++i)
                log.Write(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    log.Close();
    QList<QByteArray> lines = readFile(kToday).split('\n');
    // After Close the part behind the last line feed is the counter byte. Taking it off leaves the
    // 4 x 50 lines, whose order among threads isn't fixed and isn't checked.
    EXPECT_EQ(lines.takeLast(), QByteArray("\x01"));
    ASSERT_EQ(lines.size(), 200);
    for (const QByteArray& line : lines)
        EXPECT_TRUE(line.startsWith("2026-12-13 12:00:00>>thread ") && line.endsWith('\r')) << line.constData();
}

TEST_F(LogTest, PlatformErrorsReachTheLog)
{
    EXPECT_FALSE(GuardedCall("status thread pass", [] { throw std::runtime_error("no route"); }));
    // theLog outlives the test, so it is closed here to let go of the file in this test's
    // temporary folder.
    theLog.Close();
    EXPECT_TRUE(readFile(kToday).contains("Error:status thread pass: no route\r\n"));
}
