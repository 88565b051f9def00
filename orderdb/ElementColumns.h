#pragma once

class CppSQLite3Query;

// Where an item or condiment row's columns are, found by name once per
// statement instead of at every row.
struct ItemColumns {
    explicit ItemColumns(const CppSQLite3Query& rows);

    int serialid, addon, qty, name, attr, marked, category, kdsstation, started, startSeconds, premod, delay;
};

struct CondimentColumns {
    explicit CondimentColumns(const CppSQLite3Query& rows);

    int serialid, action, name, attr, premsg;
};
