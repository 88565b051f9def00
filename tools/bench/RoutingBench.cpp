/*
 * Times how long finding one item's stations takes through CBackupDB and through a hand-written
 * SQLite query, and reports the rates only when both gave the same sets. The same generated
 * category and item rows go into two database files, one filled through CBackupDB's methods, the
 * other by raw inserts. The CBackupDB side is measured twice, on its own and inside an open
 * transaction that has just written an order. The measured loops leave their sets in vectors
 * indexed by item, which the comparison at the end reads.
 */
#include "RoutingBench.h"

#include "BenchTable.h"
#include "RawSqlite.h"

#include "orderdb/BackupDB.h"
#include "orders/ItemXml.h"

#include <QDateTime>

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <vector>

namespace {

// Also the size of the Routing bitset and the modulus in StationList, so generated numbers stay
// within 0 to 199.
const int stations = 200;
const int categories = 20;
const int items = 500;
const double minSeconds = 3.0;
const long minItems = 20;
const long maxItems = 1000000;

using Routing = std::bitset<stations>;

// Serves both levels of the filter: a category row leaves category empty. The station lists are
// already joined with the order database's separator, and an empty one means no stations of that
// kind.
struct FilterRow {
    QString name;
    QString category;
    QString primary;
    QString secondary;
};

// Wraps numbers past the last station, so callers can pass plain multiples of an index: 495 and
// 502 become "95" and "102".
QString StationList(std::initializer_list<int> numbers)
{
    QStringList entries;
    for (int number : numbers)
        entries << QString::number(number % stations);
    return entries.join(CBackupDB::GetListSeparator());
}

QString CategoryName(int index)
{
    return QStringLiteral("Category %1").arg(index, 2, 10, QLatin1Char('0'));
}

// Categories route to two or three stations; a third of the items add
// primary stations of their own, a fifth a secondary one.
std::vector<FilterRow> MakeCategories()
{
    // Category 10 gets primary stations 10 and 30 and, being even, secondary station 110; category
    // 11 gets only 11 and 31.
    std::vector<FilterRow> rows;
    for (int c = 0; c < categories; ++c)
        rows.push_back({CategoryName(c), QString(), StationList({c, c + 20}),
                        c % 2 == 0 ? StationList({c + 100}) : QString()});
    return rows;
}

std::vector<FilterRow> MakeItems()
{
    // Item 30 belongs to category 10 and adds primary stations 30 and 37 and secondary station 90.
    // With the category's own 10, 30 and 110 it ends on 10, 30, 37, 90 and 110; the doubled 30 is
    // one bit in the set.
    std::vector<FilterRow> rows;
    for (int i = 0; i < items; ++i)
        rows.push_back({QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')), CategoryName(i % categories),
                        i % 3 == 0 ? StationList({i, i + 7}) : QString(),
                        i % 5 == 0 ? StationList({i * 3}) : QString()});
    return rows;
}

bool FillFilter(CBackupDB& db, const std::vector<FilterRow>& categoryRows, const std::vector<FilterRow>& itemRows)
{
    // The calls stand left of "&& ok" throughout, so a failed row doesn't stop the later ones and
    // the commit still ends the transaction.
    bool ok = db.BeginTransaction();
    for (const FilterRow& row : categoryRows) {
        ok = db.AddCategory(row.name, 0, 7) && ok;
        db.SetCategoryStations(row.name, row.primary, true);
        db.SetCategoryStations(row.name, row.secondary, false);
    }
    for (const FilterRow& row : itemRows) {
        ok = db.AddFilterItem(row.name, row.category) && ok;
        db.SetItemStations(row.category, row.name, row.primary, true);
        db.SetItemStations(row.category, row.name, row.secondary, false);
    }
    return db.CommitTransaction() && ok;
}

bool FillReference(RawSqlite& db, const std::vector<FilterRow>& categoryRows, const std::vector<FilterRow>& itemRows)
{
    // Only the indexes the order database has: none on the category's name,
    // a plain one on the item's name and category.
    if (!db.Execute("create table f_category(name text, p_station text, s_station text)")
        || !db.Execute("create table f_items(name text, category text, p_station text, s_station text)")
        || !db.Execute("create index f_items_name on f_items(name, category)") || !db.Execute("begin"))
        return false;
    // Prepared only now because SQLite compiles a statement against existing tables.
    RawStatement category(db, "insert into f_category(name, p_station, s_station) values(?, ?, ?)");
    RawStatement item(db, "insert into f_items(name, category, p_station, s_station) values(?, ?, ?, ?)");
    if (!category.IsValid() || !item.IsValid())
        return false;
    bool ok = true;
    for (const FilterRow& row : categoryRows) {
        const QByteArray name = row.name.toUtf8(), primary = row.primary.toUtf8(), secondary = row.secondary.toUtf8();
        category.BindText(1, name);
        category.BindText(2, primary);
        category.BindText(3, secondary);
        ok = category.Run() && ok;
    }
    for (const FilterRow& row : itemRows) {
        const QByteArray name = row.name.toUtf8(), group = row.category.toUtf8(), primary = row.primary.toUtf8(),
                         secondary = row.secondary.toUtf8();
        item.BindText(1, name);
        item.BindText(2, group);
        item.BindText(3, primary);
        item.BindText(4, secondary);
        ok = item.Run() && ok;
    }
    return db.Execute("commit") && ok;
}

// Entries are station numbers exactly as written: "03" is no station.
void AddStations(const QByteArray& list, const QString& separator, Routing& routing)
{
    // Splitting an empty text would still give one empty entry.
    if (list.isEmpty())
        return;
    for (const QString& entry : QString::fromUtf8(list).split(separator)) {
        bool ok = false;
        const int station = entry.toInt(&ok);
        // toInt also takes forms such as "+3"; writing the number back and comparing it with the
        // entry keeps only the plain form. The range test must come before set, which throws for a
        // position outside the bitset.
        if (ok && station >= 0 && station < stations && QString::number(station) == entry)
            routing.set(station);
    }
}

} // namespace

