// Every writer of one station's order panels from a thread of its own at
// once: intake transactions that lay the station out, the cook's format,
// page and other keys, touches and the status pass's drawing. Under the
// sanitizers a cell freed by a format switch while a layout or a draw
// writes it, or a page read while a layout writes it, stops the test; after
// the threads, a transaction that passes the station by must leave the page
// a fresh layout draws, with every order still on its list.
#include "FakeClock.h"
#include "KitchenTest.h"
#include "OrderPathKitchen.h"
#include "RecordingCellLink.h"
#include "WaitLimit.h"

#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "stations/KeyCommand.h"
#include "stations/VX7100.h"
#include "stationusers/KDSUser.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/TwoUserMode.h"
#include "stationusers/VirtualKDS.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTest>
#include <QTime>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStation = 0;
// More than a page of any format holds, so page keys turn pages.
constexpr int kOrders = 24;
// Each thread's rounds at least, however slow the machine.
constexpr int kMinRounds = 40;
constexpr std::chrono::seconds kRunFor{2};
// An intake transaction's order that the station holds nothing of.
const QString kOtherOrder = QStringLiteral("9999");

QByteArray GrillOrder(int id)
{
    return QStringLiteral(R"(<Transaction><Order ID="%1" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                          R"(Category="Grill" Quantity="1"/><Item ID="2" TransType="1" Name="Fries" )"
                          R"(Category="Grill" Quantity="%2"/></Order></Transaction>)")
        .arg(id)
        .arg(id % 3 + 1)
        .toUtf8();
}

// What one thread does, round after round.
using Work = std::function<void(COrderPathKitchen&, int round)>;

// An intake transaction that lays the station out and changes nothing there.
void PassBy(COrderPathKitchen& kitchen, int station)
{
    auto& device = dynamic_cast<CVX7100&>(*kitchen.Manager().GetStation(station));
    device.BeginTransaction(kOtherOrder);
    // Something noted at the station meanwhile: the end's layout is due.
    device.NoteChange();
    device.EndTransaction();
    device.Refresh();
    device.FinishTransaction();
}

void PassStationBy(COrderPathKitchen& kitchen, int)
{
    PassBy(kitchen, kStation);
}

// A second passes for the draw at every round: each one draws.
void StatusPass(COrderPathKitchen& kitchen, int)
{
    kitchen.PassDrawStep();
    kitchen.DrawAll();
}

void FormatKey(COrderPathKitchen& kitchen, int)
{
    kitchen.Command(kStation, 0, CmdChangeFormat);
}

void PageKeys(COrderPathKitchen& kitchen, int round)
{
    kitchen.Command(kStation, 0, round % 3 == 2 ? CmdPageUp : CmdPageDown);
}

// Keys that move the focus, select items, redraw and open and close the
// summary, and a touch on the panels: none takes an order off its list.
void OtherKeys(COrderPathKitchen& kitchen, int round)
{
    static const int keys[] = {CmdHighlightNext, CmdNextItem,      CmdHighlightPrevious, CmdRefresh,
                               CmdHighlightLast, CmdPreviousItem,  CmdHighlightFirst,    CmdSummary,
                               CmdSummary,       CmdHighlightNext, CmdNextItem,          CmdRefresh};
    const int key = keys[round % std::size(keys)];
    if (round % 5 == 4)
        kitchen.Touch(kStation, 2 + round % 30, 1 + round % 10);
    else
        kitchen.Command(kStation, 0, key);
}

// Both users of a two-user station: their format keys among the rest.
void BothUsersKeys(COrderPathKitchen& kitchen, int round)
{
    static const int keys[] = {CmdChangeFormat, CmdPageDown,      CmdHighlightNext, CmdChangeFormatSecond,
                               CmdPageUp,       CmdNextItem,      CmdRefresh,       CmdHighlightPrevious};
    kitchen.Command(kStation, round % 2, keys[(round / 2) % std::size(keys)]);
}

struct StressCase {
    const char* name;
    int userMode; // 0 one user, 1 two users
    std::vector<Work> threads;
};

void PrintTo(const StressCase& stress, std::ostream* out)
{
    *out << stress.name;
}

