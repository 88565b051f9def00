/*
 * Answers the pacing questions about an order's items by running SQL on the item and filter
 * tables, and writes an item's start state back. The lookups keep nothing between calls, so a
 * change made through the setters or the setup methods is seen by the next query. The two start
 * setters also raise a write counter, which lets a caller check whether pacing touched the
 * database. The setup methods at the end fill the same tables and leave that counter alone.
 */
#include "BackupPrepStore.h"

// Joins live items to filter rows by name and takes the first row of a descending sort, so the
// longest time wins. The category tested is the item's own, not the filter row's. With no match
// the result is 0 and itemID comes back empty, so an old ID in the caller's variable cannot pass
// for an answer.
float BackupPrepStore::GetLongestPrepTime(const QString& orderID, const QString& category, QString& itemID,
                                          const QString& excludedItemID)
{
    const QString base = QStringLiteral(
        "select a.ptm as m, b.itemid as id from f_items as a, items as b where b.category=? "
        "and a.name=b.name and b.orderid=? and b.qty>0");
    CppSQLite3Query row = excludedItemID.isEmpty()
        ? m_db.Query(base + QStringLiteral(" order by m desc"), {category, orderID})
        : m_db.Query(base + QStringLiteral(" and b.itemid <>? order by m desc"), {category, orderID, excludedItemID});
    itemID.clear();
    if (row.IsEof())
        return 0;
    itemID = row.GetText(1, QString());
    return float(row.GetDouble(0, 0));
}

// An item that has no row counts as one without quantity, the same as a quantity of zero or below.
bool BackupPrepStore::IsItemWithoutQty(const QString& orderID, const QString& itemID)
{
    CppSQLite3Query row =
        m_db.Query(QStringLiteral("select qty from items where orderid=? and itemid=?"), {orderID, itemID});
    return row.IsEof() || row.GetInt(0, 0) <= 0;
}

long BackupPrepStore::GetItemStartSeconds(const QString& orderID, const QString& itemID)
{
    CppSQLite3Query row =
        m_db.Query(QStringLiteral("select r1 from items where orderid=? and itemid=?"), {orderID, itemID});
    if (row.IsEof())
        return -1;
    // The column is read as text, and toLong accepts it just when the whole text is a number. An
    // empty or malformed value gives -1, like a missing row, while a stored "0" is a real start at
    // second 0.
    bool ok = false;
    const long seconds = row.GetText(0, QString()).toLong(&ok);
    return ok ? seconds : -1;
}

void BackupPrepStore::SetItemStarted(const QString& orderID, const QString& itemID, bool started)
{
    // Counts calls, not changed rows: an update that matches no item still adds one.
    ++m_writes;
    m_db.ExecuteSql(QStringLiteral("update items set r0=? where orderid=? and itemid=?"),
                    {QString(started ? "T" : "F"), orderID, itemID});
}

void BackupPrepStore::SetItemStartSeconds(const QString& orderID, const QString& itemID, long seconds)
{
    ++m_writes;
    m_db.ExecuteSql(QStringLiteral("update items set r1=? where orderid=? and itemid=?"),
                    {QString::number(seconds), orderID, itemID});
}

bool BackupPrepStore::IsLastInsertedItem(const QString&, const QString& itemID)
{
    // SQLite takes the plain column from the row that holds the maximum, so itemid belongs to the
    // newest r2. The search covers the whole table, whatever order is passed. On an empty table
    // the aggregate still returns one row, with a null itemid, hence the test for an empty text.
    CppSQLite3Query row = m_db.Query(QStringLiteral("select itemid, max(r2) from items"));
    const QString last = row.IsEof() ? QString() : row.GetText(0, QString());
    return !last.isEmpty() && last == itemID;
}

void BackupPrepStore::AddFilterItem(const QString& name, const QString& category, double prepTime)
{
    m_db.ExecuteSql(QStringLiteral("insert into f_items(name, category, ptm, factor) values(?, ?, ?, 1)"),
                    {name, category, prepTime});
}

void BackupPrepStore::AddItemRow(const QString& orderID, const QString& itemID, const QString& name,
                                 const QString& category, int qty)
{
    // The new r2 is the row count before the insert plus 100: the first row gets 100, the second
    // 101. Up to 999 the values have three digits, so they sort alike as text and as numbers. The
    // order holds as long as no rows are deleted in between.
    m_db.ExecuteSql(QStringLiteral("insert into items(station, user, orderid, itemid, qty, category, name, r2) "
                                   "values(0, 0, ?, ?, ?, ?, ?, ?)"),
                    {orderID, itemID, qty, category, name, QString::number(m_db.Scalar(QStringLiteral(
                                                                 "select count(*) from items")) + 100)});
}

void BackupPrepStore::SetItemQty(const QString& orderID, const QString& itemID, int qty)
{
    m_db.ExecuteSql(QStringLiteral("update items set qty=? where orderid=? and itemid=?"), {qty, orderID, itemID});
}
