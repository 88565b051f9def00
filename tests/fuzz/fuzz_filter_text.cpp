// The item filter text file: the bytes read into a real database's filter
// tables, the tables written as text, and that text read again.
#include "FuzzSupport.h"

#include "orderdb/BackupDB.h"
#include "orders/exchange/FilterXML.h"

#include <memory>

namespace {

CBackupDB& TheDatabase()
{
    static std::unique_ptr<CBackupDB> database = [] {
        FuzzSupport::SetUpOnce();
        auto made = std::make_unique<CBackupDB>();
        if (!made->Open(FuzzSupport::WorkFolder() + QStringLiteral("/backup.db")))
            FuzzSupport::Fail("cannot open the database");
        return made;
    }();
    return *database;
}

// Each input starts from empty filter tables.
void EmptyFilterTables(CBackupDB& database)
{
    for (const char* table : {"f_items", "f_category"}) {
        if (!database.ExecuteSql(QStringLiteral("delete from ") + QLatin1String(table)))
            FuzzSupport::Fail("cannot empty the filter tables");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBackupDB& database = TheDatabase();
    EmptyFilterTables(database);
    const QString input = FuzzSupport::WriteFile(QStringLiteral("input.txt"), data, size);
    CFilterXML filter;
    if (!filter.ImportText(&database, input))
        FuzzSupport::Fail("a readable text file did not import");
    const QString exported = FuzzSupport::WorkFolder() + QStringLiteral("/filter.txt");
    if (!filter.ExportText(&database, exported))
        FuzzSupport::Fail("the filter tables could not be written as text");
    if (!filter.ImportText(&database, exported))
        FuzzSupport::Fail("an exported text file does not import");
    return 0;
}
