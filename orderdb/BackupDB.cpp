/*
 * Opens the order database file, brings it to the current version, and runs the SQL handed to it
 * over one connection. Open calls OpenOrCreate, which classifies an existing file by its version
 * marks; an old file is moved aside, a new one is created, and the item filter is imported from
 * the old one. The opening steps throw on failure and Open turns that into false, while the
 * statement helpers log a failure and return a fixed answer. Savepoints are ordinary statements
 * sent through ExecuteSql, so a begin needs a release or rollback with the same name and number.
 * This code does not take m_lock itself.
 */
#include "orderdb/BackupDB.h"

#include "common/DateHelpers.h"
#include "common/FolderHelpers.h"
#include "common/LanguageManager.h"
#include "common/LanguageTexts.h"
#include "common/Log.h"
#include "common/Notifier.h"
#include "orderdb/CppSQLite3Exception.h"
#include "orderdb/DatabaseFiles.h"
#include "orderdb/RestoreSnapshot.h"

#include <QFileInfo>
#include <QLocale>

#include <sqlite3.h>

namespace {

// 5 * 1024 * 1024 bytes. Compact compares with <=, so a file of exactly this size is left as it
// is.
const qint64 compactThreshold = 5242880;

// Every statement of every topic meets here: a failure is logged once and
// answered with the member's documented value, never thrown.
template <typename Run>
void RunLogged(const QString& sql, Run&& run)
{
    // Callers preset their result to the failure value and assign it inside run, so a throw leaves
    // the preset in place. Other exception types pass through.
    try {
        run();
    } catch (const CppSQLite3Exception& e) {
        // Both arguments are filled in one pass, so a "%2" inside the error text is not taken for
        // a placeholder.
        theLog.WriteError(QStringLiteral("SQL statement failed: %1 in: %2").arg(e.GetErrorMessage(), sql));
    }
}

// Savepoint names become part of the statement text.
bool IsPlainIdentifier(const QString& name)
{
    // A digit is accepted only after the first character: "trsact" and "a1" pass, "1a" does not.
    // The empty name skips the loop and is refused by the final test.
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool start = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!start && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return !name.isEmpty();
}

} // namespace

CBackupDB::CBackupDB() = default;

CBackupDB::~CBackupDB()
{
    // Close can throw, and an exception leaving a destructor would end the program.
    CloseQuietly();
}

QString CBackupDB::GetDatabasePath()
{
    return GetModuleFolder() + QStringLiteral("backup.db");
}

bool CBackupDB::OpenDefault()
{
    return Open(GetDatabasePath());
}

bool CBackupDB::FileExists(const QString& path)
{
    return QFileInfo::exists(path);
}

void CBackupDB::Close()
{
    EndRestore();
    m_db.Close();
}

void CBackupDB::CloseQuietly()
{
    // The restore's statements go before the connection.
    EndRestore();
    try {
        m_db.Close();
    } catch (const CppSQLite3Exception& e) {
        theLog.WriteError(QStringLiteral("closing the order database: ") + e.GetErrorMessage());
    }
}

bool CBackupDB::Open(const QString& path)
{
    try {
        return OpenOrCreate(path);
    } catch (const CppSQLite3Exception& e) {
        // The connection has to let go of the file before ReplaceDamaged can move it.
        CloseQuietly();
        const int code = e.GetErrorCode();
        // Only these two codes say that the content is bad. Any other failure, such as a busy or
        // unreadable file, leaves the file where it is and makes Open fail.
        if ((code == SQLITE_NOTADB || code == SQLITE_CORRUPT) && FileExists(path))
            return ReplaceDamaged(path, e.GetErrorMessage());
        theLog.WriteError(QStringLiteral("can not open the order database %1: %2").arg(path, e.GetErrorMessage()));
        return false;
    }
}

bool CBackupDB::OpenOrCreate(const QString& path)
{
    int code = 1;
    if (FileExists(path)) {
        code = OpenAndCheckVersion(path, true);
        if (code == 1) {
            CreateLookupIndexes();
            return true;
        }
        if (code == 0)
            return false; // the old file stays under its own name, unopened
    }
    // The path is free here, either from the start or because the old file was moved, so there is
    // no version to check.
    OpenAndCheckVersion(path, false);
    CreateSchema();
    if (code != 1)
        ImportFromOldFile(path + QStringLiteral("old"), code);
    CreateLookupIndexes();
    return true;
}