bool RunRoutingBench(const QString& folder, BenchTable& table)
{
    const std::vector<FilterRow> categoryRows = MakeCategories();
    const std::vector<FilterRow> itemRows = MakeItems();
    // Only the name and the category are filled in, the same two values the reference query looks
    // up.
    std::vector<CItemXml> records(itemRows.size());
    for (size_t i = 0; i < itemRows.size(); ++i) {
        records[i].Name = itemRows[i].name;
        records[i].Category = itemRows[i].category;
    }
    // One slot per item, written inside the measured loops. Later rounds over the items overwrite
    // a slot, so the last result for each item is the one compared.
    std::vector<Routing> oursRouting(itemRows.size());
    std::vector<Routing> referenceRouting(itemRows.size());

    CBackupDB db;
    if (!db.Open(folder + QStringLiteral("/routing-ours.db")) || !FillFilter(db, categoryRows, itemRows)) {
        std::fprintf(stderr, "Error: the filter of the routing figure could not be stored\n");
        return false;
    }
    // As the station manager routes: one look at the filter gives the item's
    // stations.
    const auto route = [&](const CItemXml& record) {
        // A station reported more than once sets the same bit again, so neither order nor
        // repetition affects the comparison.
        Routing routing;
        for (int station : db.GetItemStations(record)) {
            if (station >= 0 && station < stations)
                routing.set(size_t(station));
        }
        return routing;
    };
    const BenchRate ours = MeasureRate(
        [&](long index) {
            // The index runs on past the last item and wraps: 500 is item 0 again.
            const size_t i = size_t(index) % records.size();
            oursRouting[i] = route(records[i]);
        },
        minSeconds, minItems, maxItems);

    // As the station manager routes: inside the order's transaction, after
    // its row is written.
    bool inside = db.BeginTransaction()
                  && db.AddOrder(1, 0, QStringLiteral("R1"), QStringLiteral("Dine In"), QStringLiteral("R1"),
                                 QDateTime::currentDateTime()) == 1;
    std::vector<Routing> insideRouting(itemRows.size());
    const BenchRate oursInside = MeasureRate(
        [&](long index) {
            const size_t i = size_t(index) % records.size();
            insideRouting[i] = route(records[i]);
        },
        minSeconds, minItems, maxItems);
    // The commit is called even when the order could not be added, so the transaction doesn't stay
    // open; an earlier failure still keeps the flag false.
    inside = db.CommitTransaction() && inside;

    RawSqlite raw;
    if (!raw.Open(folder + QStringLiteral("/routing-reference.db")) || !FillReference(raw, categoryRows, itemRows)) {
        std::fprintf(stderr, "Error: the reference filter could not be stored\n");
        return false;
    }
    // The one-row subquery k with two left joins yields a row even when the item or the category
    // has no filter row; the columns of the absent side are then null. Category stations therefore
    // count for an item that isn't listed itself. Parameter 1 is the category and 2 the name.
    RawStatement lists(raw, "select i.p_station, i.s_station, c.p_station, c.s_station "
                            "from (select ?1 as category, ?2 as name) k "
                            "left join f_items i on i.category = k.category and i.name = k.name "
                            "left join f_category c on c.name = k.category");
    if (!lists.IsValid())
        return false;
    // Converted before the measurement so that the loop's time holds the query and the evaluation
    // of the lists, not this encoding.
    std::vector<QByteArray> names, groups;
    for (const FilterRow& row : itemRows) {
        names.push_back(row.name.toUtf8());
        groups.push_back(row.category.toUtf8());
    }
    const QString separator = CBackupDB::GetListSeparator();
    const BenchRate reference = MeasureRate(
        [&](long index) {
            const size_t i = size_t(index) % names.size();
            Routing routing;
            lists.BindText(1, groups[i]);
            lists.BindText(2, names[i]);
            if (lists.StepRow())
                for (int column = 0; column < 4; ++column)
                    AddStations(lists.Text(column), separator, routing);
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // the next round depends on this.
            lists.Reset();
            referenceRouting[i] = routing;
        },
        minSeconds, minItems, maxItems);

    // A slow run may end before it has been through the filter, and items it didn't reach hold
    // empty sets. With 300 units the first 300 items are compared, with 2000 units all 500.
    const size_t compared = size_t(std::min<long>(ours.units, long(itemRows.size())));
    for (size_t i = 0; i < compared; ++i) {
        if (oursRouting[i] != referenceRouting[i]) {
            std::fprintf(stderr, "Error: %s routed differently\n", itemRows[i].name.toUtf8().constData());
            return false;
        }
    }
    // Folds the comparison into the flag that already carries the transaction's outcome, so a
    // failed begin, order or commit and a differing set end in the same error.
    for (size_t i = 0; i < std::min<size_t>(size_t(oursInside.units), itemRows.size()); ++i)
        inside = inside && insideRouting[i] == referenceRouting[i];
    if (!inside) {
        std::fprintf(stderr, "Error: routing inside the order's transaction failed or differed\n");
        return false;
    }
    // Both rows are set against the one reference rate, which was measured outside a transaction.
    table.AddRow(QStringLiteral("3. route item (200 stations, filter of 500 items)"), QStringLiteral("items"), ours,
                 reference);
    table.AddRow(QStringLiteral("3b. route item inside the order's transaction"), QStringLiteral("items"),
                 oursInside, reference);
    return true;
}
