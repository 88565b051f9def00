#pragma once

class KillTarget;

#include <cstdint>

struct KillPlan {
    int files = 200;
    int frames = 200;
    int kills = 20;
    uint64_t seed = 0;
    bool seedGiven = false;
    // Kept for a look afterwards; removed otherwise.
    bool keepFolder = false;
};

// Drops order files into the target's folder and sends framed orders to its
// port while killing it at seeded random moments and starting it again;
// then checks that nothing the target took was lost or stored twice. A
// frame counts as taken once the target has read it from its socket and
// read on past it by more than one read of its intake.
// Prints the seed and the counts; 0 when every check held.
int RunKillDriver(KillTarget& target, const KillPlan& plan);