// A damaged file would stop every order from being kept: set it aside for
// inspection and carry on with a new one.
bool CBackupDB::ReplaceDamaged(const QString& path, const QString& reason)
{
    const QString kept = DatabaseFiles::FreeName(path, QStringLiteral(".damaged"));
    theLog.WriteError(QStringLiteral("order database %1 is damaged (%2)").arg(path, reason));
    // Without the move a second attempt would meet the same damaged file, so it ends here.
    if (!DatabaseFiles::MoveAside(path, kept))
        return false;
    theLog.Write(QStringLiteral("damaged order database kept as ") + kept);
    Notifier::current().message(
        CLanguageManager::GetInstance().FormatOrBuiltIn(DamagedDatabaseKeptTextId, {QFileInfo(kept).fileName()}));
    try {
        // Calls OpenOrCreate and not Open, so that a second failure cannot lead back into this
        // method and loop.
        return OpenOrCreate(path);
    } catch (const CppSQLite3Exception& e) {
        CloseQuietly();
        theLog.WriteError(QStringLiteral("can not create the order database %1: %2").arg(path, e.GetErrorMessage()));
        return false;
    }
}

int CBackupDB::OpenAndCheckVersion(const QString& path, bool check)
{
    m_db.Open(path);
    m_filterCache.Attach();
    // A new file has no version table yet; classifying it would answer -7 and move it aside.
    if (!check) {
        SetConnectionOptions();
        return 1;
    }
    // Reading the schema fails at once on a file that is not a database.
    m_db.ExecuteScalar(QStringLiteral("select count(*) from sqlite_master"));
    const int code = ClassifyOpenFile();
    if (code == 1) {
        // WAL mode is recorded in the file itself, so it is set only after the file has proved
        // current.
        SetConnectionOptions();
        return 1;
    }
    m_db.Close();
    const QString oldPath = path + QStringLiteral("old");
    // The connection is already closed here, so after a failed move the answer 0 leaves no
    // database open.
    if (!DatabaseFiles::MoveAside(path, oldPath)) {
        theLog.WriteError(QStringLiteral("Can not convert old database to new!"));
        Notifier::current().message(QStringLiteral("Can not convert old database to new!"));
        return 0;
    }
    theLog.WriteValue(QStringLiteral("old order database moved to ") + oldPath + QStringLiteral(", version code"), code);
    return code;
}

// Changes no file: old files must stay as they are until moved aside.
int CBackupDB::ClassifyOpenFile()
{
    if (IsCurrentVersion())
        return 1;
    if (IsVersion26())
        return -5;
    if (IsVersion25())
        return -4;
    if (HasVersionTable())
        return -3;
    if (HasSumNameTable())
        return -2;
    if (HasOldCategoryColumns())
        return -1;
    return -7;
}

