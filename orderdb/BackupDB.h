#pragma once

#include "orderdb/CppSQLite3DB.h"
#include "orderdb/FilterCache.h"
#include "orderdb/OrderHeaderRow.h"
#include "orderdb/ReopenedHistoryRows.h"
#include "orderdb/SqlCommand.h"
#include "orderdb/SqlStatement.h"
#include "orders/ItemPrepStore.h"
#include "orders/SumItem.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class CItem;
class CCondiment;
class COrder;
class COrders;
class CItemXml;
class CCondimentXml;
struct OrderElements;
struct LoadedOrder;
struct RestoreSnapshot;
struct ItemColumns;
struct CondimentColumns;
class TextPool;

// The order database "backup.db": one connection and every statement of the
// system. Topics live in their own sources: BackupDB.cpp (file, schema
// version, upgrade, savepoints, maintenance), BackupDBSchema.cpp (the create
// statements), BackupDBImport.cpp (the item filter of an old file); later
// topics add theirs (orders, items, filter tables, statistics, summaries).
class CBackupDB : public IItemPrepStore {
public:
    static constexpr const char* kCurrentVersion = "2.5.4.27";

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
    // 0 old file that could not be moved aside. Throws CppSQLite3Exception
    // when the file cannot be opened or read (Open catches it).
    int OpenAndCheckVersion(const QString& path, bool check);
    // Throws CppSQLite3Exception when a statement still holds the connection.
    void Close();
    bool IsOpen() const { return m_db.IsOpen(); }
    static bool FileExists(const QString& path);

    // The re-entrant write lock of the live order tables.
    void Lock() { m_lock.lock(); }
    void Unlock() { m_lock.unlock(); }

    // ---- Statements shared by every topic -----------------------------------
    // The program's own texts; values bind to their "?". None of these
    // throws: a closed connection, a text that does not compile or a file
    // busy past the retry bound gives the failure named here and an
    // "Error:" log line.
    // False when the command was dropped.
    bool ExecuteSql(const QString& sql, std::initializer_list<SqlValue> values = {});
    // The same with the values gathered in a list.
    bool ExecuteSqlWith(const QString& sql, const std::vector<SqlValue>& values);
    // On failure a cursor with no rows (CppSQLite3Query::NoRows).
    CppSQLite3Query Query(const QString& sql, std::initializer_list<SqlValue> values = {});
    // Hands each row to onRow; false when the query failed, at its start or
    // part-way through, so that no caller takes a failure for no rows.
    bool ForEachRow(const QString& sql, std::initializer_list<SqlValue> values,
                    const std::function<void(const CppSQLite3Query&)>& onRow);
    // The first column of the first row as an integer; 0 on failure or when
    // there is no row.
    int Scalar(const QString& sql, std::initializer_list<SqlValue> values = {});

    static QString EscapeQuotes(const QString& text);
    // The field getters give the default for NULL and for a cursor with no
    // rows; they throw CppSQLite3Exception for a column the query lacks.
    static int GetIntField(const CppSQLite3Query& row, const QString& column, int defaultValue);
    static QString GetTextField(const CppSQLite3Query& row, const QString& column, const QString& defaultValue);
    static float GetFloatField(const CppSQLite3Query& row, const QString& column, int defaultValue);
    static QString GetListSeparator();
    static QString FormatDateTime(const QDateTime& time);

    // The connection, for the statement helper and for tests.
    CppSQLite3DB& Database() { return m_db; }

    // ---- Savepoints (always released, never rolled back) --------------------
    // The name is a plain identifier ([A-Za-z_][A-Za-z0-9_]*); any other is
    // refused (false, logged). The savepoint is "<name>_<number>".
    bool BeginSavepoint(const QString& name, int number);
    bool ReleaseSavepoint(const QString& name, int number);
    bool BeginTransaction();
    bool CommitTransaction();
    // Undoes what was written since the savepoint began, then ends it.
    bool RollbackSavepoint(const QString& name, int number);
    // Runs the steps inside the savepoint "<name>_0": either all they wrote
    // stays, or (a step answered false) nothing of it does, with an "Error:"
    // log line naming the savepoint. False when anything failed.
    bool RunAllOrNothing(const QString& name, const std::function<bool()>& steps);

