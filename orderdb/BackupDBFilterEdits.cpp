/*
 * Edits and lists the item filter: categories in f_category, items in f_items, and sum names in
 * f_sumname, which hang on an item through its id. Callers name an item by category and name;
 * GetItemId turns that pair into the id the dependent rows use, a negative id meaning no such
 * item. Renames and sum name edits look for their row first, because an SQLite update or delete
 * that matches nothing is no error. Deletes that touch two tables go through RunAllOrNothing.
 * GetCategoryItems reads the rows back as parallel lists.
 */
#include "orderdb/BackupDB.h"

#include "common/VX256Attr.h"

#include <cmath>

// The edits of the item filter editor. They run on the settings library's
// own connection while the main program may be writing the same file, so
// every one answers what SQLite did rather than what it was asked.

namespace {

const QString sumNameTable = QStringLiteral("f_sumname");

// Rounded, so that 0.29 minutes stays 29 hundredths.
int hundredths(double minutes)
{
    return int(std::llround(minutes * 100.0));
}

// A screen column as the grids show it: empty for none or anything that is
// no whole number.
QString screenText(const QString& stored)
{
    bool number = false;
    const int screen = stored.trimmed().toInt(&number);
    // The trimmed text goes back, not the parsed number: " 7 " gives "7" and "07" stays "07",
    // while "-1" and "2,3" give an empty text.
    return !number || screen == -1 ? QString() : stored.trimmed();
}

} // namespace

bool CBackupDB::DeleteCategory(const QString& name)
{
    return RunAllOrNothing(QStringLiteral("delete_category"), [&] {
        // A failed first delete skips the second, and the false result tells RunAllOrNothing that
        // the pair did not go through.
        return ExecuteSql(QStringLiteral("delete  from f_category where name=?"), {name})
            && ExecuteSql(QStringLiteral("delete  from f_items where category=?"), {name});
    });
}

bool CBackupDB::RenameFilterItem(const QString& category, const QString& oldName, const QString& newName)
{
    if (!FilterItemExists(category, oldName))
        return false;
    // An unchanged name is let through, otherwise the item would collide with itself. Cards and
    // sum names refer to the id, so no other table needs the new name.
    if (newName != oldName && FilterItemExists(category, newName))
        return false;
    return ExecuteSql(QStringLiteral("update f_items set name=? where name=? and category=?"),
                      {newName, oldName, category});
}

bool CBackupDB::DeleteFilterItem(const QString& category, const QString& name)
{
    // The id goes with the row, so it is taken first.
    const int id = GetItemId(category, name);
    if (id < 0)
        return false;
    return RunAllOrNothing(QStringLiteral("delete_filter_item"), [&] {
        return ExecuteSql(QStringLiteral("delete  from f_items where name=? and category=?"), {name, category})
            && ExecuteSql(QStringLiteral("delete  from f_itemcard where itemid=?"), {id});
    });
}

// False for an unknown item as well: a negative id is stopped before it can serve as a key.
bool CBackupDB::SumNameExists(const QString& category, const QString& item, const QString& name)
{
    const int id = GetItemId(category, item);
    return id >= 0 && CountRows(sumNameTable, QStringLiteral(" name=? and itemid=? "), {name, id}) > 0;
}

bool CBackupDB::AddSumName(const QString& category, const QString& item, const QString& name, int quantity)
{
    const QString trimmed = name.trimmed();
    const int id = GetItemId(category, item);
    if (trimmed.isEmpty() || id < 0)
        return false;
    // Both spellings are tested because RenameSumName stores a name untrimmed: adding " Large "
    // fails if either " Large " or "Large" is there already.
    if (SumNameExists(category, item, name) || SumNameExists(category, item, trimmed))
        return false;
    return ExecuteSql(QStringLiteral("insert into f_sumname( itemid,name ,qty ) values( ?, ? , ?)"),
                      {id, trimmed, quantity});
}

bool CBackupDB::RenameSumName(const QString& category, const QString& item, const QString& oldName,
                              const QString& newName)
{
    if (!SumNameExists(category, item, oldName))
        return false;
    if (newName != oldName && SumNameExists(category, item, newName))
        return false;
    return ExecuteSql(QStringLiteral("update f_sumname set name=? where name=? and itemid=?"),
                      {newName, oldName, GetItemId(category, item)});
}

bool CBackupDB::SetSumNameQty(const QString& category, const QString& item, const QString& name, double quantity)
{
    if (!SumNameExists(category, item, name))
        return false;
    return ExecuteSql(QStringLiteral("update f_sumname set qty=? where itemid=? and name=?"),
                      {quantity, GetItemId(category, item), name});
}

bool CBackupDB::DeleteSumName(const QString& category, const QString& item, const QString& name)
{
    if (!SumNameExists(category, item, name))
        return false;
    return ExecuteSql(QStringLiteral("delete from f_sumname where name=? and itemid=? "),
                      {name, GetItemId(category, item)});
}

QString CBackupDB::GetItemCardsText(const QString& category, const QString& item, int deviceType)
{
    QStringList files;
    GetItemCards(category, item, files, deviceType);
    return files.join(GetListSeparator());
}

// Appends one entry per row to names and to the lists that are not null, so lists passed in empty
// stay parallel: index 2 is the same item in each. Lists are not cleared first, and the result
// counts only the rows read now.
int CBackupDB::GetCategoryItems(const QString& category, int deviceType, QStringList& names,
                                QStringList* primary, QStringList* secondary, QStringList* cards,
                                QList<int>* prepTimes, QStringList* screens, QList<int>* printable)
{
    CppSQLite3Query row = Query(QStringLiteral("select * from f_items where category=? order by rowid"), {category});
    int read = 0;
    for (; !row.IsEof(); row.MoveNext(), ++read) {
        const QString name = GetTextField(row, QStringLiteral("name"), QString());
        names << name;
        if (primary)
            *primary << GetTextField(row, QStringLiteral("p_station"), QString());
        if (secondary)
            *secondary << GetTextField(row, QStringLiteral("s_station"), QString());
        if (cards)
            *cards << GetItemCardsText(category, name, deviceType);
        if (prepTimes)
            *prepTimes << hundredths(row.GetDoubleByName(QStringLiteral("ptm"), 0));
        if (screens)
            *screens << screenText(GetTextField(row, QStringLiteral("r0"), QString()));
        // Only a stored 0 means not printable; the fallback -1 and other values become 1.
        if (printable)
            *printable << (GetIntField(row, QStringLiteral("printable"), -1) == 0 ? 0 : 1);
    }
    return read;
}

// Appends one colour per index in the same order. The result is 1 even for an empty list, so it is
// no count.
int CBackupDB::ConvertAttrWords(const QList<int>& indices, QList<QColor>& colours)
{
    for (const int index : indices)
        colours << CVX256Attr::IndexToRGB(index);
    return 1;
}
