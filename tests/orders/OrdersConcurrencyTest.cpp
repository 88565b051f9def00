#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrderDisplay.h"
#include "orders/Orders.h"
#include "orders/OrdersChanged.h"
#include "orders/OrdersLock.h"
#include "orders/PreparationSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include <time.h>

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

// With TZ unset glibc frees and copies the zone's name on every local-time
// conversion, under a lock of its own the thread sanitizer cannot see, and
// orders take local times when built and dropped. Naming the same zone
// once makes it keep the name.
void PinLocalZone()
{
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

} // namespace

// The intake adds, the user interface bumps and recalls, the drawing thread
// copies: all through the list's lock, as the station code does. Run under
// the thread sanitizer build as well.
TEST(OrdersConcurrency, IntakeBumpsRecallsAndDrawingShareTheList)
{
    PinLocalZone();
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
    EXPECT_LE(list.GetDeletedOrders().GetCount(), CDeletedOrders::kDefaultCapacity);
    std::set<QString> ids;
    for (int i = 0; i < list.GetCount(); ++i)
        EXPECT_TRUE(ids.insert(list.GetIDAt(i)).second) << "twice in the list: " << list.GetIDAt(i).toStdString();
}

namespace {

void AddOrderWithItems(COrders& list, const QString& id, int items)
{
    list.AddOrder(id, QString());
    for (int i = 0; i < items; ++i) {
        CItemXml item;
        item.OrderID = id;
        item.ID = QString::number(i);
        item.Name = QStringLiteral("Bread");
        item.Quantity = 1 + i;
        list.AddItem(&item);
    }
}

} // namespace

// The user interface reads and changes orders through WithOrder and WithItem
// while the intake removes and adds them again: the order stays whole for
// the length of each call.
TEST(OrdersConcurrency, WithOrderAndWithItemHoldTheOrderAgainstRemoval)
{
    PinLocalZone();
    constexpr int rounds = 2000;
    COrders list;
    for (int n = 0; n < 5; ++n)
        AddOrderWithItems(list, QString::number(n), 3);
    std::atomic<int> started{0};
    std::atomic<int> failures{0};

    std::thread intake = Worker(started, failures, [&] {
        for (int n = 0; n < rounds; ++n) {
            const QString id = QString::number(n % 5);
            list.RemoveToHistory(id, n % 2 == 0);
            AddOrderWithItems(list, id, 3);
        }
    });
    std::thread reader = Worker(started, failures, [&] {
        for (int n = 0; n < rounds; ++n) {
            const QString id = QString::number(n % 5);
            const std::optional<int> total = list.WithOrder(id, [](const COrder& order) {
                int qty = 0;
                for (int i = 0; i < order.GetItemCount(); ++i)
                    qty += order.GetItemAt(i)->GetCurrentQty();
                return qty;
            });
            if (total && *total > 6)
                ++failures; // never more than the three items of one arrival
        }
    });
    std::thread bumper = Worker(started, failures, [&] {
        for (int n = 0; n < rounds; ++n) {
            const QString id = QString::number(n % 5);
            list.WithItem(id, QStringLiteral("1"), [](CItem& item) {
                item.SetBumped(true);
                item.SetName(QStringLiteral("Toast"));
            });
        }
    });

    intake.join();
    reader.join();
    bumper.join();

    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(list.WithOrder(QStringLiteral("4"), &COrder::GetItemCount), 3);
    EXPECT_FALSE(list.WithOrder(QStringLiteral("missing"), [](const COrder&) {}));
    EXPECT_EQ(list.WithItem(QStringLiteral("0"), QStringLiteral("missing"), &CItem::GetName), std::nullopt);
}

// Recording copies while the source list and the copies change, and while
// a printing thread takes the copies' lock before the source's: the record
// locks both lists together, so neither order of locking deadlocks.
TEST(OrdersConcurrency, ChangeRecordCopiesWhileBothListsChange)
{
    PinLocalZone();
    constexpr int rounds = 1500;
    COrders source;
    COrdersChanged changed;
    for (int n = 0; n < 4; ++n)
        AddOrderWithItems(source, QString::number(n), 2);
    std::atomic<int> started{0};
    std::atomic<int> failures{0};

    std::thread intake = Worker(started, failures, [&] {
        for (int n = 0; n < rounds; ++n) {
            const QString id = QString::number(n % 4);
            source.ModifyItem(id, QStringLiteral("1"), ModifyQty, 1 + n % 9, QString(), 0);
            source.SetServerName(id, QString::number(n));
            if (n % 10 == 0) {
                source.RemoveToHistory(id, false);
                AddOrderWithItems(source, id, 2);
            }
        }
    });
    std::thread recorder = Worker(started, failures, [&] {
        for (int n = 0; n < rounds; ++n) {
            const QString id = QString::number(n % 4);
            changed.RecordItem(id, QStringLiteral("1"), source);
            changed.RecordQtyChange(id, QStringLiteral("0"), -1, source);
            if (n % 25 == 0) {
                // The copies share their texts with the source; the
                // sanitizer cannot follow Qt's shared counts, so the copies
                // go while the source stands still.
                COrdersPairLock both(source, changed.GetCopies());
                changed.Clear();
            }
        }
    });
    std::thread printer = Worker(started, failures, [&] {
        COrders& copies = changed.GetCopies();
        for (int n = 0; n < rounds; ++n) {
            COrdersLock copiesFirst(copies);
            COrdersLock thenSource(source);
            for (int i = 0; i < copies.GetCount(); ++i) {
                // Only items "0" and "1" are ever recorded.
                if (copies.GetAt(i)->GetItemCount() > 2)
                    ++failures;
            }
        }
    });

    intake.join();
    recorder.join();
    printer.join();

    EXPECT_EQ(failures.load(), 0);
}
