#pragma once

#include "orderdb/CppSQLite3Query.h"
#include "orderdb/TextPool.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class CCondiment;
class CItem;
class COrder;
struct CondimentColumns;
struct ItemColumns;

// An order's items while they are read: IDs and items in ascending ID
// order, each item's condiments in ascending number order, and the
// condiment counters by item ID.
struct OrderElements {
    OrderElements();
    ~OrderElements();
    OrderElements(OrderElements&&) noexcept;
    OrderElements& operator=(OrderElements&&) noexcept;

    QStringList itemIds;
    std::vector<std::unique_ptr<CItem>> items;
    std::map<QString, std::vector<std::unique_ptr<CCondiment>>> condiments;
    // A map: a hash table's first allocation, once per order, weighs more
    // than an order's ten counters.
    std::map<QString, int> condimentCounts;
};

// An order as read, with the row of the file it was read from: rows are
// written as the orders arrive.
struct LoadedOrder {
    qint64 row = 0;
    std::unique_ptr<COrder> order;
};

// Every open order of every station and user, read with one statement per
// table in one read transaction, all sorted by station, user and order ID.
// The rows are read as the stations ask for their orders: a station's
// orders are built when it asks, and those of the stations before it that
// did not ask wait here. Also the longest preparation time of every order's
// categories. Valid only while the file is as it was read; the database
// checks that before each use.
struct RestoreSnapshot {
    using Key = std::pair<int, int>; // station, user
    using Orders = std::vector<LoadedOrder>;
    struct Longest {
        float minutes = 0.0f;
        QString itemId;
    };

    RestoreSnapshot();
    ~RestoreSnapshot();

    static QString LongestKey(const QString& orderId, const QString& category)
    {
        return orderId + QChar(0x1F) + category;
    }
    // An order's received second as the file writes it, and its ID.
    static QString ArrivalKey(const QString& second, const QString& orderId)
    {
        return second + QChar(0x1F) + orderId;
    }

    // The open statements, each on its next row.
    CppSQLite3Query orderRows;
    CppSQLite3Query itemRows;
    CppSQLite3Query condimentRows;
    CppSQLite3Query condimentCountRows;
    CppSQLite3Query itemCountRows;
    // The file holds UTF-16 in the machine's byte order, else UTF-8.
    bool utf16 = false;
    std::unique_ptr<ItemColumns> itemColumns;
    std::unique_ptr<CondimentColumns> condimentColumns;
    TextPool texts;

    // Read and not yet taken, in ascending ID order, one order per ID.
    std::map<Key, Orders> orders;
    // Rows that only the order-by-order read takes as it should (a key that
    // is NULL): these stations' users are read that way.
    std::set<Key> irregular;
    // Every key up to this one is read.
    std::optional<Key> readThrough;
    QHash<QString, Longest> longest;
    // Each order's place among the orders of its second, by ArrivalKey.
    QHash<QString, int> arrivalRanks;
    // What the file was when read: this connection's change count and the
    // version other connections' commits move.
    long long changes = 0;
    int dataVersion = 0;
};
