/*
 * Builds the kitchen summary: how many of each item a station and user still have unmarked in a
 * given set of orders. One path sums per item name in SQL; the other also splits a name by its
 * condiments, loading the rows and grouping them in memory. Both read the orders in slices and so
 * merge or reorder what several slices return. Sum names, applied last, can replace an item by
 * other names with their own quantities. The sort helpers at the end work on the finished list
 * alone, without the database.
 */
#include "orderdb/BackupDB.h"

#include "common/GlobalFunction.h"

#include <algorithm>
#include <utility>

namespace {

// Far below SQLite's limit of bound values per statement.
const qsizetype idsPerStatement = 500;

// Runs sql once per slice of the order IDs: "%1" in the text becomes one "?"
// per ID of the slice; the leading values bind first, then the IDs. IDs are
// made unique first: one in two slices would count its rows twice.
template <typename RowHandler>
int ForEachRowOfOrders(CppSQLite3DB& db, const QString& sql, std::initializer_list<SqlValue> leading,
                       const QStringList& orderIds, RowHandler onRow)
{
    QStringList ids = orderIds;
    ids.removeDuplicates();
    int slices = 0;
    // 1200 different IDs run as three statements of 500, 500 and 200. An empty list runs none and
    // returns 0.
    for (qsizetype first = 0; first < ids.size(); first += idsPerStatement, ++slices) {
        const qsizetype count = std::min(idsPerStatement, ids.size() - first);
        QString marks = QStringLiteral("?, ").repeated(count);
        // Three IDs give "?, ?, ?, " and the chop leaves "?, ?, ?", since SQL takes no comma
        // before the closing bracket.
        marks.chop(2);
        SqlStatement statement(db, sql.arg(marks));
        // Values bind by position, so every "?" of the leading values must stand before the "%1"
        // in the text.
        for (const SqlValue& value : leading)
            statement.bind(value);
        for (qsizetype i = first; i < first + count; ++i)
            statement.bind(ids.at(i));
        for (CppSQLite3Query rows = statement.query(); !rows.IsEof(); rows.MoveNext())
            onRow(rows);
    }
    // Grouping and order hold within one slice only, so a caller that gets more than 1 back must
    // restore the order over the merged rows.
    return slices;
}

} // namespace

int CBackupDB::GetSummaryItems(int station, int user, const QStringList& orderIds, std::vector<CSumItem>& result,
                               bool byCondiments, bool applySumNames)
{
    if (byCondiments)
        return GetSummaryByCondiments(station, user, orderIds, result, applySumNames);
    if (orderIds.isEmpty())
        return 0;

    // A vector rather than a map keeps the order in which the query delivers the names, which is
    // the final order when one slice was enough.
    std::vector<std::pair<QString, int>> sums;
    const int slices = ForEachRowOfOrders(
        m_db,
        QStringLiteral("select name, sum(qty) as s from items where station=? and user=? and marked=0 "
                       "and orderid in (%1) group by name order by s DESC"),
        {station, user}, orderIds, [&](const CppSQLite3Query& row) {
            const QString name = GetTextField(row, QStringLiteral("name"), QString());
            const int sum = GetIntField(row, QStringLiteral("s"), 0);
            // A name found in two slices arrives as two partial sums: 3 from the first and 2 from
            // the second become one entry of 5.
            auto known = std::find_if(sums.begin(), sums.end(), [&](const auto& s) { return s.first == name; });
            if (known == sums.end())
                sums.emplace_back(name, sum);
            else
                known->second += sum;
        });
    if (sums.empty())
        return 0;
    // With a single slice the statement's own "order by s DESC" stands. Names with equal sums keep
    // the order in which they were first seen.
    if (slices > 1)
        std::stable_sort(sums.begin(), sums.end(), [](const auto& a, const auto& b) { return a.second > b.second; });

    for (const auto& [name, sum] : sums) {
        CSumItem entry;
        entry.Name = name;
        entry.Category = GetItemCategory(name);
        entry.Quantity = sum;
        result.push_back(std::move(entry));
    }
    if (applySumNames)
        ApplySumNames(result);
    // New entries are appended, so the count covers whatever the caller's list already held.
    return int(result.size());
}