class ViewPanelsConcurrency : public KitchenTest, public testing::WithParamInterface<StressCase> {
protected:
    QString Folder(const char* name) { return QDir(path()).filePath(QString::fromLatin1(name)); }

    // Each work on a thread of its own until all ran long enough, each at
    // least its rounds.
    static void RunTogether(COrderPathKitchen& kitchen, const std::vector<Work>& works)
    {
        std::atomic<bool> stop{false};
        std::vector<std::atomic<int>> rounds(works.size());
        std::vector<std::thread> threads;
        for (size_t i = 0; i < works.size(); ++i) {
            threads.emplace_back([&, i] {
                for (int round = 0; !stop; ++round) {
                    works[i](kitchen, round);
                    rounds[i] = round + 1;
                }
            });
        }
        const auto start = std::chrono::steady_clock::now();
        const auto enough = [&] {
            for (const auto& done : rounds) {
                if (done < kMinRounds)
                    return false;
            }
            return std::chrono::steady_clock::now() - start >= kRunFor;
        };
        // Progress, not a fixed time: a loaded machine only takes longer.
        // Meanwhile this thread runs the events of the simulated controller,
        // which reads what the status pass draws.
        std::vector<int> seen(works.size(), 0);
        auto lastProgress = std::chrono::steady_clock::now();
        while (!enough()) {
            QTest::qWait(10);
            bool moved = false;
            for (size_t i = 0; i < works.size(); ++i) {
                moved = moved || rounds[i] != seen[i];
                seen[i] = rounds[i];
            }
            if (moved)
                lastProgress = std::chrono::steady_clock::now();
            else if (std::chrono::steady_clock::now() - lastProgress > kWaitLimit)
                break;
        }
        stop = true;
        for (std::thread& thread : threads)
            thread.join();
        for (size_t i = 0; i < works.size(); ++i)
            EXPECT_GE(rounds[i], kMinRounds) << "thread " << i << " stood still";
    }
};

// A clock whose pauses on one thread last until the test opens them: a
// drawing thread writing to a controller that takes nothing more waits in
// the link's retry pauses for as long as the controller stays so.
class StalledWritesClock : public FakeClock {
public:
    explicit StalledWritesClock(const QDateTime& start) : FakeClock(start) {}

    void Stall(std::thread::id thread) { m_stalled = thread; }
    void sleep(std::chrono::milliseconds duration) override
    {
        if (std::this_thread::get_id() != m_stalled.load())
            return FakeClock::sleep(duration);
        std::unique_lock lock(m_mutex);
        m_waiting = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    bool WaitUntilStalled()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, kWaitLimit, [this] { return m_waiting; });
    }
    void Open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::atomic<std::thread::id> m_stalled{};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_waiting = false;
    bool m_open = false;
};

// Each case in a process of its own: a case the sanitizers stop says which.
TEST_P(ViewPanelsConcurrency, EveryWriterLeavesThePageAFreshLayoutDraws)
{
    const StressCase& stress = GetParam();
    {
        KitchenPlan plan;
        plan.userModes = {stress.userMode};
        COrderPathKitchen kitchen(Folder("kitchen"), plan, true);
        QDateTime time(QDate(2026, 12, 13), QTime(12, 0, 0));
        for (int id = 1; id <= kOrders; ++id) {
            time = time.addMSecs(1100);
            kitchen.SetTime(time, kitchen.SteadyTime() + std::chrono::milliseconds(1100));
            kitchen.Document(GrillOrder(id));
        }
        kitchen.Enter();
        RunTogether(kitchen, stress.threads);
        CUserMode& mode = kitchen.Mode(kStation);
        const auto cookOf = [&](int user) -> CKDSUser& {
            return stress.userMode == 0 ? dynamic_cast<CSingleUserMode&>(mode).GetUser()
                                        : dynamic_cast<CTwoUserMode&>(mode).GetUser(user);
        };
        // A summary a key left open covers the panels: closed by its key.
        for (int user = 0; user < stress.userMode + 1; ++user) {
            if (cookOf(user).IsSummaryMode())
                kitchen.Command(kStation, user, CmdSummary);
        }

        // A transaction passing by shows what a fresh layout of the lists
        // shows. Each page is drawn whole, once a second passed for the draw.
        PassStationBy(kitchen, 0);
        kitchen.PassDrawStep();
        EXPECT_TRUE(kitchen.RedrawPanels(kStation)) << "the page the transaction left was not drawn";
        const QString key = QStringLiteral("station %1 screen").arg(kStation);
        const std::string passed = kitchen.State()[key].toStdString();
        for (int user = 0; user < stress.userMode + 1; ++user) {
            CKDSUser& cook = cookOf(user);
            cook.GetView().GetOrderWindow().GetOrdersShow().ForgetDrawn();
            cook.RefreshOrders();
            COrders& main = cook.GetView().GetMainOrders();
            if (user == 0) {
                COrdersLock lock(main);
                EXPECT_EQ(main.GetCount(), kOrders);
            }
        }
        kitchen.PassDrawStep();
        EXPECT_TRUE(kitchen.RedrawPanels(kStation)) << "the fresh layout was not drawn";
        EXPECT_EQ(passed, kitchen.State()[key].toStdString());
    }
}

