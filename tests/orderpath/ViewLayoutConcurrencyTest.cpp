// One station's order panels are laid out from two threads at once: a
// cook's page key on the user-interface thread, and an intake transaction
// that passes the station by on the intake's thread (its end, which lays
// the station out where something noted made it due). The key is played in
// the middle of the end's layout. However the two interleave, the page the
// end leaves must be the one a kitchen where every station takes every step
// shows: a layout that went on over the key's fresh page and cleared the
// cells after its own last order would leave the page torn. The page is
// compared before the transaction's refresh, which would lay it out again.
#include "FakeClock.h"
#include "KitchenTest.h"
#include "OrderPathKitchen.h"
#include "WaitLimit.h"

#include "stations/VX7100.h"
#include "stationusers/KDSUser.h"
#include "stationusers/SingleUserMode.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <latch>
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

// The cook's page key of a round, as the user's screen takes it (the
// station notes it after, which would make any later layout due): the next
// page and back, so the page shows fewer orders, then more again.
void PressKey(COrderPathKitchen& kitchen, int round)
{
    CKDSUser& user = dynamic_cast<CSingleUserMode&>(kitchen.Mode(kStation)).GetUser();
    if (round % 2 == 0)
        user.PageDown();
    else
        user.PageUp();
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

// The calls that force the interleaving; a refused one is the test's
// failure, never a round run in sequence.
class Refusals {
public:
    void Check(int error, const char* what)
    {
        if (error == 0)
            return;
        std::lock_guard lock(m_mutex);
        m_text += std::string(what) + " refused: " + std::strerror(error) + "\n";
    }
    std::string Text() const
    {
        std::lock_guard lock(m_mutex);
        return m_text;
    }

private:
    mutable std::mutex m_mutex;
    std::string m_text;
};

Refusals refusals;

// Both racing threads run on one core.
void UseOneCore(int core)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    refusals.Check(pthread_setaffinity_np(pthread_self(), sizeof(one), &one), "pinning a thread to one core");
}

// The cook's thread in the real-time class, on the intake's core: from the
// moment it is woken it runs until it blocks, so the intake's thread moves
// on only while the cook waits for a lock the intake holds. Any later
// wake-up (the list's lock left at the end of the intake's pass over the
// orders) hands the core straight back to the cook.
void RunFirstWhenWoken()
{
    sched_param lowest{};
    lowest.sched_priority = sched_get_priority_min(SCHED_FIFO);
    refusals.Check(pthread_setschedparam(pthread_self(), SCHED_FIFO, &lowest), "the real-time scheduling class");
}

// The kitchen's time, which tells when the intake's thread has begun to
// lay the station out: the station's bump count reads the wall clock first,
// then the layout once for each order, under the list's lock. There the
// cook's thread is woken: two cores would almost never show what follows.
class LayoutStartClock : public FakeClock {
public:
    using FakeClock::FakeClock;

    void Watch(std::thread::id thread) { m_watched = thread; }
    QDateTime now() const override
    {
        if (std::this_thread::get_id() == m_watched.load()) {
            std::lock_guard lock(m_mutex);
            if (++m_reads == 2)
                m_changed.notify_all();
        }
        return FakeClock::now();
    }
    // Read for the clock window and the due check alone, before any list.
    qint64 msecsSinceEpoch() const override { return FakeClock::now().toMSecsSinceEpoch(); }
    // Until the layout began or the watched thread is done; whether it began.
    bool WaitForLayout(const std::atomic<bool>& done) const
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, kWaitLimit, [&] { return m_reads >= 2 || done; });
        return m_reads >= 2;
    }
    void Done()
    {
        std::lock_guard lock(m_mutex);
        m_changed.notify_all();
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::atomic<std::thread::id> m_watched{};
    mutable int m_reads = 0;
};

// The first core this process may run on.
int FirstCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        for (int core = 0; core < CPU_SETSIZE; ++core) {
            if (CPU_ISSET(core, &allowed))
                return core;
        }
    }
    return 0;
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
    // Over a second a step: a user draws once a second at most.
    const auto nextStep = [&] {
        time = time.addMSecs(1100);
        steady += std::chrono::milliseconds(1100);
        for (COrderPathKitchen* kitchen : {&racing, &everyStep})
            kitchen->SetTime(time, steady);
    };
    const auto screen = [](COrderPathKitchen& kitchen) {
        kitchen.DrawAll();
        return kitchen.State()[QStringLiteral("station %1 screen").arg(kStation)].toStdString();
    };
    for (int id = 1; id <= kOrders; ++id) {
        nextStep();
        for (COrderPathKitchen* kitchen : {&racing, &everyStep})
            kitchen->Document(GrillOrder(id));
    }
    const int core = FirstCore();
    // Rounds whose key began while the end's layout was under way.
    int inside = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        nextStep();
        racing.Enter();
        LayoutStartClock clock(time);
        clock.set(time, steady);
        ScopedClock useClock(clock);
        std::atomic<bool> ended{false};
        bool keyInside = false;
        std::latch ready(2);
        std::thread intake([&] {
            UseOneCore(core);
            clock.Watch(std::this_thread::get_id());
            ready.arrive_and_wait();
            BeginAndEnd(racing);
            ended = true;
            clock.Done();
        });
        std::thread cook([&] {
            UseOneCore(core);
            RunFirstWhenWoken();
            ready.arrive_and_wait();
            keyInside = clock.WaitForLayout(ended) && !ended;
            PressKey(racing, round);
        });
        cook.join();
        intake.join();
        ASSERT_EQ(refusals.Text(), "");
        inside += keyInside ? 1 : 0;

        everyStep.Enter();
        PressKey(everyStep, round);
        BeginAndEnd(everyStep);
        ASSERT_EQ(screen(racing), screen(everyStep)) << "the page the end left";
        for (COrderPathKitchen* kitchen : {&racing, &everyStep}) {
            kitchen->Enter();
            RefreshAndFinish(*kitchen);
        }
        ASSERT_EQ(screen(racing), screen(everyStep)) << "the page the refresh left";
    }
    // Each key is woken in the middle of the end's layout and runs before
    // the intake's thread goes on: only a scheduler that let it run on
    // first would lose a round.
    RecordProperty("rounds with the key inside", inside);
    EXPECT_GE(inside, kRounds / 2) << "the key ran inside the end's layout in " << inside << " rounds of "
                                   << kRounds;
}

} // namespace
