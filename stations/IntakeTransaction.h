#pragma once

#include <QString>

#include <array>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class COrderXml;

// The stations one intake transaction reached, and a new order's header
// waiting for the stations its items reach: a station the order never
// touches never takes the header, only what taking it and dropping it
// empty again would leave behind.
//
// Only the thread that opened it uses it; a call from any other thread (a
// held order released from the user interface) sees no transaction.
class CIntakeTransaction {
public:
    static constexpr int kMaxStations = 200;

    CIntakeTransaction();
    ~CIntakeTransaction();

    void Open(const QString& orderId);
    void Close();
    // Open, and on the calling thread.
    bool IsOpenHere() const;

    const QString& OrderId() const { return m_orderId; }
    void Reach(int n);
    bool WasReached(int n) const { return n >= 0 && n < kMaxStations && m_reached[size_t(n)]; }

    void HoldHeader(const COrderXml& order);
    // The held header of this order; null for another or none.
    const COrderXml* HeaderOf(const QString& orderId) const;
    // The held header, no longer held; null when none is.
    std::unique_ptr<COrderXml> TakeHeader();

private:
    std::atomic<std::thread::id> m_openOn{};
    QString m_orderId;
    std::array<bool, kMaxStations> m_reached{};
    std::vector<int> m_stations;
    std::unique_ptr<COrderXml> m_header;
};
