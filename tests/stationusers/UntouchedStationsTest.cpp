#include "OrderRecords.h"
#include "RecordingCellLink.h"
#include "StationFixture.h"

#include "stations/KeyCommand.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stations/VX7100.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/UserModes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

namespace {

constexpr int Stations = 3;

// A kitchen of three real stations whose screens are drawn by hand, a
// second apart, into links on simulated controllers. Grill goes to station
// 0, Sides to 1, Drinks to all three (the kitchen mirrors orders); station 2
// sees only the drinks.
class UntouchedStationsTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        InstallUserModes();
        for (int n = 0; n < Stations; ++n)
            WriteStation(n, QStringLiteral("127.0.0.1"), 9);
    }
    void TearDown() override
    {
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

public:
    // Open to the scenario, which runs on either kitchen.
    using Frames = std::array<QList<QByteArray>, Stations>;

    // The frames each station's controller got for one run of the
    // scenario, with the skip on or off.
    Frames Record(bool skip, const QString& database, const std::function<void(UntouchedStationsTest&)>& scenario)
    {
        m_manager = std::make_unique<CVX7KDS>(path(database));
        CVX7KDS::ReloadFlags flags{};
        m_manager->Start(false, flags);
        m_manager->Stop();
        m_manager->SetDistributionMode(2);
        m_manager->SetSkipUntouchedStations(skip);
        CBackupDB& filter = *m_manager->GetBackupDB();
        const std::pair<const char*, const char*> routes[] = {{"Grill", "0"}, {"Sides", "1"}, {"Drinks", "0;1;2"}};
        for (const auto& [category, stations] : routes) {
            filter.AddCategory(category, 0, 0);
            filter.SetCategoryStations(category,
                                       QString::fromLatin1(stations).split(';').join(CBackupDB::GetListSeparator()),
                                       false);
        }
        // Starting and stopping may move the fake clock: both runs begin
        // their screens at the same time.
        clock.set(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
        for (auto& link : m_links) {
            link = std::make_unique<RecordingCellLink>();
            EXPECT_TRUE(link->IsReady());
        }
        DrawAll();
        scenario(*this);
        Frames frames;
        for (int n = 0; n < Stations; ++n) {
            for (const HostFrame& frame : m_links[size_t(n)]->Frames())
                frames[size_t(n)] << QByteArray(1, char(frame.code)) + frame.payload;
        }
        m_manager.reset();
        return frames;
    }

    CUserMode& Mode(int n) { return *dynamic_cast<CVX7100&>(*m_manager->GetStation(n)).GetUserMode(); }

    // Every station draws, a second after the last pass.
    void DrawAll()
    {
        clock.advance(std::chrono::milliseconds(1001));
        for (int n = 0; n < Stations; ++n)
            Mode(n).Draw(m_links[size_t(n)].get());
    }

    // One document's transaction as the intake runs it.
    void Transaction(COrderXml order, std::vector<CItemXml> items = {})
    {
        CVX7KDS& manager = *m_manager;
        manager.BeginTransaction(order.ID);
        manager.DoOrderAction(&order);
        for (CItemXml& item : items)
            manager.DoItemAction(&order, &item);
        manager.RemoveOrderIfEmpty(order.ID);
        manager.EndTransaction();
        manager.UpdatePreparationTimes(order.ID, manager.GetBackupDB());
        manager.RefreshStations();
        manager.ReleaseHeldOrders();
        DrawAll();
    }

    std::unique_ptr<CVX7KDS> m_manager;
    std::array<std::unique_ptr<RecordingCellLink>, Stations> m_links;
};

} // namespace

TEST_F(UntouchedStationsTest, StationsAnOrderDoesNotReachShowTheSameFramesWithoutTheirLayout)
{
    using records::Item;
    using records::Order;
    const auto scenario = [](UntouchedStationsTest& kitchen) {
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
        auto& cook = dynamic_cast<CSingleUserMode&>(kitchen.Mode(0));
        cook.ExecuteCommand(CmdBump);
        kitchen.DrawAll();
        kitchen.Transaction(Order("106"), {Item("106", "1", "Water", "Drinks")});
        cook.ExecuteCommand(CmdUnbump);
        kitchen.DrawAll();
        kitchen.Transaction(Order("102", COrderXml::Modify), {Item("102", "1", "Fries", "Sides", -1, CItemXml::Void)});
        kitchen.Transaction(Order("103", COrderXml::Delete));
        kitchen.Transaction(Order("105"), {Item("105", "1", "Tea", "Drinks"), Item("105", "2", "Salad", "Sides")});
    };
    const Frames skipping = Record(true, QStringLiteral("skip.db"), scenario);
    const Frames everyStation = Record(false, QStringLiteral("all.db"), scenario);
    for (int n = 0; n < Stations; ++n) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(skipping[size_t(n)].isEmpty());
        EXPECT_EQ(skipping[size_t(n)], everyStation[size_t(n)]);
    }
    // The drinks reached station 2, the grill's orders did not.
    const auto shows = [&](int n, const char* text) {
        return std::any_of(skipping[size_t(n)].begin(), skipping[size_t(n)].end(),
                           [&](const QByteArray& frame) { return frame.contains(text); });
    };
    EXPECT_TRUE(shows(2, "Tea"));
    EXPECT_FALSE(shows(2, "Steak"));
    EXPECT_TRUE(shows(1, "Salad"));
}