    // ---- Filter tables and item routing (BackupDBFilter.cpp) ---------------
    // Station lists are station numbers "%d" joined by GetListSeparator();
    // the empty text is no list. Routing answers, preparation times,
    // factors, delays and colours come from the filter cache, which reads
    // afresh whenever the filter tables changed (FilterCache.h).
    // Missing rows are never errors; each getter names its answer for one.

    // Whether any of the item's and its category's four lists names the
    // station. (The elaborated name declares the record class here.)
    bool IsItemOnStation(int station, const class CItemXml& item);
    // Every station that test answers yes for, ascending, from one look at
    // the filter: routing an item over all stations checks its freshness once.
    std::vector<int> GetItemStations(const class CItemXml& item);
    // The item's own primary list decides when it is set, else the category's.
    bool IsItemPrimaryStation(const QString& category, const QString& name, int station);
    // 1 listed, 0 not listed, -1 no item row or an empty list.
    int MatchItemStation(int station, const QString& category, const QString& name, bool primary);
    bool IsCategoryOnStation(int station, const QString& category, bool primary);
    bool IsCategoryOfItemOnStation(int station, const CItemXml& item);
    // Exact text comparison of the entries: "03" does not hold station 3.
    static bool IsStationInList(int station, const QString& list);
    // Appends the entries split at the separator; returns the array's size.
    static int SplitStationList(const QString& list, QStringList& entries);

    bool FilterItemExists(const QString& category, const QString& name);
    bool FilterCategoryExists(const QString& name);
    // -1 when the item has no row.
    int GetItemId(const QString& category, const QString& name);
    // The category of the first row with that item name; empty when none.
    QString GetItemCategory(const QString& name);
    // Registration of names an order brings: trimmed, empty lists; true
    // only when a row was added.
    bool AddFilterItem(const QString& name, const QString& category);
    bool AddCategory(const QString& name, int bg, int fg);
    // Renames (or, with equal names, recolours) a category and its items,
    // all or nothing. False when the new name is another category's.
    bool UpdateCategory(const QString& oldName, const QString& newName, int bg, int fg);

    bool GetCategoryColors(const QString& name, int& bg, int& fg);
    float GetCategoryDelay(const QString& name);
    // -1 for no row, no panel or a closed connection.
    int GetCategoryScreen(const QString& name);
    // -1 no row, 0 not printable, 1 printable (NULL included).
    int IsCategoryPrintable(const QString& name);
    // 0 whenever the category is not printable; else as the item row says.
    int IsItemPrintable(const QString& category, const QString& name);
    // -1 for no row or none set.
    float GetItemPrepTime(const QString& category, const QString& name);
    float GetItemFactor(const QString& category, const QString& name);
    int GetItemScreen(const QString& category, const QString& name);
    QString GetItemPrimaryStations(const QString& category, const QString& name);
    QString GetItemSecondaryStations(const QString& category, const QString& name);

    // The setters answer false when the statement was dropped (busy file,
    // closed connection); the station, screen and printable setters take a
    // missing row as nothing to do.
    bool SetItemStations(const QString& category, const QString& name, const QString& list, bool primary);
    bool SetCategoryStations(const QString& name, const QString& list, bool primary);
    // False when the item has no row.
    bool SetItemPrepTime(const QString& category, const QString& name, float minutes);
    bool SetItemFactor(const QString& category, const QString& name, float factor);
    bool SetItemScreen(const QString& category, const QString& name, int screen);
    bool SetItemPrintable(const QString& category, const QString& name, bool printable);
    bool SetCategoryDelay(const QString& name, float minutes);
    bool SetCategoryScreen(const QString& name, int screen);
    bool SetCategoryPrintable(const QString& name, bool printable);

