/*
 * Posts window messages as Qt events and checks that they keep their values, wait in the queue and
 * are handled on the receiving object's thread. Receiver records what reaches it, and the target
 * is passed as a QPointer, which turns null when the window is destroyed, so posting to it can
 * then be refused.
 */
#include "platform/WindowMessage.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Keeps the messages it receives and the thread they arrived on.
class Receiver : public QObject {
public:
    struct Received {
        int message;
        qintptr wParam;
        qintptr lParam;
        QThread* thread;
    };
    QList<Received> received;

protected:
    bool event(QEvent* event) override
    {
        // The cast below holds only for this event type; other events keep QObject's handling.
        if (event->type() != CWindowMessage::Type())
            return QObject::event(event);
        const auto* m = static_cast<CWindowMessage*>(event);
        received.append({m->Message(), m->WParam(), m->LParam(), QThread::currentThread()});
        return true;
    }
};

} // namespace

TEST(WindowMessage, PostedFromAnyThreadArrivesOnTheWindowsThread)
{
    Receiver window;
    QPointer<QObject> target(&window);
    std::thread poster([&] { EXPECT_TRUE(PostWindowMessage(target, WM_KDS_STATION_STATUS_CHANGED, 17, -3)); });
    poster.join();
    EXPECT_TRUE(window.received.isEmpty()); // queued, not delivered in place
    // Delivers the queue at once on this thread, with no event loop running.
    QCoreApplication::sendPostedEvents(&window);
    ASSERT_EQ(window.received.size(), 1);
    EXPECT_EQ(window.received[0].message, WM_USER + 1817);
    EXPECT_EQ(window.received[0].wParam, 17);
    EXPECT_EQ(window.received[0].lParam, -3);
    EXPECT_EQ(window.received[0].thread, QThread::currentThread());
}

TEST(WindowMessage, AGoneWindowTakesNothing)
{
    auto window = std::make_unique<Receiver>();
    QPointer<QObject> target(window.get());
    EXPECT_TRUE(PostWindowMessage(target, WM_KDS_STATION_IDLE, 1, 0));
    window.reset(); // its queued message goes with it
    EXPECT_FALSE(PostWindowMessage(target, WM_KDS_STATION_IDLE, 1, 0));
    EXPECT_FALSE(PostWindowMessage({}, WM_KDS_STATION_IDLE, 1, 0));
    // Flushes what is still queued: a message that had outlived its window would be delivered to a
    // destroyed object here.
    QCoreApplication::sendPostedEvents();
}