// The status pass draws a station into a controller that takes nothing:
// its writes are refused, as a full socket refuses them, and every retry
// pause lasts until the test ends it. Meanwhile the intake lays that
// station and another out: the panels' lock is never held while a frame
// goes to a controller.
TEST_F(ViewPanelsConcurrency, AControllerThatTakesNothingHoldsNoLayoutBack)
{
    KitchenPlan plan;
    plan.userModes = {0, 0};
    COrderPathKitchen kitchen(Folder("kitchen"), plan, true);
    for (int id = 1; id <= 4; ++id)
        kitchen.Document(GrillOrder(id));
    RecordingCellLink stalled;
    ASSERT_TRUE(stalled.IsReady());
    kitchen.Enter();
    CVirtualKDS& view = dynamic_cast<CSingleUserMode&>(kitchen.Mode(kStation)).GetUser().GetView();
    // Everything else drawn once: the stalled draw writes the panels alone.
    view.Draw(&stalled);
    stalled.RefuseWrites(1 << 30);
    view.GetOrderWindow().Invalidate();

    StalledWritesClock clock(kitchen.Time());
    ScopedClock useClock(clock);
    std::thread status([&] {
        clock.Stall(std::this_thread::get_id());
        view.Draw(&stalled);
    });
    const bool stalledInDraw = clock.WaitUntilStalled();

    std::atomic<bool> laidOut{false};
    std::mutex doneMutex;
    std::condition_variable done;
    std::thread intake([&] {
        for (int station : {kStation, 1})
            PassBy(kitchen, station);
        std::lock_guard lock(doneMutex);
        laidOut = true;
        done.notify_all();
    });
    bool finished = false;
    {
        std::unique_lock lock(doneMutex);
        finished = done.wait_for(lock, kWaitLimit, [&] { return laidOut.load(); });
    }
    clock.Open();
    intake.join();
    status.join();
    EXPECT_TRUE(stalledInDraw) << "the draw never waited on the controller";
    EXPECT_TRUE(finished) << "the layouts waited for the draw's writes";
}

INSTANTIATE_TEST_SUITE_P(
    Writers, ViewPanelsConcurrency,
    testing::Values(StressCase{"FormatKeyBesideIntakeLayouts", 0, {PassStationBy, FormatKey}},
                    StressCase{"PageKeysBesideIntakeLayouts", 0, {PassStationBy, PageKeys}},
                    StressCase{"OtherKeysAndTouchesBesideIntakeLayouts", 0, {PassStationBy, OtherKeys}},
                    StressCase{"StatusPassBesideIntakeLayouts", 0, {PassStationBy, StatusPass}},
                    StressCase{"FormatKeyBesideTheStatusPassAlone", 0, {FormatKey, StatusPass}},
                    StressCase{"KeysBesideIntakeAndTheStatusPass", 0, {PassStationBy, FormatKey, PageKeys, StatusPass}},
                    StressCase{"TwoUsersKeysBesideIntakeAndTheStatusPass", 1, {PassStationBy, BothUsersKeys, StatusPass}}),
    [](const testing::TestParamInfo<StressCase>& info) { return std::string(info.param.name); });

} // namespace
