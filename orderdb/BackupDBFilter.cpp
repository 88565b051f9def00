/*
 * Answers questions about order items and categories from the filter tables: which stations take
 * an item, its preparation time, factor, colours, screens, printability and cards. Station
 * routing, preparation time, factor, colours and category delay go through m_filterCache, which is
 * handed a loader built from the Read methods; the other getters query the tables directly.
 * Setters write one column each, while renaming a category and replacing item cards group several
 * statements through RunAllOrNothing. Rows are found by name text, so an item needs both its
 * category and its name, and its numeric id serves only the sum name and card tables. The longest
 * preparation time of an order has its own memo, valid only inside a transaction.
 */
#include "orderdb/BackupDB.h"

#include <sqlite3.h>

#include "common/TextHelpers.h"
#include "orders/ItemXml.h"

#include <QList>

#include <algorithm>
#include <QStringList>

// The item filter: f_category, f_items, f_sumname and f_itemcard. Every call
// reads the tables afresh, since the settings library edits them through a
// connection of its own.

namespace {

const QString itemTable = QStringLiteral("f_items");
const QString categoryTable = QStringLiteral("f_category");

QString stationColumn(bool primary)
{
    return primary ? QStringLiteral("p_station") : QStringLiteral("s_station");
}

// The primary and secondary station lists of a filter row; empty texts
// when there is no row or the column is NULL.
struct StationLists {
    QString primary;
    QString secondary;

    const QString& of(bool wantPrimary) const { return wantPrimary ? primary : secondary; }
};

// Looks at the first row only and does not advance the query, so a duplicate filter row further
// down has no effect.
StationLists readStationLists(CppSQLite3Query row)
{
    StationLists lists;
    if (row.IsEof())
        return lists;
    lists.primary = CBackupDB::GetTextField(row, QStringLiteral("p_station"), QString());
    lists.secondary = CBackupDB::GetTextField(row, QStringLiteral("s_station"), QString());
    return lists;
}

StationLists itemStationLists(CBackupDB& db, const QString& category, const QString& name)
{
    // The values are bound in the order of the question marks, name before category, which is the
    // reverse of this function's parameters.
    return readStationLists(db.Query(
        QStringLiteral("select p_station, s_station from f_items where name=? and category=?"), {name, category}));
}

StationLists categoryStationLists(CBackupDB& db, const QString& category)
{
    return readStationLists(
        db.Query(QStringLiteral("select p_station, s_station from f_category where name=?"), {category}));
}

// "%.2f" as a number literal would store it.
double twoDecimals(float value)
{
    // Going through text drops the noise of widening a float: 1.1f turned straight into a double
    // is 1.10000002384..., while the text "1.10" gives the double nearest to 1.1.
    return FloatToText(value).toDouble();
}

// The row is tested with the names as given and written with them trimmed.
bool setItemNumber(CBackupDB& db, const QString& column, const QString& category, const QString& name, float value)
{
    if (!db.FilterItemExists(category, name))
        return false;
    // A column name cannot be a bound parameter, so it is put into the text; the callers pass only
    // the fixed names ptm and factor. The values themselves stay bound.
    return db.ExecuteSql(QStringLiteral("update f_items set %1=? where name=? and category=?").arg(column),
                         {twoDecimals(value), name.trimmed(), category.trimmed()});
}

} // namespace

// ---- Station lists and routing ----------------------------------------------

int CBackupDB::SplitStationList(const QString& list, QStringList& entries)
{
    const QString separator = GetListSeparator();
    QString rest = list;
    // The loop stops once nothing is left, so a separator at the end adds no empty entry, while
    // one at the start or two in a row do. With S as the separator, "1S2S" gives 1 and 2, and
    // "1SS2" gives 1, an empty text and 2.
    while (!rest.isEmpty()) {
        const qsizetype at = rest.indexOf(separator);
        if (at < 0) {
            entries << rest;
            break;
        }
        entries << rest.left(at);
        rest = rest.mid(at + separator.size());
    }
    // Entries are appended, so this counts whatever the caller's list already held as well.
    return int(entries.size());
}