    // Appends one entry per category row, in table order, to names and to
    // each other array given (null: not wanted). Screen is empty for no
    // panel, printable 0 or 1, delay "%.2f". Returns the size of names.
    int GetCategoryList(QStringList& names, QList<int>* bg, QList<int>* fg,
                        QStringList* primary, QStringList* secondary, QStringList* screen,
                        QList<int>* printable, QStringList* delay);
    // False (names untouched) when the category has no item row.
    bool GetCategoryItemNames(const QString& category, QStringList& names);
    // Appends; quantities may be null. Returns the size of names.
    int GetItemSumNames(const QString& category, const QString& name, QStringList& names,
                        QStringList* quantities);
    // Build-card pictures of one device type in their order; an item
    // without a row has none, and none can be stored for it.
    int GetItemCards(const QString& category, const QString& name, QStringList& files, int deviceType);
    // Replaces the item's cards of the device type, all or nothing.
    bool SetItemCards(const QString& category, const QString& name, const QStringList& files, int deviceType);

    // ---- Edits of the item filter editor (BackupDBFilterEdits.cpp) ----------
    // Each answers what the database did: false when a statement failed
    // (logged), when the row to change is missing, or when a rename would
    // give a name that already stands beside it. The multi-statement edits
    // are all or nothing.

    // The category and its items; their summary names and cards stay.
    bool DeleteCategory(const QString& name);
    // Summary names and cards follow, since they are keyed by the item id.
    bool RenameFilterItem(const QString& category, const QString& oldName, const QString& newName);
    // The item's row and its cards; its summary names stay.
    bool DeleteFilterItem(const QString& category, const QString& name);

    bool SumNameExists(const QString& category, const QString& item, const QString& name);
    // Stored trimmed with the quantity; false for a name the item already
    // has (trimmed or not), an empty name or an item without a row.
    bool AddSumName(const QString& category, const QString& item, const QString& name, int quantity);
    bool RenameSumName(const QString& category, const QString& item, const QString& oldName,
                       const QString& newName);
    bool SetSumNameQty(const QString& category, const QString& item, const QString& name, double quantity);
    bool DeleteSumName(const QString& category, const QString& item, const QString& name);

    // The item's card files of the device type, joined by the list separator.
    QString GetItemCardsText(const QString& category, const QString& item, int deviceType);
    // One entry per item row of the category, in table order, appended to
    // names and to each other array given (null: not wanted). Preparation
    // times are rounded hundredths of a minute (0 for none); screen texts are
    // empty for no screen; printable is 0 or 1 (NULL counts as printable).
    // Returns the number of rows read.
    int GetCategoryItems(const QString& category, int deviceType, QStringList& names,
                         QStringList* primary = nullptr, QStringList* secondary = nullptr,
                         QStringList* cards = nullptr, QList<int>* prepTimes = nullptr,
                         QStringList* screens = nullptr, QList<int>* printable = nullptr);
    // The palette colour of each index, appended; returns 1.
    static int ConvertAttrWords(const QList<int>& indices, QList<QColor>& colours);

    // The category's colour (bg * 256 + fg, 0 without a row) unless keep is
    // set and the item brings a colour of its own.
    bool ApplyCategoryColor(CItemXml& item, bool keep);
    // The longest preparation time of the order's live items of a category
    // (quantity above 0), matched to the filter by item name; 0 and an
    // empty id when there is none.
    float GetLongestPrepTime(const QString& orderId, const QString& category, QString& itemId,
                             const QString& excludedItemId) override;

    // ---- Maintenance ---------------------------------------------------------
    // Gives a station's live and history rows to one user. A two-user station
    // (user -1) gives them to user 0, where its views load them.
    bool SetStationUser(int station, int user);
    // "vacuum;" when the path is empty or names a file above 5 MiB.
    bool Compact(const QString& path);

