#include "AnsweringProbe.h"
#include "StationFixture.h"
#include "WaitLimit.h"

#include "exchange/DBXML.h"
#include "stations/MVDevice.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stationusers/UserModes.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

namespace {

constexpr int kItems = 2000;
constexpr int kCondiments = 10;

QByteArray LargeOrder(const QString& orderId)
{
    QString text = QStringLiteral("<Transaction><Order ID=\"%1\" TransType=\"1\">").arg(orderId);
    for (int i = 1; i <= kItems; ++i) {
        text += QStringLiteral("<Item ID=\"%1\" TransType=\"1\" Name=\"Dish %2\" Quantity=\"1\" KDSStation=\"0\">")
                    .arg(i)
                    .arg(i % 20);
        for (int c = 1; c <= kCondiments; ++c)
            text += QStringLiteral("<Condiment ID=\"%1\" TransType=\"1\" Name=\"Extra %1\"/>").arg(c);
        text += QStringLiteral("</Item>");
    }
    return (text + QStringLiteral("</Order></Transaction>")).toUtf8();
}

// Waits for the stop while it moves: fails only after a whole wait limit
// in which progress() answered the same. A long document's stop takes time
// in proportion to its items, which a busy machine stretches without limit.
bool WaitWhileMoving(std::future<bool>& stopped, const std::function<QString()>& progress)
{
    using Clock = std::chrono::steady_clock;
    QString last = progress();
    Clock::time_point movedAt = Clock::now();
    while (stopped.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
        const QString now = progress();
        if (now != last) {
            last = now;
            movedAt = Clock::now();
        } else if (Clock::now() - movedAt >= kWaitLimit) {
            ADD_FAILURE() << "the stop stood still for the wait limit at " << last.toStdString();
            return false;
        }
    }
    return true;
}

class LargeOrderIntake : public StationFixture {
protected:
    void TearDown() override
    {
        SetUserModeFactory({});
        StationFixture::TearDown();
    }
};

} // namespace

// The folder intake stopped while it takes an order of thousands of items:
// the stop waits for that one document, which takes time in proportion to
// its items, and the order is stored whole. A stop that gave the document
// up would lose it or, taken again, show part of it twice.
TEST_F(LargeOrderIntake, StopDuringALargeOrderEndsSoonAndKeepsTheWholeOrder)
{
    // The real clock: the station draws the large order once a second, as
    // in a kitchen, not at every pause of a paced one.
    SystemClock system;
    ScopedClock useSystem(system);
    InstallUserModes();
    WriteStation(0, QStringLiteral("127.0.0.1"), 1);
    AnsweringProbe probe;
    CVX7KDS manager(path(QStringLiteral("backup.db")));
    manager.SetProbe(&probe);
    CVX7KDS::ReloadFlags flags{};
    manager.Start(false, flags);

    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("in"))));
    writeFile(QStringLiteral("in/large.xml"), LargeOrder(QStringLiteral("L1")));
    CDBXML intake;
    intake.SetSink(&manager);
    intake.SetFolder(path(QStringLiteral("in")));
    ASSERT_TRUE(intake.Start());
    // The order reaches the station with its first item.
    ASSERT_TRUE(QTest::qWaitFor([&] { return manager.GetStation(0)->GetOrderCount() == 1; }, kWaitLimitMs));
    std::future<bool> stopped = std::async(std::launch::async, [&] { return intake.Stop(); });
    // The stop moves while the station takes the order's items and until
    // the document leaves the folder.
    const auto progress = [&] {
        return QStringLiteral("%1 items taken, the document %2")
            .arg(manager.GetStation(0)->GetOrderItemCount(QStringLiteral("L1")))
            .arg(QFile::exists(path(QStringLiteral("in/large.xml"))) ? QStringLiteral("waiting")
                                                                      : QStringLiteral("gone"));
    };
    ASSERT_TRUE(WaitWhileMoving(stopped, progress));
    EXPECT_TRUE(stopped.get());
    manager.Stop();

    EXPECT_FALSE(QFile::exists(path(QStringLiteral("in/large.xml"))));
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from orders where orderid='L1'")), QStringList{"1"});
    EXPECT_EQ(Rows(QStringLiteral("select count(*), count(distinct itemid) from items where orderid='L1'")),
              QStringList{QStringLiteral("%1|%1").arg(kItems)});
    EXPECT_EQ(Rows(QStringLiteral("select count(*) from condiments where orderid='L1'")),
              QStringList{QString::number(kItems * kCondiments)});
    EXPECT_EQ(Rows(QStringLiteral("select count(*), min(count), max(count) from cndmtscnt where orderid='L1'")),
              QStringList{QStringLiteral("%1|%2|%2").arg(kItems).arg(kCondiments)});
}
