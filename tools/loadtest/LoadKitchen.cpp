/*
 * Builds a test kitchen in a temporary folder and follows each order from sending to the last
 * screen. Start runs the program twice: first to have it make its database, then, with routing and
 * statistics stored in that file, for the measurement. Afterwards Sent enters an order in the
 * ledger and at its stations, and the stations report back through OnShown. An order leaves the
 * ledger when its last station has shown it or when GiveUp finds it too old, and its id is then
 * handed to the caller once.
 */
#include "LoadKitchen.h"

#include "LoadSchema.h"
#include "LoadStatistics.h"
#include "orderdb/BackupDB.h"
#include "tools/railviewfolder/IntakePort.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <utility>

CLoadKitchen::CLoadKitchen(QString program, int stations, std::vector<Category> routing)
    : m_program(std::move(program))
    , m_folder(QDir::tempPath() + QStringLiteral("/railview-load-XXXXXX"))
    , m_kitchen(m_folder.path(), stations)
    , m_routing(std::move(routing))
{
    // Station n watches controller n. m_kitchen is declared before m_stations, so the controllers
    // exist by now and are destroyed after the stations that were given them.
    for (int n = 0; n < stations; ++n)
        m_stations.push_back(std::make_unique<CLoadStation>(
            n, m_kitchen.Controller(n), [this](int station, const QByteArray& id) { OnShown(station, id); }));
}

bool CLoadKitchen::Start()
{
    if (!m_folder.isValid()) {
        std::printf("FAIL: no temporary folder\n");
        return false;
    }
    // The intake's port stays taken until the program starts: a controller
    // given the same port would take the order sender for its host, and the
    // program's link, which it replaces, would in turn replace the sender.
    CIntakePort intakeHold;
    if (!intakeHold.Take()) {
        std::printf("FAIL: no free port for the order intake: %s\n", qPrintable(intakeHold.ErrorText()));
        return false;
    }
    CRailviewFolder::Settings settings;
    settings.intakePort = m_intakePort = intakeHold.Number();
    // Without mirroring an item goes to one of its category's stations.
    settings.distributionMode = 2;
    settings.panelFormat = m_panelFormat;
    settings.screenSize = m_screenSize;
    // -1 leaves statistics off, 0 turns them on with nothing stored, and a higher number also
    // stores that many served orders further down.
    settings.statistics = m_servedOrders >= 0;
    // Set before the first start, because a running process does not take on a new channel mode.
    m_kitchen.Process().setProcessChannelMode(QProcess::ForwardedChannels);
    // The order matters: Prepare makes the controllers listen, and MakeProgramDatabase needs their
    // ports.
    if (!m_kitchen.Prepare(m_program, settings) || !MakeProgramDatabase(settings))
        return false;
    CLoadSchema schema;
    // Read once the first start has made the file and before routing and statistics are written to
    // it; DropOthers uses it after both.
    if (!schema.Read(m_kitchen.Folder().Database()))
        return false;
    if (!WriteRouting()) {
        std::printf("FAIL: routing not written in %s\n", qPrintable(m_folder.path()));
        return false;
    }
    if (m_servedOrders > 0) {
        const CLoadStatistics served(StationCount(), m_servedOrders);
        if (!served.Store(m_kitchen.Folder().Database()))
            return false;
        std::fprintf(stderr, "loadtest: %d served order-stations of today stored\n", served.Rows());
    }
    if (!schema.DropOthers(m_kitchen.Folder().Database()))
        return false;
    // Held up to here, when the controllers have long had their own ports, and let go just before
    // the program needs it.
    intakeHold.Release();
    return m_kitchen.Start();
}