bool CBackupDB::IsStationInList(int station, const QString& list)
{
    QStringList entries;
    if (SplitStationList(list, entries) == 0)
        return false;
    // Compares text, not numbers: station 3 matches the entry "3" but neither "03" nor " 3".
    return entries.contains(QString::number(station));
}

// Three answers: 1 when the item's own list names the station, 0 when the list has text but does
// not name it, and -1 when there is no row or the list is empty. The -1 lets a caller tell "not
// configured" from "not here". The category's lists play no part.
int CBackupDB::MatchItemStation(int station, const QString& category, const QString& name, bool primary)
{
    if (primary) {
        const auto item = FilterItem(category, name);
        return item->ownPrimary ? (CFilterCache::Contains(item->primary, station) ? 1 : 0) : -1;
    }
    // Reached only for the secondary list, which is not kept separately in the cached item and is
    // therefore read from the table.
    const StationLists lists = itemStationLists(*this, category, name);
    const QString& list = lists.of(primary);
    if (list.isEmpty())
        return -1;
    return IsStationInList(station, list) ? 1 : 0;
}

bool CBackupDB::IsCategoryOnStation(int station, const QString& category, bool primary)
{
    // The text must be copied here: of() returns a reference into a temporary that is gone at the
    // end of this statement, so a reference would dangle.
    const QString list = categoryStationLists(*this, category).of(primary);
    return !list.isEmpty() && IsStationInList(station, list);
}

// Looks at the category's two lists only, so stations added by the item's own row do not count.
// Use IsItemOnStation for the combined answer.
bool CBackupDB::IsCategoryOfItemOnStation(int station, const CItemXml& item)
{
    const StationLists lists = categoryStationLists(*this, item.Category);
    return IsStationInList(station, lists.primary) || IsStationInList(station, lists.secondary);
}

// An item row's lists add stations to its category's; they never take one away.
bool CBackupDB::IsItemOnStation(int station, const CItemXml& item)
{
    return CFilterCache::Contains(FilterItem(item.Category, item.Name)->stations, station);
}

// The result is the union built by ReadFilterItem, ascending and without duplicates, returned as a
// vector the caller owns.
std::vector<int> CBackupDB::GetItemStations(const CItemXml& item)
{
    return FilterItem(item.Category, item.Name)->stations;
}

// Unlike the combined station list, an item's own primary list replaces its category's. With own
// primary station 5 and category primary station 2, station 2 gets false here although
// IsItemOnStation gives true for it.
bool CBackupDB::IsItemPrimaryStation(const QString& category, const QString& name, int station)
{
    const auto item = FilterItem(category, name);
    return CFilterCache::Contains(item->ownPrimary ? item->primary : item->categoryPrimary, station);
}

std::shared_ptr<const CFilterCache::Item> CBackupDB::FilterItem(const QString& category, const QString& name)
{
    // The loader captures the arguments by reference, so it must not be kept beyond this call.
    return m_filterCache.GetItem(category, name, [&] { return ReadFilterItem(category, name); });
}

std::shared_ptr<const CFilterCache::Category> CBackupDB::FilterCategory(const QString& name)
{
    return m_filterCache.GetCategory(name, [&] { return ReadFilterCategory(name); });
}

// Gathers everything cached about an item in one go. An item without a row still gets a result:
// its category's stations, a preparation time of -1 and a factor of 0.
CFilterCache::Item CBackupDB::ReadFilterItem(const QString& category, const QString& name)
{
    const StationLists own = itemStationLists(*this, category, name);
    const StationLists group = categoryStationLists(*this, category);
    CFilterCache::Item item;
    // Decided by the text and not by the parsed stations, so a list that has text but yields no
    // station still keeps the category's primary list from applying.
    item.ownPrimary = !own.primary.isEmpty();
    item.primary = CFilterCache::ParseStations(own.primary);
    item.categoryPrimary = CFilterCache::ParseStations(group.primary);
    for (const QString* list : {&own.primary, &own.secondary, &group.primary, &group.secondary}) {
        const CFilterCache::Stations stations = CFilterCache::ParseStations(*list);
        item.stations.insert(item.stations.end(), stations.begin(), stations.end());
    }
    // unique removes only neighbouring duplicates, so the sort has to come first. Stations 3, 1,
    // 3, 2 become 1, 2, 3, 3 and then 1, 2, 3.
    std::sort(item.stations.begin(), item.stations.end());
    item.stations.erase(std::unique(item.stations.begin(), item.stations.end()), item.stations.end());
    // These must be the Read methods: GetItemPrepTime and GetItemFactor go through FilterItem,
    // whose loader is this very method.
    item.prepTime = ReadItemPrepTime(category, name);
    item.factor = ReadItemFactor(category, name);
    return item;
}

