#pragma once

#include <QObject>
#include <QPointer>

#include <atomic>
#include <thread>
#include <vector>

// Window messages that one thread holds back while it is inside a unit of
// work (the intake's transaction) and posts, in the order it gave them,
// when the unit ends: the window's thread wakes once for the burst rather
// than once for each. Any other thread's message is posted at once.
class HeldWindowMessages {
public:
    // The calling thread holds from now on, unless another thread holds.
    void Open();
    // Posts what the calling thread held; nothing on any other thread.
    void Close();
    // Posted now, or held while the calling thread holds. False when the
    // window is gone.
    bool Post(const QPointer<QObject>& window, int message, qintptr wParam, qintptr lParam);

private:
    struct Message {
        QPointer<QObject> window;
        int message = 0;
        qintptr wParam = 0;
        qintptr lParam = 0;
    };
    bool IsHolder() const { return m_holder.load(std::memory_order_acquire) == std::this_thread::get_id(); }

    std::atomic<std::thread::id> m_holder;
    // The holder's own: no other thread reaches it while one holds.
    std::vector<Message> m_held;
};
