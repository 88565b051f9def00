#include "platform/SocketPoller.h"

#include "platform/ErrorSink.h"
#include "platform/GuardedCall.h"

#include <QAbstractEventDispatcher>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/epoll.h>
#include <unistd.h>

namespace {

// Events per turn of the event loop; the rest wait for the next turn, so a
// flood on many sockets does not starve the timers.
constexpr int kBatch = 64;

// What counts as ready in each direction, as the event loop's own socket
// notifiers count it; a hang-up also ends a wait for writing, or a socket
// that only waits to write would be woken for it again and again.
constexpr std::uint32_t kReadyToRead = EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR;
constexpr std::uint32_t kReadyToWrite = EPOLLOUT | EPOLLHUP | EPOLLERR;

// The poller of one thread and the notifier that wakes its event loop.
struct ThreadPoller {
    std::shared_ptr<SocketPoller> poller;
    QAbstractEventDispatcher* dispatcher = nullptr;
    // Declared last so that it goes first: it calls into the poller.
    std::unique_ptr<QSocketNotifier> notifier;
};

} // namespace

std::shared_ptr<SocketPoller> SocketPoller::ForCurrentThread()
{
    thread_local ThreadPoller mine;
    if (!mine.poller)
        mine.poller = std::make_shared<SocketPoller>();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && dispatcher != mine.dispatcher && mine.poller->Handle() >= 0) {
        mine.notifier.reset();
        mine.notifier = std::make_unique<QSocketNotifier>(mine.poller->Handle(), QSocketNotifier::Read);
        SocketPoller* poller = mine.poller.get();
        QObject::connect(mine.notifier.get(), &QSocketNotifier::activated, mine.notifier.get(), [poller] {
            GuardedCall(QLatin1String("SocketPoller"), [poller] { poller->DispatchReady(); });
        });
        mine.dispatcher = dispatcher;
    }
    return mine.poller;
}

SocketPoller::SocketPoller()
    : m_epoll(::epoll_create1(EPOLL_CLOEXEC))
{
    if (m_epoll < 0)
        ReportError(QStringLiteral("Sockets: no event handle, error %1").arg(errno));
}

SocketPoller::~SocketPoller()
{
    if (m_epoll >= 0)
        ::close(m_epoll);
}

SocketPoller::Id SocketPoller::Add(int fd, Watcher& watcher)
{
    std::lock_guard lock(m_lock);
    const Id id = m_nextId++;
    m_entries.emplace(id, Entry{id, fd, &watcher, 0, 0});
    return id;
}

void SocketPoller::Remove(Id id)
{
    std::lock_guard lock(m_lock);
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return;
    Apply(found->second, 0);
    m_entries.erase(found);
}

bool SocketPoller::Watch(Id id, bool read, bool write)
{
    std::lock_guard lock(m_lock);
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return false;
    Entry& entry = found->second;
    entry.wanted = (read ? kRead : 0) | (write ? kWrite : 0);
    // A dropped direction waits until it fires (Settle): most come back first.
    if (entry.wanted & ~entry.inSet)
        return Apply(entry, entry.wanted);
    return true;
}

void SocketPoller::DispatchReady()
{
    epoll_event ready[kBatch];
    int count;
    do
        count = ::epoll_wait(m_epoll, ready, kBatch, 0);
    while (count < 0 && errno == EINTR);
    for (int i = 0; i < count; ++i) {
        const Id id = ready[i].data.u64;
        const std::uint32_t happened = ready[i].events;
        bool called = false;
        if (Watcher* watcher = Due(id, kRead, happened)) {
            watcher->ReadReady();
            called = true;
        }
        if (Watcher* watcher = Due(id, kWrite, happened)) {
            watcher->WriteReady();
            called = true;
        }
        Watcher* const stillThere = Settle(id);
        if (called && stillThere)
            stillThere->Handled();
    }
}

// The watcher to call for one direction of a ready event, if its socket is
// still registered and still wants that direction.
SocketPoller::Watcher* SocketPoller::Due(Id id, std::uint32_t direction, std::uint32_t happened)
{
    std::lock_guard lock(m_lock);
    const auto found = m_entries.find(id);
    if (found == m_entries.end() || !(found->second.wanted & direction))
        return nullptr;
    const std::uint32_t ready = direction == kRead ? kReadyToRead : kReadyToWrite;
    return (happened & ready) ? found->second.watcher : nullptr;
}

// After an event: a direction the socket no longer wants leaves the set, or
// level triggering would wake the loop for it at every turn. The watcher,
// while it is still registered.
SocketPoller::Watcher* SocketPoller::Settle(Id id)
{
    std::lock_guard lock(m_lock);
    const auto found = m_entries.find(id);
    if (found == m_entries.end())
        return nullptr;
    if (found->second.inSet & ~found->second.wanted)
        Apply(found->second, found->second.wanted);
    return found->second.watcher;
}

bool SocketPoller::Apply(Entry& entry, std::uint32_t interest)
{
    if (interest == entry.inSet)
        return true;
    epoll_event event = {};
    event.events = ((interest & kRead) ? EPOLLIN : 0u) | ((interest & kWrite) ? EPOLLOUT : 0u);
    event.data.u64 = entry.id;
    int operation = EPOLL_CTL_MOD;
    if (interest == 0)
        operation = EPOLL_CTL_DEL;
    else if (entry.inSet == 0)
        operation = EPOLL_CTL_ADD;
    const bool done = ::epoll_ctl(m_epoll, operation, entry.fd, &event) == 0;
    if (!done)
        ReportError(QStringLiteral("Sockets: socket %1 not watched, error %2").arg(entry.fd).arg(errno));
    // A failed removal leaves nothing to remove again.
    if (done || operation == EPOLL_CTL_DEL)
        entry.inSet = interest;
    return done;
}
