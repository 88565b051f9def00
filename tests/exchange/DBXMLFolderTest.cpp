/*
 * Drives the folder intake over real files in a temporary directory and checks what it leaves
 * behind: station calls, remaining files, copies in "Errors" and log lines. Most tests call
 * PollOnce on their own thread, where one call is one pass and the outcome is exact; the last two
 * start the intake's thread instead. Waiting goes through a replaceable clock, so pauses are
 * counted or used as hooks rather than spent. The fixture wires intake, recording sink and clock
 * together, and a test may put its own sink or clock in their place for its duration.
 */
#include "FakeClock.h"
#include "LogText.h"
#include "RecordingStationManager.h"
#include "TempDirTest.h"
#include "WaitLimit.h"
#include "common/Log.h"
#include "orderdb/BackupDB.h"
#include "exchange/DBXML.h"

#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The ID is put in as it stands, so it must hold no XML special characters. It comes back in the
// recorded call, as in BeginTransaction(A), which is how tests tell the orders apart.
QByteArray Order(const QString& id)
{
    return QStringLiteral("<Transaction><Order ID=\"%1\" TransType=\"1\"><Item ID=\"I1\" TransType=\"1\"/></Order>"
                          "</Transaction>")
        .arg(id)
        .toUtf8();
}

// An intake whose deletions can be made to fail, as a file held by another
// program's open handle or a read-only share would.
class TestIntake : public CDBXML {
public:
    // Read at each removal, so a test can turn it on and off between passes. It has no lock, which
    // is enough as the tests that set it poll on their own thread.
    bool refuseRemoval = false;

protected:
    // When refusing, the base is not called at all, so the file really stays on disk for the next
    // pass to find.
    bool RemoveFile(const QString& path) override { return !refuseRemoval && CDBXML::RemoveFile(path); }
};

// The test holds a file the way a writer that locks does.
class HeldFile {
public:
    // The lock belongs to this open file and not to the process, so the intake meets it even
    // though it runs in the same program. EXPECT is used because a fatal assertion cannot stand in
    // a constructor.
    explicit HeldFile(const QString& path) : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR))
    {
        EXPECT_GE(m_fd, 0);
        // LOCK_NB makes a lock that cannot be had fail the test at once instead of hanging it.
        EXPECT_EQ(::flock(m_fd, LOCK_EX | LOCK_NB), 0);
    }
    ~HeldFile() { release(); }
    void release()
    {
        // Closing the descriptor also drops the lock, so no separate unlock is needed.
        if (m_fd >= 0)
            ::close(m_fd);
        // Marks the file as let go, so that the destructor does not close the same number again
        // after an early release; by then it could belong to another file.
        m_fd = -1;
    }

private:
    int m_fd;
};

// Every test begins with an empty "in" folder, an intake that reports to the recording sink, and
// the fake clock in force.
class DBXMLFolderTest : public TempDirTest {
protected:
    void SetUp() override
    {
        // Must come first, since it prepares the temporary directory. The next lines name the
        // folder once relative to the working directory and once through path(), and both have to
        // mean the same place.
        TempDirTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(QStringLiteral("in")));
        intake.SetSink(&sink);
        intake.SetFolder(path(QStringLiteral("in")));
    }

    QString inFile(const QString& name) const { return path(QStringLiteral("in/") + name); }
    void drop(const QString& name, const QByteArray& bytes) const { writeFile(QStringLiteral("in/") + name, bytes); }
    // Gives bare names, not paths. A missing "Errors" folder lists as empty too, so an empty
    // result means no copy was made, whether or not the folder exists.
    QStringList errorCopies() const
    {
        return QDir(path(QStringLiteral("Errors"))).entryList(QDir::Files);
    }
    // The order database the station manager hands out, for filter merges.
    void useDatabase()
    {
        ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
        sink.setDatabase(&db);
    }
    QStringList itemsOf(const QString& category)
    {
        QStringList names;
        db.GetCategoryItemNames(category, names);
        return names;
    }
    // Counts pauses of exactly this length, and only on the fixture's own clock; those taken by a
    // clock that a test puts in its place are not seen here.
    int pauses(std::chrono::milliseconds length) const
    {
        int count = 0;
        for (const auto pause : clock.sleeps())
            count += pause == length ? 1 : 0;
        return count;
    }

    // The order of these members matters, as they are destroyed from last to first: the intake
    // goes before the sink it points to, the sink before the database, and the clock's scope
    // before the clock.
    FakeClock clock;
    ScopedClock useClock{clock};
    CBackupDB db;
    RecordingStationManager sink;
    TestIntake intake;
};