    // ---- Order rows (BackupDBOrders.cpp) -------------------------------------
    // Rows are keyed by station, user and order ID; each live row has a
    // history row in st_orders keyed by the same and its received time.
    // 1 inserted, 0 the order already had a row, -1 the insert failed.
    int AddOrder(int station, int user, const QString& orderID, const QString& orderType,
                 const QString& serial, const QDateTime& received);
    // The same with the header's columns in the one insert (and in the
    // history row, as the setters would write them); the same answers.
    int AddOrderWithHeader(int station, int user, const QString& orderID, const QString& orderType,
                           const QString& serial, const QDateTime& received, const OrderHeaderRow& header);
    // Removes the live rows of the order with its items, condiments and
    // counters; its history row is closed (it had items) or removed.
    bool DeleteOrder(int station, int user, const QString& orderID);
    // Empties the live tables; history and filter tables stay.
    bool DeleteAllOrders();
    // Header setters: false when the order has no row or a write failed.
    bool SetOrderType(int station, int user, const QString& orderID, const QString& type);
    bool SetOrderMessages(int station, int user, const QString& orderID, const QStringList& lines);
    bool SetOrderMessagesNoLock(int station, int user, const QString& orderID, const QStringList& lines);
    bool SetOrderParked(int station, int user, const QString& orderID, bool parked);
    bool SetOrderIconIndex(int station, int user, const QString& orderID, int icon);
    bool SetOrderStatusChanged(int station, int user, const QString& orderID, bool changed);
    bool SetOrderPrepStartTime(int station, int user, const QString& orderID, const QDateTime& time);
    bool SetOrderUserText(int station, int user, const QString& orderID, const QString& text);
    bool SetOrderTable(int station, int user, const QString& orderID, const QString& text);
    bool SetOrderDestination(int station, int user, const QString& orderID, const QString& text);
    bool SetOrderServer(int station, int user, const QString& orderID, const QString& text);
    bool SetOrderTerminal(int station, int user, const QString& orderID, const QString& text);
    // With a batch the two statements (live row, then the history row of the
    // received time) are put there instead of run, and the order need not
    // have a row.
    bool SetOrderStatus(int station, int user, const QString& orderID, int status,
                        std::vector<SqlCommand>* batch = nullptr);
    bool OrderExists(int station, int user, const QString& orderID);
    // The held-order mirror (negative station) does not count.
    bool IsOrderOnAnyStation(const QString& orderID);
    // Appends the order IDs of a station's user in ascending order; returns
    // how many were appended.
    int GetOrderIds(int station, int user, QStringList& ids);
    // Distinct order IDs of any user of the stations; the list is emptied first.
    int GetOrderIdsOfStations(const std::vector<qint16>& stations, QStringList* ids = nullptr);
    // The received time; now when the order has no row.
    QDateTime GetOrderStartTime(int station, int user, const QString& orderID);
    QString GetOrderStartText(int station, int user, const QString& orderID);
    // A stored date text as a date-time (now for NULL, invalid and logged
    // for a text that is no date). Throws CppSQLite3Exception for a column
    // the row lacks or a cursor with no statement.
    static QDateTime GetDateField(const CppSQLite3Query& row, const QString& column);
    // Every line followed by one LF.
    static QString JoinLines(const QStringList& lines);
    // Runs a kept statement; false when it was dropped (logged).
    bool ExecuteCommand(const SqlCommand& command);

