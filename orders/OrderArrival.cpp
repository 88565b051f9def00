#include "orders/OrderArrival.h"

#include <QHash>

#include <atomic>
#include <mutex>

namespace {

std::atomic<quint64> lastArrival{0};

// The IDs that arrived at the latest instant asked for; earlier instants
// are no longer asked for.
struct Instant {
    // Guards at and ids.
    std::mutex lock;
    QDateTime at;
    QHash<QString, quint64> ids;
};

Instant& latestInstant()
{
    static Instant instant;
    return instant;
}

} // namespace

quint64 OrderArrival::Next()
{
    return ++lastArrival;
}

quint64 OrderArrival::At(const QString& orderId, const QDateTime& instant)
{
    Instant& latest = latestInstant();
    std::lock_guard guard(latest.lock);
    if (latest.at != instant) {
        latest.at = instant;
        latest.ids.clear();
    }
    const auto found = latest.ids.constFind(orderId);
    if (found != latest.ids.constEnd())
        return found.value();
    const quint64 arrival = Next();
    latest.ids.insert(orderId, arrival);
    return arrival;
}
