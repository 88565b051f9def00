/*
 * Feeds CNetInfo a fixed list of interfaces and checks which addresses it reports, comma-separated
 * and in list order.
 */
#include "platform/NetInfo.h"

#include <gtest/gtest.h>

using Address = CNetInfo::InterfaceAddress;

TEST(NetInfo, AddressesAreUpIpv4NotLoopbackInInterfaceOrder)
{
    ScopedAddressSource source([] {
        return std::vector<Address>{
            {QHostAddress(QStringLiteral("127.0.0.1")), true, true},
            {QHostAddress(QStringLiteral("127.0.1.1")), true, false},
            {QHostAddress(QStringLiteral("10.0.0.5")), false, false},
            {QHostAddress(QStringLiteral("192.168.1.10")), true, false},
            {QHostAddress(QStringLiteral("fe80::1")), true, false},
            {QHostAddress(QStringLiteral("10.1.2.3")), true, false},
        };
    });
    EXPECT_EQ(CNetInfo::GetAddresses(false), QStringLiteral("192.168.1.10,10.1.2.3"));
    // With true only the first match is returned.
    EXPECT_EQ(CNetInfo::GetAddresses(true), QStringLiteral("192.168.1.10"));
}
