#include "orderdb/BackupDB.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"

#include <limits>
#include <set>
#include <vector>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

struct ServiceTime {
    QString orderID;
    int seconds = 0;
};

} // namespace

int CBackupDB::GetSecondsBetween(const QString& start, const QString& end)
{
    const QDateTime from = ParseDateText(start);
    const QDateTime to = ParseDateText(end);
    if (!from.isValid() || !to.isValid())
        return 0;
    // A clock set back must not make a negative (or wrapped) service time.
    const qint64 seconds = from.secsTo(to);
    if (seconds <= 0)
        return 0;
    return seconds > std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : int(seconds);
}

bool CBackupDB::GetServiceStatistic(const QString& destination, const QDateTime& from, const QDateTime& to,
                                    int alert1, int alert2, int alert3, int& count, float& totalMinutes,
                                    int& withinAlert1, int& withinAlert2, int& withinAlert3, int& overAlert3)
{
    // One pass, ordered by order: each order counts once, with its longest
    // row (it may have one per station and user).
    std::vector<ServiceTime> orders;
    const bool read = ForEachRow(
        QStringLiteral("select orderid, stdt, finish_dt from st_orders where finish_dt>'' and finish_dt>=? "
                       "and finish_dt<? and dest=? order by orderid"),
        {FormatDateTime(from), FormatDateTime(to), destination}, [&](const CppSQLite3Query& row) {
            const QString orderID = row.GetText(0, QString());
            const int seconds = GetSecondsBetween(row.GetText(1, QString()), row.GetText(2, QString()));
            if (!orders.empty() && orders.back().orderID == orderID) {
                if (orders.back().seconds < seconds)
                    orders.back().seconds = seconds;
            } else {
                orders.push_back({orderID, seconds});
            }
        });
    // A failed query is no empty slot: the report must not show zeros.
    if (!read)
        return false;
    count = int(orders.size());
    if (orders.empty()) {
        totalMinutes = 0.0f;
        return true;
    }
    qint64 totalSeconds = 0;
    int counters[4] = {0, 0, 0, 0};
    for (const ServiceTime& order : orders) {
        totalSeconds += order.seconds;
        const int minutes = order.seconds / 60;
        ++counters[minutes <= alert1 ? 0 : minutes <= alert2 ? 1 : minutes <= alert3 ? 2 : 3];
    }
    totalMinutes = float(double(totalSeconds) / 60.0);
    withinAlert1 = counters[0];
    withinAlert2 = counters[1];
    withinAlert3 = counters[2];
    overAlert3 = counters[3];
    return true;
}

int CBackupDB::GetStatisticDestinations(QStringList& destinations)
{
    CppSQLite3Query rows = Query(QStringLiteral("select dest from st_orders group by dest"));
    if (rows.IsEof())
        return 0;
    for (; !rows.IsEof(); rows.MoveNext())
        destinations.append(rows.GetText(0, QString()));
    return int(destinations.size());
}

int CBackupDB::ServiceSecondsOf(const QString& start, const QString& finish)
{
    // A day holds some thousands of served orders; past that the memo starts
    // again rather than grow through a long run.
    constexpr qsizetype kMostRemembered = 100000;
    const QString key = start + u'|' + finish;
    const auto found = m_serviceSeconds.constFind(key);
    if (found != m_serviceSeconds.constEnd())
        return *found;
    if (m_serviceSeconds.size() >= kMostRemembered)
        m_serviceSeconds.clear();
    const int seconds = GetSecondsBetween(start, finish);
    m_serviceSeconds.insert(key, seconds);
    return seconds;
}

bool CBackupDB::GetAverageServiceTime(int station, const QDateTime& day, int* count, float* averageSeconds)
{
    if (!count || !averageSeconds || station < 0)
        return false;
    const QString from = FormatDateTime(QDateTime(day.date(), QTime(0, 0, 0)));
    const QString to = FormatDateTime(QDateTime(day.date(), QTime(23, 59, 59)));
    Guard guard(m_lock);
    CppSQLite3Query rows = Query(QStringLiteral("select stdt, finish_dt from st_orders where station=? "
                                                "and finish_dt>'' and finish_dt>=? and finish_dt<=?"),
                                 {station, from, to});
    qint64 total = 0;
    int counted = 0;
    for (; !rows.IsEof(); rows.MoveNext()) {
        const QString start = rows.GetText(0, QString());
        const QString finish = rows.GetText(1, QString());
        if (start.isEmpty() || finish.isEmpty())
            continue;
        total += ServiceSecondsOf(start, finish);
        ++counted;
    }
    if (counted == 0)
        return false;
    *count = counted;
    *averageSeconds = float(double(total) / counted);
    return true;
}

