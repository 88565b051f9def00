/*
 * Gives the stations a factory that makes a new mode object on each call and hands over its
 * ownership.
 */
#include "stationusers/UserModes.h"

#include "stations/UserModeFactory.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/TwoUserMode.h"

void InstallUserModes()
{
    SetUserModeFactory([](int userMode) -> std::unique_ptr<CUserMode> {
        if (userMode == 0)
            return std::make_unique<CSingleUserMode>();
        return std::make_unique<CTwoUserMode>();
    });
}
