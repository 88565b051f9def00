#include "KillDriver.h"

#include "FrameSender.h"
#include "KillTarget.h"
#include "KilledProcess.h"

#include "platform/CommandBuffer.h"
#include "tools/WaitLimit.h"
#include "tools/railviewfolder/IntakePort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace {

constexpr int kMaxItems = 4;
const QString kOrderFiles = QStringLiteral("*.xml");
// The TCP intake keeps each message it received in a file until the
// message's transaction has been stored.
const QString kKeptMessages = QStringLiteral("*.msg");

struct Order {
    QString id;
    QByteArray document;
    int items = 0;
};

Order MakeOrder(const QString& id, std::mt19937_64& random)
{
    Order order{id, {}, int(random() % kMaxItems) + 1};
    QByteArray body;
    for (int i = 1; i <= order.items; ++i)
        body += QStringLiteral("<Item ID=\"%1\" TransType=\"1\" Name=\"Dish %1\" Category=\"Grill\" Quantity=\"1\" KDSStation=\"0\">"
                               "<Condiment ID=\"c%1\" TransType=\"1\" Name=\"Extra %1\"/></Item>")
                    .arg(i)
                    .toUtf8();
    order.document = "<Transaction><Order ID=\"" + id.toUtf8() + "\" TransType=\"1\" OrderType=\"Dine In\">" + body
        + "</Order></Transaction>";
    return order;
}

// A port below the ephemeral range: free now, and none of the program's own
// connections can be given it while it restarts.
int FreePort()
{
    CIntakePort port;
    return port.Take() ? port.Number() : 0;
}

// Whole or nothing: the intake never lists the hidden name.
bool DropFile(const QString& folder, const Order& order)
{
    const QString temporary = folder + QStringLiteral("/.") + order.id + QStringLiteral(".part");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly) || file.write(order.document) != order.document.size())
        return false;
    file.close();
    return QFile::rename(temporary, folder + QLatin1Char('/') + order.id + QStringLiteral(".xml"));
}

QSet<QString> ReadLines(const QString& path)
{
    QSet<QString> lines;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                lines.insert(QString::fromUtf8(line));
        }
    }
    return lines;
}

int FilesIn(const QString& folder, const QString& pattern)
{
    return int(QDir(folder).entryList({pattern}, QDir::Files).size());
}

