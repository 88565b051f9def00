#pragma once

#include "TempDirTest.h"

#include "stations/UserModeFactory.h"
#include "stationusers/UserModes.h"

// A test in a folder of its own with the real user modes installed, as
// the kitchens of the order path need them.
class KitchenTest : public TempDirTest {
protected:
    void SetUp() override
    {
        TempDirTest::SetUp();
        InstallUserModes();
    }
    void TearDown() override
    {
        SetUserModeFactory({});
        TempDirTest::TearDown();
    }
};
