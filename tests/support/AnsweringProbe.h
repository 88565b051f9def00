#pragma once

#include "platform/IcmpEcho.h"

// Every station answers; nothing goes on the network (the program's probe
// may connect to a station's port, which a simulated controller would take
// for its host).
class AnsweringProbe : public IEchoProbe {
public:
    bool Ping(const EchoTarget&, int, int, int, int) override { return true; }
};
