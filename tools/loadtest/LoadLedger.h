#pragma once

#include <QByteArray>
#include <QElapsedTimer>

#include <map>
#include <vector>

// The orders in flight: when each was sent, which stations still have to
// show it, and the latencies of those that did. Times are milliseconds on
// one monotonic clock.
class CLoadLedger {
public:
    struct Order {
        qint64 sentMs = 0;
        std::vector<int> waiting; // stations not yet showing it
    };

    CLoadLedger() { m_clock.start(); }

    qint64 NowMs() const { return m_clock.elapsed(); }

    void Sent(const QByteArray& id, const std::vector<int>& stations);
    // The station showed the order; true when that was the last station.
    bool Shown(const QByteArray& id, int station);
    bool IsWaiting() const { return !m_open.empty(); }
    const std::map<QByteArray, Order>& Open() const { return m_open; }
    // Orders sent longer than limitMs ago are given up: their waiting
    // stations count as missing. Returns the ids given up.
    std::vector<QByteArray> GiveUp(qint64 limitMs);

    // The latency of the order's last station, once it is shown everywhere.
    qint64 LastLatency(const QByteArray& id) const;

    // Results since the last Clear.
    const std::vector<qint64>& Latencies() const { return m_latencies; }
    int Missing() const { return m_missing; }
    void Clear();

private:
    QElapsedTimer m_clock;
    std::map<QByteArray, Order> m_open;
    std::map<QByteArray, qint64> m_lastLatency;
    std::vector<qint64> m_latencies;
    int m_missing = 0;
};
