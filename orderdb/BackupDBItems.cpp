/*
 * Stores, changes and loads the items and condiments of an order, together with their counts in
 * itemscnt and cndmtscnt. Rows are found by station, user and order id, extended by item id and
 * condiment id. Adding an element, and most later changes to one, require the order's row in the
 * orders table, so the order has to be stored first. Item states are bits in the marked column,
 * changed by reading the old value and writing back a new one. LoadItem runs the other way: it
 * turns a row into a CItem, fills in prep time, factor and delay from the filter, and attaches the
 * condiments.
 */
#include "orderdb/BackupDB.h"

#include "common/DateHelpers.h"
#include "common/Log.h"
#include "common/TextHelpers.h"
#include "orderdb/ElementColumns.h"
#include "orderdb/TextPool.h"
#include "orders/Condiment.h"
#include "orders/CondimentXml.h"
#include "orders/Item.h"
#include "orders/ItemXml.h"

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Values bind by position, so callers pass them in the order of these keys. In an update the new
// values come first, because set stands before where.
const QString orderKey = QStringLiteral("station=? and user=? and orderid=?");
const QString itemKey = QStringLiteral("station=? and user=? and orderid=? and itemid=?");
const QString condimentKey = QStringLiteral("station=? and user=? and orderid=? and itemid=? and cndmtid=?");

struct ExistingRows {
    bool order = false;
    bool element = false;
};

// The order's row and the element's row tested in one statement; values
// bind to the order key, then to the element's key.
ExistingRows FindRows(CBackupDB& db, const QString& table, const QString& key,
                      std::initializer_list<SqlValue> values)
{
    // Selecting two exists() gives one row whatever the tables hold, so no end test is needed. The
    // arg() call applies only to the piece with %1; the key is added afterwards.
    CppSQLite3Query row = db.Query(QStringLiteral("select exists(select 1 from orders where ") + orderKey
                                       + QStringLiteral("), exists(select 1 from %1 where ").arg(table) + key
                                       + u')',
                                   values);
    return {row.GetInt(0, 0) != 0, row.GetInt(1, 0) != 0};
}

} // namespace

