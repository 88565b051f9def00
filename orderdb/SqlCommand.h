#pragma once

#include "orderdb/SqlStatement.h"

#include <QString>
#include <vector>

// A statement kept for later: its text with "?" placeholders and the values
// that bind to them, in order. Built where the values are known, run by
// CBackupDB::ExecuteCommand where the caller decides.
struct SqlCommand {
    QString sql;
    std::vector<SqlValue> values;

    bool IsEmpty() const { return sql.isEmpty(); }
};
