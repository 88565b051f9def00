// Order documents as the intakes read them: the bytes as a file of the
// intake folder and as the text of a TCP message, through the reader into
// the real station manager, its routing and its database, over six stand-in
// stations (two of them Expediters) that keep what they are given.
#include "FakeDevice.h"
#include "FuzzSupport.h"

#include "common/VXSetting.h"
#include "exchange/TcpDS.h"
#include "platform/IcmpEcho.h"
#include "stations/VX7KDS.h"

#include <memory>

namespace {

constexpr int kStations = 6;

// The intake's reader without its sockets.
class MessageReader : public CTcpDS {
public:
    using CTcpDS::ProcessMessage;
};

// No station is probed over the network.
class AnsweringProbe : public IEchoProbe {
public:
    bool Ping(const EchoTarget&, int, int, int, int) override { return true; }
};

struct Kitchen {
    AnsweringProbe probe;
    std::unique_ptr<CVX7KDS> manager;
    std::vector<FakeDevice*> stations;
    MessageReader reader;
};

void WriteStations()
{
    for (int n = 0; n < kStations; ++n) {
        CVXSetting setting;
        setting.Load(n, SettingUserIndex::A, nullptr, true);
        setting.SetStationIp(QStringLiteral("127.0.0.%1").arg(n + 1));
        setting.SetStationPort(QStringLiteral("9"));
        setting.SetStationFunction(n == 1 || n == 4 ? StationExpediter : StationNormal);
        if (!setting.Save())
            FuzzSupport::Fail("cannot write the station settings");
    }
}

// Items the filter routes: a primary station, a secondary one, both.
void FillFilter(CBackupDB& filter)
{
    const struct {
        const char* name;
        const char* category;
        const char* primary;
        const char* secondary;
    } items[] = {{"Steak", "Grill", "2", ""}, {"Fries", "Sides", "2", "3"}, {"Soup", "Soups", "", "2,3,5"}};
    for (const auto& item : items) {
        const QString name = QString::fromUtf8(item.name);
        const QString category = QString::fromUtf8(item.category);
        filter.AddCategory(category, 0, 0);
        filter.AddFilterItem(name, category);
        filter.SetItemStations(category, name, QString::fromUtf8(item.primary).replace(',', CBackupDB::GetListSeparator()), true);
        filter.SetItemStations(category, name, QString::fromUtf8(item.secondary).replace(',', CBackupDB::GetListSeparator()), false);
    }
}

Kitchen& TheKitchen()
{
    static std::unique_ptr<Kitchen> kitchen = [] {
        FuzzSupport::SetUpOnce();
        WriteStations();
        auto made = std::make_unique<Kitchen>();
        made->manager = std::make_unique<CVX7KDS>(FuzzSupport::WorkFolder() + QStringLiteral("/backup.db"));
        made->manager->SetProbe(&made->probe);
        made->manager->SetStationFactory([stations = &made->stations](int) {
            auto device = std::make_unique<FakeDevice>();
            stations->push_back(device.get());
            return device;
        });
        // Loaded as at start, then the manager's threads stop again: the
        // target drives it alone.
        CVX7KDS::ReloadFlags flags{};
        made->manager->Start(false, flags);
        made->manager->Stop();
        if (made->stations.size() != size_t(kStations))
            FuzzSupport::Fail("the stations were not created");
        FillFilter(*made->manager->GetBackupDB());
        made->reader.SetSink(made->manager.get());
        return made;
    }();
    return *kitchen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Kitchen& kitchen = TheKitchen();
    // An odd last byte (a closing tab, say) holds orders back while the
    // stations are busy.
    kitchen.manager->SetHoldEnabled(size > 0 && (data[size - 1] & 1));
    const QString path = FuzzSupport::WriteFile(QStringLiteral("order.xml"), data, size);
    kitchen.reader.ParseXmlFile(path);
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    kitchen.reader.ProcessMessage(QString::fromUtf8(bytes));
    // Each input starts from an empty kitchen.
    kitchen.manager->ClearAllOrders();
    for (FakeDevice* station : kitchen.stations)
        station->ClearCalls();
    return 0;
}
