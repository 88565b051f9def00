#pragma once

#include "orderdb/BackupDB.h"

// Filter and live item rows as the intake leaves them, for pacing tests.
namespace rows {

inline void AddFilterItem(CBackupDB& db, const QString& name, const QString& category, double prepTime)
{
    db.ExecuteSql(QStringLiteral("insert into f_items(name, category, ptm, factor) values(?, ?, ?, 1)"),
                  {name, category, prepTime});
}

// Rows of station 0, user 0; each newer than the ones before.
inline void AddItemRow(CBackupDB& db, const QString& orderID, const QString& itemID, const QString& name,
                       const QString& category, int qty)
{
    const int newer = db.Scalar(QStringLiteral("select count(*) from items")) + 100;
    db.ExecuteSql(QStringLiteral("insert into items(station, user, orderid, itemid, qty, category, name, r2) "
                                 "values(0, 0, ?, ?, ?, ?, ?, ?)"),
                  {orderID, itemID, qty, category, name, QString::number(newer)});
}

inline void SetItemQty(CBackupDB& db, const QString& orderID, const QString& itemID, int qty)
{
    db.ExecuteSql(QStringLiteral("update items set qty=? where orderid=? and itemid=?"), {qty, orderID, itemID});
}

inline QString Column(CBackupDB& db, const QString& column, const QString& itemID)
{
    // The column name is one of the test's own constants.
    return db.Query(QStringLiteral("select %1 from items where itemid=?").arg(column), {itemID}).GetText(0, "-");
}

} // namespace rows
