#include "KitchenSupport.h"
#include "LogText.h"
#include "WaitLimit.h"

#include "exchange/TcpDS.h"
#include "tools/ordersend/OrderSender.h"

#include <QTcpServer>
#include <QTest>

namespace {

quint16 FreePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

} // namespace

// The TCP intake on loopback drives the kitchen as a POS would.
TEST_F(KitchenTest, DocumentFromTheSenderArrivesAsOneTransaction)
{
    CTcpDS intake;
    intake.SetSink(manager.get());
    quint16 port = 0;
    bool started = false;
    // Another program may take the probed port first.
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        port = FreePort();
        intake.SetPort(port);
        started = port != 0 && intake.Start();
    }
    ASSERT_TRUE(started);

    OrderSender sender;
    ASSERT_TRUE(sender.Connect("127.0.0.1", port)) << sender.ErrorText().toStdString();
    ASSERT_TRUE(sender.Send("<Transaction><Order ID=\"T7\" TransType=\"1\">"
                            "<Item ID=\"I1\" TransType=\"1\" Name=\"Steak\" Category=\"Grill\" KDSStation=\"2\">"
                            "<Condiment ID=\"C1\" TransType=\"1\" Name=\"Rare\"/></Item>"
                            "<Item ID=\"I2\" TransType=\"1\" Name=\"Soup\" Category=\"Soups\" KDSStation=\"3\"/>"
                            "</Order></Transaction>"));
    // Refresh is the transaction's last call on a station; 5 is the last of them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Fake(5)->Heard("Refresh"); }, kWaitLimitMs));
    intake.Stop();

    const QStringList header = {"AddOrder",      "SetDestination",   "SetServerName", "SetTable",
                                "SetUserInfo",   "SetTerminal",      "SetOrderStatus", "SetOrderMessages",
                                "SetOrderParked", "SetOrderIcon"};
    const QStringList end = {"RemoveOrderIfEmpty", "EndTransaction", "UpdatePreparationTimes", "Refresh"};
    const QStringList begin = {"BeginTransaction"};
    const QStringList item1 = {"AddItem", "AddCondiment"};
    const QStringList item2 = {"AddItem"};
    // Expediters take both items and the condiment; 2 and 3 their own.
    const auto calls = [&](int n) { return Fake(n)->CallNames().join(' ').toStdString(); };
    const auto expected = [](const QStringList& names) { return names.join(' ').toStdString(); };
    EXPECT_EQ(calls(1), expected(begin + header + item1 + item2 + end));
    EXPECT_EQ(calls(4), calls(1));
    EXPECT_EQ(calls(2), expected(begin + header + item1 + end));
    EXPECT_EQ(calls(3), expected(begin + header + item2 + end));
    // No item reaches 0 or 5, which do not hold the order: they hear only
    // the transaction's steps, never its header.
    const QStringList passedBy = {"BeginTransaction", "EndTransaction", "UpdatePreparationTimes", "Refresh"};
    EXPECT_EQ(calls(0), expected(passedBy));
    EXPECT_EQ(calls(5), expected(passedBy));
    EXPECT_TRUE(Fake(0)->ShownOrders().isEmpty());
    EXPECT_EQ(Fake(2)->ShownOrders(), QStringList{"T7"});
    EXPECT_TRUE(Fake(2)->HasCondiment("T7", "I1", "C1"));
}

// An item under a change for an order no station it goes to shows is
// dropped, as a POS resending a whole order relies on; the log says so,
// once a second for the same item.
TEST_F(KitchenTest, AnItemNoStationTakesLeavesOneErrorLine)
{
    const QString marker = QStringLiteral("item I1 of order Q9 dropped");
    for (int repeat = 0; repeat < 3; ++repeat)
        Transaction(records::Order("Q9", COrderXml::Modify), {records::Item("Q9", "I1", "Steak", "Grill")});
    const QString log = LogText();
    EXPECT_EQ(log.count(marker), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Error:") + marker
                             + QStringLiteral(": none of the stations it goes to (1, 2, 4) shows the order")))
        << log.toStdString();
    // An item that reached a station is no drop.
    Transaction(records::Order("Q8"), {records::Item("Q8", "I1", "Steak", "Grill")});
    EXPECT_FALSE(LogText().contains(QStringLiteral("order Q8 dropped")));
}
