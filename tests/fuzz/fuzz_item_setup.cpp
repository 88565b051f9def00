// The item setup's import files: the bytes as a text file of category and
// item lines, imported into the dialog's tree and a real database, and as a
// "Filter" XML document read by the same dialog.
#include "FuzzDatabase.h"

#include "settingslib/ItemSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce(FuzzSupport::App::Widgets);
    CBackupDB& database = FuzzSupport::TheDatabase();
    FuzzSupport::EmptyFilterTables(database);
    CItemSetup dialog;
    dialog.SetDatabase(&database);
    dialog.InitDialog();
    dialog.ImportTextFile(FuzzSupport::WriteFile(QStringLiteral("items.txt"), data, size));
    dialog.ImportXmlFile(FuzzSupport::WriteFile(QStringLiteral("items.xml"), data, size));
    return 0;
}
