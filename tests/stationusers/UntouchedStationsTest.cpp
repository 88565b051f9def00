#include "OrderRecords.h"
#include "RecordingCellLink.h"
#include "ScreenSnapshot.h"
#include "StationFixture.h"

#include "common/SysSetting.h"
#include "orders/PreparationSetting.h"
#include "stations/ControllerFrame.h"
#include "stations/KeyCommand.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stations/VX7100.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/TwoUserMode.h"
#include "stationusers/UserModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int Stations = 3;
// The system options that switch preparation times on and choose how a
// waiting item shows.
constexpr int kOptionPreparationEnabled = 1000;
constexpr int kOptionPreparationMethod = 1002;
constexpr int kNoPreparation = -1;

class UntouchedStationsTest;
using Scenario = std::function<void(UntouchedStationsTest&)>;

struct Case {
    const char* name;
    int userMode;
    int preparation;
    Scenario scenario;
    // A text that reaches station 2, one that does not.
    const char* atTwo;
    const char* notAtTwo;
};

// The row's name, not its bytes, in a failure.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// A kitchen of three real stations whose screens are drawn by hand, a
// second apart, into links on simulated controllers. Grill goes to station
// 0, Sides to 1, Drinks to all three (the kitchen mirrors orders); station 2
// sees only the drinks.
class UntouchedStationsTest : public StationFixture, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        InstallUserModes();
    }

    // Every station in the user mode, preparation times shown by the method
    // (or off).
    void SetUpKitchen(int userMode, int preparation)
    {
        for (int n = 0; n < Stations; ++n)
            WriteStation(n, QStringLiteral("127.0.0.1"), 9, userMode);
        CSysSetting system;
        system.Load();
        system.SetOptionBool(kOptionPreparationEnabled, preparation != kNoPreparation);
        if (preparation != kNoPreparation)
            system.SetOption(kOptionPreparationMethod, preparation);
        ASSERT_TRUE(system.Save());
    }
    void TearDown() override
    {
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

public:
    // Open to the scenario, which runs on either kitchen.
    // What a station's controller showed after each pass that changed its
    // screen, between what else it was sent (beeps, printing) in order.
    // Frames that draw a cell again as it was are not in it: a layout that
    // changed a cell and the next that changed it back redraw it unchanged.
    using Shown = std::array<QStringList, Stations>;

    // What each station's controller showed for one run of the scenario,
    // with the skip on or off.
    Shown Record(bool skip, const QString& database, const Scenario& scenario)
    {
        // The kitchen starts in the morning and its screens at noon, the clock
        // only going forward: a clock set back lays every station out, which
        // would hide what a skip leaves out.
        clock.set(QDateTime(QDate(2026, 12, 13), QTime(6, 0, 0)));
        m_manager = std::make_unique<CVX7KDS>(path(database));
        CVX7KDS::ReloadFlags flags{};
        m_manager->Start(false, flags);
        m_manager->Stop();
        m_manager->SetDistributionMode(2);
        m_manager->SetPassUntouchedStationsBy(skip);
        CBackupDB& filter = *m_manager->GetBackupDB();
        const std::pair<const char*, const char*> routes[] = {{"Grill", "0"}, {"Sides", "1"}, {"Drinks", "0;1;2"}};
        for (const auto& [category, stations] : routes) {
            filter.AddCategory(category, 0, 0);
            filter.SetCategoryStations(category,
                                       QString::fromLatin1(stations).split(';').join(CBackupDB::GetListSeparator()),
                                       false);
        }
        // A category's items start so that they are ready with its longest.
        const std::tuple<const char*, const char*, float> prepTimes[] = {
            {"Grill", "Steak", 10}, {"Grill", "Burger", 4}, {"Grill", "Roast", 20}, {"Sides", "Fries", 3},
            {"Sides", "Salad", 1},  {"Drinks", "Cola", 1},  {"Drinks", "Tea", 5}};
        for (const auto& [category, name, minutes] : prepTimes) {
            filter.AddFilterItem(name, category);
            filter.SetItemPrepTime(category, name, minutes);
        }
        // Starting and stopping move the fake clock by as long as the
        // threads take to stop: both runs begin their screens at noon.
        const QDateTime opening(QDate(2026, 12, 13), QTime(12, 0, 0));
        EXPECT_LT(clock.now(), opening) << qPrintable(clock.now().toString(Qt::ISODate));
        clock.set(opening);
        for (auto& link : m_links) {
            link = std::make_unique<RecordingCellLink>();
            EXPECT_TRUE(link->IsReady());
        }
        m_shown = {};
        m_framesSeen = {};
        DrawAll();
        scenario(*this);
        m_manager.reset();
        return m_shown;
    }

    CUserMode& Mode(int n) { return *dynamic_cast<CVX7100&>(*m_manager->GetStation(n)).GetUserMode(); }

    // The first user's bump bar at station n.
    void Cook(int n, int command)
    {
        if (auto* one = dynamic_cast<CSingleUserMode*>(&Mode(n)))
            one->ExecuteCommand(command);
        else
            dynamic_cast<CTwoUserMode&>(Mode(n)).ExecuteCommand(0, command);
    }

    // Every station draws, a second after the last pass.
    void DrawAll()
    {
        clock.advance(std::chrono::milliseconds(1001));
        for (int n = 0; n < Stations; ++n) {
            Mode(n).Draw(m_links[size_t(n)].get());
            Note(n);
        }
    }

    void Note(int n)
    {
        const RecordingCellLink& link = *m_links[size_t(n)];
        const QList<HostFrame> frames = link.Frames();
        QStringList& shown = m_shown[size_t(n)];
        // Without a frame since the last note the screen is the one noted.
        if (!shown.isEmpty() && frames.size() == m_framesSeen[size_t(n)])
            return;
        for (qsizetype i = m_framesSeen[size_t(n)]; i < frames.size(); ++i) {
            if (!IsDrawingFrame(frames[i].code))
                shown << QString::fromLatin1((QByteArray(1, char(frames[i].code)) + frames[i].payload).toHex(' '));
        }
        m_framesSeen[size_t(n)] = frames.size();
        const QString screen = ScreenSnapshot(link.Screen());
        if (shown.isEmpty() || shown.last() != screen)
            shown << screen;
    }

    // The kitchen's clock corrected, as a manager setting it back would.
    void SetClockBack(int minutes) { clock.set(clock.now().addSecs(-60 * minutes)); }

    // Minutes go by, every station drawing each second.
    void Wait(int minutes)
    {
        for (int second = 0; second < minutes * 60; ++second)
            DrawAll();
    }

    // One document's transaction as the intake runs it: a document without
    // items ends without the refresh.
    void Transaction(COrderXml order, std::vector<CItemXml> items = {})
    {
        CVX7KDS& manager = *m_manager;
        manager.BeginTransaction(order.ID);
        manager.DoOrderAction(&order);
        if (order.TransType == COrderXml::Delete || items.empty()) {
            manager.EndTransaction();
        } else {
            for (CItemXml& item : items)
                manager.DoItemAction(&order, &item);
            manager.RemoveOrderIfEmpty(order.ID);
            manager.EndTransactionAndRefresh(order.ID, manager.GetBackupDB());
        }
        manager.ReleaseHeldOrders();
        DrawAll();
    }

    std::unique_ptr<CVX7KDS> m_manager;
    std::array<std::unique_ptr<RecordingCellLink>, Stations> m_links;
    Shown m_shown;
    std::array<qsizetype, Stations> m_framesSeen{};
};

} // namespace

