#pragma once

// The suite's one wait limit, shared with the test programs in tools/.
#include "tools/WaitLimit.h"
