#include "platform/AsyncSocket.h"

#include "platform/GuardedCall.h"

#include <QPointer>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace {

thread_local int t_lastError = 0;

// Relaxed: a pass reads it on the thread that made the changes it relies on;
// changes on other threads only make it re-select once more.
std::atomic<quint64> g_changes{0};

// What a resting re-arm pass of this thread waits for (WakeOnChange).
thread_local std::function<void()> t_wakeOnChange;

int Fail(int error)
{
    t_lastError = (error == EAGAIN) ? EWOULDBLOCK : error;
    return AsyncSocket::kSocketError;
}

bool Failed(int error)
{
    Fail(error);
    return false;
}

// An empty text is every local address; otherwise a dotted address or a
// host name looked up for IPv4.
bool ToAddress(const QString& text, quint16 port, sockaddr_in& address)
{
    address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (text.isEmpty()) {
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        return true;
    }
    const QByteArray name = text.toUtf8();
    if (inet_pton(AF_INET, name.constData(), &address.sin_addr) == 1)
        return true;
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        return false;
    address.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

bool FromAddress(const sockaddr_in& address, QString& text, quint16& port)
{
    char buffer[INET_ADDRSTRLEN] = {};
    if (!inet_ntop(AF_INET, &address.sin_addr, buffer, sizeof buffer))
        return false;
    text = QString::fromLatin1(buffer);
    port = ntohs(address.sin_port);
    return true;
}

// The address of one end of a connection (getpeername or getsockname).
bool EndName(int fd, int (*query)(int, sockaddr*, socklen_t*), QString& address, quint16& port)
{
    if (fd < 0)
        return Failed(ENOTSOCK);
    sockaddr_in end = {};
    socklen_t size = sizeof end;
    if (query(fd, reinterpret_cast<sockaddr*>(&end), &size) != 0)
        return Failed(errno);
    return FromAddress(end, address, port);
}

} // namespace

AsyncSocket::AsyncSocket(QObject* parent)
    : QObject(parent)
{
}

AsyncSocket::~AsyncSocket()
{
    if (OnOwnerThread()) {
        Close();
        return;
    }
    // Destroyed elsewhere: the poller lets go of the handle before it closes.
    std::lock_guard lock(m_fdLock);
    const int fd = m_fd.exchange(-1);
    Unwatch();
    if (fd >= 0)
        ::close(fd);
}

int AsyncSocket::GetLastError() { return t_lastError; }

quint64 AsyncSocket::ChangeStamp() { return g_changes.load(std::memory_order_relaxed); }

void AsyncSocket::WakeOnChange(std::function<void()> wake) { t_wakeOnChange = std::move(wake); }

// Every caller is on the socket's own thread, the thread whose wait it ends.
void AsyncSocket::Changed()
{
    g_changes.fetch_add(1, std::memory_order_relaxed);
    if (t_wakeOnChange) {
        // Taken out first: the wake may wait again.
        const std::function<void()> wake = std::exchange(t_wakeOnChange, nullptr);
        wake();
    }
}

bool AsyncSocket::Settled() const
{
    return m_readArmed == WantsReceive() && (m_state == State::Connecting || m_writeArmed == WantsSend());
}

bool AsyncSocket::OnOwnerThread() const { return thread() == QThread::currentThread(); }

bool AsyncSocket::Create(quint16 port, long events, const QString& address)
{
    if (!OnOwnerThread() || IsOpen())
        return Failed(EINVAL);
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Failed(errno);
    Attach(fd, State::Open, events);
    if ((port != 0 || !address.isEmpty()) && !Bind(port, address)) {
        const int error = t_lastError;
        Close();
        return Failed(error);
    }
    return true;
}

// On the owner thread, so the handle goes to that thread's poller.
void AsyncSocket::Attach(int fd, State state, long events)
{
    m_poller = SocketPoller::ForCurrentThread();
    {
        std::lock_guard lock(m_fdLock);
        m_fd = fd;
        ++m_generation;
        m_watch = m_poller->Add(fd, *this);
    }
    m_state = state;
    m_events = events;
    m_closeReported = false;
    m_readArmed = false;
    m_writeArmed = false;
    Changed();
}

// Under m_fdLock, before the handle is closed and its number reused.
void AsyncSocket::Unwatch()
{
    if (m_watch != 0)
        m_poller->Remove(m_watch);
    m_watch = 0;
    m_readArmed = false;
    m_writeArmed = false;
}

bool AsyncSocket::Bind(quint16 port, const QString& address)
{
    sockaddr_in local;
    if (!ToAddress(address, port, local))
        return Failed(EADDRNOTAVAIL);
    const int fd = m_fd;
    if (fd < 0)
        return Failed(ENOTSOCK);
    // Lets a listener come back on its port while old connections linger.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        return Failed(errno);
    return true;
}

