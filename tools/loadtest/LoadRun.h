#pragma once

#include "LoadKitchen.h"
#include "tools/ordersend/OrderSender.h"

#include <QString>

#include <utility>
#include <vector>

// One row of the table.
struct LoadRow {
    QString name;
    int samples = 0; // order-station pairs shown
    qint64 p50Ms = -1;
    qint64 p99Ms = -1;
    qint64 maxMs = -1;
    int missing = 0;
    double cpuPercent = 0;
    qint64 peakRssKb = 0;
    qint64 backlogMs = -1; // -1: not measured
};

// Sends one-item orders to a running kitchen and measures how long each
// takes from its last byte sent to the first text frame carrying its
// number at each of its stations. Shown orders are deleted again over the
// same connection, so the screens do not fill.
class CLoadRun {
public:
    // Orders not shown this long after they were sent count as missing.
    static constexpr qint64 MissingAfterMs = 10000;

    explicit CLoadRun(CLoadKitchen& kitchen) : m_kitchen(kitchen) {}

    bool Connect();
    // An order could not be sent (the line saying why is printed).
    bool Failed() const { return m_failed; }
    // Orders one at a time, each once the last is shown and deleted, at
    // random moments against the program's own cadence.
    LoadRow Isolated(const QString& category, int orders);
    // Orders at a steady rate for a number of seconds, then a probe order
    // whose slowest station is the backlog.
    LoadRow Steady(const QString& category, double perSecond, int seconds);
    // Probe orders for the category until one is shown everywhere, so what
    // an earlier row left queued does not count against the next; gives
    // up after limitMs. Returns the milliseconds it took.
    qint64 Settle(const QString& category, qint64 limitMs);
    // The program's CPU with no orders coming.
    double IdleCpuPercent(int seconds);
    // Terminals connecting to the intake together: milliseconds until the
    // program has taken them all, -1 when not within limitMs.
    qint64 Burst(int terminals, qint64 limitMs);

private:
    QByteArray NextId();
    bool SendOrder(const QByteArray& id, const QString& category);
    // Serves the controllers until the time has passed, deleting what was shown.
    void Serve(qint64 untilMs);
    // Until nothing is in flight (or all of it was given up).
    void Drain();
    // Clears the results and the peak memory; the CPU seconds and the time.
    std::pair<double, qint64> StartRow();
    LoadRow Finish(const QString& name, double cpuBefore, qint64 startMs);

    CLoadKitchen& m_kitchen;
    OrderSender m_sender;
    int m_next = 700000;
    bool m_failed = false;
};

// What the load test measured besides the rows.
struct LoadFigures {
    int stations = 0;
    int servedRows = -1; // -1: no station keeps statistics
    double idleCpu = 0;
    int burstTerminals = 0;
    qint64 burstMs = -1;
};

// The rows as one table on standard output, the figures below it.
void PrintLoadTable(const std::vector<LoadRow>& rows, const LoadFigures& figures);