// WAL with NORMAL sync: a power cut loses at most the last commits, never the file.
void CBackupDB::SetConnectionOptions()
{
    CppSQLite3Query mode = m_db.ExecuteQuery(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (mode.IsEof() || mode.GetFieldText(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
        theLog.WriteError(QStringLiteral("order database not in WAL mode"));
    m_db.ExecuteCommand(QStringLiteral("PRAGMA synchronous = NORMAL"));
    // A larger page cache for this connection (the file is not changed):
    // restoring thousands of orders reads the same index pages again.
    m_db.ExecuteCommand(QStringLiteral("PRAGMA cache_size = -32768"));
}

bool CBackupDB::HasVersionTable()
{
    return m_db.TableExists(QStringLiteral("dbversion"));
}

QString CBackupDB::ReadVersion()
{
    // An empty table or a failed read gives an empty text, which equals no known version;
    // ClassifyOpenFile then answers -3.
    try {
        CppSQLite3Query rows = m_db.ExecuteQuery(QStringLiteral("select * from dbversion"));
        return rows.IsEof() ? QString() : rows.GetTextByName(QStringLiteral("ver"), QString());
    } catch (const CppSQLite3Exception& e) {
        theLog.WriteError(QStringLiteral("reading the database version: ") + e.GetErrorMessage());
        return QString();
    }
}

// The first row's ver, exactly; false without a dbversion table.
bool CBackupDB::HasVersion(const char* version)
{
    // The table is looked for first, so that a file without one does not log a failed select.
    return HasVersionTable() && ReadVersion() == QLatin1String(version);
}

bool CBackupDB::IsCurrentVersion()
{
    return HasVersion(kCurrentVersion);
}

bool CBackupDB::IsVersion26()
{
    return HasVersion("2.5.4.26");
}

bool CBackupDB::IsVersion25()
{
    return HasVersion("2.5.4.25");
}

bool CBackupDB::HasSumNameTable()
{
    return m_db.TableExists(QStringLiteral("f_sumname"));
}

bool CBackupDB::HasOldCategoryColumns()
{
    if (!m_db.TableExists(QStringLiteral("f_category")))
        return false;
    CppSQLite3Query rows = m_db.ExecuteQuery(QStringLiteral("select * from f_category"));
    // FindFieldIndex reports a missing column by throwing, so the exception here is the ordinary
    // "no" and is not logged.
    try {
        rows.FindFieldIndex(QStringLiteral("vx199"));
        return true;
    } catch (const CppSQLite3Exception&) {
        return false;
    }
}

bool CBackupDB::ExecuteSql(const QString& sql, std::initializer_list<SqlValue> values)
{
    if (sql.isEmpty())
        return true;
    // The statement may change rows that the remembered longest preparation times were taken from,
    // so they are dropped first, whether or not it succeeds.
    ForgetLongestPrepTimes();
    bool done = false;
    RunLogged(sql, [&] { done = SqlStatement(m_db, sql, values).execute(); });
    return done;
}

bool CBackupDB::ExecuteSqlWith(const QString& sql, const std::vector<SqlValue>& values)
{
    ForgetLongestPrepTimes();
    bool done = false;
    RunLogged(sql, [&] {
        SqlStatement statement(m_db, sql);
        // Values bind in list order, the first to the first "?". Unlike in ExecuteSql, an empty
        // text is not answered early here.
        for (const SqlValue& value : values)
            statement.bind(value);
        done = statement.execute();
    });
    return done;
}

CppSQLite3Query CBackupDB::Query(const QString& sql, std::initializer_list<SqlValue> values)
{
    // A failed query thus looks like one without rows; a caller that must tell them apart uses
    // ForEachRow.
    CppSQLite3Query rows = CppSQLite3Query::NoRows();
    RunLogged(sql, [&] { rows = SqlStatement(m_db, sql, values).query(); });
    return rows;
}

bool CBackupDB::ForEachRow(const QString& sql, std::initializer_list<SqlValue> values,
                           const std::function<void(const CppSQLite3Query&)>& onRow)
{
    bool done = false;
    RunLogged(sql, [&] {
        // A failure in MoveNext, or a CppSQLite3Exception thrown by onRow, ends the loop with done
        // still false. Rows handed out before that are not taken back, so a caller should discard
        // what it gathered when the answer is false.
        for (CppSQLite3Query rows = SqlStatement(m_db, sql, values).query(); !rows.IsEof(); rows.MoveNext())
            onRow(rows);
        done = true;
    });
    return done;
}

int CBackupDB::Scalar(const QString& sql, std::initializer_list<SqlValue> values)
{
    // A failure and a true count of zero give the same answer.
    int value = 0;
    RunLogged(sql, [&] { value = SqlStatement(m_db, sql, values).scalar(); });
    return value;
}

int CBackupDB::CountRows(const QString& table, const QString& condition, std::initializer_list<SqlValue> values)
{
    return Scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, condition), values);
}

QString CBackupDB::EscapeQuotes(const QString& text)
{
    // Doubles each single quote for use inside a quoted SQL text: O'Brien becomes O''Brien.
    QString escaped = text;
    return escaped.replace(u'\'', QStringLiteral("''"));
}

int CBackupDB::GetIntField(const CppSQLite3Query& row, const QString& column, int defaultValue)
{
    return row.GetIntByName(column, defaultValue);
}

QString CBackupDB::GetTextField(const CppSQLite3Query& row, const QString& column, const QString& defaultValue)
{
    return row.GetTextByName(column, defaultValue);
}

float CBackupDB::GetFloatField(const CppSQLite3Query& row, const QString& column, int defaultValue)
{
    // Without a current row the default is returned before the column name is looked up.
    if (!row.HasStatement() || row.IsEof())
        return float(defaultValue);
    return float(row.GetDoubleByName(column, defaultValue));
}

QString CBackupDB::GetListSeparator()
{
    // The leading :: picks the free function; without it the member would call itself without end.
    return ::GetListSeparator();
}

QString CBackupDB::FormatDateTime(const QDateTime& time)
{
    return ::FormatDateTime(time);
}

bool CBackupDB::BeginSavepoint(const QString& name, int number)
{
    return RunSavepoint(QStringLiteral("savepoint"), name, number);
}

bool CBackupDB::ReleaseSavepoint(const QString& name, int number)
{
    return RunSavepoint(QStringLiteral("release savepoint"), name, number);
}

bool CBackupDB::RollbackSavepoint(const QString& name, int number)
{
    // "rollback to" keeps the savepoint open; the release ends it.
    const bool undone = RunSavepoint(QStringLiteral("rollback to savepoint"), name, number);
    // The release stands left of && so that it runs even when the rollback failed; otherwise the
    // savepoint would stay open.
    return ReleaseSavepoint(name, number) && undone;
}

bool CBackupDB::RunAllOrNothing(const QString& name, const std::function<bool()>& steps)
{
    if (!BeginSavepoint(name, 0))
        return false;
    bool done = false;
    try {
        done = steps();
    } catch (const CppSQLite3Exception& e) {
        theLog.WriteError(QStringLiteral("%1: %2").arg(name, e.GetErrorMessage()));
    }
    // Releasing the outermost savepoint is the commit and can fail too, so that case falls through
    // to the rollback just as failed steps do.
    if (done && ReleaseSavepoint(name, 0))
        return true;
    theLog.WriteError(QStringLiteral("%1 failed; its changes are undone").arg(name));
    RollbackSavepoint(name, 0);
    return false;
}

bool CBackupDB::RunSavepoint(const QString& verb, const QString& name, int number)
{
    if (!IsPlainIdentifier(name)) {
        theLog.WriteError(QStringLiteral("%1 refused, the name is no plain identifier: %2").arg(verb, name));
        return false;
    }
    // "savepoint", "trsact" and 255 give "savepoint trsact_255". A name cannot be bound to a "?",
    // which is why it is checked above.
    return ExecuteSql(QStringLiteral("%1 %2_%3").arg(verb, name, QString::number(number)));
}

bool CBackupDB::BeginTransaction()
{
    try {
        // A savepoint, unlike BEGIN, may also start inside another one. CommitTransaction must
        // name the same pair, "trsact" and 255.
        return BeginSavepoint(QStringLiteral("trsact"), 255);
    } catch (const CppSQLite3Exception& e) {
        theLog.WriteError(QStringLiteral("begin transaction: ") + e.GetErrorMessage());
    } catch (const std::exception& e) {
        theLog.WriteError(QStringLiteral("begin transaction: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // The order's statements go on without the savepoint; nothing may
        // stop the intake here.
        theLog.WriteError(QStringLiteral("begin transaction: unknown failure"));
    }
    return false;
}

bool CBackupDB::CommitTransaction()
{
    return ReleaseSavepoint(QStringLiteral("trsact"), 255);
}

bool CBackupDB::SetStationUser(int station, int user)
{
    const int owner = user < 0 ? 0 : user;
    static const char* const tables[] = {"orders", "items", "condiments", "itemscnt", "cndmtscnt", "st_orders"};
    bool all = true;
    for (const char* table : tables) {
        const QString sql = QStringLiteral("update %1 set user=? where station=?").arg(QLatin1String(table));
        // The call stands left of && so that the remaining tables are still updated after one
        // fails. False can therefore mean that some tables already changed.
        all = ExecuteSql(sql, {owner, station}) && all;
    }
    return all;
}

bool CBackupDB::Compact(const QString& path)
{
    if (!path.isEmpty()) {
        const QFileInfo file(path);
        // A missing file counts as size 0 and needs no work. The path only decides whether to run;
        // the vacuum acts on the open connection.
        if ((file.exists() ? file.size() : 0) <= compactThreshold)
            return true;
    }
    // SQLite refuses a vacuum inside a transaction, so no savepoint may be open here.
    return ExecuteSql(QStringLiteral("vacuum;"));
}
