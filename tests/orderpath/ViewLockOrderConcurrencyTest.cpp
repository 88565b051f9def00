// Two threads of one station's view, forced into one order by the view's own
// waits: a refresh holding the panels' lock is held at a point inside it
// until the other thread is seen waiting for that lock or has finished.
// The layout preview's queries must wait for the panels holding no list (a
// layout takes its panels, then its list), and two side-summary refreshes
// must not interleave, so the one that read the newest list writes last.
#include "KitchenTest.h"
#include "OrderPathKitchen.h"
#include "PanelsLockWaits.h"

#include "orderdb/BackupDB.h"
#include "orders/Orders.h"
#include "stationusers/KDSUser.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/UserViewQueries.h"
#include "stationusers/VirtualKDS.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace {

QByteArray GrillOrder(int id)
{
    return QStringLiteral(R"(<Transaction><Order ID="%1" TransType="1"><Item ID="1" TransType="1" Name="Steak" )"
                          R"(Category="Grill" Quantity="1"/></Order></Transaction>)")
        .arg(id)
        .toUtf8();
}

CKDSUser& Cook(COrderPathKitchen& kitchen)
{
    return dynamic_cast<CSingleUserMode&>(kitchen.Mode(0)).GetUser();
}

// A gate at the first statement that reads the items on the held thread:
// the side summary's query, which holds the connection while it waits.
class HeldSummaryQuery : public ThreadGate {
public:
    explicit HeldSummaryQuery(CBackupDB& database) : m_db(database.Database().Handle())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &HeldSummaryQuery::OnStatement, this);
    }
    ~HeldSummaryQuery() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    HeldSummaryQuery(const HeldSummaryQuery&) = delete;
    HeldSummaryQuery& operator=(const HeldSummaryQuery&) = delete;

private:
    static int OnStatement(unsigned, void* self, void*, void* sql)
    {
        if (std::strstr(static_cast<const char*>(sql), "from items"))
            static_cast<HeldSummaryQuery*>(self)->Pass();
        return 0;
    }

    sqlite3* m_db;
};

class ViewLockOrderConcurrency : public KitchenTest {
protected:
    QString Folder(const char* name) { return QDir(path()).filePath(QString::fromLatin1(name)); }
};

struct PreviewQuery {
    const char* name;
    std::function<bool(CKDSUser&)> ask; // whether it found what the page shows
};

TEST_F(ViewLockOrderConcurrency, ThePreviewsQueriesWaitForAHeldLayoutHoldingNoList)
{
    KitchenPlan plan;
    plan.userModes = {0};
    COrderPathKitchen kitchen(Folder("kitchen"), plan, true);
    for (int id = 1; id <= 3; ++id)
        kitchen.Document(GrillOrder(id));
    kitchen.Enter();
    CKDSUser& cook = Cook(kitchen);
    const COrdersShow& panels = cook.GetView().GetOrderWindow().GetOrdersShow();
    const QRect area = UserViewQueries::OrderArea(cook);
    const PreviewQuery queries[] = {
        {"the order area", [&](CKDSUser& user) { return UserViewQueries::OrderArea(user) == area; }},
        {"the panel at a cell",
         [&](CKDSUser& user) {
             int column = -1;
             int row = -1;
             return UserViewQueries::FindOrderPanelCell(user, area.left() + 1, area.top() + 1, column, row);
         }},
    };
    for (const PreviewQuery& query : queries) {
        SCOPED_TRACE(query.name);
        // The layout holds its panels at the due check's clock reading,
        // before it takes the list.
        HoldingClock clock(kitchen.Time(), HoldingClock::EpochMsecs);
        clock.set(kitchen.Time(), kitchen.SteadyTime());
        ScopedClock useClock(clock);
        PanelsWaiters waiters;
        std::thread layout([&] {
            clock.HoldThisThread();
            cook.GetView().RefreshOrders();
            waiters.FinishedHere();
        });
        if (!clock.WaitUntilHeld()) {
            clock.Open();
            layout.join();
            FAIL() << "the layout never read the clock";
        }
        bool found = false;
        std::thread preview([&] {
            found = query.ask(cook);
            waiters.FinishedHere();
        });
        const PanelsWaiters::Seen seen = waiters.WaitFor(panels, preview.get_id());
        clock.Open();
        if (!waiters.WaitUntilFinished(layout.get_id()) || !waiters.WaitUntilFinished(preview.get_id())) {
            ADD_FAILURE() << "the layout and the query wait for each other: the query holds a list";
            std::fflush(stdout);
            std::_Exit(EXIT_FAILURE);
        }
        layout.join();
        preview.join();
        EXPECT_TRUE(seen == PanelsWaiters::Seen::Waiting) << "the query never waited for the held layout";
        EXPECT_TRUE(found);
    }
}

TEST_F(ViewLockOrderConcurrency, TheSideSummaryRefreshThatReadTheNewestListWritesLast)
{
    KitchenPlan plan;
    plan.userModes = {0};
    plan.sideSummary = true;
    COrderPathKitchen kitchen(Folder("kitchen"), plan, true);
    for (int id = 1; id <= 3; ++id)
        kitchen.Document(GrillOrder(id));
    kitchen.Enter();
    CVirtualKDS& view = Cook(kitchen).GetView();
    ASSERT_TRUE(view.IsSideSummaryShown());
    ASSERT_FALSE(view.GetSideSummary().GetEntries().empty());

    PanelsWaiters waiters;
    HeldSummaryQuery query(*kitchen.Manager().GetBackupDB());
    view.GetMainOrders().SetChanged(true);
    // The older refresh has read the three orders and is held in its query.
    std::thread older([&] {
        query.HoldThisThread();
        view.RefreshOrders();
        waiters.FinishedHere();
    });
    if (!query.WaitUntilHeld()) {
        query.Open();
        older.join();
        FAIL() << "the summary never queried its items";
    }
    // The newer list is empty: its summary is read without the database.
    view.GetMainOrders().RemoveAll();
    std::thread newer([&] {
        view.RefreshOrders();
        waiters.FinishedHere();
    });
    const PanelsWaiters::Seen seen = waiters.WaitFor(view.GetOrderWindow().GetOrdersShow(), newer.get_id());
    query.Open();
    older.join();
    newer.join();
    EXPECT_TRUE(seen != PanelsWaiters::Seen::Neither) << "the newer refresh neither waited nor finished";
    EXPECT_TRUE(view.GetSideSummary().GetEntries().empty()) << "the refresh that read the older list wrote last";
}

} // namespace
