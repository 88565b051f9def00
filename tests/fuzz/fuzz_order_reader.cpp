// Order documents as the intakes read them: the bytes as a file of the
// intake folder and as the text of a TCP message, through the reader onto
// a recording station manager whose database is a real one.
#include "FuzzSupport.h"
#include "RecordingStationManager.h"

#include "orderdb/BackupDB.h"
#include "exchange/TcpDS.h"

#include <memory>

namespace {

// The TCP intake's reader without its sockets.
class MessageReader : public CTcpDS {
public:
    using CTcpDS::ProcessMessage;
};

struct Reader {
    CBackupDB database;
    RecordingStationManager sink;
    MessageReader reader;
};

Reader& TheReader()
{
    static std::unique_ptr<Reader> reader = [] {
        FuzzSupport::SetUpOnce();
        auto made = std::make_unique<Reader>();
        if (!made->database.Open(FuzzSupport::WorkFolder() + QStringLiteral("/backup.db")))
            FuzzSupport::Fail("cannot open the database");
        made->sink.setDatabase(&made->database);
        made->reader.SetSink(&made->sink);
        return made;
    }();
    return *reader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader& reader = TheReader();
    reader.sink.clear();
    // Odd first bytes make the first item report a new filter name, so the
    // filter file is exported from the database.
    if (size > 0 && (data[0] & 1))
        reader.sink.queueItemResult(2);
    const QString path = FuzzSupport::WriteFile(QStringLiteral("order.xml"), data, size);
    reader.reader.ParseXmlFile(path);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    reader.reader.ProcessMessage(QString::fromUtf8(bytes));
    return 0;
}