    // ---- Item and condiment rows (BackupDBItems.cpp) -------------------------
    // Inserts need the order's row; an element that already has a row is
    // left as it is (true). False for no record, no order, or a failed insert.
    bool AddItem(int station, int user, const QString& serial, int addon, int state, const CItemXml* item);
    bool AddCondiment(int station, int user, const QString& serial, const CCondimentXml* condiment);
    // Counter rows of one order (items) and of one item (condiments).
    bool SetItemCounts(int station, int user, const QString& orderID, int itemCount, int addonGroupCount,
                       int addonCount);
    bool SetCondimentCount(int station, int user, const QString& orderID, const QString& itemID, int count);
    // Changes of one row: false when the order has no row or the write failed.
    bool SetItemAttr(int station, int user, const QString& orderID, const QString& itemID, int attr);
    bool SetItemName(int station, int user, const QString& orderID, const QString& itemID, const QString& name);
    bool SetItemPremod(int station, int user, const QString& orderID, const QString& itemID,
                       const QStringList& lines);
    bool SetItemQty(int station, int user, const QString& orderID, const QString& itemID, int qty);
    // Done sets 0x02; undone clears 0x02 and 0x08. Bumped sets or clears 0x04.
    bool SetItemDone(int station, int user, const QString& orderID, const QString& itemID, bool done);
    bool SetItemBumped(int station, int user, const QString& orderID, const QString& itemID, bool bumped);
    bool DeleteItem(int station, int user, const QString& orderID, const QString& itemID);
    bool SetCondimentAttr(int station, int user, const QString& orderID, const QString& itemID,
                          const QString& condimentID, int attr);
    bool SetCondimentName(int station, int user, const QString& orderID, const QString& itemID,
                          const QString& condimentID, const QString& name);
    bool DeleteCondiment(int station, int user, const QString& orderID, const QString& itemID,
                         const QString& condimentID);
    // The marked update SetItemDone would run, and the one for bit 0x08.
    SqlCommand MakeItemDoneSql(int station, int user, const QString& orderID, const QString& itemID, bool done);
    SqlCommand MakeItemDoneUnbumpedSql(int station, int user, const QString& orderID, const QString& itemID,
                                       bool on);
    // Preparation data of an item on every station and user.
    bool SetItemStarted(const QString& orderID, const QString& itemID, bool started) override;
    bool SetItemStartSeconds(const QString& orderID, const QString& itemID, long seconds) override;
    // Whole-minute start delay; -1 lets the category's delay apply.
    bool SetItemDelay(int station, int user, const QString& orderID, const QString& itemID, int delay);
    bool ItemExists(int station, int user, const QString& orderID, const QString& itemID);
    bool CondimentExists(int station, int user, const QString& orderID, const QString& itemID,
                         const QString& condimentID);
    bool ItemCountExists(int station, int user, const QString& orderID);
    bool CondimentCountExists(int station, int user, const QString& orderID, const QString& itemID);
    int GetItemMarked(int station, int user, const QString& orderID, const QString& itemID);
    bool GetItemCounts(int station, int user, const QString& orderID, int& itemCount, int& addonGroupCount,
                       int& addonCount);
    int GetCondimentCount(int station, int user, const QString& orderID, const QString& itemID);
    int GetItemDelay(int station, int user, const QString& orderID, const QString& itemID);
    long GetItemStartSeconds(const QString& orderID, const QString& itemID) override;
    bool IsItemWithoutQty(const QString& orderID, const QString& itemID) override;
    // Append distinct IDs in ascending order; return how many.
    int GetItemIds(int station, int user, const QString& orderID, QStringList& ids);
    int GetCondimentIds(int station, int user, const QString& orderID, const QString& itemID, QStringList& ids);
    // True when the item is the newest row of this order on this station and user.
    bool IsLastInsertedItem(int station, int user, const QString& orderID, const QString& itemID) override;
    // Rebuild one element from its row; null when there is none.
    std::unique_ptr<CItem> LoadItem(int station, int user, const QString& orderID, const QString& itemID);
    std::unique_ptr<CCondiment> LoadCondiment(int station, int user, const QString& orderID,
                                              const QString& itemID, const QString& condimentID);
    // The non-empty lines of a JoinLines text; false (list untouched) for an
    // empty text or no list.
    static bool SplitLines(const QString& text, QStringList* lines);

