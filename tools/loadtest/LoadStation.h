#pragma once

#include "tools/vxsim/VxSimulator.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <vector>

// One simulated controller of the load test: a full simulator (it answers
// the link's status requests and keep-alives) that also watches the text
// it is sent for the order numbers it awaits.
class CLoadStation : public QObject {
public:
    // Called with the order number the first time a text frame carries it.
    using ShownHandler = std::function<void(int station, const QByteArray& id)>;

    CLoadStation(int number, ShownHandler shown);

    bool Listen() { return m_sim.Listen(); }
    quint16 Port() const { return m_sim.Port(); }
    bool HasHost() const { return m_sim.HasHost(); }
    int Number() const { return m_number; }

    void Await(const QByteArray& id) { m_awaited.push_back(id); }
    void Forget(const QByteArray& id);

private:
    void OnFrame(const HostFrame& frame);

    int m_number;
    ShownHandler m_shown;
    CVxSimulator m_sim;
    std::vector<QByteArray> m_awaited;
};
