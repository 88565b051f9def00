// One station's order panels are laid out from two threads at once: a
// cook's page key on the user-interface thread, and an intake transaction
// that passes the station by on the intake's thread (its end, which lays
// the station out where something noted made it due). The intake's thread
// is held inside its layout, where the layout reads the clock for its clock
// window, while the key runs on a thread of its own, until the key waits
// for the view's panels' lock (COrdersShow::LockLayout) or has run to its
// end. A key that ran to its end laid the page out in the middle of
// another layout, which then goes on over the key's page: with the lock,
// no round may end so. However the two interleave, the page the end leaves
// must be the one a kitchen where every station takes every step shows,
// and so must the page the transaction's refresh leaves.
#include "FakeClock.h"
#include "KitchenTest.h"
#include "OrderPathKitchen.h"
#include "WaitLimit.h"

#include "screen/KDSMainWindow.h"
#include "screen/OrdersShow.h"
#include "stations/VX7100.h"
#include "stationusers/KDSUser.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/VirtualKDS.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int kRounds = 12;
constexpr int kStation = 0;
// More than a page of the default format holds.
constexpr int kOrders = 10;
// An intake transaction's order that the station holds nothing of.
const QString kOtherOrder = QStringLiteral("9");

QByteArray GrillOrder(int id)
{
    return QStringLiteral(R"(<Transaction><Order ID="%1" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                          R"(Category="Grill" Quantity="1"/></Order></Transaction>)")
        .arg(id)
        .toUtf8();
}

KitchenPlan ThreeStations()
{
    KitchenPlan plan;
    plan.userModes = {0, 0, 0};
    return plan;
}

CKDSUser& Cook(COrderPathKitchen& kitchen)
{
    return dynamic_cast<CSingleUserMode&>(kitchen.Mode(kStation)).GetUser();
}

// The cook's page key of a round, as the user's screen takes it (the
// station notes it after, which would make any later layout due): the next
// page and back, so the page shows fewer orders, then more again.
void PressKey(COrderPathKitchen& kitchen, int round)
{
    if (round % 2 == 0)
        Cook(kitchen).PageDown();
    else
        Cook(kitchen).PageUp();
}

CVX7100& Station(COrderPathKitchen& kitchen)
{
    return dynamic_cast<CVX7100&>(*kitchen.Manager().GetStation(kStation));
}

// A transaction's begin and end at a station it passes by.
void BeginAndEnd(COrderPathKitchen& kitchen)
{
    CVX7100& device = Station(kitchen);
    device.BeginTransaction(kOtherOrder);
    // Something noted at the station meanwhile: the end's layout is due.
    device.NoteChange();
    device.EndTransaction();
}

void RefreshAndFinish(COrderPathKitchen& kitchen)
{
    Station(kitchen).Refresh();
    Station(kitchen).FinishTransaction();
}

// The kitchen's time, which holds the watched thread inside its layout
// until the test lets it go: at its second reading of the clock as a
// number, the layout's own for its clock window (the first is the check
// whether the layout is due). There the layout holds the panels' lock and
// no list, so a key that reads the list first gets as far as that lock.
class LayoutHoldClock : public FakeClock {
public:
    using FakeClock::FakeClock;

    void Watch(std::thread::id thread) { m_watched = thread; }
    qint64 msecsSinceEpoch() const override
    {
        if (std::this_thread::get_id() == m_watched.load()) {
            std::unique_lock lock(m_mutex);
            if (++m_reads == kHeldRead) {
                m_held = true;
                m_changed.notify_all();
                m_changed.wait(lock, [this] { return m_released; });
            }
        }
        return FakeClock::now().toMSecsSinceEpoch();
    }
    // Until the watched thread is held or done; whether it is held.
    bool WaitUntilHeld(const std::atomic<bool>& done) const
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kWaitLimit, [&] { return m_held || done; });
        return m_held;
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    void Done()
    {
        std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }

private:
    static constexpr int kHeldRead = 2;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::atomic<std::thread::id> m_watched{};
    mutable int m_reads = 0;
    mutable bool m_held = false;
    bool m_released = false;
};

