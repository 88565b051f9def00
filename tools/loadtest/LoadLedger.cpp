/*
 * Keeps the open orders by id and gathers results as stations report. Sent opens an entry, Shown
 * strikes off one station and records its latency, and the entry goes when no station is left or
 * GiveUp drops it.
 */
#include "LoadLedger.h"

#include <algorithm>

void CLoadLedger::Sent(const QByteArray& id, const std::vector<int>& stations)
{
    // An id sent again replaces its entry, with a new time and a full list.
    m_open[id] = Order{NowMs(), stations};
}

bool CLoadLedger::Shown(const QByteArray& id, int station)
{
    const auto found = m_open.find(id);
    if (found == m_open.end())
        return false;
    std::vector<int>& waiting = found->second.waiting;
    const auto at = std::find(waiting.begin(), waiting.end(), station);
    // A repeated report from one station ends here and adds no second latency.
    if (at == waiting.end())
        return false;
    waiting.erase(at);
    const qint64 latency = NowMs() - found->second.sentMs;
    m_latencies.push_back(latency);
    if (!waiting.empty())
        return false;
    m_lastLatency[id] = latency;
    m_open.erase(found);
    return true;
}

std::vector<QByteArray> CLoadLedger::GiveUp(qint64 limitMs)
{
    std::vector<QByteArray> given;
    const qint64 now = NowMs();
    for (auto it = m_open.begin(); it != m_open.end();) {
        if (now - it->second.sentMs < limitMs) {
            ++it;
            continue;
        }
        // Of three stations with one shown, two count as missing.
        m_missing += int(it->second.waiting.size());
        given.push_back(it->first);
        it = m_open.erase(it);
    }
    return given;
}

qint64 CLoadLedger::LastLatency(const QByteArray& id) const
{
    const auto found = m_lastLatency.find(id);
    return found == m_lastLatency.end() ? -1 : found->second;
}

void CLoadLedger::Clear()
{
    // m_open is kept, so orders still in flight count towards the next results.
    m_latencies.clear();
    m_lastLatency.clear();
    m_missing = 0;
}
