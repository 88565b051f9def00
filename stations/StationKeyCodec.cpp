/*
 * Hands the settings conversion the station keyboard's code lookup, assignment parser and
 * formatter.
 */
#include "stations/StationKeyCodec.h"

#include "stations/VX7Keyboard.h"
#include "stations/VkXtAt.h"

SettingsKeyCodec MakeStationKeyCodec()
{
    return {&CVkXtAt::VkFromDeviceCode, &CVX7Keyboard::ParseKeyAssignment, &CVX7Keyboard::FormatKeyAssignment};
}