namespace {

using records::Item;
using records::Order;

// Orders for one station, for two and for all three, changed, bumped,
// recalled, voided and deleted.
void Rush(UntouchedStationsTest& kitchen)
{
    kitchen.Transaction(Order("101"), {Item("101", "1", "Steak", "Grill")});
    kitchen.Transaction(Order("102"), {Item("102", "1", "Fries", "Sides"), Item("102", "2", "Steak", "Grill")});
    kitchen.Transaction(Order("103"), {Item("103", "1", "Cola", "Drinks")});
    kitchen.Transaction(Order("104"), {Item("104", "1", "Mystery", "Nowhere")});
    COrderXml moved = Order("101", COrderXml::Modify);
    moved.GuestTable = QStringLiteral("T9");
    moved.SetHasGuestTable(true);
    kitchen.Transaction(moved);
    // Station 0's cook bumps the first order from the bump bar, and
    // recalls it.
    kitchen.Cook(0, CmdBump);
    kitchen.DrawAll();
    kitchen.Transaction(Order("106"), {Item("106", "1", "Water", "Drinks")});
    kitchen.Cook(0, CmdUnbump);
    kitchen.DrawAll();
    kitchen.Transaction(Order("102", COrderXml::Modify), {Item("102", "1", "Fries", "Sides", -1, CItemXml::Void)});
    kitchen.Transaction(Order("103", COrderXml::Delete));
    kitchen.Transaction(Order("105"), {Item("105", "1", "Tea", "Drinks"), Item("105", "2", "Salad", "Sides")});
}

// Items that wait for the longest of their category: a new item's wait is
// known only once the preparation times are applied, after its station's
// list changed; a later, longer item moves the wait of one not yet due.
void Pacing(UntouchedStationsTest& kitchen)
{
    kitchen.Transaction(Order("201"), {Item("201", "1", "Steak", "Grill"), Item("201", "2", "Burger", "Grill")});
    kitchen.Transaction(Order("202"), {Item("202", "1", "Salad", "Sides"), Item("202", "2", "Tea", "Drinks")});
    kitchen.Wait(1);
    kitchen.Transaction(Order("202", COrderXml::Modify), {Item("202", "3", "Fries", "Sides"), Item("202", "4", "Cola", "Drinks")});
    kitchen.Transaction(Order("201", COrderXml::Modify), {Item("201", "3", "Roast", "Grill")});
    kitchen.Wait(5);
    kitchen.Transaction(Order("203"), {Item("203", "1", "Cola", "Drinks"), Item("203", "2", "Tea", "Drinks")});
    kitchen.Transaction(Order("202", COrderXml::Delete));
    kitchen.Wait(1);
}

// Cola waits at every station for the longest drink, falls due and blinks
// while only station 1's order changes, every second. The seconds before
// the first order set when Cola falls due between the draws' own layouts;
// the clock may be set back a minute at one of those seconds.
void PassedBy(UntouchedStationsTest& kitchen, int secondsBefore, int setBackAt = -1)
{
    for (int second = 0; second < secondsBefore; ++second)
        kitchen.DrawAll();
    kitchen.Transaction(Order("401"), {Item("401", "1", "Cola", "Drinks"), Item("401", "2", "Tea", "Drinks")});
    kitchen.Transaction(Order("402"), {Item("402", "1", "Fries", "Sides")});
    for (int second = 0; second < 5 * 60; ++second) {
        if (second == setBackAt)
            kitchen.SetClockBack(1);
        COrderXml moved = Order("402", COrderXml::Modify);
        moved.GuestTable = QString::number(second % 10);
        moved.SetHasGuestTable(true);
        kitchen.Transaction(moved);
    }
}

// Empty when a station showed the same both times, else where they part.
std::string Difference(const QStringList& got, const QStringList& expected)
{
    const qsizetype common = std::min(got.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (got[i] == expected[i])
            continue;
        // The lines that differ.
        const QStringList gotLines = got[i].split(QLatin1Char('\n'));
        const QStringList expectedLines = expected[i].split(QLatin1Char('\n'));
        std::string lines;
        for (qsizetype k = 0; k < std::max(gotLines.size(), expectedLines.size()); ++k) {
            const QString one = gotLines.value(k), other = expectedLines.value(k);
            if (one != other)
                lines += "\n" + std::to_string(k) + ": " + one.toStdString() + "\n   " + other.toStdString();
        }
        return "step " + std::to_string(i) + ":" + lines;
    }
    if (got.size() != expected.size())
        return std::to_string(got.size()) + " steps instead of " + std::to_string(expected.size());
    return {};
}

} // namespace

