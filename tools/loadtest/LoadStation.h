#pragma once

#include "tools/vxsim/VxSimulator.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <vector>

// Watches the text one simulated controller of the load test is sent for
// the order numbers it awaits.
class CLoadStation : public QObject {
public:
    // Called with the order number the first time a text frame carries it.
    using ShownHandler = std::function<void(int station, const QByteArray& id)>;

    CLoadStation(int number, CVxSimulator& controller, ShownHandler shown);

    int Number() const { return m_number; }

    void Await(const QByteArray& id) { m_awaited.push_back(id); }
    void Forget(const QByteArray& id);

private:
    void OnFrame(const HostFrame& frame);

    int m_number;
    ShownHandler m_shown;
    std::vector<QByteArray> m_awaited;
};
