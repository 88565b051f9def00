/*
 * Filters the machine's interface addresses down to a comma-joined list of usable IPv4 ones. The
 * addresses come from Qt unless another source is installed. That source is shared by all threads,
 * so it is swapped and copied under one mutex.
 */
#include "platform/NetInfo.h"

#include <QNetworkInterface>

#include <mutex>

namespace {

// The installed address source.
std::mutex sourceLock;
// The caller must hold sourceLock for as long as it uses the reference.
CNetInfo::AddressSource& installedSource()
{
    static CNetInfo::AddressSource source;
    return source;
}

std::vector<CNetInfo::InterfaceAddress> systemAddresses()
{
    std::vector<CNetInfo::InterfaceAddress> found;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        const auto flags = nic.flags();
        for (const QNetworkAddressEntry& entry : nic.addressEntries())
            found.push_back({entry.ip(), flags.testFlag(QNetworkInterface::IsUp),
                             flags.testFlag(QNetworkInterface::IsLoopBack)});
    }
    return found;
}

} // namespace

void CNetInfo::SetAddressSource(AddressSource source)
{
    std::lock_guard lock(sourceLock);
    installedSource() = std::move(source);
}

std::vector<CNetInfo::InterfaceAddress> CNetInfo::InterfaceAddresses()
{
    // The source runs on a copy after the lock is released, so it may itself call SetAddressSource
    // without deadlocking.
    AddressSource source;
    {
        std::lock_guard lock(sourceLock);
        source = installedSource();
    }
    return source ? source() : systemAddresses();
}

QString CNetInfo::GetAddresses(bool firstOnly)
{
    QStringList addresses;
    for (const InterfaceAddress& entry : InterfaceAddresses()) {
        // The host name's address can be 127.0.1.1, which no controller reaches.
        const bool usable = entry.up && !entry.loopback && !entry.address.isLoopback()
            && entry.address.protocol() == QAbstractSocket::IPv4Protocol;
        if (!usable)
            continue;
        addresses << entry.address.toString();
        // Stops at the first usable entry, not the first listed: loopback, IPv6, then two IPv4
        // addresses gives the third.
        if (firstOnly)
            break;
    }
    return addresses.join(QLatin1Char(','));
}
