#pragma once

#include <QByteArray>
#include <QString>

// A station as its probe sees it: where it listens, and whether its link is
// idle (neither connected nor connecting).
struct EchoTarget {
    QString address;
    quint16 port = 0;
    bool linkIdle = true;
};

// Tells whether a station answers on the network.
class IEchoProbe {
public:
    virtual ~IEchoProbe() = default;
    // True as soon as one try is answered; each try waits timeoutMs / tries.
    // False at once for no tries.
    virtual bool Ping(const EchoTarget& target, int tries, int timeToLive, int timeoutMs, int dataSize) = 0;
};

// Where an echo answer came from and how long it took.
struct EchoReply {
    QString address;
    int roundTripMs = 0;
};

// The reachability probe: an ICMP echo on the unprivileged ICMP datagram
// socket, or, where the kernel refuses those, a TCP connect to the station's
// port. Needs no root and opens no raw socket.
class CIcmpEcho : public IEchoProbe {
public:
    enum Method { MethodAuto, MethodIcmp, MethodTcp };
    // Every byte of the request's data.
    static constexpr char kDataByte = 0x45;

    // Auto takes ICMP where the kernel allows it; the others are for tests.
    explicit CIcmpEcho(Method method = MethodAuto);

    bool Ping(const EchoTarget& target, int tries, int timeToLive, int timeoutMs, int dataSize) override;
    // One echo request over ICMP; false when ICMP sockets are not allowed.
    bool SendEcho(const QString& address, EchoReply& reply, int timeToLive, int timeoutMs, int dataSize);
    // A connect to the port within the time, closed at once.
    static bool ConnectProbe(const QString& address, quint16 port, int timeoutMs);

    // Whether ICMP datagram sockets can be opened: tried once per process.
    static bool Load();
    // The probe Load chose, and why, for the log.
    static QString Description();

    // An ICMP message (without IP header) answers a request of dataSize
    // bytes: an echo reply carrying exactly that many bytes of kDataByte.
    static bool IsValidAnswer(const QByteArray& message, int dataSize);
    // An echo request; the kernel fills in the identifier and the checksum.
    static QByteArray EchoRequest(quint16 sequence, int dataSize);

private:
    struct Choice;
    static const Choice& Chosen();
    bool UsesIcmp() const;

    Method m_method;
    quint16 m_sequence = 0;
};
