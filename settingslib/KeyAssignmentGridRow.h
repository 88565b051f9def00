#pragma once

#include "common/LanguageManager.h"

#include <QList>

// One row of the key assignment grid: the function it shows and the user
// options that hold its enable flag and its keys. Rows count as the grid
// counts them: row 0 is the column header, entries start at 1.
struct CKeyAssignmentGridRow {
    static constexpr int kNoOption = -1;

    int row = 0;
    // The enable flag; kNoOption for a function that is always enabled.
    int enableOption = kNoOption;
    // The first key; kNoOption on headings.
    int key1Option = kNoOption;
    // The second key; kNoOption for a function with one key only.
    int key2Option = kNoOption;
    // A section heading, not a function.
    bool header = false;
    LanguageTextId text = 0;

    bool HasEnable() const { return enableOption != kNoOption; }
    bool HasKey2() const { return key2Option != kNoOption; }

    friend bool operator==(const CKeyAssignmentGridRow&, const CKeyAssignmentGridRow&) = default;
};

using CKeyAssignmentGridRows = QList<CKeyAssignmentGridRow>;