    // ---- Loading and restoring orders (BackupDBRestore.cpp) -------------------
    // One order rebuilt from its rows with its items and condiments; null
    // when it has no row. A bad received-time text gives now (logged).
    std::unique_ptr<COrder> LoadOrder(int station, int user, const QString& orderID);
    // Every order of the station's user in the order they arrived (their
    // rows were written), merged by ID: parked ones into the parked list
    // when one is given. Returns the main list's count; 0 without a main
    // list or without stored orders.
    // Inside BeginRestore .. EndRestore the orders come from what
    // BeginRestore read.
    int LoadOrders(int station, int user, COrders* orders, COrders* parked = nullptr);
    // Opens one statement per table over every open order of every station,
    // in one read transaction held until EndRestore, and reads the longest
    // preparation time of every order's categories. LoadOrders then builds
    // each station's orders from those statements as it asks for them, and
    // GetLongestPrepTime answers from what was read, while this connection
    // writes nothing and no other commits. False (and nothing kept) when the
    // rows need the order-by-order read.
    bool BeginRestore();
    void EndRestore();
    // Writes the order back (header, items not marked removed, their
    // condiments); rows that exist are kept, never doubled, and a bumped
    // order's history row reopens. False for no order. A new order row
    // stands last; PlaceOrderRow puts it where its list shows it.
    bool RestoreOrder(int station, int user, const COrder* order);

    // A restart loads a station user's orders in the order of their rows,
    // and ranks the orders of one second by their first rows on any
    // station. Where an order's row stands: last where no order is named,
    // else in front of that order's rows: byArrival, in front of its first
    // row, on any station, of its arrival (a list sorted by time, which
    // ranks the orders of one second so); otherwise in front of the station
    // user's own row of it (a list kept as it comes).
    struct OrderRowPlace {
        QString before;
        bool byArrival = false;
    };
    // Moves the station user's row of the order there; the rows between
    // move one on. A row that stands in front of the place already stays.
    // False when a row could not be moved (nothing moved then).
    bool PlaceOrderRow(int station, int user, const QString& orderID, const OrderRowPlace& place);

    // ---- Statistics (BackupDBStatistics.cpp) ---------------------------------
    // Orders of a destination finished in [from, to): the order count, the
    // total in minutes, and how many took at most alert 1, 2, 3 minutes or
    // longer (each order counts once, with its longest row). With no order
    // the four counters are left as they were. False when the query failed;
    // the outputs are then left as they were.
    bool GetServiceStatistic(const QString& destination, const QDateTime& from, const QDateTime& to, int alert1,
                             int alert2, int alert3, int& count, float& totalMinutes, int& withinAlert1,
                             int& withinAlert2, int& withinAlert3, int& overAlert3);
    // Appends every distinct destination; returns the list's size.
    int GetStatisticDestinations(QStringList& destinations);
    // Rows of the station finished on the day: count and average seconds.
    // False (outputs untouched) when there is none.
    bool GetAverageServiceTime(int station, const QDateTime& day, int* count, float* averageSeconds);
    // Without statistics for every station only today's are kept: each
    // order stored at a station purges the earlier days' rows. written is
    // the received time of a history row the caller may have stored (empty:
    // none).
    void PurgeStatisticsAsAnOrderArrives(const QString& written = QString());
    // Between these, on the thread that opened the scope, the purge runs
    // once with the day's start read once: at the first order stored, and
    // again only for a history row stored older than that start. Every
    // other thread purges at each order as above.
    void OpenPurgeOnceScope();
    void ClosePurgeOnceScope();
    // Between these, on the thread that opened the scope, an order sent
    // again within the second of its first arrival that leaves a station
    // without items leaves that station's history row as it was before
    // the add reopened it (ReopenedHistoryRows.h); elsewhere it is removed.
    void OpenReopenScope();
    void CloseReopenScope();
    // Moves on whenever an order of the station is counted as served or
    // uncounted again, so a station's bump count knows when it is stale.
    // It moves after the history row is written, so a count read under the
    // new stamp sees the row; a failed write moves it too, costing one
    // recount where a missed move would keep a stale count.
    quint32 GetServedStamp(int station) const;
    // Whole seconds from start to end; 0 for an unreadable text or a
    // negative span.
    static int GetSecondsBetween(const QString& start, const QString& end);
    bool DeleteStatisticsBefore(const QDateTime& date);
    bool DeleteStatisticsBeforeToday();
    bool DeleteTodayStatistics();
    // Clearing all orders may always go on.
    bool CheckBeforeClear() { return true; }
    void SetStationStatistics(int station, bool on);
    bool GetStationStatistics(int station);
    bool IsStatisticsOn(int station);
    // Off also purges the history from before today.
    void SetStatisticsForAll(bool on);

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


private:
    // "select count(*) from <table> where <condition>"; table and condition
    // are the program's own texts, values bind to the condition's "?".
    int CountRows(const QString& table, const QString& condition, std::initializer_list<SqlValue> values = {});
    bool RunSavepoint(const QString& verb, const QString& name, int number);

