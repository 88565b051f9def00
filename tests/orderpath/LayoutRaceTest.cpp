// A station's layouts in an intake transaction race the changes other
// threads make to it: a bump at another station, a user's key. Each case
// runs on one thread in the order the threads may interleave: the intake
// begins at the station, the other thread's caller acts, the transaction's
// end lays the station out, then the change lands with its own refresh, and
// the transaction refreshes and finishes. The station must show the change
// exactly as a kitchen where every station takes every step does.
#include "KitchenTest.h"
#include "OrderPathKitchen.h"

#include "orders/Order.h"
#include "stations/KeyCommand.h"
#include "stations/StationTypes.h"
#include "stations/VX7100.h"
#include "stations/VX7KDS.h"
#include "stationusers/KDSUser.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/VirtualKDS.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>

namespace {

const QByteArray kOrderOne = R"(<Transaction><Order ID="1" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                             R"(Category="Grill" Quantity="1"/><Item ID="2" TransType="1" Name="Salad" )"
                             R"(Category="Grill" Quantity="1"/></Order></Transaction>)";
const QByteArray kOrderTwo = R"(<Transaction><Order ID="2" TransType="1"><Item ID="1" TransType="1" Name="Soup" )"
                             R"(Category="Grill" Quantity="1"/></Order></Transaction>)";
// An intake transaction's order that the station under test holds nothing of.
const QString kOtherOrder = QStringLiteral("9");

struct RaceCase {
    const char* name;
    KitchenPlan plan;
    int station;
    // Outside any transaction, before the race.
    std::function<void(COrderPathKitchen&)> before;
    // The other thread's change, landing after the transaction's end
    // began, with the refresh it makes itself.
    std::function<void(COrderPathKitchen&)> change;
};

class LayoutRaceTest : public KitchenTest {
protected:
    // The station's screen in a kitchen that passes untouched stations by
    // and in one where every station takes every step, fed the same steps
    // at the same times, as the order path's comparison feeds them.
    std::pair<std::string, std::string> RunSplit(const RaceCase& race)
    {
        COrderPathKitchen skipping(Folder(), race.plan, true);
        COrderPathKitchen everyStep(Folder(), race.plan, false);
        QDateTime time(QDate(2026, 12, 13), QTime(12, 0, 0));
        std::chrono::milliseconds steady = std::max(skipping.SteadyTime(), everyStep.SteadyTime());
        const auto inStep = [&](const std::function<void(COrderPathKitchen&)>& work) {
            for (COrderPathKitchen* kitchen : {&skipping, &everyStep}) {
                kitchen->SetTime(time, steady);
                kitchen->Enter();
                work(*kitchen);
            }
            // Over a second: a user draws once a second at most.
            time = time.addMSecs(1100);
            steady += std::chrono::milliseconds(1100);
            for (COrderPathKitchen* kitchen : {&skipping, &everyStep}) {
                kitchen->SetTime(time, steady);
                kitchen->DrawAll();
            }
        };
        inStep([](COrderPathKitchen& kitchen) { kitchen.Document(kOrderOne); });
        inStep([](COrderPathKitchen& kitchen) { kitchen.Document(kOrderTwo); });
        if (race.before)
            inStep(race.before);
        inStep([&](COrderPathKitchen& kitchen) {
            auto& device = dynamic_cast<CVX7100&>(*kitchen.Manager().GetStation(race.station));
            device.BeginTransaction(kOtherOrder);
            // A note landing before the end: the end's layout is due and
            // reads the lists before the other thread's change lands.
            device.NoteChange();
            device.EndTransaction();
            race.change(kitchen);
            device.Refresh();
            device.FinishTransaction();
        });
        const QString screen = QStringLiteral("station %1 screen").arg(race.station);
        return {skipping.State()[screen].toStdString(), everyStep.State()[screen].toStdString()};
    }

private:
    QString Folder() { return QDir(path()).filePath(QStringLiteral("kitchen-%1").arg(++m_kitchens)); }

    int m_kitchens = 0;
};

KitchenPlan WithExpediter()
{
    KitchenPlan plan;
    plan.userModes = {0, 0};
    plan.expediter = 1;
    return plan;
}

KitchenPlan OneStation()
{
    KitchenPlan plan;
    plan.userModes = {0, 0};
    return plan;
}

CKDSUser& UserOf(COrderPathKitchen& kitchen, int station)
{
    return dynamic_cast<CSingleUserMode&>(kitchen.Mode(station)).GetUser();
}

TEST_F(LayoutRaceTest, AChangeLandingAfterTheEndBeganIsShown)
{
    const RaceCase cases[] = {
        {"a bump at the cook's station reaches the expediter", WithExpediter(), 1, nullptr,
         [](COrderPathKitchen& kitchen) {
             // The cook's bump, then its notice to the expediter.
             COrders& cook = UserOf(kitchen, 0).GetView().GetMainOrders();
             ASSERT_TRUE(cook.SetItemBumped(QStringLiteral("1"), QStringLiteral("1"), true));
             COrder* order = cook.FindOrder(QStringLiteral("1"));
             kitchen.Mode(1).OnPrepStationEvent(0, order, order->FindItem(QStringLiteral("1")), PrepItemBumped);
         }},
        {"a key moves the cursor off the selected item to the next order", OneStation(), 0,
         [](COrderPathKitchen& kitchen) { kitchen.Command(0, 0, CmdNextItem); },
         [](COrderPathKitchen& kitchen) { UserOf(kitchen, 0).FocusOrder(QStringLiteral("2")); }},
    };
    for (const RaceCase& race : cases) {
        SCOPED_TRACE(race.name);
        const auto [skipping, everyStep] = RunSplit(race);
        EXPECT_EQ(skipping, everyStep);
    }
}

} // namespace
