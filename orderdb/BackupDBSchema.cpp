#include "orderdb/BackupDB.h"

#include <QStringList>

namespace {

const int stationColumns = 200;

// ",vx0 short,vx1 short,..." or ",vx0,vx1,...".
QString PerStation(const QString& each)
{
    QString text;
    for (int station = 0; station < stationColumns; ++station)
        text += each.arg(station);
    return text;
}

QStringList SchemaStatements()
{
    QStringList s;
    s << QStringLiteral("create table dbversion(ver text(128))");
    s << QStringLiteral("create table itemscnt(station short,user short, orderid text(128),itemcount long, adongrpcnt long, adoncnt long)");
    s << QStringLiteral("create table cndmtscnt(station short,user short, orderid text(128),itemid text(128), count long)");
    s << QStringLiteral("create table orders(station short,user short, serialid text(128), orderid text(128),"
                        "status short, terminal text(20), ordtype text(10),  stdt date, dest text(20),  "
                        "svrname text(20), tbl text(20), usrstr text(20), lastf text(20), ordmsg text(100), f0 text(20),"
                        "f1 text(20), f2 text(20),f3 text(20),f4 text(20),f5 text(20),f6 text(20),f7 text(20) )");
    s << QStringLiteral("create index orders_orderid on orders(orderid)");
    s << QStringLiteral("create table items(station short,user short,orderid text(128), serialid text(128), "
                        " itemid text(128),addon short, qty short ,category text(50),  name text(50), attr long , marked short, premod text(500), kdsstation text(20), r0 text(20), r1 text(20), r2 text(20), r3 text(20),r4 text(20)  )");
    s << QStringLiteral("create index orderid on items(orderid)");
    s << QStringLiteral("create table condiments(station short,user short, orderid text(128) , itemid text(128), serialid text(128), "
                        "cndmtid text(128), action short, name text(50), attr long, premsg text(300), r0 text(20), r1 text(20), r2 text(20), r3 text(20),r4 text(20) )");
    s << QStringLiteral("create index con_orderid on condiments(orderid)");
    s << QStringLiteral("create table st_orders(station short,user short, serialid text(128), orderid text(128),"
                        "status short, terminal text(20), ordtype text(10),  stdt date, dest text(20),  "
                        "svrname text(20), tbl text(20), usrstr text(20), lastf text(20),ordmsg text(100),  f0 text(20),"
                        "f1 text(20), f2 text(20),f3 text(20),f4 text(20),f5 text(20),f6 text(20),f7 text(20), finish_dt text(20) )");
    s << QStringLiteral("create index st_orderid on st_orders(orderid)");
    s << QStringLiteral("create table st_items(station short,user short,orderid text(128), serialid text(128), "
                        " itemid text(128),addon short, qty short , category text(50), name text(50), attr long , marked short, premod text(500),stdt text(20), finish_dt text(20), r0 text(20), r1 text(20), r2 text(20), r3 text(20),r4 text(20) )");
    s << QStringLiteral("create table st_condiments(station short,user short, orderid text(128) , itemid text(128), serialid text(128), "
                        "cndmtid text(128), action short, name text(50), attr long,premsg text(300),stdt text(20),  finish_dt text(20) , r0 text(20), r1 text(20), r2 text(20), r3 text(20),r4 text(20))");
    s << QStringLiteral("create table f_items(sid  INTEGER PRIMARY KEY AUTOINCREMENT,name text(50), category text(40),  ptm float, factor float, p_station text(200), s_station text(200) , printable integer, r0 text(20),r1 text(20),r2 text(20),r3 text(20),r4 text(20)  )");
    s << QStringLiteral("create table f_sumname(sid  INTEGER PRIMARY KEY AUTOINCREMENT, itemid integer, name text(50),  qty float)");
    s << QStringLiteral("create table f_itemcard(sid  INTEGER PRIMARY KEY AUTOINCREMENT,itemid integer, idx short, file text(50), devtype short)");
    s << QStringLiteral("create table f_category(sid  INTEGER PRIMARY KEY AUTOINCREMENT,name text(50), bg long, fg long, p_station text(200), s_station text(200) , printable integer, r0 text(20),r1 text(20),r2 text(20),r3 text(20),r4 text(20)  )");
    const QString columns = PerStation(QStringLiteral(",vx%1 short"));
    s << QStringLiteral("create table f_orders(sid counter,ordty short,name text(50), def short  ") + columns + u')';
    s << QStringLiteral("create table f_typests(sid counter,ordty short, def short  ") + columns + u')';
    const QString insert = QStringLiteral("insert into f_typests(ordty, def") + PerStation(QStringLiteral(",vx%1"));
    const QString unset = QStringLiteral(",-1").repeated(stationColumns) + u')';
    s << insert + QStringLiteral(") values(0, 0 ") + unset;
    s << insert + QStringLiteral(") values(1, 0") + unset;
    s << insert + QStringLiteral(") values(2, 0") + unset;
    return s;
}

} // namespace

