#pragma once

#include <chrono>

// How long a statement keeps trying while the file is held by another
// connection. Both bounds hold: whichever is reached first ends the tries.
struct SqlRetryPolicy {
    int maxAttempts = 501;
    std::chrono::milliseconds pause{10};
    // Total time one statement may wait, SQLite's own busy waiting included.
    std::chrono::milliseconds totalWait{60000};
};

// What a step result means for the retry loop.
enum class StepOutcome {
    Row,   // a row is ready: final
    Done,  // finished: final
    Retry, // the file or a table is held elsewhere: try again within the bounds
    Fail,  // any other error (constraint, I/O, misuse, ...): final
};

StepOutcome ClassifyStep(int result);
