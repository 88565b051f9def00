#pragma once

#include <QDateTime>
#include <QString>

#include <compare>

// Orders that arrive at one instant keep the order they came in: each
// order takes an arrival number above every one given before, and a copy,
// a transfer or a recall keeps it. An order ID that reaches several lists
// (stations, users) at one instant arrives once, with the number its first
// list gave it, as a restart ranks it by its first row on any station.
namespace OrderArrival {

// A number above every one given before.
quint64 Next();
// The number of the order arriving at the instant: the one given to the
// same ID at that instant, else the next.
quint64 At(const QString& orderId, const QDateTime& instant);

} // namespace OrderArrival

// When an order arrived, to compare: its received time, then among equal
// times its arrival number. A sort by waiting time orders the keys as it
// orders times, in either direction.
struct ArrivalKey {
    qint64 received = 0;
    quint64 arrival = 0;

    auto operator<=>(const ArrivalKey&) const = default;
};
