#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderDisplay.h"
#include "orders/Orders.h"
#include "orders/PreparationSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <thread>

namespace {

// Runs the body in a thread that never lets an exception escape, once all
// workers are up, so that they overlap.
std::thread Worker(std::atomic<int>& started, std::atomic<int>& failures, std::function<void()> body)
{
    return std::thread([&started, &failures, body = std::move(body)] {
        ++started;
        while (started.load() < 3)
            std::this_thread::yield();
        try {
            body();
        } catch (...) {
            ++failures;
        }
    });
}

} // namespace

// The intake adds, the user interface bumps and recalls, the drawing thread
// copies: all through the list's lock, as the station code does. Run under
// the thread sanitizer build as well.
TEST(OrdersConcurrency, IntakeBumpsRecallsAndDrawingShareTheList)
{
    constexpr int rounds = 1500;
    COrders list;
    std::atomic<int> started{0};
    std::atomic<int> failures{0};

    std::thread intake = Worker(started, failures, [&] {
        for (int n = 0; n < rounds; ++n) {
            const QString id = QString::number(n);
            list.AddOrder(id, n % 7 == 0 ? "rush" : "");
            for (int i = 0; i < 3; ++i) {
                CItemXml item;
                item.OrderID = id;
                item.ID = QString::number(i);
                item.Name = i == 2 ? "Soup" : "Bread";
                item.Quantity = 1 + i;
                list.AddItem(&item);
            }
            CCondimentXml condiment;
            condiment.OrderID = id;
            condiment.ItemID = "0";
            condiment.ID = "1";
            condiment.Name = "Butter";
            list.AddCondiment(&condiment);
            list.SetStatus(id, n % 3);
        }
    });

    std::thread ui = Worker(started, failures, [&] {
        for (int n = 0; n < rounds; ++n) {
            list.Lock();
            const QString current = list.GetCurrentID();
            if (!current.isEmpty()) {
                list.SetItemBumped(current, "0", true);
                list.RemoveToHistory(current, true);
            }
            if (n % 3 == 0)
                list.RestoreDeletedOrder(QString());
            if (n % 50 == 0)
                list.Sort(n % 3, n % 2 == 0, true);
            list.Unlock();
            list.SetSelectedItemID(list.GetItemElementID(list.GetFirstID(), "1"));
        }
    });

    std::thread drawing = Worker(started, failures, [&] {
        CPreparationSetting setting;
        setting.SetEnabled(true);
        for (int n = 0; n < rounds; ++n) {
            list.Lock();
            // A screen's worth of panels.
            for (int i = 0; i < std::min(list.GetCount(), 12); ++i) {
                COrderDisplay display;
                display.Copy(list.GetAt(i));
                display.MergeIdenticalItems(false, list.GetAt(i));
                display.ApplyPreparation(list.GetAt(i), &setting);
                display.InsertAddonSeparators(true);
                display.InsertPremodifierLines(true);
                display.AddMessageLines(true);
            }
            list.ClearChanged();
            list.Unlock();
            list.GetNextID(list.GetCurrentID());
        }
    });

    intake.join();
    ui.join();
    drawing.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_LE(list.GetDeletedOrders().GetCount(), CDeletedOrders::DefaultCapacity);
    std::set<QString> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_TRUE(ids.insert(list.GetIDAt(i)).second) << "twice in the list: " << list.GetIDAt(i).toStdString();
}
