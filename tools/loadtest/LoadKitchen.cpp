#include "LoadKitchen.h"

#include "orderdb/BackupDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTcpServer>

#include <cstdio>
#include <utility>

namespace {

quint16 freePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

CLoadKitchen::CLoadKitchen(QString program, int stations, std::vector<Category> routing)
    : m_program(std::move(program))
    , m_folder(QDir::tempPath() + QStringLiteral("/railview-load-XXXXXX"))
    , m_routing(std::move(routing))
{
    for (int n = 0; n < stations; ++n)
        m_stations.push_back(std::make_unique<CLoadStation>(
            n, [this](int station, const QByteArray& id) { OnShown(station, id); }));
}

CLoadKitchen::~CLoadKitchen()
{
    Stop();
}

bool CLoadKitchen::Start()
{
    if (!m_folder.isValid()) {
        std::printf("FAIL: no temporary folder\n");
        return false;
    }
    CRailviewFolder copy(m_folder.path());
    if (!copy.Prepare(m_program))
        return false;
    CRailviewFolder::Settings settings;
    settings.intakePort = m_intakePort = freePort();
    // Without mirroring an item goes to one of its category's stations.
    settings.distributionMode = 2;
    for (auto& station : m_stations) {
        if (!station->Listen()) {
            std::printf("FAIL: controller %d cannot listen\n", station->Number());
            return false;
        }
        settings.stationPorts << station->Port();
    }
    if (!copy.WriteSettings(settings) || !WriteRouting()) {
        std::printf("FAIL: settings or routing not written in %s\n", qPrintable(m_folder.path()));
        return false;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    copy.Start(m_process);
    if (!m_process.waitForStarted(10000)) {
        std::printf("FAIL: %s did not start\n", qPrintable(copy.Program()));
        return false;
    }
    return true;
}

bool CLoadKitchen::WriteRouting()
{
    CBackupDB db;
    if (!db.Open(CRailviewFolder(m_folder.path()).Database()))
        return false;
    bool ok = true;
    for (const Category& category : m_routing) {
        QStringList list;
        for (int n : category.stations)
            list << QString::number(n);
        ok = db.AddCategory(category.name, 0, 0) && ok;
        ok = db.SetCategoryStations(category.name, list.join(CBackupDB::GetListSeparator()), false) && ok;
    }
    db.Close();
    return ok;
}

bool CLoadKitchen::WaitAllConnected(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && IsRunning()) {
        bool all = true;
        for (const auto& station : m_stations)
            all = all && station->HasHost();
        if (all)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return false;
}

void CLoadKitchen::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(10000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

const std::vector<int>& CLoadKitchen::StationsOf(const QString& category) const
{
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
    m_ledger.Sent(id, stations);
    for (int n : stations)
        m_stations[size_t(n)]->Await(id);
}

std::vector<QByteArray> CLoadKitchen::GiveUp(qint64 limitMs)
{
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
    return std::exchange(m_completed, {});
}

void CLoadKitchen::OnShown(int station, const QByteArray& id)
{
    if (m_ledger.Shown(id, station))
        m_completed.push_back(id);
}
