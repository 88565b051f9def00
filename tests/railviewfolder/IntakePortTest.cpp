#include "tools/railviewfolder/IntakePort.h"

#include <QFile>

#include <gtest/gtest.h>

// The port handed to the program must stay out of the kernel's choice for
// outgoing connections, or one of the program's own links to its stations
// can take it before the intake listens; and it must really be held.
TEST(IntakePortTest, HoldsAPortBelowTheEphemeralRangeUntilReleased)
{
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    ASSERT_TRUE(range.open(QIODevice::ReadOnly));
    const int firstEphemeral = QString::fromLatin1(range.readAll()).simplified().section(u' ', 0, 0).toInt();

    CIntakePort port;
    ASSERT_TRUE(port.Take()) << port.ErrorText().toStdString();
    EXPECT_GE(port.Number(), 1024);
    EXPECT_LT(port.Number(), firstEphemeral);

    QTcpServer other;
    EXPECT_FALSE(other.listen(QHostAddress::LocalHost, port.Number()));
    port.Release();
    EXPECT_TRUE(other.listen(QHostAddress::LocalHost, port.Number()));
}
