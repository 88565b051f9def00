#pragma once

#include <QString>

class BenchTable;

// Orders of 10 items with 2 condiments each: stored through CBackupDB, one
// savepoint per order, against raw prepared inserts of the same rows, one
// transaction per order. Files go into folder. False when a side failed or
// the two did not write the same rows.
bool RunStoreBench(const QString& folder, BenchTable& table);