// Until the child takes one more of the files waiting in the folder.
bool WaitForFileTaken(const QString& folder)
{
    const int waiting = FilesIn(folder, kOrderFiles);
    QElapsedTimer timer;
    timer.start();
    while (waiting > 0 && FilesIn(folder, kOrderFiles) >= waiting) {
        if (timer.elapsed() > kWaitLimitMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// Until the child has taken every file of the pattern. On a busy machine a
// long queue takes long: the wait limit bounds each stretch in which no file
// goes, not the whole queue.
bool WaitForEmptyFolder(const QString& folder, const QString& pattern)
{
    int left = FilesIn(folder, pattern);
    QElapsedTimer still;
    still.start();
    while (left > 0) {
        if (still.elapsed() > kWaitLimitMs)
            return false;
        QThread::msleep(20);
        const int now = FilesIn(folder, pattern);
        if (now < left)
            still.restart();
        left = now;
    }
    return true;
}

// The checks on the database, read through SQLite alone.
class Database {
public:
    explicit Database(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~Database() { sqlite3_close(m_db); }
    bool IsOpen() const { return m_db != nullptr; }

    QString Text(const char* sql)
    {
        sqlite3_stmt* statement = nullptr;
        QString text;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
            text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
        return text;
    }
    // Rows per order ID of the table.
    QHash<QString, int> CountById(const char* table)
    {
        QHash<QString, int> counts;
        const QByteArray sql = QByteArray("select orderid, count(*) from ") + table + " group by orderid";
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                counts.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
                              sqlite3_column_int(statement, 1));
        }
        sqlite3_finalize(statement);
        return counts;
    }

private:
    sqlite3* m_db = nullptr;
};

class Checker {
public:
    void Fail(const QString& text)
    {
        if (++m_failures <= 20)
            std::printf("FAIL: %s\n", qPrintable(text));
    }
    int Failures() const { return m_failures; }

private:
    int m_failures = 0;
};

// An order taken must be stored once, with every item and condiment.
void CheckStored(const Order& order, const QHash<QString, int>& orders, const QHash<QString, int>& items,
                 const QHash<QString, int>& condiments, const char* how, Checker& checker)
{
    const int rows = orders.value(order.id);
    if (rows != 1)
        checker.Fail(QStringLiteral("%1 order %2 has %3 rows").arg(QLatin1String(how), order.id).arg(rows));
    if (items.value(order.id) != order.items || condiments.value(order.id) != order.items)
        checker.Fail(QStringLiteral("%1 order %2: %3 items, %4 condiments, %5 each expected")
                         .arg(QLatin1String(how), order.id)
                         .arg(items.value(order.id))
                         .arg(condiments.value(order.id))
                         .arg(order.items));
}

// What each start runs: both intakes at every start, or one at a time,
// taking turns, so that both see kills.
Intakes RoundIntakes(const KillTarget& target, int round)
{
    if (target.RunsBothIntakes())
        return Intakes::Both;
    return round % 2 == 0 ? Intakes::Folder : Intakes::Tcp;
}

// The end of the round's share of count orders among the rounds that
// take them.
size_t ShareEnd(size_t count, const std::vector<int>& takingRounds, int round)
{
    const auto done = std::count_if(takingRounds.begin(), takingRounds.end(), [&](int r) { return r <= round; });
    return takingRounds.empty() ? count : count * size_t(done) / takingRounds.size();
}

} // namespace

int RunKillDriver(KillTarget& target, const KillPlan& plan)
{
    const uint64_t seed = plan.seedGiven ? plan.seed : std::random_device{}();
    std::printf("killtest: seed %llu, %d files, %d frames, %d kills\n", static_cast<unsigned long long>(seed),
                plan.files, plan.frames, plan.kills);
    std::fflush(stdout);
    std::mt19937_64 random(seed);

    QTemporaryDir work;
    work.setAutoRemove(!plan.keepFolder);
    const QString folder = work.path();
    const int port = FreePort();
    if (port == 0 || !target.Prepare(folder, port)) {
        std::printf("FAIL: the work folder could not be set up\n");
        return 1;
    }
    const QString inbox = target.Inbox();

    std::vector<Order> files;
    std::vector<Order> frames;
    for (int i = 0; i < plan.files; ++i)
        files.push_back(MakeOrder(QStringLiteral("F%1").arg(i, 5, 10, QLatin1Char('0')), random));
    for (int i = 0; i < plan.frames; ++i)
        frames.push_back(MakeOrder(QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')), random));
    std::vector<int> fileRounds;
    std::vector<int> frameRounds;
    for (int round = 0; round < plan.kills; ++round) {
        if (RoundIntakes(target, round) != Intakes::Tcp)
            fileRounds.push_back(round);
        if (RoundIntakes(target, round) != Intakes::Folder)
            frameRounds.push_back(round);
    }

    KilledProcess child(target, port);
    if (!child.Start(RoundIntakes(target, 0))) {
        std::printf("FAIL: the child did not start\n");
        return 1;
    }

    // Each round drops its share of files, sends its share of frames, and
    // ends with a kill at a random moment while the child works on them.
    Checker checker;
    FrameSender sender(port);
    QSet<QString> readByChild;
    size_t nextFile = 0;
    size_t nextFrame = 0;
    int partialChecks = 0;
    for (int round = 0; round < plan.kills; ++round) {
        const size_t fileEnd = ShareEnd(files.size(), fileRounds, round);
        const size_t frameEnd = ShareEnd(frames.size(), frameRounds, round);
        const int killAfterMs = int(random() % 150) + 5;
        QElapsedTimer timer;
        timer.start();
        const bool dropsFiles = nextFile < fileEnd;
        while (nextFile < fileEnd || nextFrame < frameEnd) {
            if (nextFile < fileEnd && !DropFile(inbox, files[nextFile++]))
                checker.Fail(QStringLiteral("cannot write an order file"));
            if (nextFrame < frameEnd) {
                sender.Send(int(nextFrame), frames[nextFrame].document);
                ++nextFrame;
            }
        }
        // The moment is counted from the first file taken: a kill before
        // the child got to work would test nothing.
        if (dropsFiles && WaitForFileTaken(inbox))
            timer.restart();
        while (timer.elapsed() < killAfterMs)
            QThread::msleep(1);
        child.Freeze();
        for (int frame : sender.ReadByPeer(CCommand_Buffer::kCapacity))
            readByChild.insert(frames[size_t(frame)].id);
        child.Kill();
        sender.Drop();
        // What the dead child left must be whole: it is taken at the next start.
        for (size_t i = 0; i < nextFile; ++i) {
            QFile left(inbox + QLatin1Char('/') + files[i].id + QStringLiteral(".xml"));
            if (!left.open(QIODevice::ReadOnly))
                continue;
            ++partialChecks;
            if (left.readAll() != files[i].document)
                checker.Fail(QStringLiteral("order file %1 is not whole after a kill").arg(files[i].id));
        }
        const bool last = round + 1 == plan.kills;
        if (!child.Start(last ? (target.RunsBothIntakes() ? Intakes::Both : Intakes::Folder)
                              : RoundIntakes(target, round + 1))) {
            std::printf("FAIL: the child did not start again after kill %d\n", round + 1);
            return 1;
        }
    }

    // The last start takes the files that were left, and the TCP intake the
    // messages it kept, also those a kill left it: each is stored before its
    // file goes.
    const int leftAtLastStart = FilesIn(inbox, kOrderFiles);
    if (!WaitForEmptyFolder(inbox, kOrderFiles))
        checker.Fail(QStringLiteral("%1 order files still in the folder").arg(FilesIn(inbox, kOrderFiles)));
    if (!target.RunsBothIntakes()) {
        child.Kill();
        if (!child.Start(Intakes::Tcp)) {
            std::printf("FAIL: the child did not start with its TCP intake at the end\n");
            return 1;
        }
    }
    if (!WaitForEmptyFolder(target.MessageFolder(), kKeptMessages))
        checker.Fail(QStringLiteral("%1 TCP messages still kept, not stored")
                         .arg(FilesIn(target.MessageFolder(), kKeptMessages)));
    child.Kill();

    Database database(target.Database());
    if (!database.IsOpen()) {
        std::printf("FAIL: the database does not open\n");
        return 1;
    }
    const QString integrity = database.Text("pragma integrity_check");
    if (integrity != QLatin1String("ok"))
        checker.Fail(QStringLiteral("integrity check: ") + integrity);
    const QHash<QString, int> orders = database.CountById("orders");
    const QHash<QString, int> items = database.CountById("items");
    const QHash<QString, int> condiments = database.CountById("condiments");
    for (auto it = orders.begin(); it != orders.end(); ++it) {
        if (it.value() > 1)
            checker.Fail(QStringLiteral("order %1 is stored %2 times").arg(it.key()).arg(it.value()));
    }
    for (const Order& order : files)
        CheckStored(order, orders, items, condiments, "file", checker);
    const QSet<QString> received = ReadLines(folder + QStringLiteral("/received.log")) + readByChild;
    int framesStored = 0;
    for (const Order& order : frames) {
        if (received.contains(order.id))
            CheckStored(order, orders, items, condiments, "received", checker);
        framesStored += orders.contains(order.id) ? 1 : 0;
    }
    const int failedCopies = int(QDir(folder + QStringLiteral("/Errors")).entryList(QDir::Files).size());
    if (failedCopies > 0)
        checker.Fail(QStringLiteral("%1 order files failed to parse").arg(failedCopies));

    std::printf("killtest: seed %llu: %d kills; files: %d dropped, %d left at the last start, %d checked whole "
                "after kills, %d stored; frames: %d sent, %d received by the child (%d seen read from its socket), %d "
                "stored; %d orders in the "
                "database; integrity %s\n",
                static_cast<unsigned long long>(seed), plan.kills, int(files.size()), leftAtLastStart, partialChecks,
                int(std::count_if(files.begin(), files.end(), [&](const Order& o) { return orders.contains(o.id); })),
                sender.sent, int(received.size()), int(readByChild.size()), framesStored, int(orders.size()), qPrintable(integrity));
    if (plan.keepFolder)
        std::printf("killtest: folder kept: %s\n", qPrintable(folder));
    std::printf("killtest: %s\n", checker.Failures() == 0 ? "passed" : "FAILED");
    return checker.Failures() == 0 ? 0 : 1;
}
