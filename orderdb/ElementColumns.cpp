/*
 * Resolves the column names of item and condiment rows to indexes when the struct is built. A name
 * the statement lacks throws from FindFieldIndex, so no partly filled struct results.
 */
#include "orderdb/ElementColumns.h"

#include "orderdb/CppSQLite3Query.h"

namespace {

int At(const CppSQLite3Query& rows, const char* name)
{
    return rows.FindFieldIndex(QLatin1String(name));
}

} // namespace

// The select must name the columns for started, startSeconds and delay as r0, r1 and r3.
ItemColumns::ItemColumns(const CppSQLite3Query& rows)
    : serialid(At(rows, "serialid")), addon(At(rows, "addon")), qty(At(rows, "qty")), name(At(rows, "name")),
      attr(At(rows, "attr")), marked(At(rows, "marked")), category(At(rows, "category")),
      kdsstation(At(rows, "kdsstation")), started(At(rows, "r0")), startSeconds(At(rows, "r1")),
      premod(At(rows, "premod")), delay(At(rows, "r3"))
{
}

CondimentColumns::CondimentColumns(const CppSQLite3Query& rows)
    : serialid(At(rows, "serialid")), action(At(rows, "action")), name(At(rows, "name")), attr(At(rows, "attr")),
      premsg(At(rows, "premsg"))
{
}
