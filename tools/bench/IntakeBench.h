#pragma once

#include <QString>

class BenchTable;

// The cost of taking in one order (stored with its counters in one
// transaction, then removed, so the number of live orders stays) with 2,000
// live orders against the same with 250: flat when the ratio is near 1. And
// per order-station, one-item orders to all 200 stations against orders to
// 50: near 1 when a station's share of an order costs the same however many
// stations the order reaches (50 stations share a transaction's own cost
// about as well as 200).
bool RunIntakeBench(const QString& folder, BenchTable& table);
