// One station's order panels are laid out from two threads at once: a
// cook's bump or recall on the user-interface thread, and an intake
// transaction that passes the station by on the intake's thread (its end,
// which lays the station out where the cook's change made it due, its
// refresh and its finish). Whichever runs first, the page must end as a
// kitchen where every station takes every step shows it: a layout that
// cleared the cells after its last order over the other's fresh page, with
// the other's number recorded, would leave that page torn until the
// station's number moves again.
#include "KitchenTest.h"
#include "OrderPathKitchen.h"

#include "stations/KeyCommand.h"
#include "stations/VX7100.h"
#include "stationusers/SingleUserMode.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <string>
#include <thread>

namespace {

constexpr int kRounds = 200;
constexpr int kStation = 0;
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

// The cook's keys of a round: bumps (with their items still open, so
// confirmed) and recalls take turns, so the page loses a panel and takes
// it back.
void PressKeys(COrderPathKitchen& kitchen, int round)
{
    auto& mode = dynamic_cast<CSingleUserMode&>(kitchen.Mode(kStation));
    if (round % 2 == 0) {
        mode.ExecuteCommand(CmdBump);
        mode.ExecuteCommand(CmdDialogYes);
    } else {
        mode.ExecuteCommand(CmdUnbump);
    }
}

void PassStationBy(COrderPathKitchen& kitchen)
{
    auto& device = dynamic_cast<CVX7100&>(*kitchen.Manager().GetStation(kStation));
    device.BeginTransaction(kOtherOrder);
    // Something noted at the station meanwhile: the end's layout is due
    // whether or not the cook's change has landed yet.
    device.NoteChange();
    device.EndTransaction();
    device.Refresh();
    device.FinishTransaction();
}

// Both racing threads run on one core: the scheduler then switches between
// them at any point of a layout, also between a layout's list and the cells
// it clears after it, which two cores would almost never show.
void ShareOneCore(int core)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
}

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

TEST_F(ViewLayoutConcurrency, AKeyAndAnIntakeTransactionLeaveThePageTheOtherPathShows)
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
    for (int id = 1; id <= 4; ++id) {
        nextStep();
        for (COrderPathKitchen* kitchen : {&racing, &everyStep})
            kitchen->Document(GrillOrder(id));
    }
    const int core = FirstCore();
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        nextStep();
        racing.Enter();
        std::latch start(2);
        std::atomic<bool> pressed{false};
        std::thread cook([&] {
            ShareOneCore(core);
            start.arrive_and_wait();
            PressKeys(racing, round);
            pressed = true;
        });
        // Transactions one after another for as long as the key takes, so
        // their layouts meet the key's wherever it lays out.
        std::thread intake([&] {
            ShareOneCore(core);
            start.arrive_and_wait();
            do
                PassStationBy(racing);
            while (!pressed);
        });
        cook.join();
        intake.join();

        everyStep.Enter();
        PressKeys(everyStep, round);
        PassStationBy(everyStep);
        ASSERT_EQ(screen(racing), screen(everyStep));
    }
}

} // namespace