CFilterCache::Category CBackupDB::ReadFilterCategory(const QString& name)
{
    CFilterCache::Category category;
    // Without a category row the two colours are not written, so hasColors has to be checked
    // before they are used.
    category.hasColors = ReadCategoryColors(name, category.bg, category.fg);
    category.delay = ReadCategoryDelay(name);
    return category;
}

// ---- Existence, ids and registration ----------------------------------------

bool CBackupDB::FilterItemExists(const QString& category, const QString& name)
{
    return CountRows(itemTable, QStringLiteral(" name=? and category=?"), {name, category}) > 0;
}

bool CBackupDB::FilterCategoryExists(const QString& name)
{
    return CountRows(categoryTable, QStringLiteral(" name=?"), {name}) > 0;
}

// Gives -1 when no row matches; the sum name and card methods take any negative id as "no such
// item".
int CBackupDB::GetItemId(const QString& category, const QString& name)
{
    // One statement: a row gone between a test and a read would answer 0,
    // and the callers would write under item 0.
    CppSQLite3Query row = Query(QStringLiteral("select sid from f_items where name=? and category=?"), {name, category});
    return row.IsEof() ? -1 : row.GetInt(0, -1);
}

QString CBackupDB::GetItemCategory(const QString& name)
{
    // Table order, whatever index the lookup takes.
    CppSQLite3Query row = Query(QStringLiteral("select category from f_items where name=? order by rowid"), {name});
    return row.IsEof() ? QString() : GetTextField(row, QStringLiteral("category"), QString());
}

bool CBackupDB::AddFilterItem(const QString& name, const QString& category)
{
    // Trimming comes before the test, so the name looked up is the name inserted and " Soup "
    // counts as a duplicate of "Soup". A duplicate answers false, just as a failed insert does.
    const QString itemName = name.trimmed();
    const QString categoryName = category.trimmed();
    if (FilterItemExists(categoryName, itemName))
        return false;
    // The station lists start empty, so a new item is routed by its category's lists until it gets
    // its own.
    return ExecuteSql(QStringLiteral("insert into f_items( name ,category, p_station, s_station, ptm) "
                                     "values(?, ?, '', '', 0)"),
                      {itemName, categoryName});
}

bool CBackupDB::AddCategory(const QString& name, int bg, int fg)
{
    const QString categoryName = name.trimmed();
    if (FilterCategoryExists(categoryName))
        return false;
    return ExecuteSql(QStringLiteral("insert into f_category( name ,bg, fg, p_station, s_station ) "
                                     "values(?, ?, ?, '', '')"),
                      {categoryName, bg, fg});
}

bool CBackupDB::UpdateCategory(const QString& oldName, const QString& newName, int bg, int fg)
{
    // The test is skipped when the name stays the same, since it would find the category itself
    // and block a mere change of colours. The names are used as given, without trimming.
    if (newName != oldName && FilterCategoryExists(newName))
        return false;
    // Items refer to their category by name, so both tables have to change together; with only the
    // first update done, the items would point to a category that no longer exists.
    return RunAllOrNothing(QStringLiteral("update_category"), [&] {
        return ExecuteSql(QStringLiteral("update f_category set name=?, bg=?, fg=? where name=?"),
                          {newName, bg, fg, oldName})
            && ExecuteSql(QStringLiteral("update f_items set category=? where category=?"), {newName, oldName});
    });
}

// ---- Getters of one value -----------------------------------------------------

