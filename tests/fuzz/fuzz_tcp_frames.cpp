// The TCP intake's framing: a byte stream cut at chosen points arrives on a
// real loopback connection, and each cut is one receive notification of the
// intake's socket.
#include "FuzzSupport.h"

#include "exchange/TCPIPListen.h"
#include "exchange/TcpSockEvents.h"
#include "exchange/TcpStationSocket.h"

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class CountingOwner : public CTcpSockEvents {
public:
    void OnAccept(CTCPIPListen*) override {}
    void OnClose(CTcpStationSocket*) override { ++closes; }
    void OnMessage(CTcpStationSocket*, const QString& text) override
    {
        if (text.isNull())
            FuzzSupport::Fail("a null message was delivered");
        ++messages;
    }
    int messages = 0;
    int closes = 0;
};

// The intake's socket with its receive notification in the target's hands.
class DrivenSocket : public CTcpStationSocket {
public:
    using CTcpStationSocket::CTcpStationSocket;
    void Received() { OnReceive(0); }
};

struct Listener {
    CTCPIPListen socket;
    quint16 port = 0;
};

Listener& TheListener()
{
    static std::unique_ptr<Listener> listener = [] {
        FuzzSupport::SetUpOnce();
        auto made = std::make_unique<Listener>();
        QString address;
        if (!made->socket.Create(0, AsyncSocket::AllEvents, QStringLiteral("127.0.0.1")) || !made->socket.Listen(5)
            || !made->socket.GetSockName(address, made->port))
            FuzzSupport::Fail("cannot listen on loopback");
        return made;
    }();
    return *listener;
}

// libFuzzer's timeout alarm fires every second without SA_RESTART, so a
// blocking call here can end early with EINTR; that says nothing about the
// intake and must not end the run.
[[noreturn]] void FailWithErrno(const char* what)
{
    std::fprintf(stderr, "fuzz target: %s (%s)\n", what, std::strerror(errno));
    FuzzSupport::Fail(what);
}

// An interrupted connect goes on in the kernel; its result is fetched once
// the socket turns writable.
bool FinishInterruptedConnect(int fd)
{
    pollfd entry{fd, POLLOUT, 0};
    int ready;
    do
        ready = ::poll(&entry, 1, -1);
    while (ready < 0 && errno == EINTR);
    int error = 0;
    socklen_t size = sizeof error;
    if (ready != 1 || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return false;
    errno = error;
    return error == 0;
}

// A blocking client socket connected to the listener; closed with a reset,
// so millions of runs leave no connections waiting in TIME_WAIT.
int ConnectClient(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        FailWithErrno("cannot open a client socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        && !(errno == EINTR && FinishInterruptedConnect(fd)))
        FailWithErrno("cannot connect to the listener");
    const linger reset{1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
    return fd;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Listener& listener = TheListener();
    const int client = ConnectClient(listener.port);
    CountingOwner owner;
    DrivenSocket socket(&owner);
    if (!listener.socket.Accept(socket))
        FuzzSupport::Fail("accept failed");
    for (const QByteArray& chunk : FuzzSupport::CutStream(data, size)) {
        FuzzSupport::SendAll(client, chunk);
        socket.Received();
    }
    ::close(client);
    socket.Received();
    socket.CloseAndReset();
    return 0;
}