const QByteArray kGrillFilter = "<Filter><Category Name=\"Grill\" PrimaryStation=\"3\">"
                               "<Item Name=\"Burger\"/></Category></Filter>";

// A filter document goes into the database and out again as Filter.xml, without passing through
// the order reader, which would have logged "Parse file:".
TEST_F(DBXMLFolderTest, FilterFileIsMergedAndFilterXmlRewrittenWithoutStationCalls)
{
    useDatabase();
    // Old content that has to be replaced, so the checks below cannot be met by a file that was
    // merely left alone.
    writeFile(QStringLiteral("Filter.xml"), "stale");
    drop(QStringLiteral("menu.xml"), kGrillFilter);

    intake.PollOnce();

    EXPECT_EQ(itemsOf(QStringLiteral("Grill")), QStringList{QStringLiteral("Burger")});
    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("menu.xml"))));
    const QString exported = QString::fromUtf8(readFile(QStringLiteral("Filter.xml")));
    EXPECT_TRUE(exported.contains(QStringLiteral("Name=\"Grill\""))) << exported.toStdString();
    EXPECT_TRUE(exported.contains(QStringLiteral("Name=\"Burger\""))) << exported.toStdString();
    EXPECT_TRUE(sink.calls().isEmpty());
    EXPECT_TRUE(errorCopies().isEmpty());
    EXPECT_FALSE(LogText().contains(QStringLiteral("Parse file:")));
}

// The count after the first pass shows that a pass takes one file even when two are ready. The
// third pass finds an empty folder and must add nothing.
TEST_F(DBXMLFolderTest, TwoFilesAreTakenOnePerPassAndDeleted)
{
    drop(QStringLiteral("a.xml"), Order(QStringLiteral("A")));
    drop(QStringLiteral("b.xml"), Order(QStringLiteral("B")));

    intake.PollOnce();
    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 1);
    intake.PollOnce();
    intake.PollOnce();

    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 2);
    EXPECT_TRUE(QDir(path(QStringLiteral("in"))).isEmpty());
    EXPECT_TRUE(errorCopies().isEmpty());
    EXPECT_TRUE(LogText().contains(QStringLiteral("Find file:") + inFile(QStringLiteral("a.xml"))));
}

TEST_F(DBXMLFolderTest, BrokenFileIsCopiedToErrorsByteForByteAndDeleted)
{
    // The order has no ID, so it fails. The line end and the two-byte UTF-8 letter after the root
    // would show a copy that went through text or newline conversion instead of raw bytes.
    const QByteArray broken = "<Transaction><Order TransType=\"1\"/></Transaction>\r\n\xC3\xA9";
    drop(QStringLiteral("broken.xml"), broken);

    intake.PollOnce();

    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("broken.xml"))));
    const QStringList copies = errorCopies();
    // Fatal on purpose: the lines below index the list, which must not be empty.
    ASSERT_EQ(copies.size(), 1);
    // Five groups of hex digits joined by hyphens and no extension, so Failed_1a-2b-3c-4d-5e would
    // match; the length of a group is not checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Failed_[0-9a-f]+(-[0-9a-f]+){4}$")).match(copies[0]).hasMatch())
        << copies[0].toStdString();
    EXPECT_EQ(readFile(QStringLiteral("Errors/") + copies[0]), broken);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:ParseXmlFile error , copy to:Errors/") + copies[0]));
}

TEST_F(DBXMLFolderTest, HiddenFilesFoldersAndOtherExtensionsAreNeverTaken)
{
    drop(QStringLiteral(".hidden.xml"), Order(QStringLiteral("H")));
    drop(QStringLiteral("folder.xml/inside.xml"), Order(QStringLiteral("F")));
    drop(QStringLiteral("order.txt"), Order(QStringLiteral("T")));

    // Three passes for three entries: as a pass takes at most one file, each of them would have
    // had its turn by the end.
    for (int pass = 0; pass < 3; ++pass)
        intake.PollOnce();

    EXPECT_TRUE(sink.calls().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(inFile(QStringLiteral(".hidden.xml"))));
    EXPECT_TRUE(QFileInfo(inFile(QStringLiteral("folder.xml"))).isDir());
    EXPECT_TRUE(QFileInfo::exists(inFile(QStringLiteral("folder.xml/inside.xml"))));
    EXPECT_TRUE(QFileInfo::exists(inFile(QStringLiteral("order.txt"))));
}