// Until the condition holds, looking again every millisecond; false once
// the wait limit passed without it.
bool PollFor(const std::function<bool()>& condition)
{
    const auto limit = std::chrono::steady_clock::now() + kWaitLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class ViewLayoutConcurrency : public KitchenTest {
protected:
    QString Folder(const char* name) { return QDir(path()).filePath(QString::fromLatin1(name)); }
};

TEST_F(ViewLayoutConcurrency, APageKeyAndAnIntakeTransactionLeaveThePageTheOtherPathShows)
{
    COrderPathKitchen racing(Folder("racing"), ThreeStations(), true);
    COrderPathKitchen everyStep(Folder("every-step"), ThreeStations(), false);
    QDateTime time(QDate(2026, 12, 13), QTime(12, 0, 0));
    std::chrono::milliseconds steady = std::max(racing.SteadyTime(), everyStep.SteadyTime());
    const auto setTime = [&] {
        for (COrderPathKitchen* kitchen : {&racing, &everyStep})
            kitchen->SetTime(time, steady);
    };
    // Over a second a step: a user draws once a second at most.
    const auto nextStep = [&] {
        time = time.addMSecs(1100);
        steady += std::chrono::milliseconds(1100);
        setTime();
    };
    // The station's page as both kitchens draw it whole; the steady clock
    // alone moves past the draw step, so the draw draws.
    const auto compareScreens = [&](const char* what) {
        steady += std::chrono::milliseconds(1100);
        setTime();
        std::string screens[2];
        for (int k = 0; k < 2; ++k) {
            COrderPathKitchen& kitchen = k == 0 ? racing : everyStep;
            EXPECT_TRUE(kitchen.RedrawPanels(kStation)) << what << ": the draw did not draw the panels";
            screens[k] = kitchen.State()[QStringLiteral("station %1 screen").arg(kStation)].toStdString();
        }
        EXPECT_EQ(screens[0], screens[1]) << what;
    };
    for (int id = 1; id <= kOrders; ++id) {
        nextStep();
        for (COrderPathKitchen* kitchen : {&racing, &everyStep})
            kitchen->Document(GrillOrder(id));
    }
    // Rounds whose key began while the end's layout was held inside, and
    // those of them in which the key then waited for the panels' lock.
    int inside = 0;
    int heldOut = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        nextStep();
        racing.Enter();
        const COrdersShow& panels = Cook(racing).GetView().GetOrderWindow().GetOrdersShow();
        bool keyHeldOut = false;
        bool keyStuck = false;
        {
            LayoutHoldClock clock(time);
            clock.set(time, steady);
            ScopedClock useClock(clock);
            std::atomic<bool> ended{false};
            std::thread intake([&] {
                clock.Watch(std::this_thread::get_id());
                BeginAndEnd(racing);
                ended = true;
                clock.Done();
            });
            const bool held = clock.WaitUntilHeld(ended);
            std::atomic<bool> keyEnded{false};
            std::thread cook([&] {
                PressKey(racing, round);
                keyEnded = true;
            });
            if (held) {
                // The key's thread runs until the held layout keeps it out
                // of the panels, or to its end.
                const bool waiting = PollFor([&] { return keyEnded || panels.CountLayoutWaiters() > 0; });
                keyHeldOut = !keyEnded && panels.CountLayoutWaiters() > 0;
                keyStuck = !waiting;
                ++inside;
            }
            clock.Release();
            cook.join();
            intake.join();
        }
        ASSERT_FALSE(keyStuck) << "the key neither ended nor waited for the panels' lock";
        heldOut += keyHeldOut ? 1 : 0;

        everyStep.Enter();
        PressKey(everyStep, round);
        BeginAndEnd(everyStep);
        compareScreens("the page the end left");
        for (COrderPathKitchen* kitchen : {&racing, &everyStep}) {
            kitchen->Enter();
            RefreshAndFinish(*kitchen);
        }
        compareScreens("the page the refresh left");
    }
    RecordProperty("rounds with the key inside", inside);
    EXPECT_EQ(inside, kRounds) << "the end's layout was held in " << inside << " rounds of " << kRounds;
    EXPECT_EQ(heldOut, inside) << "the key ran to its end inside the end's layout in " << inside - heldOut
                               << " rounds of " << inside;
}

} // namespace