bool CBackupDB::GetCategoryColors(const QString& name, int& bg, int& fg)
{
    const auto category = FilterCategory(name);
    // On false the caller's bg and fg keep their values.
    if (!category->hasColors)
        return false;
    bg = category->bg;
    fg = category->fg;
    return true;
}

float CBackupDB::GetCategoryDelay(const QString& name)
{
    return FilterCategory(name)->delay;
}

bool CBackupDB::ReadCategoryColors(const QString& name, int& bg, int& fg)
{
    CppSQLite3Query row = Query(QStringLiteral("select bg , fg from f_category where name=?"), {name});
    if (row.IsEof())
        return false;
    bg = GetIntField(row, QStringLiteral("bg"), 0);
    fg = GetIntField(row, QStringLiteral("fg"), 0);
    return true;
}

// The delay is kept as text in r0; a missing row or an empty text means 0 minutes.
float CBackupDB::ReadCategoryDelay(const QString& name)
{
    CppSQLite3Query row = Query(QStringLiteral("select r0 from f_category where name=?"), {name});
    if (row.IsEof())
        return 0.0f;
    const QString delay = GetTextField(row, QStringLiteral("r0"), QString());
    return delay.isEmpty() ? 0.0f : TextToFloat(delay, 0.0f);
}

// The screen is in r1 of a category row. A closed database, a missing row and an empty text all
// give -1.
int CBackupDB::GetCategoryScreen(const QString& name)
{
    if (!IsOpen())
        return -1;
    CppSQLite3Query row = Query(QStringLiteral("select r1 from f_category where name=?"), {name});
    if (row.IsEof())
        return -1;
    const QString screen = GetTextField(row, QStringLiteral("r1"), QString());
    return screen.isEmpty() ? -1 : TextToInt(screen, -1);
}

int CBackupDB::IsCategoryPrintable(const QString& name)
{
    CppSQLite3Query row = Query(QStringLiteral("select printable from f_category where name=?"), {name});
    if (row.IsEof())
        return -1;
    // Only a stored 0 switches printing off. The fallback of -1 counts as printable, so -1 is
    // returned for a missing row alone.
    return GetIntField(row, QStringLiteral("printable"), -1) == 0 ? 0 : 1;
}

int CBackupDB::IsItemPrintable(const QString& category, const QString& name)
{
    // A category that is switched off overrides its items. An unknown category, answered with -1,
    // does not, and the item's own row then decides.
    if (IsCategoryPrintable(category) == 0)
        return 0;
    CppSQLite3Query row =
        Query(QStringLiteral("select printable from f_items where category=? and name=?"), {category, name});
    if (row.IsEof())
        return -1;
    return GetIntField(row, QStringLiteral("printable"), -1) == 0 ? 0 : 1;
}

float CBackupDB::GetItemPrepTime(const QString& category, const QString& name)
{
    return FilterItem(category, name)->prepTime;
}

float CBackupDB::GetItemFactor(const QString& category, const QString& name)
{
    return FilterItem(category, name)->factor;
}

// The row is tested with the names as given and read with them trimmed.
float CBackupDB::ReadItemPrepTime(const QString& category, const QString& name)
{
    // A missing item gives -1, which differs from the 0 a newly added item has.
    if (!FilterItemExists(category, name))
        return -1.0f;
    CppSQLite3Query row = Query(QStringLiteral("select ptm from f_items where name=? and category=?"),
                                {name.trimmed(), category.trimmed()});
    return GetFloatField(row, QStringLiteral("ptm"), -1);
}

float CBackupDB::ReadItemFactor(const QString& category, const QString& name)
{
    if (!FilterItemExists(category, name))
        return 0.0f;
    CppSQLite3Query row = Query(QStringLiteral("select factor from f_items where name=? and category=?"),
                                {name.trimmed(), category.trimmed()});
    return GetFloatField(row, QStringLiteral("factor"), 0);
}

