#pragma once

#include <QString>

class BenchTable;

// The program itself started in a folder of its own, its 200 stations on
// simulated controllers hosted in this process: the time from the start
// until every station is connected (no orders), and until the first order
// shows on a controller with 10,000 open orders in its database (10 items
// with 2 condiments each), with the program's peak resident memory.
bool RunStartupBench(const QString& folder, const QString& program, BenchTable& table);
