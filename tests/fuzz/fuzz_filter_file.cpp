// "Filter.xml": the bytes merged into a real database's filter tables, the
// tables exported as a file, and that file merged again.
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
    for (const char* table : {"f_items", "f_sumname", "f_itemcard", "f_category"}) {
        if (!database.ExecuteSql(QStringLiteral("delete from ") + QLatin1String(table)))
            FuzzSupport::Fail("cannot empty the filter tables");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBackupDB& database = TheDatabase();
    EmptyFilterTables(database);
    const QString input = FuzzSupport::WriteFile(QStringLiteral("input.xml"), data, size);
    CFilterXML filter;
    CFilterXML::IsFilterDocument(input);
    if (!filter.Import(input, &database))
        return 0;
    const QString exported = FuzzSupport::WorkFolder() + QStringLiteral("/Filter.xml");
    if (!filter.Export(exported, &database))
        FuzzSupport::Fail("the filter tables could not be exported");
    if (!filter.Import(exported, &database))
        FuzzSupport::Fail("an exported filter file does not import");
    return 0;
}
