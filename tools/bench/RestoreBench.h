#pragma once

#include <QDateTime>
#include <QString>

class BenchTable;
class CBackupDB;

// Restoring 1,000 and 10,000 open orders (200 stations; 10 items with 2
// condiments each) through the station manager into the stations' views,
// each restore in a child process of its own so that its peak resident
// memory is its own. The reference reads the same rows of the same file (so
// with the same indexes) with raw SQLite, one statement per table, and keeps
// them as plain texts.
bool RunRestoreBench(const QString& folder, const QString& program, BenchTable& table);

// Child modes of the program: restore (or read raw) every station of a file
// and print "<seconds> <peak kB> <orders>".
int RunRestoreChild(const QString& path, bool reference);

// One generated order (10 items x 2 condiments, with its counters) in one
// transaction, on the station its index gives.
bool StoreGeneratedOrder(CBackupDB& db, int index, const QDateTime& received);
QString GeneratedOrderId(int index);
int GeneratedOrderStation(int index);
// Fills an order database with the orders spread over the stations.
bool FillOrders(CBackupDB& db, int orders);
// Every station's restored orders as text: header, items, condiments,
// counters and times, one line each.
QString DumpRestoredOrders(CBackupDB& db);
