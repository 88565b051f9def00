// What a display controller sends, carried through to the station: the byte
// stream, cut where the link's reads would end, arrives on a real loopback
// link of a real station with its real user mode and database, which acts on
// each event (keys, touches, status, cell size, data) and draws its answer
// back down the link.
#include "FuzzDatabase.h"

#include "common/VXSetting.h"
#include "stationusers/UserModes.h"
#include "stations/VX7100.h"
#include "stations/VX7Socket.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace {

// The station's link with its receive notification in the target's hands.
class DrivenLink : public CVX7Socket {
public:
    void Received() { OnReceive(0); }
};

struct Station {
    ~Station()
    {
        device.reset();
        if (controller >= 0)
            ::close(controller);
    }
    int controller = -1; // the controller's end of the connection
    DrivenLink* link = nullptr;
    std::unique_ptr<CVX7100> device;
};

int Listen(quint16& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 1) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        FuzzSupport::Fail("cannot listen on loopback");
    port = ntohs(address.sin_port);
    return fd;
}

std::unique_ptr<Station> MakeStation()
{
    FuzzSupport::SetUpOnce(FuzzSupport::App::Widgets);
    InstallUserModes();
    auto made = std::make_unique<Station>();
    quint16 port = 0;
    const int listener = Listen(port);
    auto link = std::make_unique<DrivenLink>();
    made->link = link.get();
    made->device = std::make_unique<CVX7100>(std::move(link));
    made->device->SetStationNumber(0);
    made->device->SetDatabase(&FuzzSupport::TheDatabase());
    CVXSetting setting;
    setting.Load(0, SettingUserIndex::A, nullptr, true);
    setting.SetStationIp(QStringLiteral("127.0.0.1"));
    setting.SetStationPort(QString::number(port));
    made->device->ApplySettings(setting, 0);
    made->link->Connect(QStringLiteral("127.0.0.1"), port);
    do
        made->controller = ::accept(listener, nullptr, nullptr);
    while (made->controller < 0 && errno == EINTR);
    ::close(listener);
    for (int turn = 0; turn < 1000 && !made->link->IsConnected(); ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (made->controller < 0 || !made->link->IsConnected())
        FuzzSupport::Fail("the station's link did not connect");
    return made;
}

// A station whose link an event closed (a controller reset) is made anew,
// so the inputs after it still reach one.
Station& TheStation()
{
    static std::unique_ptr<Station> station;
    if (!station || !station->link->IsConnected()) {
        station.reset();
        station = MakeStation();
    }
    return *station;
}

// What the station drew is read and dropped, so its writes never block.
void Drain(int fd)
{
    char buffer[65536];
    while (::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Station& station = TheStation();
    for (const QByteArray& chunk : FuzzSupport::CutStream(data, size)) {
        FuzzSupport::SendAll(station.controller, chunk);
        station.link->Received();
        Drain(station.controller);
    }
    return 0;
}