TEST_F(DBXMLFolderTest, FileHeldUnderLockIsTakenOnlyOnceReleased)
{
    drop(QStringLiteral("held.xml"), Order(QStringLiteral("L")));
    HeldFile writer(inFile(QStringLiteral("held.xml")));

    intake.PollOnce();

    EXPECT_TRUE(sink.calls().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(inFile(QStringLiteral("held.xml"))));
    // 100 pauses of 100 ms are 10 s of fake time, after which the pass gives up on the file and
    // leaves it where it is.
    EXPECT_EQ(pauses(100ms), 100);
    EXPECT_TRUE(LogText().contains(QStringLiteral(">>File is opened by other process")));

    writer.release();
    // Giving up was not final: the same file is taken by the next pass once its lock is gone.
    intake.PollOnce();

    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 1);
    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("held.xml"))));
}

// A clock whose pauses let a test act while the intake waits.
class HookClock : public FakeClock {
public:
    // Runs on the thread that sleeps, here inside PollOnce, so it can change files between two
    // looks of the intake without any locking. It may be left empty.
    std::function<void(std::chrono::milliseconds)> onSleep;
    void sleep(std::chrono::milliseconds duration) override
    {
        FakeClock::sleep(duration);
        if (onSleep)
            onSleep(duration);
    }
};

TEST_F(DBXMLFolderTest, FileGrowingWithoutLockIsTakenWhenItStopsGrowing)
{
    const QByteArray whole = Order(QStringLiteral("G"));
    const int parts = 3;
    // Rounding up makes the steps cover the whole text: its 92 bytes give 92 / 3 + 1 = 31, so the
    // file grows to 31, 62 and then all 92 bytes, as left(93) stops at the end.
    const qsizetype step = whole.size() / parts + 1;
    drop(QStringLiteral("growing.xml"), whole.left(step));

    HookClock hook;
    ScopedClock useHook(hook);
    int written = 1;
    // Each pause adds one part until the third is written; after that the size stays the same and
    // the intake can see that the writer is done.
    hook.onSleep = [&](std::chrono::milliseconds) {
        if (written < parts)
            writeFile(QStringLiteral("in/growing.xml"), whole.left(step * ++written));
    };

    // One pass has to sit through the growth. Had it read the first 31 bytes, the cut document
    // would have failed and left a copy in "Errors".
    intake.PollOnce();

    EXPECT_TRUE(errorCopies().isEmpty());
    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 1);
    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("growing.xml"))));
}

TEST_F(DBXMLFolderTest, EmptyFileWaitsForItsWriterBeforeItIsTaken)
{
    // A POS that creates the file and writes it a moment later, without a lock.
    drop(QStringLiteral("late.xml"), QByteArray());
    HookClock hook;
    ScopedClock useHook(hook);
    int sleeps = 0;
    // The count runs across passes, so it does not matter in which of them the fifth pause falls.
    // Until then the file is empty, and reading it would count as a failure.
    hook.onSleep = [&](std::chrono::milliseconds) {
        if (++sleeps == 5)
            writeFile(QStringLiteral("in/late.xml"), Order(QStringLiteral("L")));
    };

    for (int pass = 0; pass < 10; ++pass)
        intake.PollOnce();

    EXPECT_TRUE(errorCopies().isEmpty());
    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 1);
    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("late.xml"))));
}