// For items the screen is in r0, whereas in f_category r0 holds the delay and r1 the screen. Do
// not carry a column name over from one table to the other.
int CBackupDB::GetItemScreen(const QString& category, const QString& name)
{
    if (!IsOpen())
        return -1;
    CppSQLite3Query row = Query(QStringLiteral("select r0 from f_items where category=? and name=?"), {category, name});
    if (row.IsEof())
        return -1;
    const QString screen = GetTextField(row, QStringLiteral("r0"), QString());
    return screen.isEmpty() ? -1 : TextToInt(screen, -1);
}

QString CBackupDB::GetItemPrimaryStations(const QString& category, const QString& name)
{
    CppSQLite3Query row =
        Query(QStringLiteral("select p_station from f_items where name=? and category=?"), {name, category});
    // An empty text means either no row or an empty list; the caller cannot tell them apart here.
    return row.IsEof() ? QString() : GetTextField(row, QStringLiteral("p_station"), QString());
}

QString CBackupDB::GetItemSecondaryStations(const QString& category, const QString& name)
{
    CppSQLite3Query row =
        Query(QStringLiteral("select s_station from f_items where name=? and category=?"), {name, category});
    return row.IsEof() ? QString() : GetTextField(row, QStringLiteral("s_station"), QString());
}

// ---- Setters of one value -----------------------------------------------------

bool CBackupDB::SetItemStations(const QString& category, const QString& name, const QString& list, bool primary)
{
    // An unknown item counts as success with nothing to write, unlike SetItemPrepTime and
    // SetItemFactor, which answer false.
    if (!FilterItemExists(category, name))
        return true;
    const QString sql = QStringLiteral("update f_items set %1=? where name=? and category=?").arg(stationColumn(primary));
    return ExecuteSql(sql, {list, name, category});
}

bool CBackupDB::SetCategoryStations(const QString& name, const QString& list, bool primary)
{
    if (!FilterCategoryExists(name))
        return true;
    const QString sql = QStringLiteral("update f_category set %1=? where name=?").arg(stationColumn(primary));
    return ExecuteSql(sql, {list, name});
}

bool CBackupDB::SetItemPrepTime(const QString& category, const QString& name, float minutes)
{
    return setItemNumber(*this, QStringLiteral("ptm"), category, name, minutes);
}

bool CBackupDB::SetItemFactor(const QString& category, const QString& name, float factor)
{
    return setItemNumber(*this, QStringLiteral("factor"), category, name, factor);
}

bool CBackupDB::SetItemScreen(const QString& category, const QString& name, int screen)
{
    // There is no existence test: an update that matches no row is not an error in SQLite.
    return ExecuteSql(QStringLiteral("update f_items set r0=? where category=? and name=?"), {screen, category, name});
}

bool CBackupDB::SetItemPrintable(const QString& category, const QString& name, bool printable)
{
    return ExecuteSql(QStringLiteral("update f_items set printable=? where category=? and name=?"),
                      {printable ? 1 : 0, category, name});
}

bool CBackupDB::SetCategoryDelay(const QString& name, float minutes)
{
    // Stored as formatted text, which ReadCategoryDelay turns back into a number.
    return ExecuteSql(QStringLiteral("update f_category set r0=? where name=? "), {FloatToText(minutes), name});
}

bool CBackupDB::SetCategoryScreen(const QString& name, int screen)
{
    return ExecuteSql(QStringLiteral("update f_category set r1=? where name=? "), {screen, name});
}

bool CBackupDB::SetCategoryPrintable(const QString& name, bool printable)
{
    return ExecuteSql(QStringLiteral("update f_category set printable=? where name=? "), {printable ? 1 : 0, name});
}

// ---- Lists ----------------------------------------------------------------------

