// The item filter text file: the bytes read into a real database's filter
// tables, the tables written as text, and that text read again.
#include "FuzzDatabase.h"

#include "exchange/FilterXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBackupDB& database = FuzzSupport::TheDatabase();
    FuzzSupport::EmptyFilterTables(database);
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