// Each case once with the skip and once laying every station out.
TEST_P(UntouchedStationsTest, StationsShowTheSameScreensAsWhenEveryStationWasLaidOut)
{
    const Case& c = GetParam();
    SetUpKitchen(c.userMode, c.preparation);
    const Shown skipping = Record(true, QStringLiteral("skip.db"), c.scenario);
    const Shown everyStation = Record(false, QStringLiteral("all.db"), c.scenario);
    for (int n = 0; n < Stations; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(skipping[size_t(n)].isEmpty());
        EXPECT_EQ(Difference(skipping[size_t(n)], everyStation[size_t(n)]), "");
    }
    const auto shows = [&](int n, const char* text) {
        return std::any_of(skipping[size_t(n)].begin(), skipping[size_t(n)].end(),
                           [&](const QString& step) { return step.contains(QLatin1String(text)); });
    };
    EXPECT_TRUE(shows(2, c.atTwo));
    EXPECT_FALSE(shows(2, c.notAtTwo));
}

namespace {

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

const Scenario dueBetweenLayouts = [](UntouchedStationsTest& kitchen) { PassedBy(kitchen, 1); };
const Scenario dueAtALayout = [](UntouchedStationsTest& kitchen) { PassedBy(kitchen, 0); };
// Set back a minute while Cola blinks.
const Scenario clockSetBack = [](UntouchedStationsTest& kitchen) { PassedBy(kitchen, 1, 244); };

} // namespace

// Orders for one station, for two and for all three.
INSTANTIATE_TEST_SUITE_P(
    Orders, UntouchedStationsTest,
    ::testing::Values(
        Case{"one user, no preparation times", 0, kNoPreparation, Rush, "Tea", "Steak"},
        Case{"two users, no preparation times", 1, kNoPreparation, Rush, "Tea", "Steak"},
        Case{"waiting items coloured", 0, CPreparationSetting::ColourWaiting, Pacing, "Cola", "Burger"},
        Case{"waiting items hidden", 0, CPreparationSetting::HideWaiting, Pacing, "Cola", "Burger"},
        Case{"two users, waiting items coloured", 1, CPreparationSetting::ColourWaiting, Pacing, "Cola", "Burger"},
        Case{"two users, waiting items hidden", 1, CPreparationSetting::HideWaiting, Pacing, "Cola", "Burger"}),
    CaseName);

// The clock alone changes what a station passed by shows.
INSTANTIATE_TEST_SUITE_P(
    ClockAlone, UntouchedStationsTest,
    ::testing::Values(
        Case{"an item falls due passed by", 0, CPreparationSetting::ColourWaiting, dueBetweenLayouts, "Cola", "Fries"},
        Case{"two users, an item falls due passed by", 1, CPreparationSetting::HideWaiting, dueBetweenLayouts, "Cola",
             "Fries"},
        Case{"two users, an item blinks passed by", 1, CPreparationSetting::HideWaiting, dueAtALayout, "Cola",
             "Fries"},
        Case{"the clock set back", 1, CPreparationSetting::ColourWaiting, clockSetBack, "Cola", "Fries"}),
    CaseName);