bool AsyncSocket::Listen(int backlog)
{
    if (m_fd < 0 || !OnOwnerThread())
        return Failed(m_fd < 0 ? ENOTSOCK : EINVAL);
    if (::listen(m_fd, backlog) != 0)
        return Failed(errno);
    m_state = State::Listening;
    Changed();
    ArmReceive();
    return true;
}

bool AsyncSocket::Accept(AsyncSocket& connected)
{
    if (m_state != State::Listening || !OnOwnerThread() || connected.IsOpen()
        || !connected.OnOwnerThread())
        return Failed(EINVAL);
    int fd;
    do
        fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    const int error = errno;
    ArmReceive();
    if (fd < 0)
        return Failed(error);
    connected.Attach(fd, State::Connected, m_events);
    connected.ArmReceive();
    connected.ArmSend();
    return true;
}

bool AsyncSocket::Connect(const QString& address, quint16 port)
{
    if (!OnOwnerThread())
        return Failed(EINVAL);
    Changed();
    switch (m_state) {
    case State::Open: break;
    case State::Closed: return Failed(ENOTSOCK);
    case State::Connecting: return Failed(EALREADY);
    case State::Connected: return Failed(EISCONN);
    case State::Listening: return Failed(EINVAL);
    }
    sockaddr_in remote;
    int error = 0;
    if (!ToAddress(address, port, remote))
        error = EHOSTUNREACH;
    else if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0
             && errno != EINPROGRESS && errno != EINTR)
        error = errno;
    if (error == 0) {
        m_state = State::Connecting;
        SetArmed(m_writeArmed, true);
        return true;
    }
    // Reported like a late failure too, so a caller that only listens to
    // OnConnect is not left waiting.
    const unsigned generation = m_generation;
    QMetaObject::invokeMethod(
        this,
        [this, generation, error] {
            if (generation == m_generation && (m_events & ConnectEvent))
                Dispatch(&AsyncSocket::OnConnect, error, "AsyncSocket::OnConnect");
        },
        Qt::QueuedConnection);
    return Failed(error);
}

int AsyncSocket::Send(const void* data, int length, int flags)
{
    std::lock_guard lock(m_fdLock);
    const int fd = m_fd;
    if (fd < 0)
        return Fail(ENOTSOCK);
    if (length < 0 || (!data && length > 0))
        return Fail(EINVAL);
    ssize_t sent;
    do
        sent = ::send(fd, data, size_t(length), flags | MSG_NOSIGNAL | MSG_DONTWAIT);
    while (sent < 0 && errno == EINTR);
    if (sent >= 0)
        return int(sent);
    const int error = errno;
    if (error == EAGAIN || error == EWOULDBLOCK)
        RequestSend();
    return Fail(error);
}

int AsyncSocket::Receive(void* buffer, int length, int flags)
{
    const int fd = m_fd;
    if (fd < 0)
        return Fail(ENOTSOCK);
    if (length < 0 || (!buffer && length > 0))
        return Fail(EINVAL);
    ssize_t got;
    do
        got = ::recv(fd, buffer, size_t(length), flags | MSG_DONTWAIT);
    while (got < 0 && errno == EINTR);
    const int error = errno;
    if (OnOwnerThread())
        ArmReceive();
    return got >= 0 ? int(got) : Fail(error);
}

bool AsyncSocket::ShutDown(int how)
{
    std::lock_guard lock(m_fdLock);
    if (m_fd < 0)
        return Failed(ENOTSOCK);
    if (::shutdown(m_fd, how) != 0)
        return Failed(errno);
    return true;
}

void AsyncSocket::Close()
{
    if (!OnOwnerThread()) {
        const unsigned generation = m_generation;
        QMetaObject::invokeMethod(
            this, [this, generation] { if (generation == m_generation) Close(); },
            Qt::QueuedConnection);
        return;
    }
    std::lock_guard lock(m_fdLock);
    const int fd = m_fd.exchange(-1);
    ++m_generation;
    Unwatch();
    if (fd >= 0)
        ::close(fd);
    m_state = State::Closed;
    m_events = 0;
    m_closeReported = false;
    Changed();
}

bool AsyncSocket::AsyncSelect(long events)
{
    if (m_fd < 0 || !OnOwnerThread())
        return Failed(m_fd < 0 ? ENOTSOCK : EINVAL);
    if (events != m_events)
        Changed();
    m_events = events;
    ArmReceive();
    ArmSend();
    return true;
}

bool AsyncSocket::Reselect(long events)
{
    // The send notifier belongs to the connect watch while connecting.
    const bool sendSettled = m_state == State::Connecting || m_writeArmed == WantsSend();
    if (m_fd >= 0 && events == m_events && m_readArmed == WantsReceive() && sendSettled)
        return true;
    return AsyncSelect(events);
}

