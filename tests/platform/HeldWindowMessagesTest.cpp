#include "platform/HeldWindowMessages.h"
#include "platform/WindowMessage.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

struct Received {
    int message;
    qintptr wParam;
    qintptr lParam;
    bool operator==(const Received&) const = default;
};

class Receiver : public QObject {
public:
    // What has arrived, once the queue is delivered.
    QList<Received> Delivered()
    {
        QCoreApplication::sendPostedEvents(this);
        return received;
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != CWindowMessage::Type())
            return QObject::event(event);
        const auto* m = static_cast<CWindowMessage*>(event);
        received.append({m->Message(), m->WParam(), m->LParam()});
        return true;
    }

private:
    QList<Received> received;
};

} // namespace

// The holder's messages arrive at its close, each as posted and in the
// order posted, as they would have one by one.
TEST(HeldWindowMessages, TheHoldersMessagesArriveAtItsCloseInTheirOrder)
{
    Receiver window;
    HeldWindowMessages held;
    const QList<Received> posted{{WM_KDS_ORDER_COUNT_CHANGED, 2, 1}, {WM_KDS_ORDER_COUNT_CHANGED, 0, 4},
                                 {WM_KDS_ORDER_COUNT_CHANGED, 2, 0}, {WM_KDS_STATION_IDLE, 7, -1}};
    held.Open();
    for (const Received& m : posted)
        EXPECT_TRUE(held.Post(&window, m.message, m.wParam, m.lParam));
    EXPECT_TRUE(window.Delivered().isEmpty());
    held.Close();
    EXPECT_EQ(window.Delivered(), posted);

    // Closed, it posts at once again.
    EXPECT_TRUE(held.Post(&window, WM_KDS_STATION_IDLE, 3, 0));
    EXPECT_EQ(window.Delivered().size(), posted.size() + 1);
}

// While one thread holds, another thread's message goes at once; its own
// open does not take the hold over and its close releases nothing.
TEST(HeldWindowMessages, AnotherThreadPostsAtOnceAndCannotReleaseTheHold)
{
    Receiver window;
    HeldWindowMessages held;
    held.Open();
    EXPECT_TRUE(held.Post(&window, WM_KDS_ORDER_COUNT_CHANGED, 1, 1));
    std::thread other([&] {
        held.Open();
        EXPECT_TRUE(held.Post(&window, WM_KDS_ORDER_COUNT_CHANGED, 5, 0));
        held.Close();
    });
    other.join();
    EXPECT_EQ(window.Delivered(), (QList<Received>{{WM_KDS_ORDER_COUNT_CHANGED, 5, 0}}));
    held.Close();
    EXPECT_EQ(window.Delivered().size(), 2);
}

// A window gone before the close loses only its own messages.
TEST(HeldWindowMessages, AWindowGoneBeforeTheCloseTakesNothing)
{
    Receiver stays;
    auto goes = std::make_unique<Receiver>();
    HeldWindowMessages held;
    held.Open();
    EXPECT_TRUE(held.Post(goes.get(), WM_KDS_ORDER_COUNT_CHANGED, 1, 1));
    EXPECT_TRUE(held.Post(&stays, WM_KDS_ORDER_COUNT_CHANGED, 2, 1));
    goes.reset();
    EXPECT_FALSE(held.Post({}, WM_KDS_ORDER_COUNT_CHANGED, 3, 1));
    held.Close();
    EXPECT_EQ(stays.Delivered(), (QList<Received>{{WM_KDS_ORDER_COUNT_CHANGED, 2, 1}}));
}