int CBackupDB::GetCategoryList(QStringList& names, QList<int>* bg, QList<int>* fg, QStringList* primary,
                               QStringList* secondary, QStringList* screen, QList<int>* printable,
                               QStringList* delay)
{
    // The lists are filled in step, so the same position in each belongs to the same category,
    // provided they had equal lengths on entry. Null pointers are skipped, and the rows come in no
    // promised order.
    CppSQLite3Query row = Query(QStringLiteral("select * from f_category"));
    for (; !row.IsEof(); row.MoveNext()) {
        names << GetTextField(row, QStringLiteral("name"), QString());
        if (bg)
            *bg << GetIntField(row, QStringLiteral("bg"), 0);
        if (fg)
            *fg << GetIntField(row, QStringLiteral("fg"), 0);
        if (primary)
            *primary << GetTextField(row, QStringLiteral("p_station"), QString());
        if (secondary)
            *secondary << GetTextField(row, QStringLiteral("s_station"), QString());
        if (screen) {
            // A stored -1 means no screen and is passed on as an empty text; other numbers keep
            // their stored text.
            const QString panel = GetTextField(row, QStringLiteral("r1"), QString());
            *screen << (TextToInt(panel, -1) == -1 ? QString() : panel);
        }
        if (printable)
            *printable << (GetIntField(row, QStringLiteral("printable"), 1) == 0 ? 0 : 1);
        if (delay) {
            QString minutes = GetTextField(row, QStringLiteral("r0"), QString());
            // The delay is brought to one format whatever the row holds, so "1.5" comes out as
            // "1.50" and an empty field as "0.00".
            if (minutes.isEmpty())
                minutes = QStringLiteral("0.00");
            *delay << FloatToText(TextToFloat(minutes, 0.0f));
        }
    }
    return int(names.size());
}

bool CBackupDB::GetCategoryItemNames(const QString& category, QStringList& names)
{
    CppSQLite3Query row = Query(QStringLiteral("select name from f_items where category=? order by rowid"), {category});
    // The caller's list is cleared only once a row is found, so a category without items answers
    // false and leaves the list as it was.
    if (row.IsEof())
        return false;
    names.clear();
    for (; !row.IsEof(); row.MoveNext())
        names << GetTextField(row, QStringLiteral("name"), QString());
    return true;
}

int CBackupDB::GetItemSumNames(const QString& category, const QString& name, QStringList& names,
                               QStringList* quantities)
{
    const int id = GetItemId(category, name);
    if (id < 0 || CountRows(QStringLiteral("f_sumname"), QStringLiteral("itemid=?"), {id}) == 0)
        return 0;
    CppSQLite3Query row = Query(QStringLiteral("select * from f_sumname where itemid=?;"), {id});
    for (; !row.IsEof(); row.MoveNext()) {
        names << GetTextField(row, QStringLiteral("name"), QString());
        if (quantities)
            *quantities << GetTextField(row, QStringLiteral("qty"), QStringLiteral("0"));
    }
    // Counts the whole list, including entries present before the call, whereas the early exit
    // gives 0 regardless of them.
    return int(names.size());
}

int CBackupDB::GetItemCards(const QString& category, const QString& name, QStringList& files, int deviceType)
{
    const int id = GetItemId(category, name);
    if (id < 0)
        return 0;
    CppSQLite3Query row =
        Query(QStringLiteral("select [file] from f_itemcard where itemid=? and devtype=? order by idx"), {id, deviceType});
    // Counts only the files read in this call, so a list that already had entries does not distort
    // the result.
    int read = 0;
    for (; !row.IsEof(); row.MoveNext(), ++read)
        files << row.GetText(0, QString());
    return read;
}

// Replaces the cards of one item for one device type; those of other device types stay. An empty
// file list just removes the cards.
bool CBackupDB::SetItemCards(const QString& category, const QString& name, const QStringList& files, int deviceType)
{
    const int id = GetItemId(category, name);
    if (id < 0)
        return false;
    return RunAllOrNothing(QStringLiteral("set_item_cards"), [&] {
        if (!ExecuteSql(QStringLiteral("delete  from f_itemcard where itemid=? and devtype=?"), {id, deviceType}))
            return false;
        // The position in the list becomes idx, starting at 0, and GetItemCards sorts by it to
        // give the same order back.
        for (int i = 0; i < files.size(); ++i) {
            if (!ExecuteSql(QStringLiteral("insert into f_itemcard(itemid, idx, file, devtype) values(?, ?, ?, ?)"),
                            {id, i, files.at(i), deviceType}))
                return false;
        }
        return true;
    });
}

// ---- Others -------------------------------------------------------------------

