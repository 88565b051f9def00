#pragma once

#include <QString>

class BenchTable;

// One order of 10,000 items with 10 condiments each, dropped into the folder
// intake of a station manager with 4 stations, against an order of 1,000
// items of the same kind: the same rate per item when an order's cost grows
// with its size. False when an order was not stored whole.
bool RunLargeOrderBench(const QString& folder, BenchTable& table);
