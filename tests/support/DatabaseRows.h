#pragma once

#include "orderdb/BackupDB.h"

#include <QStringList>

// Each row a query gives through the database under test, its columns joined
// by "|", NULL as "<null>". Header-only: only tests that link the order
// database include it.
inline QStringList DatabaseRows(CBackupDB& database, const QString& query)
{
    QStringList result;
    for (CppSQLite3Query row = database.Query(query); !row.IsEof(); row.MoveNext()) {
        QStringList columns;
        for (int i = 0; i < row.GetFieldCount(); ++i)
            columns << row.GetText(i, QStringLiteral("<null>"));
        result << columns.join(u'|');
    }
    return result;
}
