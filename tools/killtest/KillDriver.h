#pragma once

#include <QString>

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

// Drops order files into the child's folder and sends framed orders to its
// port while killing it at seeded random moments and starting it again;
// then checks that nothing the child took was lost or stored twice.
// Prints the seed and the counts; 0 when every check held.
int RunKillDriver(const QString& program, const KillPlan& plan);
