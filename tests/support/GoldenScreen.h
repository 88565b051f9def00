#pragma once

#include "tools/vxsim/SimScreen.h"

#include <QString>

#include <gtest/gtest.h>

// Golden screens: UTF-8 screen dumps kept in tests/fixtures/screens. A
// mismatch shows both and saves the actual dump in the build tree
// (actual-screens/<name>.txt), ready to be looked at or copied over.
::testing::AssertionResult MatchesGoldenScreen(const QString& name, const QString& dump);

// Every cell of the rectangle in one background and foreground.
::testing::AssertionResult CellsHaveColours(const CSimScreen& screen, int column, int row, int width, int height,
                                            int background, int foreground);
