#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class COrderXml;

// The stations one intake transaction reached. A station begins the
// transaction at its first action in it, and only those end it and
// refresh, so a station the order never touches costs a flag test, not a
// layout of its screen. A new order's header waits here for the stations
// its items reach.
//
// Only the thread that opened it uses it; a call from any other thread (a
// held order released from the user interface) sees no transaction.
class CIntakeTransaction {
public:
    static constexpr int kMaxStations = 200;

    CIntakeTransaction();
    ~CIntakeTransaction();

    void Open(const QString& orderId);
    // The reached stations stay listed for the refresh after the end.
    void Close();
    // Open, and on the calling thread.
    bool IsOpenHere() const;
    // After Close on the calling thread, until TakeRefresh.
    bool IsRefreshPendingHere() const;
    void TakeRefresh();

    const QString& OrderId() const { return m_orderId; }
    // True the first time station n is reached.
    bool Reach(int n);
    bool WasReached(int n) const { return n >= 0 && n < kMaxStations && m_reached[size_t(n)]; }
    const std::vector<int>& Stations() const { return m_stations; }

    void HoldHeader(const COrderXml& order);
    // The held header of this order; null for another or none.
    const COrderXml* HeaderOf(const QString& orderId) const;
    // The held header, no longer held; null when none is.
    std::unique_ptr<COrderXml> TakeHeader();

private:
    std::atomic<std::thread::id> m_openOn{};
    std::atomic<std::thread::id> m_refreshOn{};
    QString m_orderId;
    std::array<bool, kMaxStations> m_reached{};
    std::vector<int> m_stations;
    std::unique_ptr<COrderXml> m_header;
};