bool CBackupDB::ApplyCategoryColor(CItemXml& item, bool keep)
{
    // A colour of 0 counts as not set, so it is looked up even when keep is true.
    if (keep && item.Color != 0)
        return true;
    int bg = 0;
    int fg = 0;
    // Packs both colours into one number: bg 4 and fg 7 give 4 * 256 + 7 = 1031. The two stay
    // separable only while fg is between 0 and 255. Colours 0 and 0 give the same 0 as an unknown
    // category.
    item.Color = GetCategoryColors(item.Category, bg, fg) ? bg * 256 + fg : 0;
    return true;
}

// Joined by item name alone: a name standing in several categories gives a
// row for each. Inside a transaction an answer is kept until this
// connection writes or runs any statement of its own (a savepoint's end
// included); no other connection can commit into a transaction's view.
float CBackupDB::GetLongestPrepTime(const QString& orderId, const QString& category, QString& itemId,
                                    const QString& excludedItemId)
{
    float minutes = 0.0f;
    // The restored answer covers the whole order, so it is asked for only when no item is
    // excluded.
    if (excludedItemId.isEmpty() && RestoredLongestPrepTime(orderId, category, itemId, minutes))
        return minutes;
    // SQLite reports autocommit as 0 while a transaction is open. Outside one, another connection
    // may commit between two calls, so nothing is remembered there.
    const bool inTransaction = IsOpen() && sqlite3_get_autocommit(m_db.Handle()) == 0;
    // The control character keeps the parts apart: without it, order "1" with category "23" and
    // order "12" with category "3" would share a key.
    const QString memoKey = orderId + QChar(0x1F) + category + QChar(0x1F) + excludedItemId;
    // This counter grows with each row this connection inserts, updates or deletes, so an equal
    // count means no such change since the answers were stored. It is read before the query, so
    // the answer is filed under the state it started from.
    const long long changes = inTransaction ? sqlite3_total_changes64(m_db.Handle()) : -1;
    if (inTransaction) {
        std::lock_guard lock(m_longestMemo.lock);
        if (m_longestMemo.changes == changes) {
            const auto found = m_longestMemo.answers.constFind(memoKey);
            if (found != m_longestMemo.answers.cend()) {
                itemId = found->second;
                return found->first;
            }
        }
    }
    // Sorted by time in descending order, so the first row alone holds the answer. Lines with a
    // quantity of zero or less are left out. The category is that of the order line, not of the
    // filter row.
    CppSQLite3Query row = excludedItemId.isEmpty()
        ? Query(QStringLiteral("select a.ptm as m, b.itemid as id from f_items as a, items as b "
                               "where b.category=? and a.name=b.name and b.orderid=? and b.qty>0 order by m desc"),
                {category, orderId})
        : Query(QStringLiteral("select a.ptm as m, b.itemid as id from f_items as a, items as b "
                               "where b.category=? and a.name=b.name and b.orderid=? and b.qty>0 "
                               "and b.itemid <>? order by m desc"),
                {category, orderId, excludedItemId});
    if (row.IsEof()) {
        itemId.clear();
    } else {
        itemId = GetTextField(row, QStringLiteral("id"), QString());
        minutes = GetFloatField(row, QStringLiteral("m"), 0);
    }
    if (inTransaction) {
        std::lock_guard lock(m_longestMemo.lock);
        // The lock was released during the query, so the count is compared again. All answers
        // share one count; when it differs, the older ones are dropped together before the new one
        // goes in.
        if (m_longestMemo.changes != changes) {
            m_longestMemo.answers.clear();
            m_longestMemo.changes = changes;
        }
        // An empty result is stored too, as 0 minutes with an empty id, which spares repeating a
        // query that finds nothing.
        m_longestMemo.answers.insert(memoKey, {minutes, itemId});
    }
    return minutes;
}

void CBackupDB::ForgetLongestPrepTimes()
{
    std::lock_guard lock(m_longestMemo.lock);
    m_longestMemo.answers.clear();
    // A real count is never negative, so -1 cannot match one. The explicit reset matters because
    // the counter does not go back on a rollback, and so cannot show that rows have returned to
    // earlier values.
    m_longestMemo.changes = -1;
}
