#pragma once

#include "common/VersionConversion.h"

// The key table and key-assignment format of the station keyboard, for the
// conversion of older settings files.
SettingsKeyCodec MakeStationKeyCodec();