bool AsyncSocket::GetPeerName(QString& address, quint16& port) const
{
    std::lock_guard lock(m_fdLock);
    return EndName(m_fd, ::getpeername, address, port);
}

bool AsyncSocket::GetSockName(QString& address, quint16& port) const
{
    std::lock_guard lock(m_fdLock);
    return EndName(m_fd, ::getsockname, address, port);
}

bool AsyncSocket::WaitWritable(int timeoutMs) const
{
    std::lock_guard lock(m_fdLock);
    if (m_fd < 0)
        return false;
    pollfd entry = {m_fd, POLLOUT, 0};
    return ::poll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLOUT)
        && !(entry.revents & POLLERR);
}

void AsyncSocket::OnReceive(int) {}
void AsyncSocket::OnSend(int) {}
void AsyncSocket::OnAccept(int) {}
void AsyncSocket::OnConnect(int) {}
void AsyncSocket::OnClose(int) {}

// The receive notifier serves accepts on a listener and data and the end of
// the stream on a connection. It stays off after firing until a Receive,
// an Accept or AsyncSelect asks for the next event.
void AsyncSocket::ArmReceive()
{
    SetArmed(m_readArmed, WantsReceive());
}

bool AsyncSocket::WantsReceive() const
{
    if (m_state == State::Listening)
        return m_events & AcceptEvent;
    if (m_state == State::Connected && !m_closeReported)
        return m_events & (ReceiveEvent | CloseEvent);
    return false;
}

// One send notification; the connect watch keeps the notifier meanwhile.
void AsyncSocket::ArmSend()
{
    if (m_state == State::Connecting)
        return;
    SetArmed(m_writeArmed, WantsSend());
}

bool AsyncSocket::WantsSend() const
{
    return m_state == State::Connected && (m_events & SendEvent);
}

// Stations are re-armed a hundred times a second, nearly always to the state
// they are in: the state is kept here, beside the rest of the socket's, so
// that such a call touches no poller.
void AsyncSocket::SetArmed(bool& armed, bool wanted, bool afterHandler)
{
    if (armed == wanted)
        return;
    armed = wanted;
    if (m_watch != 0)
        m_poller->Watch(m_watch, m_readArmed, m_writeArmed);
    if (!afterHandler && !Settled())
        Changed();
}

// A handler that reads re-arms its socket: most events so leave no change.
void AsyncSocket::Handled()
{
    if (!Settled())
        Changed();
}

void AsyncSocket::RequestSend()
{
    if (OnOwnerThread()) {
        ArmSend();
        return;
    }
    const unsigned generation = m_generation;
    QMetaObject::invokeMethod(
        this, [this, generation] { if (generation == m_generation) ArmSend(); },
        Qt::QueuedConnection);
}

void AsyncSocket::ReadReady()
{
    SetArmed(m_readArmed, false, true);
    if (m_state == State::Listening) {
        if (m_events & AcceptEvent)
            Dispatch(&AsyncSocket::OnAccept, 0, "AsyncSocket::OnAccept");
        return;
    }
    if (m_state != State::Connected || m_closeReported)
        return;
    char byte;
    const ssize_t waiting = ::recv(m_fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (waiting > 0) {
        if (m_events & ReceiveEvent)
            Dispatch(&AsyncSocket::OnReceive, 0, "AsyncSocket::OnReceive");
    } else if (waiting == 0) {
        ReportClose(0);
    } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        ArmReceive();
    } else {
        ReportClose(errno);
    }
}

void AsyncSocket::WriteReady()
{
    SetArmed(m_writeArmed, false, true);
    if (m_state == State::Connecting)
        ConnectDone();
    else if (m_state == State::Connected && (m_events & SendEvent))
        Dispatch(&AsyncSocket::OnSend, 0, "AsyncSocket::OnSend");
}

void AsyncSocket::ConnectDone()
{
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        error = errno;
    m_state = error ? State::Open : State::Connected;
    Changed();
    const QPointer<AsyncSocket> alive(this);
    const unsigned generation = m_generation;
    if (m_events & ConnectEvent)
        Dispatch(&AsyncSocket::OnConnect, error, "AsyncSocket::OnConnect");
    if (error || !alive || generation != m_generation)
        return;
    ArmReceive();
    ArmSend();
}

void AsyncSocket::ReportClose(int errorCode)
{
    m_closeReported = true;
    Changed();
    if (m_events & CloseEvent)
        Dispatch(&AsyncSocket::OnClose, errorCode, "AsyncSocket::OnClose");
}

// A handler may close or delete this socket; nothing here touches it after.
template <typename Handler>
void AsyncSocket::Dispatch(Handler handler, int errorCode, const char* name)
{
    GuardedCall(QLatin1String(name), [&] { (this->*handler)(errorCode); });
}
