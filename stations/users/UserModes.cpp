/*
 * Registers a factory that builds the single-user mode for userMode 0 and the two-user mode for
 * any other value, negatives included.
 */
#include "stations/users/UserModes.h"

#include "stations/UserModeFactory.h"
#include "stations/users/SingleUserMode.h"
#include "stations/users/TwoUserMode.h"

void InstallUserModes()
{
    SetUserModeFactory([](int userMode) -> std::unique_ptr<CUserMode> {
        if (userMode == 0)
            return std::make_unique<CSingleUserMode>();
        return std::make_unique<CTwoUserMode>();
    });
}
