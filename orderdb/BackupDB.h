#pragma once

#include "orderdb/CppSQLite3DB.h"
#include "orderdb/SqlStatement.h"
#include "orders/SumItem.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <map>
#include <mutex>
#include <vector>

// The order database "backup.db": one connection and every statement of the
// system. Topics live in their own sources: BackupDB.cpp (file, schema
// version, upgrade, savepoints, maintenance), BackupDBSchema.cpp (the create
// statements), BackupDBImport.cpp (the item filter of an old file); later
// topics add theirs (orders, items, filter tables, statistics, summaries).
class CBackupDB {
public:
    static constexpr const char* CurrentVersion = "2.5.4.27";

    CBackupDB();
    virtual ~CBackupDB();
    CBackupDB(const CBackupDB&) = delete;
    CBackupDB& operator=(const CBackupDB&) = delete;

    // ---- File --------------------------------------------------------------
    static QString GetDatabasePath();
    bool OpenDefault();
    // Opens the file, creating or upgrading it; a damaged file is kept aside
    // and replaced by a new one. False when no usable file could be opened.
    bool Open(const QString& path);
    // 1 current file kept open; -5, -4, -3, -2, -1, -7 old file moved aside;
    // 0 old file that could not be moved aside.
    int OpenAndCheckVersion(const QString& path, bool check);
    void Close();
    bool IsOpen() const { return m_db.IsOpen(); }
    static bool FileExists(const QString& path);

    // The re-entrant write lock of the live order tables.
    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }

    // ---- Statements shared by every topic -----------------------------------
    // Runs a command of the program's own text; values bind to its "?".
    // False when the command was dropped (logged).
    bool ExecuteSql(const QString& sql, std::initializer_list<SqlValue> values = {});
    CppSQLite3Query Query(const QString& sql, std::initializer_list<SqlValue> values = {});
    int Scalar(const QString& sql, std::initializer_list<SqlValue> values = {});
    // "select count(*) from <table> where <condition>"; table and condition
    // are the program's own texts, values bind to the condition's "?".
    int CountRows(const QString& table, const QString& condition, std::initializer_list<SqlValue> values = {});

    static QString EscapeQuotes(const QString& text);
    static int GetIntField(const CppSQLite3Query& row, const QString& column, int defaultValue);
    static QString GetTextField(const CppSQLite3Query& row, const QString& column, const QString& defaultValue);
    static float GetFloatField(const CppSQLite3Query& row, const QString& column, int defaultValue);
    static QString GetListSeparator();
    static QString FormatDateTime(const QDateTime& time);

    // The connection, for the statement helper and for tests.
    CppSQLite3DB& Database() { return m_db; }

    // ---- Savepoints (always released, never rolled back) --------------------
    bool BeginSavepoint(const QString& name, int number);
    bool ReleaseSavepoint(const QString& name, int number);
    bool BeginTransaction();
    bool CommitTransaction();

    // ---- Maintenance ---------------------------------------------------------
    // Gives a station's live and history rows to one user. A two-user station
    // (user -1) gives them to user 0, where its views load them.
    bool SetStationUser(int station, int user);
    // "vacuum;" when the path is empty or names a file above 5 MiB.
    bool Compact(const QString& path);

    // ---- Item summary (BackupDBSummary.cpp) -----------------------------------
    // Unmarked items of one station user within the given orders. Results are
    // appended; an empty ID list runs no query and gives 0.
    struct SummaryRow {
        QString orderId;
        QString itemId;
        int quantity = 0;
        QString category;
    };
    // One entry per item name, largest sum first (or per condiment set when
    // split); returns the size of result.
    int GetSummaryItems(int station, int user, const QStringList& orderIds, std::vector<CSumItem>& result,
                        bool byCondiments, bool applySumNames);
    int GetSummaryByCondiments(int station, int user, const QStringList& orderIds, std::vector<CSumItem>& result,
                               bool applySumNames);
    // Distinct item names of the orders, marked or not, in name order.
    int GetItemNamesOfOrders(int station, int user, const QStringList& orderIds, QStringList& names);
    // True when an unmarked item of that name came.
    bool QueryUnmarkedItems(std::vector<SummaryRow>& rows, int station, int user, const QStringList& orderIds,
                            const QString& name);
    // Groups the rows of one name by equal condiment lists.
    void BuildSumItemsForName(int station, int user, const QString& name, const std::vector<SummaryRow>& rows,
                              std::vector<CSumItem>& result);
    // Condiment names of one item in name order; returns how many came.
    int GetCondimentNames(int station, int user, const QString& orderId, const QString& itemId, QStringList& names);
    // The item's own colour word, else its category's colours.
    bool GetItemColors(const QString& name, int& bg, int& fg);
    // Replaces entries by their summary names and gives every entry its colours.
    bool ApplySumNames(std::vector<CSumItem>& result);
    // Picks entries by quantity; largest first drops quantities of 0 or less.
    bool SortSumItemsByQty(std::vector<CSumItem>& items, bool largestFirst);
    // -1 when no entry can be picked.
    static int FindMaxQtyIndex(const std::vector<CSumItem>& items);
    static int FindMinQtyIndex(const std::vector<CSumItem>& items);
    // Stable bubble sort by quantity or by name (code-value order).
    static void SortSumItems(std::vector<CSumItem>& items, bool byQuantity, bool descending);
    // Swaps entries index and index + 1 when out of order; true when swapped.
    static bool SortStepSumItems(std::vector<CSumItem>& items, int index, bool byQuantity, bool descending);

    // Filter lookups the summary reads (BackupDBFilterLookup.cpp).
    QString GetItemCategory(const QString& name);
    bool GetCategoryColors(const QString& name, int& bg, int& fg);
    int GetItemSumNames(const QString& category, const QString& name, QStringList& names, QStringList* quantities);

private:
    // Opening and upgrade (BackupDB.cpp)
    bool OpenOrCreate(const QString& path);
    bool ReplaceDamaged(const QString& path, const QString& reason);
    void SetConnectionOptions();
    int ClassifyOpenFile();
    bool HasVersionTable();
    QString ReadVersion();
    bool HasSumNameTable();
    bool HasOldCategoryColumns();
    void CloseQuietly();

    // Schema (BackupDBSchema.cpp)
    void CreateSchema();

    // Item filter of an old file (BackupDBImport.cpp)
    void ImportFromOldFile(const QString& path, int code);
    bool ImportOldFilterV26(const QString& oldPath);
    bool ImportOldFilter(const QString& oldPath);
    bool ImportOldestFilter(const QString& oldPath);
    bool ImportFilter(const QString& oldPath, bool withCategoryDelay);

    CppSQLite3DB m_db;
    std::recursive_mutex m_lock;
    // Statistics flags: all stations, and per station (absent = off).
    bool m_statisticsAll = true;
    std::map<int, bool> m_statisticsStations;
};