int CBackupDB::GetSummaryByCondiments(int station, int user, const QStringList& orderIds,
                                      std::vector<CSumItem>& result, bool applySumNames)
{
    QStringList names;
    // The names come from marked and unmarked rows alike. One that has marked rows only gets
    // nothing from QueryUnmarkedItems and adds no entry.
    if (GetItemNamesOfOrders(station, user, orderIds, names) == 0)
        return 0;
    for (const QString& name : std::as_const(names)) {
        if (name.isEmpty())
            continue;
        std::vector<SummaryRow> rows;
        if (QueryUnmarkedItems(rows, station, user, orderIds, name))
            BuildSumItemsForName(station, user, name, rows, result);
    }
    // Entries are built name by name, so the order by quantity is made here, over the whole list
    // and before sum names replace any of them.
    SortSumItemsByQty(result, true);
    if (applySumNames)
        ApplySumNames(result);
    return int(result.size());
}

int CBackupDB::GetItemNamesOfOrders(int station, int user, const QStringList& orderIds, QStringList& names)
{
    QStringList found;
    const int slices = ForEachRowOfOrders(
        m_db, QStringLiteral("select name from items where station=? and user= ? and orderid in (%1) group by name"),
        {station, user}, orderIds, [&](const CppSQLite3Query& row) {
            const QString name = GetTextField(row, QStringLiteral("name"), QString());
            // The grouping in SQL removes doubles within a slice, this check those between slices.
            if (!found.contains(name))
                found << name;
        });
    if (slices > 1)
        found.sort();
    names << found;
    return int(found.size());
}

bool CBackupDB::QueryUnmarkedItems(std::vector<SummaryRow>& rows, int station, int user,
                                   const QStringList& orderIds, const QString& name)
{
    // Table order decides which row leads a group, whatever plan or slicing.
    std::vector<std::pair<qint64, SummaryRow>> found;
    ForEachRowOfOrders(m_db,
                       QStringLiteral("select rowid as rid, orderid, itemid, qty, category from items where "
                                      "station=? and user= ? and name=? and marked=0 and orderid in (%1)"),
                       {station, user, name}, orderIds, [&](const CppSQLite3Query& row) {
                           SummaryRow item;
                           item.orderId = GetTextField(row, QStringLiteral("orderid"), QString());
                           item.itemId = GetTextField(row, QStringLiteral("itemid"), QString());
                           item.quantity = GetIntField(row, QStringLiteral("qty"), 0);
                           item.category = GetTextField(row, QStringLiteral("category"), QString());
                           // The row ID is read as a double, which holds whole numbers exactly up
                           // to 2^53.
                           found.emplace_back(qint64(row.GetDoubleByName(QStringLiteral("rid"), 0)), item);
                       });
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [rowid, item] : found)
        rows.push_back(std::move(item));
    return !found.empty();
}

void CBackupDB::BuildSumItemsForName(int station, int user, const QString& name, const std::vector<SummaryRow>& rows,
                                     std::vector<CSumItem>& result)
{
    // condiments[i] belongs to rows[i]. Loading all lists first costs one query per row, where the
    // pairwise comparison below would otherwise repeat them.
    std::vector<QStringList> condiments(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        GetCondimentNames(station, user, rows[i].orderId, rows[i].itemId, condiments[i]);

    // Each row not yet grouped leads an entry and takes in the later rows with the same
    // condiments. Quantities 2 with cheese, 1 plain and 3 with cheese give two entries, 5 and 1.
    // The entry takes its category from the leading row.
    std::vector<bool> grouped(rows.size(), false);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (grouped[i])
            continue;
        CSumItem entry;
        entry.Name = name;
        entry.Quantity = rows[i].quantity;
        entry.Category = rows[i].category;
        entry.CondimentNames = condiments[i];
        // Both lists are in name order, so equal sets compare equal.
        for (size_t j = i + 1; j < rows.size(); ++j) {
            if (!grouped[j] && condiments[j] == condiments[i]) {
                entry.Quantity += rows[j].quantity;
                grouped[j] = true;
            }
        }
        result.push_back(std::move(entry));
    }
}

int CBackupDB::GetCondimentNames(int station, int user, const QString& orderId, const QString& itemId,
                                 QStringList& names)
{
    // The order by name is what lets lists be compared directly. Doubled names stay in, so an item
    // with a condiment twice is not grouped with one that has it once.
    CppSQLite3Query rows = Query(QStringLiteral("select name from condiments where station=? and user=? and "
                                                "orderid =? and itemid=? order by name"),
                                 {station, user, orderId, itemId});
    int count = 0;
    for (; !rows.IsEof(); rows.MoveNext(), ++count)
        names << GetTextField(rows, QStringLiteral("name"), QString());
    return count;
}