bool CLoadKitchen::MakeProgramDatabase(CRailviewFolder::Settings settings)
{
    // The first start takes its orders from the folder: the intake's port
    // stays held until the start that measures.
    settings.intake = CRailviewFolder::Intake::Files;
    // Prepare filled in the ports in its own copy of the settings, so this copy still has none.
    for (int n = 0; n < StationCount(); ++n)
        settings.stationPorts << m_kitchen.Controller(n).Port();
    if (!m_kitchen.Folder().WriteSettings(settings)) {
        std::printf("FAIL: settings not written in %s\n", qPrintable(m_folder.path()));
        return false;
    }
    if (!m_kitchen.Start())
        return false;
    const bool connected = WaitAllConnected(120000);
    // Stopped before the result is looked at, so the first process is ended whether or not the
    // stations connected.
    m_kitchen.Stop();
    if (!connected) {
        std::printf("FAIL: not all %d stations connected to the program's first start\n", StationCount());
        return false;
    }
    // A controller still holding its old host would make the next WaitAllConnected succeed before
    // the second start has connected anything.
    if (!WaitAllDisconnected(30000)) {
        std::printf("FAIL: the program's first start left stations connected\n");
        return false;
    }
    settings.intake = CRailviewFolder::Intake::Tcp;
    if (!m_kitchen.Folder().WriteSettings(settings)) {
        std::printf("FAIL: settings not written in %s\n", qPrintable(m_folder.path()));
        return false;
    }
    return true;
}

bool CLoadKitchen::WaitAllDisconnected(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const auto anyConnected = [this] {
        for (int n = 0; n < StationCount(); ++n) {
            if (m_kitchen.Controller(n).HasHost())
                return true;
        }
        return false;
    };
    // ServeUntil cannot do this wait: it gives up when the program is not running, and here it has
    // just been stopped.
    while (anyConnected()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

bool CLoadKitchen::WriteRouting()
{
    CBackupDB db;
    if (!db.Open(m_kitchen.Folder().Database()))
        return false;
    bool ok = true;
    for (const Category& category : m_routing) {
        QStringList list;
        for (int n : category.stations)
            list << QString::number(n);
        // The call stands left of "&& ok", so the remaining categories are still written after a
        // failure, which ok remembers.
        ok = db.AddCategory(category.name, 0, 0) && ok;
        ok = db.SetCategoryStations(category.name, list.join(CBackupDB::GetListSeparator()), false) && ok;
    }
    db.Close();
    return ok;
}

bool CLoadKitchen::WaitAllConnected(int timeoutMs)
{
    return m_kitchen.ServeUntil([this] { return m_kitchen.AllConnected(); }, timeoutMs);
}

const std::vector<int>& CLoadKitchen::StationsOf(const QString& category) const
{
    // Static, because a reference to it is returned for a category without routing.
    static const std::vector<int> none;
    for (const Category& c : m_routing) {
        if (c.name == category)
            return c.stations;
    }
    return none;
}

void CLoadKitchen::Sent(const QByteArray& id, const QString& category)
{
    const std::vector<int>& stations = StationsOf(category);
    // Entered in the ledger before the stations watch, since the ledger ignores a report for an id
    // it does not know.
    m_ledger.Sent(id, stations);
    for (int n : stations)
        m_stations[size_t(n)]->Await(id);
}

std::vector<QByteArray> CLoadKitchen::GiveUp(qint64 limitMs)
{
    // The stations are told first, while the ledger still lists who is waiting; its own GiveUp
    // erases those entries.
    for (const auto& [id, order] : m_ledger.Open()) {
        if (m_ledger.NowMs() - order.sentMs >= limitMs) {
            for (int n : order.waiting)
                m_stations[size_t(n)]->Forget(id);
        }
    }
    return m_ledger.GiveUp(limitMs);
}

std::vector<QByteArray> CLoadKitchen::TakeCompleted()
{
    // Hands the list over and leaves an empty one, so no completion is returned twice.
    return std::exchange(m_completed, {});
}

void CLoadKitchen::OnShown(int station, const QByteArray& id)
{
    // Shown is true just for the last waiting station: an order for three stations is queued once,
    // at the third report.
    if (m_ledger.Shown(id, station))
        m_completed.push_back(id);
}
