#pragma once

// The order database of the targets that feed the item filter: one real
// file per process in the work folder. Header-only, for the targets that
// link the order database.
#include "FuzzSupport.h"

#include "orderdb/BackupDB.h"

#include <memory>

namespace FuzzSupport {

inline CBackupDB& TheDatabase()
{
    static std::unique_ptr<CBackupDB> database = [] {
        SetUpOnce();
        auto made = std::make_unique<CBackupDB>();
        if (!made->Open(WorkFolder() + QStringLiteral("/backup.db")))
            Fail("cannot open the database");
        return made;
    }();
    return *database;
}

// Each input starts from empty filter tables.
inline void EmptyFilterTables(CBackupDB& database)
{
    for (const char* table : {"f_items", "f_sumname", "f_itemcard", "f_category"}) {
        if (!database.ExecuteSql(QStringLiteral("delete from ") + QLatin1String(table)))
            Fail("cannot empty the filter tables");
    }
}

} // namespace FuzzSupport
