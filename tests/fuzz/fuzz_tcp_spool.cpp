// A message left in the TCP intake's spool folder by a run that died: the
// bytes as a spooled file, read back at start and handed to the order
// reader, as the intake does before it takes new connections. The first
// byte picks the name the file was left under; a new message must never
// take the name of one still waiting.
#include "FuzzSupport.h"
#include "RecordingStationManager.h"

#include "exchange/MessageSpool.h"
#include "exchange/TcpDS.h"

#include <QFileInfo>

namespace {

class SpoolReader : public CTcpDS {
public:
    using CTcpDS::ProcessMessage;
};

const char* const kNames[] = {
    "000000000007.msg", "7.msg", "x.msg", "999999999999999999999.msg", "-5.msg", "000000000001.msg",
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::SetUpOnce();
    FuzzSupport::ClearWorkFolder();
    const QString folder = FuzzSupport::WorkFolder() + QStringLiteral("/TcpMessages");
    const char* name = size > 0 ? kNames[data[0] % std::size(kNames)] : kNames[0];
    FuzzSupport::WriteFile(QStringLiteral("TcpMessages/") + QLatin1String(name), data, size);
    FuzzSupport::WriteFile(QStringLiteral("TcpMessages/000000000001.msg"), data, size / 2);

    CMessageSpool spool;
    if (!spool.Open(folder))
        FuzzSupport::Fail("the spool folder does not open");
    const auto leftOver = spool.LeftOver();
    const QString next = spool.Put(QStringLiteral("<Transaction/>"));
    for (const auto& [file, text] : leftOver) {
        if (QFileInfo(file) == QFileInfo(next))
            FuzzSupport::Fail("a new message took the file of one left over");
    }
    RecordingStationManager sink;
    SpoolReader reader;
    reader.SetSink(&sink);
    for (const auto& [file, text] : leftOver) {
        reader.ProcessMessage(text);
        spool.Remove(file);
    }
    return 0;
}
