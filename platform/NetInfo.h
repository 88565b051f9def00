#pragma once

#include <QHostAddress>
#include <QString>

#include <functional>
#include <vector>

// The PC's own addresses, as the controllers reach its shared folders.
class CNetInfo {
public:
    // One address of one network interface, in interface order.
    struct InterfaceAddress {
        QHostAddress address;
        bool up = false;
        bool loopback = false;
    };
    using AddressSource = std::function<std::vector<InterfaceAddress>()>;

    // The IPv4 addresses of the interfaces that are up, loopback left out,
    // joined by ","; with firstOnly only the first. Empty when there is none.
    static QString GetAddresses(bool firstOnly);

    // Tests give a fixed list; an empty source restores the interfaces'.
    static void SetAddressSource(AddressSource source);
    static std::vector<InterfaceAddress> InterfaceAddresses();
};

// Installs an address source for the lifetime of a scope.
class ScopedAddressSource {
public:
    explicit ScopedAddressSource(CNetInfo::AddressSource source) { CNetInfo::SetAddressSource(std::move(source)); }
    ~ScopedAddressSource() { CNetInfo::SetAddressSource({}); }
    ScopedAddressSource(const ScopedAddressSource&) = delete;
    ScopedAddressSource& operator=(const ScopedAddressSource&) = delete;
};
