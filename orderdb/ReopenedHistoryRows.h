#pragma once

#include "orderdb/SqlCommand.h"

#include <QString>
#include <map>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

class CppSQLite3Query;

// History rows that an order sent again within the second of its first
// arrival reopened, kept as they were while one intake transaction lasts.
// A station that takes such an order only to drop it again without items
// gets its served row back, rather than losing the serve. The owner
// guards it with its own lock.
class ReopenedHistoryRows {
public:
    struct Row {
        qint64 rowid = 0;
        std::vector<std::pair<QString, SqlValue>> columns;
    };

    // Only the thread that opened the scope keeps rows.
    void Open();
    void Close();
    bool IsOpenHere() const { return m_thread == std::this_thread::get_id(); }

    void Keep(int station, int user, const QString& orderID, std::vector<Row> rows);
    // The rows kept for the order, forgotten here.
    std::vector<Row> Take(int station, int user, const QString& orderID);

    // The rows of a query whose first column is the rowid, then every
    // column of the table.
    static std::vector<Row> Read(CppSQLite3Query& query);
    // The update that puts a row back as it was read.
    static SqlCommand PutBack(const Row& row);

private:
    std::thread::id m_thread;
    std::map<std::tuple<int, int, QString>, std::vector<Row>> m_rows;
};