    // Opening and upgrade (BackupDB.cpp)
    bool OpenOrCreate(const QString& path);
    bool ReplaceDamaged(const QString& path, const QString& reason);
    void SetConnectionOptions();
    int ClassifyOpenFile();
    bool HasVersionTable();
    QString ReadVersion();
    bool HasVersion(const char* version);
    bool IsCurrentVersion();
    bool IsVersion26();
    bool IsVersion25();
    bool HasSumNameTable();
    bool HasOldCategoryColumns();
    void CloseQuietly();

    // Schema (BackupDBSchema.cpp)
    void CreateSchema();
    void CreateLookupIndexes();

    // Uncached reads behind the filter cache (BackupDBFilter.cpp)
    CFilterCache::Item ReadFilterItem(const QString& category, const QString& name);
    CFilterCache::Category ReadFilterCategory(const QString& name);
    std::shared_ptr<const CFilterCache::Item> FilterItem(const QString& category, const QString& name);
    std::shared_ptr<const CFilterCache::Category> FilterCategory(const QString& name);
    float ReadItemPrepTime(const QString& category, const QString& name);
    float ReadItemFactor(const QString& category, const QString& name);
    bool ReadCategoryColors(const QString& name, int& bg, int& fg);
    float ReadCategoryDelay(const QString& name);

    // Item filter of an old file (BackupDBImport.cpp)
    void ImportFromOldFile(const QString& path, int code);
    bool ImportOldFilterV26(const QString& oldPath);
    bool ImportOldFilter(const QString& oldPath);
    bool ImportOldestFilter(const QString& oldPath);
    bool ImportFilter(const QString& oldPath, bool withCategoryDelay);

    // Order rows (BackupDBOrders.cpp)
    bool SetOrderColumn(int station, int user, const QString& orderID, const OrderColumnValue& column);
    // Whether the order has its live row, and the history row of the
    // received time (start) of a recalled order.
    struct OrderRowsFound {
        bool live = false;
        bool history = false;
    };
    OrderRowsFound FindOrderRows(int station, int user, const QString& orderID, const QString& start);
    static QDateTime ParseDateText(const QString& text);

    // Item rows (BackupDBItems.cpp)
    bool UpdateItemColumn(int station, int user, const QString& orderID, const QString& itemID,
                          const char* column, const SqlValue& value);
    bool UpdateCondimentColumn(int station, int user, const QString& orderID, const QString& itemID,
                               const QString& condimentID, const char* column, const SqlValue& value);
    SqlCommand MakeItemMarkedSql(int station, int user, const QString& orderID, const QString& itemID,
                                 int marked);
    // One element from its row (with the item's filter values and delay).
    std::unique_ptr<CItem> ItemFromRow(const CppSQLite3Query& row);
    static std::unique_ptr<CCondiment> CondimentFromRow(const CppSQLite3Query& row);
    // The same with the columns found once, equal texts shared through the pool.
    std::unique_ptr<CItem> ItemFromRow(const CppSQLite3Query& row, const ItemColumns& at, TextPool& texts);
    static std::unique_ptr<CCondiment> CondimentFromRow(const CppSQLite3Query& row, const CondimentColumns& at,
                                                        TextPool& texts);

