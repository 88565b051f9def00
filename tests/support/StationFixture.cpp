/*
 * Opens one backup.db twice, so that rows written through db are read back over a separate
 * connection, while station settings go through the settings file in the same temporary folder.
 */
#include "StationFixture.h"

#include "orderdb/CppSQLite3DB.h"
#include "orderdb/CppSQLite3Query.h"

#include <sqlite3.h>

StationFixture::StationFixture() = default;

// Defined here because destroying m_reader needs the complete CppSQLite3DB, which the header only
// declares.
StationFixture::~StationFixture() = default;

void StationFixture::SetUp()
{
    TempDirTest::SetUp();
    ASSERT_TRUE(db.Open(path(QStringLiteral("backup.db"))));
    m_reader = std::make_unique<CppSQLite3DB>();
    m_reader->Open(path(QStringLiteral("backup.db")));
}

void StationFixture::TearDown()
{
    // Reverse order of SetUp: both connections go before the base class leaves the temporary
    // folder.
    m_reader.reset();
    db.Close();
    TempDirTest::TearDown();
}

CVXSetting StationFixture::LoadStation(int station)
{
    CVXSetting setting;
    setting.Load(station, SettingUserIndex::A, nullptr, true);
    return setting;
}

void StationFixture::WriteStation(int station, const QString& address, int port, int userMode, int deviceType)
{
    CVXSetting setting = LoadStation(station);
    setting.SetStationIp(address);
    setting.SetStationPort(QString::number(port));
    setting.SetUserMode(userMode);
    setting.SetStationOptionInt(kOptionDevTyp, deviceType);
    ASSERT_TRUE(setting.Save());
}

QStringList StationFixture::Rows(const QString& sql)
{
    QStringList rows;
    CppSQLite3Query query = m_reader->ExecuteQuery(sql);
    for (; !query.IsEof(); query.MoveNext()) {
        QStringList columns;
        // A row holding 3, NULL and "x" gives "3|<null>|x", so NULL and empty text stay distinct.
        for (int i = 0; i < query.GetFieldCount(); ++i)
            columns << (query.GetFieldType(i) == SQLITE_NULL ? QStringLiteral("<null>") : query.GetFieldText(i));
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}