TEST_F(DBXMLFolderTest, EmptyFileDoesNotHoldUpTheOthersAndGetsOneLine)
{
    drop(QStringLiteral("empty.xml"), QByteArray());
    drop(QStringLiteral("a.xml"), Order(QStringLiteral("A")));
    drop(QStringLiteral("b.xml"), Order(QStringLiteral("B")));
    // The fake time at the start, so that the check below measures what the waiting cost and not
    // how fast the machine is.
    const QDateTime start = clock.now();

    for (int pass = 0; pass < 10; ++pass)
        intake.PollOnce();

    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 2);
    // Ten passes with an empty file present cost less than a second of fake time, far from the 10
    // s that a locked file can hold a pass.
    EXPECT_LT(start.msecsTo(clock.now()), 1000);
    EXPECT_EQ(QDir(path(QStringLiteral("in"))).entryList(QDir::Files), QStringList{"empty.xml"});
    const QString log = LogText();
    // One mention in ten passes: the wait is logged when it begins and not at every look.
    EXPECT_EQ(log.count(QStringLiteral("empty.xml")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("opened by other process")));

    // Its wait runs from when it was first seen, not from each look.
    clock.advance(10s);
    intake.PollOnce();
    // With the 10 s used up, the empty file is treated as failed: copied to "Errors", removed, and
    // never passed on as a transaction.
    EXPECT_EQ(errorCopies().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("empty.xml"))));
    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 2);
}

TEST_F(DBXMLFolderTest, FailedFileWithoutItsCopyStaysAndIsNotTakenAgain)
{
    // "Errors" cannot become a folder, so no copy can be made.
    writeFile(QStringLiteral("Errors"), "in the way");
    drop(QStringLiteral("broken.xml"), "<Transaction/>");
    drop(QStringLiteral("good.xml"), Order(QStringLiteral("OK")));

    // Two passes would do for two files; the other two show that the kept file is skipped and does
    // not use up the turn of the good one.
    for (int pass = 0; pass < 4; ++pass)
        intake.PollOnce();

    EXPECT_EQ(readFile(QStringLiteral("in/broken.xml")), QByteArray("<Transaction/>"));
    // The file is remembered by its full path, and this memory is what stops a second parse while
    // it still lies in the folder.
    EXPECT_EQ(intake.GetKept(), QStringList{inFile(QStringLiteral("broken.xml"))});
    EXPECT_EQ(LogText().count(QStringLiteral("Parse file:") + inFile(QStringLiteral("broken.xml"))), 1);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:No copy in Errors, file kept and skipped:")));
    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 1);
    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("good.xml"))));
}

TEST_F(DBXMLFolderTest, UndeletableFileIsParsedOnceAndRemovedWhenItCanBe)
{
    drop(QStringLiteral("stuck.xml"), Order(QStringLiteral("S")));
    intake.refuseRemoval = true;

    intake.PollOnce();
    intake.PollOnce();

    EXPECT_EQ(intake.GetUndeletable(), QStringList{inFile(QStringLiteral("stuck.xml"))});
    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 1);
    // One failed removal is followed by three more tries, each after a pause of 100 ms. The total
    // covers both passes, so the second pass neither paused nor repeated the series.
    EXPECT_EQ(pauses(100ms), 3);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Error:Remove file error, try again")));
    EXPECT_EQ(log.count(QStringLiteral("Error:Try to remove file again")), 3);
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to Removed it.")));

    intake.refuseRemoval = false;
    // A later pass removes the remembered file without parsing it, so the order is not sent to the
    // stations twice.
    intake.PollOnce();

    EXPECT_TRUE(intake.GetUndeletable().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("stuck.xml"))));
    EXPECT_EQ(sink.callNames().count(QStringLiteral("BeginTransaction")), 1);
}

// The same memory has to work for filter files, which take another way through the intake than
// orders. A file that was merged but cannot be deleted is no failure, hence no copy in "Errors".
TEST_F(DBXMLFolderTest, UndeletableFilterFileIsNotImportedAgain)
{
    useDatabase();
    drop(QStringLiteral("filter.xml"), kGrillFilter);
    intake.refuseRemoval = true;

    for (int pass = 0; pass < 3; ++pass)
        intake.PollOnce();

    EXPECT_EQ(LogText().count(QStringLiteral(">>It is filter xml file")), 1);
    EXPECT_EQ(intake.GetUndeletable(), QStringList{inFile(QStringLiteral("filter.xml"))});
    EXPECT_EQ(itemsOf(QStringLiteral("Grill")), QStringList{QStringLiteral("Burger")});
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("Filter.xml")));
    EXPECT_TRUE(errorCopies().isEmpty());
    EXPECT_TRUE(sink.calls().isEmpty());
}

