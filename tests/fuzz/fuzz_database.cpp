// "backup.db" as a run finds it at start: the bytes as the database file,
// opened (created, upgraded, or moved aside with its item filter imported
// into a new file), then every station's orders restored from it as the
// stations load them, and the file opened once more as the next start would.
#include "FuzzSupport.h"

#include "orderdb/BackupDB.h"
#include "orders/Orders.h"
#include "platform/GuardedCall.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce();
    FuzzSupport::ClearWorkFolder();
    const QString path = FuzzSupport::WriteFile(QStringLiteral("backup.db"), data, size);
    {
        CBackupDB database;
        if (!database.Open(path))
            return 0;
        // A few stations and both users of each; an order names its own.
        for (int station = 0; station < 4; ++station) {
            for (int user = 0; user < 2; ++user) {
                COrders orders;
                COrders parked;
                // As a station loads them: damaged rows throw, are logged
                // and keep no other station from loading.
                GuardedCall("orders not loaded", [&] { database.LoadOrders(station, user, &orders, &parked); });
            }
        }
    }
    CBackupDB again;
    if (!again.Open(path))
        FuzzSupport::Fail("a database that opened once does not open again");
    return 0;
}
