/*
 * Compares two restarts of one randomly drawn kitchen: orders restored station by station with
 * draws in between, and orders restored completely before the first draw. The settings are written
 * first, then a day of orders is run into one database, and each restart works on its own copy of
 * it. What a restart leaves is turned into named lists of text lines, which are compared part by
 * part. Time is a shared fake clock moved by hand, so both restarts have to set and advance it
 * alike for their results to match.
 */
#include "AnsweringProbe.h"
#include "OrderRecords.h"
#include "RecordingCellLink.h"
#include "StationFixture.h"

#include "common/SysSetting.h"
#include "common/VXSettingOptionIds.h"
#include "orderdb/CppSQLite3DB.h"
#include "orderdb/CppSQLite3Query.h"
#include "orders/Item.h"
#include "orders/Order.h"
#include "orders/Orders.h"
#include "orders/OrdersLock.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stations/VX7100.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/TwoUserMode.h"
#include "stationusers/UserModes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace {

using records::Item;
using records::Order;

// The manager's threads pause without moving the kitchen's time: both
// restarts see the same clock.
class StillClock : public FakeClock {
public:
    using FakeClock::FakeClock;
    // Sleeps a real millisecond whatever was asked for: a waiting thread gives up the processor
    // instead of spinning, and long pauses cost the test nothing.
    void sleep(std::chrono::milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
};

// A kitchen drawn from a seed: Normal stations with one or two users, an
// Expediter, categories routed to some Normal stations, automatic bumps
// (of shown and of parked orders) on some users, mirroring on, and holding
// on or off with a small limit.
struct Kitchen {
    struct Station {
        int userMode = 0;
        bool expediter = false;
        // These three switches are written for user A and user B alike, also on a station with one
        // user.
        bool autoBump = false;
        bool autoBumpRestore = false;
        bool autoBumpParked = false;
    };
    struct Sent {
        COrderXml order;
        std::vector<CItemXml> items;
        // Sent an hour before the restart, else ten minutes before.
        bool old = false;
    };

    std::vector<Station> stations;
    // Station numbers by category; MakeKitchen leaves no list empty and never puts the Expediter
    // in one.
    std::map<QString, std::vector<int>> categories;
    bool holding = false;
    int holdLimit = 0;
    std::vector<Sent> orders;
    std::string description;
};

// Each draw takes the next number from one generator, so the sequence of draws is part of what a
// seed means: adding or moving one changes whatever is drawn after it.
Kitchen MakeKitchen(unsigned seed)
{
    std::mt19937 random(seed);
    // The remainder runs from 0 to 99, so chance(40) holds for 0 to 39.
    const auto chance = [&](int percent) { return int(random() % 100) < percent; };
    // Both ends are included: pick(3, 5) adds a remainder of 0, 1 or 2 to 3. An upper end one
    // below the lower would divide by zero.
    const auto pick = [&](int from, int to) { return from + int(random() % unsigned(to - from + 1)); };
    Kitchen kitchen;
    const int count = pick(3, 5);
    const int expediter = pick(0, count - 1);
    for (int n = 0; n < count; ++n) {
        Kitchen::Station station;
        station.userMode = chance(40) ? 1 : 0;
        station.expediter = n == expediter;
        station.autoBump = chance(70);
        station.autoBumpRestore = chance(50);
        station.autoBumpParked = chance(50);
        kitchen.stations.push_back(station);
    }
    std::vector<int> normal;
    for (int n = 0; n < count; ++n) {
        if (n != expediter)
            normal.push_back(n);
    }
    for (const char* category : {"Grill", "Fry", "Salad", "Bar"}) {
        std::vector<int>& routed = kitchen.categories[QString::fromLatin1(category)];
        for (int n : normal) {
            if (chance(50))
                routed.push_back(n);
        }
        // A category no station drew gets one at random. There are at least three stations and one
        // Expediter, so normal holds two or more and the range is never empty.
        if (routed.empty())
            routed.push_back(normal[size_t(pick(0, int(normal.size()) - 1))]);
    }
    kitchen.holding = chance(60);
    kitchen.holdLimit = pick(1, 4);
    const char* names[] = {"Steak", "Fries", "Salad", "Cola", "Burger", "Soup"};
    const char* categoryNames[] = {"Grill", "Fry", "Salad", "Bar"};
    const int orders = pick(4, 10);
    for (int i = 0; i < orders; ++i) {
        Kitchen::Sent sent;
        const QString id = QString::number(100 + i);
        sent.order = Order(id);
        if (chance(15)) {
            sent.order.Parked = true;
            sent.order.SetHasParked(true);
        }
        const int items = pick(1, 3);
        for (int k = 0; k < items; ++k)
            sent.items.push_back(Item(id, QString::number(k + 1), QString::fromLatin1(names[pick(0, 5)]),
                                      QString::fromLatin1(categoryNames[pick(0, 3)])));
        sent.old = chance(60);
        kitchen.orders.push_back(sent);
    }
    // Printed with a failure through SCOPED_TRACE, so the log tells which kitchen broke.
    kitchen.description = "seed " + std::to_string(seed) + ": " + std::to_string(count) + " stations, expediter "
                          + std::to_string(expediter) + ", "
                          + (kitchen.holding ? "holding " + std::to_string(kitchen.holdLimit) : "no holding") + ", "
                          + std::to_string(orders) + " orders";
    return kitchen;
}

// What a restart left, by part: each station's lists and recall histories,
// the held orders, the rows of the database and the files written.
using Outcome = std::map<std::string, QStringList>;

class StationRestore : public StationFixture {
protected:
    // Lies between the two ages at the noon restart: old orders, sent at 11:00, are 60 minutes old
    // and due, while those sent at 11:50 are 10 minutes old and not due.
    static constexpr int kAutoBumpMinutes = 30;
    // Matches the largest station count MakeKitchen draws; the two have to change together.
    static constexpr int kMaxKitchen = 5;