bool CBackupDB::GetItemColors(const QString& name, int& bg, int& fg)
{
    // An item row may vanish while the summary is built (another thread
    // bumped its order): the category's colours serve then.
    CppSQLite3Query rows = Query(QStringLiteral("select attr from items where name=?"), {name});
    const int attr = rows.IsEof() ? 0 : GetIntField(rows, QStringLiteral("attr"), 0);
    // The low byte is the foreground and the next byte the background: 1807 is 7 * 256 + 15, so
    // background 7 and foreground 15. An attr of 0 means the item has no colours of its own.
    if (attr != 0) {
        bg = (attr >> 8) & 0xFF;
        fg = attr & 0xFF;
        return true;
    }
    return GetCategoryColors(GetItemCategory(name), bg, fg);
}

bool CBackupDB::ApplySumNames(std::vector<CSumItem>& result)
{
    // The entries move out so that result can be refilled while they are read; the clear gives the
    // moved-from vector a known state.
    std::vector<CSumItem> work = std::move(result);
    result.clear();
    for (CSumItem& entry : work) {
        GetItemColors(entry.Name, entry.Background, entry.Foreground);
        QStringList names;
        QStringList quantities;
        GetItemSumNames(entry.Category, entry.Name, names, &quantities);
        // An item without sum names passes through whole, with its category and condiments, and is
        // not merged with an entry of the same name.
        if (names.isEmpty()) {
            result.push_back(std::move(entry));
            continue;
        }
        for (qsizetype k = 0; k < names.size(); ++k) {
            // The sum name's quantity is per item sold: 2 for an item sold 3 times counts 6. A
            // product of 0 falls back to the item's own quantity.
            int quantity = CGlobalFunction::StrToInt(quantities.value(k)) * entry.Quantity;
            if (quantity == 0)
                quantity = entry.Quantity;
            auto same = std::find_if(result.begin(), result.end(),
                                     [&](const CSumItem& item) { return item.Name == names.at(k); });
            // Items that share a sum name add up in its first entry, which keeps the colours of
            // the item that created it.
            if (same != result.end()) {
                same->Quantity += quantity;
                continue;
            }
            CSumItem replacement;
            replacement.Name = names.at(k);
            replacement.Quantity = quantity;
            replacement.Background = entry.Background;
            replacement.Foreground = entry.Foreground;
            result.push_back(std::move(replacement));
        }
    }
    return true;
}

bool CBackupDB::SortSumItemsByQty(std::vector<CSumItem>& items, bool largestFirst)
{
    std::vector<CSumItem> work = std::move(items);
    items.clear();
    // Selection sort: the pick moves to the end of items and erase keeps the rest in order, so
    // equal quantities stay in their earlier order. It ends once the finder returns -1.
    for (;;) {
        const int picked = largestFirst ? FindMaxQtyIndex(work) : FindMinQtyIndex(work);
        if (picked < 0)
            break;
        items.push_back(std::move(work[size_t(picked)]));
        work.erase(work.begin() + picked);
    }
    return true;
}

int CBackupDB::FindMaxQtyIndex(const std::vector<CSumItem>& items)
{
    int best = -1;
    int most = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // Starting from 0, only quantities above zero can be picked. The strict comparison leaves
        // the first of equal entries in front.
        if (items[i].Quantity > most) {
            most = items[i].Quantity;
            best = int(i);
        }
    }
    return best;
}

int CBackupDB::FindMinQtyIndex(const std::vector<CSumItem>& items)
{
    int best = -1;
    int least = 99999;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Quantity < least) {
            least = items[i].Quantity;
            best = int(i);
        }
    }
    return best;
}

void CBackupDB::SortSumItems(std::vector<CSumItem>& items, bool byQuantity, bool descending)
{
    // Bubble sort: passes repeat until one makes no swap. The step stands before "|| swapped"
    // because the short circuit would otherwise skip the rest of the pass after its first swap.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < int(items.size()); ++i)
            swapped = SortStepSumItems(items, i, byQuantity, descending) || swapped;
    }
}

bool CBackupDB::SortStepSumItems(std::vector<CSumItem>& items, int index, bool byQuantity, bool descending)
{
    if (index < 0 || index + 1 >= int(items.size()))
        return false;
    const CSumItem& left = items[size_t(index)];
    const CSumItem& right = items[size_t(index) + 1];
    // Equal neighbours count as in order in all four cases; swapping them would keep SortSumItems
    // looping forever.
    bool outOfOrder;
    if (byQuantity)
        outOfOrder = descending ? left.Quantity < right.Quantity : left.Quantity > right.Quantity;
    else
        outOfOrder = descending ? left.Name.compare(right.Name) < 0 : left.Name.compare(right.Name) > 0;
    if (outOfOrder)
        std::swap(items[size_t(index)], items[size_t(index) + 1]);
    return outOfOrder;
}