TEST_F(DBXMLFolderTest, FilterFileIsClassifiedOnlyAfterItsWriterLetsGo)
{
    useDatabase();
    const QByteArray filter = kGrillFilter;
    // The first 12 bytes are <Filter><Cat, which names the kind of document but is not valid XML.
    // Judging it now would send it to "Errors".
    drop(QStringLiteral("filter.xml"), filter.left(12));
    HeldFile writer(inFile(QStringLiteral("filter.xml")));

    intake.PollOnce();

    EXPECT_TRUE(QFileInfo::exists(inFile(QStringLiteral("filter.xml"))));
    EXPECT_TRUE(errorCopies().isEmpty());

    // The lock is advisory, so the test can write while holding it. The whole text has to be in
    // place before the release, or the intake could find a half file without a lock.
    drop(QStringLiteral("filter.xml"), filter);
    writer.release();
    intake.PollOnce();

    EXPECT_TRUE(LogText().contains(QStringLiteral(">>It is filter xml file")));
    EXPECT_EQ(itemsOf(QStringLiteral("Grill")), QStringList{QStringLiteral("Burger")});
    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("filter.xml"))));
    EXPECT_TRUE(errorCopies().isEmpty());
    EXPECT_TRUE(sink.calls().isEmpty());
}

TEST_F(DBXMLFolderTest, EmptyOrMissingFolderLeavesTheIntakeIdleWithOneLine)
{
    // An order file where an empty folder text could lead a search.
    writeFile(QStringLiteral("stray.xml"), Order(QStringLiteral("X")));
    // Three passes for each of two settings give two lines in the log: one for each SetFolder, not
    // one for each pass.
    for (const QString& folder : {QString(), path(QStringLiteral("missing"))}) {
        intake.SetFolder(folder);
        for (int pass = 0; pass < 3; ++pass)
            intake.PollOnce();
    }

    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("stray.xml"))));
    EXPECT_TRUE(sink.calls().isEmpty());
    EXPECT_EQ(LogText().count(QStringLiteral("Order folder not set or missing, intake idle:")), 2);
}

// A station manager that fails in the middle of a document.
class ThrowingStationManager : public RecordingStationManager {
public:
    // Thrown after BeginTransaction, so the failure arrives as an exception from deep inside the
    // reader and not as its return value.
    int DoOrderAction(COrderXml*) override { throw std::runtime_error("station manager failed"); }
};

TEST_F(DBXMLFolderTest, FailureInsideTheReaderIsCaughtCopiedAndTheFileRemoved)
{
    ThrowingStationManager throwing;
    intake.SetSink(&throwing);
    drop(QStringLiteral("order.xml"), Order(QStringLiteral("E")));

    intake.PollOnce();

    EXPECT_FALSE(QFileInfo::exists(inFile(QStringLiteral("order.xml"))));
    ASSERT_EQ(errorCopies().size(), 1);
    EXPECT_EQ(readFile(QStringLiteral("Errors/") + errorCopies()[0]), Order(QStringLiteral("E")));
    // An exception gets a wording of its own, "catch error", which sets it apart from a document
    // that the reader turned down by its result.
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:ParseXmlFile catch error, copy to:Errors/Failed_")));
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:Catch Error code:")));
}

// A station manager whose database cannot be reached.
class NoDatabaseStationManager : public RecordingStationManager {
public:
    CBackupDB* GetBackupDB() override { throw std::runtime_error("database gone"); }
};

TEST_F(DBXMLFolderTest, FailedFilterMergeIsCopiedOnceAndTheFileKept)
{
    NoDatabaseStationManager failing;
    intake.SetSink(&failing);
    drop(QStringLiteral("filter.xml"), kGrillFilter);

    // A failed merge differs from a failed order: the file is copied but stays in the folder. The
    // passes after the first must skip it, or each would add another copy.
    for (int pass = 0; pass < 3; ++pass)
        intake.PollOnce();

    EXPECT_EQ(readFile(QStringLiteral("in/filter.xml")), kGrillFilter);
    ASSERT_EQ(errorCopies().size(), 1);
    EXPECT_EQ(readFile(QStringLiteral("Errors/") + errorCopies()[0]), kGrillFilter);
    EXPECT_EQ(LogText().count(QStringLiteral(">>It is filter xml file")), 1);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Error:Some errors: %1, copy to Errors/Failed_")
                                       .arg(inFile(QStringLiteral("filter.xml")))));
}

