// "Filter.xml": the bytes merged into a real database's filter tables, the
// tables exported as a file, and that file merged again.
#include "FuzzDatabase.h"

#include "exchange/FilterXML.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CBackupDB& database = FuzzSupport::TheDatabase();
    FuzzSupport::EmptyFilterTables(database);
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
