#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

// Watches the sockets of one thread through one epoll handle, which is the
// only descriptor that thread's event loop polls for them: with hundreds of
// open sockets, a turn of the loop then costs the same as with one.
//
// Level-triggered. Each registration keeps the interest its socket wants
// (read, write); the kernel's set follows at once when a direction is
// wanted, and lazily when one is dropped: an event nobody wants any more is
// never handed on, and only then is it taken out of the set. A socket that
// drops its read interest on an event and asks for it again from inside the
// handler (the usual receive) so costs no system call.
//
// Threads: one poller per thread, made on first use; its event loop's
// notifier lives until the thread ends. Add, Watch and the dispatch belong to
// that thread; Remove may come from any thread (a socket destroyed
// elsewhere). A handler may remove or add any registration, its own too:
// every ready event is looked up again by its id before each call, and ids
// are never reused, so an event of a closed socket never reaches another
// that got the same descriptor number.
class SocketPoller {
public:
    class Watcher {
    public:
        virtual void ReadReady() = 0;
        virtual void WriteReady() = 0;
        // After the calls for one ready event, if still registered.
        virtual void Handled() = 0;

    protected:
        ~Watcher() = default;
    };
    using Id = std::uint64_t;

    // The calling thread's poller, made on first use. Its notifier is made
    // when the thread has an event loop, and made again if the loop changed.
    static std::shared_ptr<SocketPoller> ForCurrentThread();

    SocketPoller();
    ~SocketPoller();
    SocketPoller(const SocketPoller&) = delete;
    SocketPoller& operator=(const SocketPoller&) = delete;

    // Registers a descriptor with no interest yet; never 0.
    Id Add(int fd, Watcher& watcher);
    // Takes the descriptor out of the set: call it before closing it.
    void Remove(Id id);
    // The directions the socket wants now. False when the kernel refused.
    bool Watch(Id id, bool read, bool write);
    // Hands on one bounded batch of ready events; more are left for the next
    // turn of the event loop.
    void DispatchReady();

    int Handle() const { return m_epoll; }

private:
    static constexpr std::uint32_t kRead = 1;
    static constexpr std::uint32_t kWrite = 2;

    struct Entry {
        Id id;
        int fd;
        Watcher* watcher;
        std::uint32_t wanted;
        // What the kernel's set holds for it (kRead, kWrite), or 0: not in it.
        std::uint32_t inSet;
    };

    Watcher* Due(Id id, std::uint32_t direction, std::uint32_t happened);
    Watcher* Settle(Id id);
    bool Apply(Entry& entry, std::uint32_t interest);

    int m_epoll = -1;
    // guards m_entries and m_nextId, and each entry's place in the kernel's set
    std::mutex m_lock;
    std::unordered_map<Id, Entry> m_entries;
    Id m_nextId = 1;
};
