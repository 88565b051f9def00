#pragma once

#include <QString>

class BenchTable;

// Routing one item: CBackupDB::IsItemOnStation asked for 200 stations,
// against one indexed query of the item's and its category's station lists
// evaluated for the 200 stations. Files go into folder. False when a side
// failed or the two routed differently.
bool RunRoutingBench(const QString& folder, BenchTable& table);