bool CBackupDB::DeleteStatisticsBefore(const QDateTime& date)
{
    return DeleteStatisticsBeforeText(FormatDateTime(date));
}

bool CBackupDB::DeleteStatisticsBeforeToday()
{
    return DeleteStatisticsBeforeText(GetTodayStartText());
}

bool CBackupDB::DeleteStatisticsBeforeText(const QString& bound)
{
    ForgetLongestPrepTimes();
    // A deleted row may be one a station counts today (an order started
    // before the bound and served after it): each station that lost a row
    // learns that its count is stale, once the rows are gone.
    // finish_dt>'' is finish_dt<>'' for texts, and keeps the unfinished rows
    // out of the finish index's range.
    std::set<int> stations;
    const bool deleted = ForEachRow(QStringLiteral("delete from st_orders where stdt<?1 or (finish_dt>'' and "
                                                   "finish_dt<?1) returning station"),
                                    {bound},
                                    [&](const CppSQLite3Query& row) { stations.insert(row.GetInt(0, -1)); });
    for (int station : stations)
        TouchServed(station);
    return deleted;
}

void CBackupDB::PurgeStatisticsAsAnOrderArrives(const QString& written)
{
    Guard guard(m_lock);
    if (m_statisticsAll)
        return;
    if (m_purgeOnce.thread != std::this_thread::get_id()) {
        DeleteStatisticsBeforeToday();
        return;
    }
    // What the scope's purge left behind stays purged: only a row stored
    // older than its bound is new to purge.
    if (!m_purgeOnce.bound.isEmpty() && (written.isEmpty() || written >= m_purgeOnce.bound))
        return;
    if (m_purgeOnce.bound.isEmpty())
        m_purgeOnce.bound = GetTodayStartText();
    DeleteStatisticsBeforeText(m_purgeOnce.bound);
}

void CBackupDB::OpenPurgeOnceScope()
{
    Guard guard(m_lock);
    m_purgeOnce = {std::this_thread::get_id(), QString()};
}

void CBackupDB::ClosePurgeOnceScope()
{
    Guard guard(m_lock);
    if (m_purgeOnce.thread == std::this_thread::get_id())
        m_purgeOnce = {};
}

quint32 CBackupDB::GetServedStamp(int station) const
{
    return station >= 0 && station < kServedStations ? m_servedStamps[size_t(station)].load() : 0;
}

void CBackupDB::TouchServed(int station)
{
    if (station >= 0 && station < kServedStations)
        ++m_servedStamps[size_t(station)];
}

void CBackupDB::TouchServedAll()
{
    for (std::atomic<quint32>& stamp : m_servedStamps)
        ++stamp;
}

bool CBackupDB::DeleteTodayStatistics()
{
    const QString start = GetTodayStartText();
    const QString end = GetTodayEndText();
    const bool deleted = ExecuteSql(QStringLiteral("delete from st_orders where (stdt>=? and stdt<=?) "
                                                   "or (finish_dt>'' and finish_dt>=? and finish_dt<=?)"),
                                    {start, end, start, end});
    TouchServedAll();
    return deleted;
}

// The flags are read by the intake threads and set from the settings: the
// map is guarded so that a setting applied meanwhile cannot corrupt it.
void CBackupDB::SetStationStatistics(int station, bool on)
{
    if (station < 0)
        return;
    Guard guard(m_lock);
    m_statisticsStations[station] = on;
}

bool CBackupDB::GetStationStatistics(int station)
{
    Guard guard(m_lock);
    const auto found = m_statisticsStations.find(station);
    return found != m_statisticsStations.end() && found->second;
}

bool CBackupDB::IsStatisticsOn(int station)
{
    Guard guard(m_lock);
    return m_statisticsAll || GetStationStatistics(station);
}

void CBackupDB::SetStatisticsForAll(bool on)
{
    {
        Guard guard(m_lock);
        m_statisticsAll = on;
    }
    if (!on)
        DeleteStatisticsBeforeToday();
}