// False without an item, without the order's row or when the insert fails. An item that is already
// there counts as success, and its row stays as it was: a repeated add does not update quantity or
// state.
bool CBackupDB::AddItem(int station, int user, const QString& serial, int addon, int state, const CItemXml* item)
{
    if (!item)
        return false;
    // Tests and insert under one lock: two threads must not both insert.
    Guard guard(m_lock);
    // Seven values: three for the order key, then four for the item key.
    const ExistingRows rows = FindRows(*this, QStringLiteral("items"), itemKey,
                                       {station, user, item->OrderID, station, user, item->OrderID, item->ID});
    if (!rows.order)
        return false;
    if (rows.element)
        return true;
    // r2 gets a time stamp id, which IsLastInsertedItem sorts by to find the newest item.
    const bool inserted = ExecuteSql(
        QStringLiteral("insert into items(station,user,orderid,serialid,itemid,addon,qty,category,name,attr,marked,"
                       "premod,kdsstation,r2) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
        {station, user, item->OrderID, serial, item->ID, addon, item->Quantity, item->Category, item->Name,
         item->Color, state, JoinLines(item->PreModifiers), QString::number(item->PrimaryStation),
         MakeTimeStampId()});
    if (!inserted)
        theLog.WriteError(QStringLiteral("item %1 of order %2 not stored").arg(item->ID, item->OrderID));
    return inserted;
}

// Follows AddItem with a longer key: three values for the order and five for the condiment. Only
// the order's row is required; the item's row is not looked for.
bool CBackupDB::AddCondiment(int station, int user, const QString& serial, const CCondimentXml* condiment)
{
    if (!condiment)
        return false;
    Guard guard(m_lock);
    const ExistingRows rows = FindRows(*this, QStringLiteral("condiments"), condimentKey,
                                       {station, user, condiment->OrderID, station, user, condiment->OrderID,
                                        condiment->ItemID, condiment->ID});
    if (!rows.order)
        return false;
    if (rows.element)
        return true;
    const bool inserted = ExecuteSql(
        QStringLiteral("insert into condiments(station,user,orderid,itemid,serialid,cndmtid,action,name,attr,premsg) "
                       "values(?,?,?,?,?,?,?,?,?,?)"),
        {station, user, condiment->OrderID, condiment->ItemID, serial, condiment->ID, condiment->Action,
         condiment->Name, condiment->Color, JoinLines(condiment->PreModifiers)});
    if (!inserted)
        theLog.WriteError(QStringLiteral("condiment %1 of item %2 of order %3 not stored")
                              .arg(condiment->ID, condiment->ItemID, condiment->OrderID));
    return inserted;
}

// Updates the order's one row of counts or inserts it on first use. The binding order differs: the
// counts lead in the update, the keys lead in the insert.
bool CBackupDB::SetItemCounts(int station, int user, const QString& orderID, int itemCount, int addonGroupCount,
                              int addonCount)
{
    if (ItemCountExists(station, user, orderID))
        return ExecuteSql(QStringLiteral("update itemscnt set itemcount=?, adongrpcnt=?, adoncnt=? where ") + orderKey,
                          {itemCount, addonGroupCount, addonCount, station, user, orderID});
    return ExecuteSql(QStringLiteral("insert into itemscnt(station,user,orderid,itemcount,adongrpcnt,adoncnt) "
                                     "values(?,?,?,?,?,?)"),
                      {station, user, orderID, itemCount, addonGroupCount, addonCount});
}

bool CBackupDB::SetCondimentCount(int station, int user, const QString& orderID, const QString& itemID, int count)
{
    if (CondimentCountExists(station, user, orderID, itemID))
        return ExecuteSql(QStringLiteral("update cndmtscnt set count=? where ") + itemKey,
                          {count, station, user, orderID, itemID});
    return ExecuteSql(QStringLiteral("insert into cndmtscnt(station,user,orderid,itemid,count) values(?,?,?,?,?)"),
                      {station, user, orderID, itemID, count});
}

// column is one of this file's own names.
bool CBackupDB::UpdateItemColumn(int station, int user, const QString& orderID, const QString& itemID,
                                 const char* column, const SqlValue& value)
{
    if (!OrderExists(station, user, orderID))
        return false;
    // A column name cannot be bound with a question mark, so it is written into the statement;
    // that is why it must be a constant from the code and never outside text. Only the order was
    // tested above, not whether the item's row exists.
    return ExecuteSql(QStringLiteral("update items set %1=? where ").arg(QLatin1String(column)) + itemKey,
                      {value, station, user, orderID, itemID});
}

bool CBackupDB::UpdateCondimentColumn(int station, int user, const QString& orderID, const QString& itemID,
                                      const QString& condimentID, const char* column, const SqlValue& value)
{
    if (!OrderExists(station, user, orderID))
        return false;
    return ExecuteSql(QStringLiteral("update condiments set %1=? where ").arg(QLatin1String(column)) + condimentKey,
                      {value, station, user, orderID, itemID, condimentID});
}

bool CBackupDB::SetItemAttr(int station, int user, const QString& orderID, const QString& itemID, int attr)
{
    return UpdateItemColumn(station, user, orderID, itemID, "attr", attr);
}

bool CBackupDB::SetItemName(int station, int user, const QString& orderID, const QString& itemID,
                            const QString& name)
{
    return UpdateItemColumn(station, user, orderID, itemID, "name", name);
}

bool CBackupDB::SetItemPremod(int station, int user, const QString& orderID, const QString& itemID,
                              const QStringList& lines)
{
    return UpdateItemColumn(station, user, orderID, itemID, "premod", JoinLines(lines));
}

bool CBackupDB::SetItemQty(int station, int user, const QString& orderID, const QString& itemID, int qty)
{
    return UpdateItemColumn(station, user, orderID, itemID, "qty", qty);
}

bool CBackupDB::SetItemDone(int station, int user, const QString& orderID, const QString& itemID, bool done)
{
    if (!OrderExists(station, user, orderID))
        return false;
    return ExecuteCommand(MakeItemDoneSql(station, user, orderID, itemID, done));
}

// Changes only the StateBumped bit and keeps the others: the old value is read, the bit set or
// cleared, and the whole number written back.
bool CBackupDB::SetItemBumped(int station, int user, const QString& orderID, const QString& itemID, bool bumped)
{
    if (!OrderExists(station, user, orderID))
        return false;
    const int marked = GetItemMarked(station, user, orderID, itemID);
    const int changed = bumped ? (marked | StateBumped) : (marked & ~int(StateBumped));
    return ExecuteCommand(MakeItemMarkedSql(station, user, orderID, itemID, changed));
}

// Builds the statement without running it, so a caller can run it later or along with others. It
// carries the complete new value, not a change to one bit.
SqlCommand CBackupDB::MakeItemMarkedSql(int station, int user, const QString& orderID, const QString& itemID,
                                        int marked)
{
    return SqlCommand{QStringLiteral("update items set marked=? where ") + itemKey,
                      {marked, station, user, orderID, itemID}};
}

// Reads the state now, while the command is being built. Two commands for the same item must
// therefore be built and run one after the other: if both are built first, the second writes back
// a value that lacks the first one's change.
SqlCommand CBackupDB::MakeItemDoneSql(int station, int user, const QString& orderID, const QString& itemID,
                                      bool done)
{
    const int marked = GetItemMarked(station, user, orderID, itemID);
    // Taking done back also clears StateDoneUnbumped, whereas setting done leaves that bit as it
    // is.
    const int changed = done ? (marked | StateDone) : (marked & ~int(StateDone | StateDoneUnbumped));
    return MakeItemMarkedSql(station, user, orderID, itemID, changed);
}

// Touches StateDoneUnbumped alone; StateDone keeps its value in both directions.
SqlCommand CBackupDB::MakeItemDoneUnbumpedSql(int station, int user, const QString& orderID,
                                              const QString& itemID, bool on)
{
    const int marked = GetItemMarked(station, user, orderID, itemID);
    const int changed = on ? (marked | StateDoneUnbumped) : (marked & ~int(StateDoneUnbumped));
    return MakeItemMarkedSql(station, user, orderID, itemID, changed);
}

// The three tables share the item key columns, so one condition removes the item, its condiments
// and its condiment count.
bool CBackupDB::DeleteItem(int station, int user, const QString& orderID, const QString& itemID)
{
    if (!OrderExists(station, user, orderID))
        return false;
    static const char* const tables[] = {"items", "condiments", "cndmtscnt"};
    bool all = true;
    // ExecuteSql stands left of &&, so the remaining deletes still run after one has failed. If
    // the first fails and the other two succeed, the result is false but their rows are gone.
    for (const char* table : tables)
        all = ExecuteSql(QStringLiteral("delete from %1 where ").arg(QLatin1String(table)) + itemKey,
                         {station, user, orderID, itemID})
              && all;
    return all;
}

bool CBackupDB::SetCondimentAttr(int station, int user, const QString& orderID, const QString& itemID,
                                 const QString& condimentID, int attr)
{
    return UpdateCondimentColumn(station, user, orderID, itemID, condimentID, "attr", attr);
}

bool CBackupDB::SetCondimentName(int station, int user, const QString& orderID, const QString& itemID,
                                 const QString& condimentID, const QString& name)
{
    return UpdateCondimentColumn(station, user, orderID, itemID, condimentID, "name", name);
}

bool CBackupDB::DeleteCondiment(int station, int user, const QString& orderID, const QString& itemID,
                                const QString& condimentID)
{
    if (!OrderExists(station, user, orderID))
        return false;
    return ExecuteSql(QStringLiteral("delete from condiments where ") + condimentKey,
                      {station, user, orderID, itemID, condimentID});
}

// The key has no station or user, so every row with this order and item id is changed. The flag is
// stored as the text "T" or "F".
bool CBackupDB::SetItemStarted(const QString& orderID, const QString& itemID, bool started)
{
    return ExecuteSql(QStringLiteral("update items set r0=? where orderid=? and itemid=?"),
                      {started ? QStringLiteral("T") : QStringLiteral("F"), orderID, itemID});
}

// Like SetItemStarted this reaches the rows of all stations and users. The seconds are stored as
// text, which GetItemStartSeconds turns back into a number.
bool CBackupDB::SetItemStartSeconds(const QString& orderID, const QString& itemID, long seconds)
{
    return ExecuteSql(QStringLiteral("update items set r1=? where orderid=? and itemid=?"),
                      {LongToText(seconds), orderID, itemID});
}

// The delay goes into r3 as text. A negative one reads back as no delay of its own, and
// ItemFromRow then uses the category's.
bool CBackupDB::SetItemDelay(int station, int user, const QString& orderID, const QString& itemID, int delay)
{
    if (!IsOpen())
        return false;
    return ExecuteSql(QStringLiteral("update items set r3=? where ") + itemKey,
                      {QString::number(delay), station, user, orderID, itemID});
}

bool CBackupDB::ItemExists(int station, int user, const QString& orderID, const QString& itemID)
{
    return CountRows(QStringLiteral("items"), itemKey, {station, user, orderID, itemID}) > 0;
}

bool CBackupDB::CondimentExists(int station, int user, const QString& orderID, const QString& itemID,
                                const QString& condimentID)
{
    return CountRows(QStringLiteral("condiments"), condimentKey, {station, user, orderID, itemID, condimentID}) > 0;
}

bool CBackupDB::ItemCountExists(int station, int user, const QString& orderID)
{
    return CountRows(QStringLiteral("itemscnt"), orderKey, {station, user, orderID}) > 0;
}

bool CBackupDB::CondimentCountExists(int station, int user, const QString& orderID, const QString& itemID)
{
    return CountRows(QStringLiteral("cndmtscnt"), itemKey, {station, user, orderID, itemID}) > 0;
}

// A missing item reads as 0, the same as an item with no state bit set.
int CBackupDB::GetItemMarked(int station, int user, const QString& orderID, const QString& itemID)
{
    CppSQLite3Query row = Query(QStringLiteral("select marked from items where ") + itemKey,
                                {station, user, orderID, itemID});
    return row.IsEof() ? 0 : row.GetInt(0, 0);
}

// The three results are written only when a row is found; on false they keep the caller's values.
bool CBackupDB::GetItemCounts(int station, int user, const QString& orderID, int& itemCount, int& addonGroupCount,
                              int& addonCount)
{
    CppSQLite3Query row = Query(QStringLiteral("select itemcount, adongrpcnt, adoncnt from itemscnt where ") + orderKey,
                                {station, user, orderID});
    if (row.IsEof())
        return false;
    itemCount = row.GetInt(0, 0);
    addonGroupCount = row.GetInt(1, 0);
    addonCount = row.GetInt(2, 0);
    return true;
}

int CBackupDB::GetCondimentCount(int station, int user, const QString& orderID, const QString& itemID)
{
    CppSQLite3Query row = Query(QStringLiteral("select count from cndmtscnt where ") + itemKey,
                                {station, user, orderID, itemID});
    return row.IsEof() ? 0 : row.GetInt(0, 0);
}

// -1 stands for a closed database, a missing item, an empty field and text that is no number
// alike. A stored "0" is a real delay of 0.
int CBackupDB::GetItemDelay(int station, int user, const QString& orderID, const QString& itemID)
{
    if (!IsOpen())
        return -1;
    CppSQLite3Query row = Query(QStringLiteral("select r3 from items where ") + itemKey,
                                {station, user, orderID, itemID});
    const QString text = row.IsEof() ? QString() : row.GetText(0, QString());
    return text.isEmpty() ? -1 : TextToInt(text, -1);
}

long CBackupDB::GetItemStartSeconds(const QString& orderID, const QString& itemID)
{
    CppSQLite3Query row = Query(QStringLiteral("select r1 from items where orderid=? and itemid=?"), {orderID, itemID});
    const QString text = row.IsEof() ? QString() : row.GetText(0, QString());
    return text.isEmpty() ? -1 : TextToLong(text, -1);
}

// A missing item counts as one without quantity, as do 0 and negative quantities. Station and user
// are not part of the search.
bool CBackupDB::IsItemWithoutQty(const QString& orderID, const QString& itemID)
{
    CppSQLite3Query row = Query(QStringLiteral("select qty from items where orderid=? and itemid=?"), {orderID, itemID});
    return row.IsEof() || row.GetInt(0, 0) <= 0;
}

// Grouping gives each id once even if rows repeat it. The ids are added to what the list already
// holds, and the result counts only the new ones.
int CBackupDB::GetItemIds(int station, int user, const QString& orderID, QStringList& ids)
{
    CppSQLite3Query rows = Query(QStringLiteral("select itemid from items where ") + orderKey
                                     + QStringLiteral(" group by itemid"),
                                 {station, user, orderID});
    int count = 0;
    for (; !rows.IsEof(); rows.MoveNext(), ++count)
        ids.append(rows.GetText(0, QString()));
    return count;
}

int CBackupDB::GetCondimentIds(int station, int user, const QString& orderID, const QString& itemID,
                               QStringList& ids)
{
    CppSQLite3Query rows = Query(QStringLiteral("select cndmtid from condiments where ") + itemKey
                                     + QStringLiteral(" group by cndmtid"),
                                 {station, user, orderID, itemID});
    int count = 0;
    for (; !rows.IsEof(); rows.MoveNext(), ++count)
        ids.append(rows.GetText(0, QString()));
    return count;
}

// True only for the item with the highest r2 in this order. It relies on the time stamp ids from
// AddItem sorting by time; SQLite puts rows without one last in a descending sort. An order
// without items gives false.
bool CBackupDB::IsLastInsertedItem(int station, int user, const QString& orderID, const QString& itemID)
{
    CppSQLite3Query row = Query(QStringLiteral("select itemid from items where ") + orderKey
                                    + QStringLiteral(" order by r2 desc limit 1"),
                                {station, user, orderID});
    const QString newest = row.IsEof() ? QString() : row.GetText(0, QString());
    return !newest.isEmpty() && newest == itemID;
}

// Returns null when there is no such item; otherwise the caller owns the item and, through it, the
// condiments.
std::unique_ptr<CItem> CBackupDB::LoadItem(int station, int user, const QString& orderID, const QString& itemID)
{
    std::unique_ptr<CItem> item;
    {
        // The block closes this query before the condiments are read.
        CppSQLite3Query row = Query(QStringLiteral("select * from items where ") + itemKey,
                                    {station, user, orderID, itemID});
        if (row.IsEof())
            return nullptr;
        item = ItemFromRow(row);
    }
    QStringList condimentIDs;
    if (GetCondimentIds(station, user, orderID, itemID, condimentIDs) > 0) {
        for (const QString& condimentID : condimentIDs) {
            // A condiment whose row is gone by the time it is loaded is skipped, and the rest are
            // still attached.
            if (auto condiment = LoadCondiment(station, user, orderID, itemID, condimentID))
                item->AddCondiment(std::move(condiment));
        }
        // The counter comes from cndmtscnt, not from the number loaded: two condiments with a
        // stored count of 3 give 3, and with no count row 0. An item without condiment rows does
        // not get this call.
        item->SetCondimentCounter(GetCondimentCount(station, user, orderID, itemID));
    }
    return item;
}

// For a single row. It looks up the columns and makes a text pool for this call alone; a loop over
// many rows can keep both and use the overload below.
std::unique_ptr<CItem> CBackupDB::ItemFromRow(const CppSQLite3Query& row)
{
    TextPool texts;
    return ItemFromRow(row, ItemColumns(row), texts);
}

std::unique_ptr<CItem> CBackupDB::ItemFromRow(const CppSQLite3Query& row, const ItemColumns& at, TextPool& texts)
{
    auto item = std::make_unique<CItem>();
    item->SetElementID(texts.Text(row, at.serialid));
    item->SetAddon(row.GetInt(at.addon, 0) != 0);
    item->SetQty(row.GetInt(at.qty, 0));
    item->SetName(texts.Text(row, at.name));
    item->SetAttr(row.GetInt(at.attr, 0));
    // Only the low eight bits of marked are kept: 257 would load as 1.
    item->SetState(quint8(row.GetInt(at.marked, 0)));
    item->SetCategory(texts.Text(row, at.category));
    const QString kdsStation = row.GetText(at.kdsstation, QString());
    // An empty field means no station and gives -1, while text that is no number falls back to 0.
    item->SetKdsStation(TextToInt(kdsStation.isEmpty() ? QStringLiteral("-1") : kdsStation, 0));
    item->SetStarted(row.GetText(at.started, QString()) == QLatin1String("T"));
    item->SetStartSeconds(row.GetInt(at.startSeconds, -1));
    QStringList premodifiers;
    if (SplitLines(row.GetText(at.premod, QString()), &premodifiers))
        item->SetPremodifiers(premodifiers);
    const QString delayText = row.GetText(at.delay, QString());
    const int delay = delayText.isEmpty() ? -1 : TextToInt(delayText, -1);

    // Both look-ups read category and name back from the item, so SetCategory and SetName have to
    // come before this. The filter is asked at load time, so later filter edits show up in items
    // loaded afterwards.
    item->SetPrepTimeAndFactor(GetItemPrepTime(item->GetCategory(), item->GetName()),
                               GetItemFactor(item->GetCategory(), item->GetName()));
    // The item's own delay wins if it is 0 or more: "5" gives 5 and "0" gives 0, while an empty
    // field or "-1" takes the delay of the category.
    item->SetDelay(delay >= 0 ? float(delay) : GetCategoryDelay(item->GetCategory()));
    return item;
}

std::unique_ptr<CCondiment> CBackupDB::LoadCondiment(int station, int user, const QString& orderID,
                                                     const QString& itemID, const QString& condimentID)
{
    CppSQLite3Query row = Query(QStringLiteral("select * from condiments where ") + condimentKey,
                                {station, user, orderID, itemID, condimentID});
    if (row.IsEof())
        return nullptr;
    return CondimentFromRow(row);
}

std::unique_ptr<CCondiment> CBackupDB::CondimentFromRow(const CppSQLite3Query& row)
{
    TextPool texts;
    return CondimentFromRow(row, CondimentColumns(row), texts);
}

// The action is narrowed to 16 bits. Premodifiers are set only if at least one line is left after
// splitting, so the condiment otherwise keeps its initial ones.
std::unique_ptr<CCondiment> CBackupDB::CondimentFromRow(const CppSQLite3Query& row, const CondimentColumns& at,
                                                        TextPool& texts)
{
    auto condiment = std::make_unique<CCondiment>();
    condiment->SetElementID(texts.Text(row, at.serialid));
    condiment->SetAction(qint16(row.GetInt(at.action, 0)));
    condiment->SetName(texts.Text(row, at.name));
    condiment->SetAttr(row.GetInt(at.attr, 0));
    QStringList premodifiers;
    if (SplitLines(row.GetText(at.premsg, QString()), &premodifiers))
        condiment->SetPremodifiers(premodifiers);
    return condiment;
}

// Splits what JoinLines stored: "a\nb" gives two lines and true. False means nothing to use: an
// empty text, no list to fill, or a text of line breaks alone, which also leaves the list empty.
bool CBackupDB::SplitLines(const QString& text, QStringList* lines)
{
    if (text.isEmpty() || !lines)
        return false;
    // Empty lines are dropped: JoinLines never makes them.
    *lines = text.split(u'\n', Qt::SkipEmptyParts);
    return !lines->isEmpty();
}
