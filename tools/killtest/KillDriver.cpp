#include "KillDriver.h"

#include "tools/ordersend/OrderSender.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <random>

namespace {

constexpr int MaxItems = 4;
constexpr int StartTimeoutMs = 10000;
constexpr int DrainTimeoutMs = 60000;

struct Order {
    QString id;
    QByteArray document;
    int items = 0;
};

Order MakeOrder(const QString& id, std::mt19937_64& random)
{
    Order order{id, {}, int(random() % MaxItems) + 1};
    QByteArray body;
    for (int i = 1; i <= order.items; ++i)
        body += QStringLiteral("<Item ID=\"%1\" TransType=\"1\" Name=\"Dish %1\" Category=\"Grill\" Quantity=\"1\">"
                               "<Condiment ID=\"c%1\" TransType=\"1\" Name=\"Extra %1\"/></Item>")
                    .arg(i)
                    .toUtf8();
    order.document = "<Transaction><Order ID=\"" + id.toUtf8() + "\" TransType=\"1\" OrderType=\"Dine In\">" + body
        + "</Order></Transaction>";
    return order;
}

int FreePort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0;
}

class Child {
public:
    Child(QString program, QString folder, int port) : m_program(std::move(program)), m_folder(std::move(folder)), m_port(port) {}
    ~Child() { Kill(); }

    bool Start()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(m_program, {QStringLiteral("child"), m_folder, QString::number(m_port)});
        if (!m_process.waitForStarted(StartTimeoutMs))
            return false;
        // Up once its port answers.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < StartTimeoutMs) {
            OrderSender probe;
            if (probe.Connect(QStringLiteral("127.0.0.1"), quint16(m_port), 200))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(10);
        }
        return false;
    }
    void Kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill(); // SIGKILL
        m_process.waitForFinished(StartTimeoutMs);
    }

private:
    QString m_program;
    QString m_folder;
    int m_port;
    QProcess m_process;
};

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

class Sender {
public:
    explicit Sender(int port) : m_port(port) {}
    // One try; a dead child's connection is made again on the next send.
    void Send(const Order& order)
    {
        if (!m_connected)
            m_connected = m_sender.Connect(QStringLiteral("127.0.0.1"), quint16(m_port), 500);
        if (m_connected && m_sender.Send(order.document))
            ++sent;
        else
            m_connected = false;
    }
    void Drop()
    {
        m_sender.Close();
        m_connected = false;
    }
    int sent = 0;

private:
    int m_port;
    OrderSender m_sender;
    bool m_connected = false;
};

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

int XmlFilesIn(const QString& folder)
{
    return int(QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files).size());
}

bool WaitForEmptyFolder(const QString& folder)
{
    QElapsedTimer timer;
    timer.start();
    while (XmlFilesIn(folder) > 0) {
        if (timer.elapsed() > DrainTimeoutMs)
            return false;
        QThread::msleep(20);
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

} // namespace

int RunKillDriver(const QString& program, const KillPlan& plan)
{
    const uint64_t seed = plan.seedGiven ? plan.seed : std::random_device{}();
    std::printf("killtest: seed %llu, %d files, %d frames, %d kills\n", static_cast<unsigned long long>(seed),
                plan.files, plan.frames, plan.kills);
    std::fflush(stdout);
    std::mt19937_64 random(seed);

    QTemporaryDir work;
    work.setAutoRemove(!plan.keepFolder);
    const QString folder = work.path();
    const QString inbox = folder + QStringLiteral("/in");
    QDir().mkpath(inbox);
    const int port = FreePort();

    std::vector<Order> files;
    std::vector<Order> frames;
    for (int i = 0; i < plan.files; ++i)
        files.push_back(MakeOrder(QStringLiteral("F%1").arg(i, 5, 10, QLatin1Char('0')), random));
    for (int i = 0; i < plan.frames; ++i)
        frames.push_back(MakeOrder(QStringLiteral("T%1").arg(i, 5, 10, QLatin1Char('0')), random));

    Child child(program, folder, port);
    if (port == 0 || !child.Start()) {
        std::printf("FAIL: the child did not start\n");
        return 1;
    }

    // Each round drops its share of files, sends its share of frames, and
    // ends with a kill at a random moment while the child works on them.
    Checker checker;
    Sender sender(port);
    size_t nextFile = 0;
    size_t nextFrame = 0;
    int partialChecks = 0;
    for (int round = 0; round < plan.kills; ++round) {
        const size_t fileEnd = files.size() * size_t(round + 1) / size_t(plan.kills);
        const size_t frameEnd = frames.size() * size_t(round + 1) / size_t(plan.kills);
        const int killAfterMs = int(random() % 150) + 5;
        QElapsedTimer timer;
        timer.start();
        while (nextFile < fileEnd || nextFrame < frameEnd) {
            if (nextFile < fileEnd && !DropFile(inbox, files[nextFile++]))
                checker.Fail(QStringLiteral("cannot write an order file"));
            if (nextFrame < frameEnd)
                sender.Send(frames[nextFrame++]);
        }
        while (timer.elapsed() < killAfterMs)
            QThread::msleep(1);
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
        if (!child.Start()) {
            std::printf("FAIL: the child did not start again after kill %d\n", round + 1);
            return 1;
        }
    }

    // The last start takes what was left; a quiet second lets the TCP
    // intake finish what it received.
    const int leftAtLastStart = XmlFilesIn(inbox);
    if (!WaitForEmptyFolder(inbox))
        checker.Fail(QStringLiteral("%1 order files still in the folder").arg(XmlFilesIn(inbox)));
    QThread::msleep(1000);
    child.Kill();

    Database database(folder + QStringLiteral("/backup.db"));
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
    const QSet<QString> received = ReadLines(folder + QStringLiteral("/received.log"));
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
                "after kills, %d stored; frames: %d sent, %d received by the child, %d stored; %d orders in the "
                "database; integrity %s\n",
                static_cast<unsigned long long>(seed), plan.kills, int(files.size()), leftAtLastStart, partialChecks,
                int(std::count_if(files.begin(), files.end(), [&](const Order& o) { return orders.contains(o.id); })),
                sender.sent, int(received.size()), framesStored, int(orders.size()), qPrintable(integrity));
    if (plan.keepFolder)
        std::printf("killtest: folder kept: %s\n", qPrintable(folder));
    std::printf("killtest: %s\n", checker.Failures() == 0 ? "passed" : "FAILED");
    return checker.Failures() == 0 ? 0 : 1;
}