void CBackupDB::CreateSchema()
{
    const QStringList statements = SchemaStatements();
    for (const QString& statement : statements) {
        ExecuteSql(statement);
        // The version row follows its table at once.
        if (statement.startsWith(QLatin1String("create table dbversion")))
            ExecuteSql(QStringLiteral("insert into dbversion(ver) values( ?)"), {QString::fromLatin1(kCurrentVersion)});
    }
}

// Lookup indexes of this program's own, beyond the file's fixed schema: they
// extend the file only (version text unchanged, older builds read and write
// it as before). Never unique: old files may hold doubled keys.
// A station's rows of an order are found by one seek on the order and the
// station, as orders has its key: an order that reaches every station must
// not make each station walk every other station's rows of it. They lead
// with the order, so an order's entries share a page or two; rows of one
// key come in table order.
void CBackupDB::CreateLookupIndexes()
{
    static const char* const indexes[] = {
        "create index if not exists rv_f_items_name on f_items(name, category)",
        "create index if not exists rv_orders_key on orders(station, user, orderid)",
        // An item of the order on every station (its preparation start).
        "create index if not exists rv_items_item on items(orderid, itemid)",
        "create index if not exists rv_items_station on items(orderid, station, user, itemid)",
        "create index if not exists rv_condiments_station on condiments(orderid, station, user, itemid, cndmtid)",
        "create index if not exists rv_itemscnt_station on itemscnt(orderid, station, user)",
        "create index if not exists rv_cndmtscnt_station on cndmtscnt(orderid, station, user, itemid)",
        "create index if not exists rv_st_orders_station on st_orders(orderid, station, user, stdt)",
        // The purge of earlier days, one index for each side of its "or".
        "create index if not exists rv_st_orders_start on st_orders(stdt)",
        // The served rows only: an order's add, and the removal of one never
        // served, write into neither; its serve writes one entry into each.
        "create index if not exists rv_st_orders_served_finish on st_orders(finish_dt) where finish_dt>''",
        // A station's served orders of a day, for its bump count and average:
        // the start rides along, so the average at every serve reads the
        // index alone, not each served row of the day.
        "create index if not exists rv_st_orders_served_station on st_orders(station, finish_dt, stdt) where finish_dt>''",
        // Earlier lookup indexes that the station's ones serve in full: every
        // write of the order path would pay for them. An older build makes
        // them again when it opens the file.
        "drop index if exists rv_itemscnt_order",
        "drop index if exists rv_cndmtscnt_order",
        "drop index if exists rv_cndmtscnt_item",
        "drop index if exists rv_condiments_condiment",
        "drop index if exists rv_st_orders_served",
        "drop index if exists rv_st_orders_finish",
        "drop index if exists rv_st_orders_served_times",
    };
    for (const char* index : indexes)
        ExecuteSql(QLatin1String(index));
}
