/*
 * Reads single facts of the item filter: an item's category, a category's colours and an item's
 * sum names. Nothing found is reported as an empty text, false or 0.
 */
#include "orderdb/BackupDB.h"

QString CBackupDB::GetItemCategory(const QString& name)
{
    // The name is matched across categories, and the first row SQLite returns decides.
    CppSQLite3Query rows = Query(QStringLiteral("select category from f_items where name=?"), {name});
    return rows.IsEof() ? QString() : GetTextField(rows, QStringLiteral("category"), QString());
}

bool CBackupDB::GetCategoryColors(const QString& name, int& bg, int& fg)
{
    CppSQLite3Query rows = Query(QStringLiteral("select bg , fg from f_category where name=?"), {name});
    // bg and fg keep the caller's values when the category is unknown.
    if (rows.IsEof())
        return false;
    bg = GetIntField(rows, QStringLiteral("bg"), 0);
    fg = GetIntField(rows, QStringLiteral("fg"), 0);
    return true;
}

int CBackupDB::GetItemSumNames(const QString& category, const QString& name, QStringList& names,
                               QStringList* quantities)
{
    CppSQLite3Query item =
        Query(QStringLiteral("select sid from f_items where name=? and category=?"), {name, category});
    if (item.IsEof())
        return 0;
    const int id = GetIntField(item, QStringLiteral("sid"), -1);
    CppSQLite3Query rows = Query(QStringLiteral("select * from f_sumname where itemid=?;"), {id});
    if (rows.IsEof())
        return 0;
    for (; !rows.IsEof(); rows.MoveNext()) {
        names << GetTextField(rows, QStringLiteral("name"), QString());
        if (quantities)
            *quantities << GetTextField(rows, QStringLiteral("qty"), QStringLiteral("0"));
    }
    // The size of the whole list, earlier entries included, so names should come in empty if the
    // result is to be the number read.
    return int(names.size());
}
