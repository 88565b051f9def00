#include <gtest/gtest.h>

// railview (offscreen), two vxsim controllers and ordersend: an order sent
// over TCP shows on the screens its items route to, the Bump key removes it
// and writes the bump notification file, and its rows stay in "backup.db".
TEST(EndToEnd, AnOrderAppearsOnTheSimulatedScreensAndTheBumpKeyRemovesIt)
{
    GTEST_SKIP() << "needs the station user modes";
}
