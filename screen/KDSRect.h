#pragma once

// A rectangle of character cells. Whether right and bottom are inside
// depends on the user: a table's frame lies on them, a hit rectangle
// excludes them.
struct KDSRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const KDSRect&) const = default;
    // Right and bottom excluded.
    bool ContainsExclusive(int column, int row) const
    {
        return column >= left && column < right && row >= top && row < bottom;
    }
};