    // Restoring (BackupDBRestore.cpp)
    std::unique_ptr<COrder> OrderFromRow(const CppSQLite3Query& row, int station, const QString& orderID);
    void LoadOrderElements(int station, int user, const QString& orderID, COrder& order);
    void LoadOrderElementsByKey(int station, int user, const QString& orderID, COrder& order);
    static void AddOrderElements(OrderElements& elements, COrder& order);
    // A station's orders as read, merged into the lists in arrival order;
    // ranks as ReadArrivalRanks gives them.
    int AddLoadedOrders(std::vector<LoadedOrder>& loaded, const QHash<QString, int>& ranks, COrders* orders,
                        COrders* parked);
    // Each order's place among all orders of the file that arrived in the
    // same second, by their first rows, where it is above 0; keyed by
    // RestoreSnapshot::ArrivalKey. Only the seconds of the station's user
    // when one is given. False when the rows could not be read.
    bool ReadArrivalRanks(QHash<QString, int>& ranks, const std::pair<int, int>* stationUser);

    // Restoring in bulk (BackupDBBulkRestore.cpp)
    bool OpenRestoreRows(RestoreSnapshot& snapshot);
    bool ReadLongestPrepTimes(RestoreSnapshot& snapshot);
    bool ReadRestoredThrough(const std::pair<int, int>& stationUser);
    void ReadRestoredOrders(const std::pair<int, int>& stationUser);
    void ReadRestoredItems(const std::pair<int, int>& stationUser, const QByteArray& orderId, COrder& order);
    void ReadRestoredCondiments(const std::pair<int, int>& stationUser, const QByteArray& orderId,
                                const QByteArray& itemId, CItem& item);
    // Drops the snapshot once the file moved on; true while it is kept.
    bool IsRestoreCurrent();
    // False when the station's user must be read order by order.
    bool TakeRestored(int station, int user, std::vector<LoadedOrder>& taken);
    void ForgetLongestPrepTimes();
    bool RestoredLongestPrepTime(const QString& orderId, const QString& category, QString& itemId, float& minutes);

    CppSQLite3DB m_db;
    CFilterCache m_filterCache{m_db};
    // The connection, its statements and savepoints, the statistics flags
    // and the purge-once scope; re-entrant, since a topic's step calls others.
    std::recursive_mutex m_lock;
    std::unique_ptr<RestoreSnapshot> m_restore;
    // The restore's own read transaction, held until EndRestore, and the
    // page cache size to go back to (0: none set aside).
    bool m_restoreSavepoint = false;
    int m_restoreCachePages = 0;
    // Longest preparation times answered inside the current transaction,
    // valid while the connection's change count stays at changes.
    struct LongestMemo {
        // The remembered answers and the change count they hold for.
        std::mutex lock;
        long long changes = -1;
        QHash<QString, std::pair<float, QString>> answers;
    } m_longestMemo;
    void TouchServed(int station);
    void TouchServedAll();
    // The history rows started or finished before the bound, a text as the
    // file writes times.
    bool DeleteStatisticsBeforeText(const QString& bound);
    // The thread that purges once, and the bound it purged with (empty:
    // not yet); under m_lock.
    struct PurgeOnce {
        std::thread::id thread;
        QString bound;
    } m_purgeOnce;
    // Under m_lock.
    ReopenedHistoryRows m_reopened;
    // Reopens the order's history row of that arrival, kept first where
    // the scope is open here.
    void ReopenHistoryRow(int station, int user, const QString& orderID, const QString& start,
                          const QString& changes = QString(), std::vector<SqlValue> changed = {});
    // Seconds between a served row's two times, by their texts: every
    // station's row of one order holds the same two, and a day's average
    // reads them all at each serve; under m_lock.
    QHash<QString, int> m_serviceSeconds;
    int ServiceSecondsOf(const QString& start, const QString& finish);
    static constexpr int kServedStations = 200;
    std::array<std::atomic<quint32>, kServedStations> m_servedStamps{};
    // Statistics flags: all stations, and per station (absent = off).
    bool m_statisticsAll = true;
    std::map<int, bool> m_statisticsStations;
};