// ---- The thread ------------------------------------------------------------

// Pauses that cost no time, so the thread runs as fast as it can; a writer's
// pause can be held shut to catch the thread inside its wait.
class GateClock : public FakeClock {
public:
    // Does not call the base, so these pauses are neither recorded nor added to the fake time.
    // Only pauses of 100 ms, the length used while waiting for a writer, stop at the gate; others
    // just yield.
    void sleep(std::chrono::milliseconds duration) override
    {
        if (duration != 100ms) {
            std::this_thread::yield();
            return;
        }
        std::unique_lock lock(m_mutex);
        // Counted and announced before the wait, so the test learns that the thread is inside its
        // pause. The wait gives up the mutex, which lets open() in.
        ++m_writerPauses;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    // Bounded in real time, so a thread that never reaches the pause fails the test instead of
    // hanging it.
    bool waitForWriterPause()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kWaitLimit, [this] { return m_writerPauses > 0; });
    }
    // The gate stays open from here on: later pauses return at once but are still counted.
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    int writerPauses() const
    {
        std::lock_guard lock(m_mutex);
        return m_writerPauses;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_open = false;
    int m_writerPauses = 0;
};

TEST_F(DBXMLFolderTest, ManyFilesDroppedAtOnceAreEachTakenOnce)
{
    // Synced log lines would only slow the thread down here.
    theLog.SetLevel(CLog::Off);
    GateClock gate;
    // Opened before the thread starts, as nobody would let it out of a writer pause later in this
    // test.
    gate.open();
    ScopedClock useGate(gate);
    const int count = 300;
    QSet<QString> expected;
    for (int i = 0; i < count; ++i) {
        const QString id = QStringLiteral("N%1").arg(i);
        drop(id + QStringLiteral(".xml"), Order(id));
        expected.insert(QStringLiteral("BeginTransaction(%1)").arg(id));
    }

    ASSERT_TRUE(intake.Start());
    // Covers every way out of the test, so the thread does not outlive the clock it uses. The
    // guard is declared after the clock and so runs first.
    const auto stop = qScopeGuard([&] { intake.Stop(); });
    const QDir folder(path(QStringLiteral("in")));
    // Real time, since the clock in force is a fake one that would never reach a deadline.
    const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
    while (!folder.isEmpty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    // Stopped before the results are read, so the lists are compared while nothing adds to them.
    EXPECT_TRUE(intake.Stop());

    EXPECT_TRUE(folder.isEmpty());
    QStringList begun = sink.calls().filter(QStringLiteral("BeginTransaction("));
    // Both checks are needed: the set alone would hide an order taken twice, and the count alone
    // one taken twice while another was missed.
    EXPECT_EQ(begun.size(), count);
    EXPECT_EQ(QSet<QString>(begun.begin(), begun.end()), expected);
    EXPECT_TRUE(errorCopies().isEmpty());
}

TEST_F(DBXMLFolderTest, StopEndsTheWaitForAWriter)
{
    GateClock gate;
    ScopedClock useGate(gate);
    drop(QStringLiteral("held.xml"), Order(QStringLiteral("W")));
    HeldFile writer(inFile(QStringLiteral("held.xml")));

    ASSERT_TRUE(intake.Start());
    // The gate is opened before Stop, which would otherwise wait for a thread that is shut in its
    // pause.
    const auto release = qScopeGuard([&] {
        gate.open();
        intake.Stop();
    });
    ASSERT_TRUE(gate.waitForWriterPause());
    // The thread sits in its first pause; it is let go once Stop has begun.
    std::thread opener([&] {
        const auto deadline = std::chrono::steady_clock::now() + kWaitLimit;
        while (!intake.IsStopping() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        gate.open();
    });
    EXPECT_TRUE(intake.Stop());
    opener.join();

    // A wait that runs its full length takes 100 pauses, so fewer show that Stop cut it short. The
    // held file is left for a later run, neither taken nor counted as failed.
    EXPECT_LT(gate.writerPauses(), 100);
    EXPECT_TRUE(QFileInfo::exists(inFile(QStringLiteral("held.xml"))));
    EXPECT_TRUE(sink.calls().isEmpty());
    EXPECT_TRUE(errorCopies().isEmpty());
}

} // namespace
