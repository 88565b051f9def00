#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

// Terminals connecting to the order intake all at once, as after a power
// cut, each from a loopback address of its own, so the program takes each
// for another terminal: how long until every connection is up and the
// program has taken them all from its listen queue.
class CLoadBurst {
public:
    CLoadBurst(quint16 port, int terminals) : m_port(port), m_terminals(terminals) {}
    ~CLoadBurst();
    CLoadBurst(const CLoadBurst&) = delete;
    CLoadBurst& operator=(const CLoadBurst&) = delete;

    // Milliseconds until all were taken, or -1 (with a line saying why) when
    // they were not within limitMs. serve runs between looks, for the
    // simulated controllers. The connections close afterwards.
    qint64 Run(qint64 limitMs, const std::function<void()>& serve);

    // The connections waiting in the listen queue of the port on every
    // local address, from the kernel's table; -1 when it is not there.
    static int ListenQueue(quint16 port);

private:
    bool Start();
    // Whether every connect has ended; false with m_failed set on a failed one.
    bool AllConnected();
    void CloseAll();

    quint16 m_port;
    int m_terminals;
    std::vector<int> m_sockets;
    std::vector<bool> m_connected;
    bool m_failed = false;
};