    // The user modes have to be installed before a manager is made, since Mode and Users below
    // rely on each station having one.
    void SetUp() override
    {
        StationFixture::SetUp();
        InstallUserModes();
    }
    void TearDown() override
    {
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

    QDateTime Opening() const { return QDateTime(QDate(2026, 12, 13), QTime(11, 0, 0)); }

    // An ASSERT in here leaves only this function, so the caller has to check for fatal failures
    // before it goes on.
    void WriteKitchen(const Kitchen& kitchen)
    {
        // Stations past the kitchen's are left unconfigured.
        for (int n = int(kitchen.stations.size()); n < kMaxKitchen; ++n)
            WriteStation(n, QString(), 0);
        for (size_t n = 0; n < kitchen.stations.size(); ++n) {
            const Kitchen::Station& station = kitchen.stations[n];
            // Files name the station's address: each its own.
            WriteStation(int(n), QStringLiteral("127.0.0.%1").arg(n + 2), 9, station.userMode);
            // Loads what WriteStation has just stored, so the function and the options are added
            // to it and saved together.
            CVXSetting setting = LoadStation(int(n));
            setting.SetStationFunction(station.expediter ? StationExpediter : StationNormal);
            for (SettingUserIndex user : {SettingUserIndex::A, SettingUserIndex::B}) {
                setting.SetUserOptionBool(kOptionEnAutoBmp, user, station.autoBump);
                setting.SetUserOptionInt(kOptionAutoBmpMins, user, kAutoBumpMinutes);
                setting.SetUserOptionBool(kOptionAtBpRes, user, station.autoBumpRestore);
                setting.SetUserOptionBool(kOptionEnAtBpPo, user, station.autoBumpParked);
                setting.SetUserOptionInt(kOptionAtBpPoMins, user, kAutoBumpMinutes);
            }
            ASSERT_TRUE(setting.Save());
        }
        // Mirroring is a setting of the whole system, so it is written once, outside the station
        // loop.
        CSysSetting system;
        system.Load();
        system.SetAoDst(2);
        ASSERT_TRUE(system.Save());
    }

    // Returns a manager that is set up but not started. Its folders carry the run's name, which
    // keeps the notices and messages of one run apart from another's. The checks are EXPECT
    // because gtest's ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<CVX7KDS> MakeManager(const Kitchen& kitchen, const QString& database, const QString& files)
    {
        auto manager = std::make_unique<CVX7KDS>(path(database));
        manager->SetProbe(&m_probe);
        manager->SetHoldEnabled(kitchen.holding);
        manager->SetHoldLimit(kitchen.holdLimit);
        EXPECT_TRUE(QDir().mkpath(path(files + "/notify")));
        EXPECT_TRUE(QDir().mkpath(path(files + "/msg")));
        manager->SetNotifyPath(path(files + "/notify"));
        manager->SetMessagePath(path(files + "/msg"));
        return manager;
    }

    // The day before the restart: the orders come in through the intake's
    // steps, the old ones an hour before the restart.
    void RunDay(const Kitchen& kitchen)
    {
        m_clock.set(Opening());
        std::unique_ptr<CVX7KDS> manager = MakeManager(kitchen, QStringLiteral("day.db"), QStringLiteral("day"));
        CVX7KDS::ReloadFlags flags{};
        // Started and stopped at once: the stations exist afterwards, but the orders below are fed
        // from the test's thread alone, in a fixed sequence and with no draw in between.
        manager->Start(false, flags);
        manager->Stop();
        CBackupDB& filter = *manager->GetBackupDB();
        // The routing has to be in the database before the first order, because the items reach
        // their stations by category.
        for (const auto& [category, stations] : kitchen.categories) {
            QStringList list;
            for (int n : stations)
                list << QString::number(n);
            filter.AddCategory(category, 0, 0);
            filter.SetCategoryStations(category, list.join(CBackupDB::GetListSeparator()), false);
        }
        // Two passes keep the clock moving forward. If order 100 is new and 101 is old, 101 comes
        // in at 11:00 and 100 at 11:50.
        for (bool old : {true, false}) {
            m_clock.set(old ? Opening() : Opening().addSecs(50 * 60));
            for (const Kitchen::Sent& sent : kitchen.orders) {
                if (sent.old != old)
                    continue;
                // The actions take pointers they may write through, so they get copies and the
                // kitchen stays as drawn.
                COrderXml order = sent.order;
                std::vector<CItemXml> items = sent.items;
                // The order goes in before its items, and only after the last item can it be told
                // whether it is empty. Held orders are released once the transaction has ended.
                manager->BeginTransaction(order.ID);
                manager->DoOrderAction(&order);
                for (CItemXml& item : items)
                    manager->DoItemAction(&order, &item);
                manager->RemoveOrderIfEmpty(order.ID);
                manager->EndTransactionAndRefresh(order.ID, manager->GetBackupDB());
                manager->ReleaseHeldOrders();
            }
        }
    }

    // The cast to a reference throws on a station of another kind instead of yielding null. The
    // station has to be a configured one.
    CUserMode& Mode(CVX7KDS& manager, int n)
    {
        return *dynamic_cast<CVX7100&>(*manager.GetStation(n)).GetUserMode();
    }

    // The pointers belong to the station's mode and are good only while the manager lives. The
    // position in the list is the user number Collect puts in its keys.
    std::vector<CKDSUser*> Users(CVX7KDS& manager, int n)
    {
        CUserMode& mode = Mode(manager, n);
        if (auto* one = dynamic_cast<CSingleUserMode*>(&mode))
            return {&one->GetUser()};
        auto& two = dynamic_cast<CTwoUserMode&>(mode);
        return {&two.GetUser(0), &two.GetUser(1)};
    }

    // The restart at noon; drawing follows the restore: after the k-th
    // station's orders are in, the first k stations draw. The restore is
    // station by station when stepwise is set, else all at once first.
    Outcome Restart(const Kitchen& kitchen, bool stepwise)
    {
        const QString name = stepwise ? QStringLiteral("stepwise") : QStringLiteral("at-once");
        // Each restart changes its own copy, so the second starts from the same rows as the first.
        // QFile::copy does not overwrite, so a name serves once per test.
        EXPECT_TRUE(QFile::copy(path("day.db"), path(name + ".db")));
        m_clock.set(Opening().addSecs(60 * 60));
        std::unique_ptr<CVX7KDS> manager = MakeManager(kitchen, name + ".db", name);
        CVX7KDS::ReloadFlags flags{};
        // Launch leaves the orders to RestoreNextStation, one station a call; Start returns with
        // them all in.
        if (stepwise)
            manager->Launch(true, flags);
        else
            manager->Start(true, flags);
        std::vector<std::unique_ptr<RecordingCellLink>> links;
        for (size_t n = 0; n < kitchen.stations.size(); ++n)
            links.push_back(std::make_unique<RecordingCellLink>());
        const auto draw = [&](size_t n) { Mode(*manager, int(n)).Draw(links[n].get()); };
        // A user draws a second after the last time at the earliest; the
        // clock then stands still while the orders come back, so what a
        // notice writes has the same time whenever it is delivered.
        m_clock.advance(std::chrono::milliseconds(1001));
        // With three stations the rounds draw 0, then 0 and 1, then 0, 1 and 2. Both restarts make
        // these same draws at the same clock time, so a difference can come only from when the
        // orders were loaded.
        for (size_t restored = 1; restored <= kitchen.stations.size(); ++restored) {
            if (stepwise)
                manager->RestoreNextStation();
            for (size_t n = 0; n < restored; ++n)
                draw(n);
        }
        // One step for each station of the kitchen has to be enough: the unconfigured ones take
        // none.
        EXPECT_FALSE(manager->IsRestoring());
        // Later draws: what the first ones started goes on.
        for (int second = 0; second < 3; ++second) {
            // Just over the second a user waits between draws, so each round does draw. Both
            // restarts end 4.004 seconds past noon.
            m_clock.advance(std::chrono::milliseconds(1001));
            for (size_t n = 0; n < kitchen.stations.size(); ++n)
                draw(n);
        }
        // Stopped before collecting, so that no manager thread changes the lists while they are
        // read.
        manager->Stop();
        Outcome outcome = Collect(*manager, kitchen, name);
        // Destroyed before the rows are read, so the file is opened with the manager's own use of
        // it over.
        manager.reset();
        outcome["rows"] = DatabaseRows(name + ".db");
        return outcome;
    }

    // Leaves out times and addresses in memory, and writes the item state in hexadecimal. Empty
    // item slots are skipped.
    static QString Describe(const COrder& order)
    {
        QStringList items;
        for (int i = 0; i < order.GetItemCount(); ++i) {
            const CItem* item = order.GetItemAt(i);
            if (item)
                items << QStringLiteral("%1 %2 x%3 state %4")
                             .arg(item->GetXmlID(), item->GetName())
                             .arg(item->GetQty())
                             .arg(int(item->GetState()), 0, 16);
        }
        return order.GetID() + QStringLiteral(" [") + items.join(QStringLiteral(", ")) + QLatin1Char(']');
    }

    // Keeps the list's sequence, so the same orders in other places count as a difference. The
    // history is read under the same lock, and its prefix tells a bumped order from a shown one:
    // "recallable 101 [...]" against "101 [...]".
    static QStringList Describe(COrders& list)
    {
        QStringList lines;
        COrdersLock lock(list);
        for (int i = 0; i < list.GetCount(); ++i) {
            if (const COrder* order = list.GetAt(i))
                lines << Describe(*order);
        }
        const CDeletedOrders& history = list.GetDeletedOrders();
        for (int i = 0; i < history.GetCount(); ++i) {
            if (const COrder* order = history.GetOrderAt(i))
                lines << QStringLiteral("recallable ") + Describe(*order);
        }
        return lines;
    }

    Outcome Collect(CVX7KDS& manager, const Kitchen& kitchen, const QString& files)
    {
        Outcome outcome;
        for (size_t n = 0; n < kitchen.stations.size(); ++n) {
            const std::vector<CKDSUser*> users = Users(manager, int(n));
            for (size_t u = 0; u < users.size(); ++u) {
                const std::string key = "station " + std::to_string(n) + " user " + std::to_string(u);
                outcome[key + " shown"] = Describe(users[u]->GetView().GetMainOrders());
                outcome[key + " parked"] = Describe(users[u]->GetView().GetParkedOrders());
            }
        }
        QStringList held;
        {
            // The manager's lock is taken before the list's; code that needs both has to keep to
            // this order to avoid a deadlock.
            std::lock_guard lock(manager.GetLock());
            COrders& list = manager.GetHeldOrders().GetOrders();
            COrdersLock listLock(list);
            for (int i = 0; i < list.GetCount(); ++i)
                held << Describe(*list.GetAt(i));
        }
        outcome["held"] = held;
        for (const char* folder : {"notify", "msg"}) {
            QStringList texts;
            QDirIterator it(path(files + "/" + folder), QDir::Files);
            QStringList names;
            while (it.hasNext())
                names << it.next();
            // A directory iterator promises no order, so the names are sorted to line up between
            // the runs.
            names.sort();
            for (const QString& file : names) {
                QFile read(file);
                EXPECT_TRUE(read.open(QIODevice::ReadOnly));
                // Only the bare file name goes in: the full path holds the run's name and would
                // differ every time.
                texts << QFileInfo(file).fileName() + QLatin1Char('\n') + QString::fromUtf8(read.readAll());
            }
            outcome[folder] = texts;
        }
        return outcome;
    }

    // Every row of every table, sorted. An item's arrival stamp counts on
    // from one manager to the next in a process: it goes by its rank.
    QStringList DatabaseRows(const QString& database)
    {
        CppSQLite3DB file;
        file.Open(path(database));
        QStringList rows;
        CppSQLite3Query tables =
            file.ExecuteQuery(QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
        QStringList names;
        for (; !tables.IsEof(); tables.MoveNext())
            names << tables.GetFieldText(0);
        for (const QString& table : names) {
            // The rank is the number of items with a smaller r2: stamps 7, 9, 12 in one run and
            // 21, 23, 26 in the other both become 0, 1, 2. The columns are listed by hand for
            // this, so a column added to items is compared only once it is named here.
            const QString columns = table == QLatin1String("items")
                                        ? QStringLiteral("station, user, orderid, serialid, itemid, addon, qty, "
                                                         "category, name, attr, marked, premod, kdsstation, r0, r1, "
                                                         "(select count(*) from items b where b.r2 < a.r2), r3, r4")
                                        : QStringLiteral("*");
            CppSQLite3Query query = file.ExecuteQuery(QStringLiteral("select %1 from %2 a").arg(columns, table));
            for (; !query.IsEof(); query.MoveNext()) {
                // The table's name leads each row, so rows of different tables stay apart in the
                // one sorted list.
                QStringList fields{table};
                for (int i = 0; i < query.GetFieldCount(); ++i)
                    fields << query.GetFieldText(i);
                rows << fields.join(QLatin1Char('|'));
            }
        }
        rows.sort();
        return rows;
    }

    // Declared ahead of m_useClock, which refers to it and is destroyed first, so the clock in use
    // never outlives its object.
    StillClock m_clock;
    ScopedClock m_useClock{m_clock};
    AnsweringProbe m_probe;
};

// Returns an empty text for equal lists, otherwise just the lines that differ, which keeps a
// failure readable.
std::string Difference(const QStringList& got, const QStringList& expected)
{
    std::string text;
    for (const QString& line : got) {
        if (!expected.contains(line))
            text += "\n  only station by station: " + line.toStdString();
    }
    for (const QString& line : expected) {
        if (!got.contains(line))
            text += "\n  only all at once: " + line.toStdString();
    }
    // The loops above ask only whether a line occurs, so A, B against B, A passes both; this
    // comparison catches it.
    if (text.empty() && got != expected)
        text = "\n  the same lines in another order";
    return text;
}

} // namespace

// A kitchen restarted with its open orders, automatic bumps due at the
// first draw, mirroring on and (in some kitchens) holding on: restored one
// station at a time, while the stations restored first draw and bump, it
// ends where the restore of every station before the first draw ends. One
// kitchen a case: each takes seconds under the sanitizers.
class StationRestoreKitchen : public StationRestore, public ::testing::WithParamInterface<unsigned> {};

TEST_P(StationRestoreKitchen, StationByStationEndsWhereAllAtOnceEnds)
{
    const Kitchen kitchen = MakeKitchen(GetParam());
    SCOPED_TRACE(kitchen.description);
    ASSERT_NO_FATAL_FAILURE(WriteKitchen(kitchen));
    RunDay(kitchen);
    const Outcome stepwise = Restart(kitchen, true);
    const Outcome atOnce = Restart(kitchen, false);
    for (const auto& [part, lines] : atOnce) {
        SCOPED_TRACE(part);
        // Both restarts build their keys from the same kitchen, so each part has a partner; a
        // missing one ends the test before the iterator is used.
        const auto found = stepwise.find(part);
        ASSERT_NE(found, stepwise.end());
        EXPECT_EQ(Difference(found->second, lines), "");
    }
}

// The end of the range is excluded, so the seeds are 1 to 20. A name such as "seed7" lets one
// failing kitchen be run alone with a test filter.
INSTANTIATE_TEST_SUITE_P(Seeds, StationRestoreKitchen, ::testing::Range(1u, 21u),
                         [](const ::testing::TestParamInfo<unsigned>& info) {
                             return "seed" + std::to_string(info.param);
                         });
