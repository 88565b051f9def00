/*
 * Walks the rows of a compiled statement and converts their columns. The statement arrives already
 * stepped once, with eof telling whether that step found a row; MoveNext makes the later steps.
 * Getters by name find the index first and then use the getters by index, which check the
 * statement and the range before they touch SQLite. At the end an owned statement goes back to its
 * connection's cache or is finalized, while a borrowed one is left alone.
 */
#include "orderdb/CppSQLite3Query.h"

#include "orderdb/CppSQLite3DB.h"
#include "orderdb/CppSQLite3Exception.h"
#include "orderdb/SqlStep.h"

#include <sqlite3.h>

#include <utility>

CppSQLite3Query::CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement)
    : m_db(db)
    , m_statement(statement)
    , m_eof(eof)
    , m_columns(statement ? sqlite3_column_count(statement) : 0)
    , m_owns(ownsStatement)
{
}

// A default cursor has no statement and throws when asked for its end; the flag makes this one
// answer as an empty result instead. Getters by index still throw on it.
CppSQLite3Query CppSQLite3Query::NoRows()
{
    CppSQLite3Query rows;
    rows.m_noRows = true;
    return rows;
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3DB& home, const QString& text, sqlite3_stmt* statement, bool eof)
    : CppSQLite3Query(home.Handle(), statement, eof, true)
{
    // With a home set, Finalize gives the statement back under m_text, so the text must be the one
    // it was compiled from. The connection must outlive this cursor.
    m_home = &home;
    m_text = text;
}

CppSQLite3Query::~CppSQLite3Query()
{
    FinalizeQuietly();
}

CppSQLite3Query::CppSQLite3Query(CppSQLite3Query&& other) noexcept
{
    *this = std::move(other);
}

CppSQLite3Query& CppSQLite3Query::operator=(CppSQLite3Query&& other) noexcept
{
    if (this == &other)
        return *this;
    // Releases the statement held so far, which would leak once the pointer is overwritten.
    FinalizeQuietly();
    m_db = other.m_db;
    m_statement = other.m_statement;
    m_eof = other.m_eof;
    // The source loses the flag too, so it then behaves like a default cursor and throws instead
    // of reporting no rows.
    m_noRows = std::exchange(other.m_noRows, false);
    m_columns = other.m_columns;
    m_owns = other.m_owns;
    m_home = std::exchange(other.m_home, nullptr);
    m_text = std::move(other.m_text);
    m_names = std::move(other.m_names);
    // Without this both cursors would release the same statement.
    other.m_statement = nullptr;
    other.m_owns = false;
    other.m_eof = true;
    other.m_columns = 0;
    return *this;
}

void CppSQLite3Query::FinalizeQuietly() noexcept
{
    try {
        Finalize();
    } catch (...) {
        // A finalize error repeats the step error the reader already saw.
    }
}

bool CppSQLite3Query::IsEof() const
{
    if (m_noRows)
        return true;
    CheckStatement();
    return m_eof;
}

int CppSQLite3Query::GetFieldCount() const
{
    if (m_noRows)
        return 0;
    CheckStatement();
    return m_columns;
}

void CppSQLite3Query::MoveNext()
{
    if (m_noRows)
        return;
    CheckStatement();
    const SqlStepResult step = StepStatement(m_db, m_statement);
    if (step.code == SQLITE_DONE) {
        m_eof = true;
        return;
    }
    if (step.code == SQLITE_ROW)
        return;
    // The statement is spent whether or not this cursor owns it.
    sqlite3_finalize(m_statement);
    // Keeps the destructor from finalizing it again and makes later calls throw the layer error. A
    // failed statement thus never returns to the cache.
    m_statement = nullptr;
    throw CppSQLite3Exception(step.code, step.message);
}

void CppSQLite3Query::Finalize()
{
    // A second call finds no statement and does nothing.
    if (!m_statement || !m_owns)
        return;
    if (m_home) {
        // The member is cleared before the call, so this cursor can not release the statement
        // twice.
        m_home->ReturnStatement(m_text, std::exchange(m_statement, nullptr));
        return;
    }
    // The result repeats the error of the last failed step, but the statement is gone either way,
    // so the pointer is cleared before the throw.
    const int result = sqlite3_finalize(m_statement);
    m_statement = nullptr;
    if (result != SQLITE_OK)
        throw CppSQLite3Exception(result, ConnectionMessage(m_db));
}

void CppSQLite3Query::CheckStatement() const
{
    if (!m_statement)
        throw CppSQLite3Exception(CppSQLite3Exception::kLayerError, QStringLiteral("Null Virtual Machine pointer"));
}

void CppSQLite3Query::CheckIndex(int index) const
{
    CheckStatement();
    if (index < 0 || index >= m_columns)
        throw CppSQLite3Exception(CppSQLite3Exception::kLayerError, QStringLiteral("Invalid field index requested"));
}

int CppSQLite3Query::FindFieldIndex(const QString& name) const
{
    CheckStatement();
    // The names stay the same for all rows, so one reading serves the whole cursor.
    if (m_names.empty()) {
        m_names.reserve(size_t(m_columns));
        for (int i = 0; i < m_columns; ++i) {
            const auto* column = static_cast<const char16_t*>(sqlite3_column_name16(m_statement, i));
            m_names.push_back(column ? QString::fromUtf16(column) : QString());
        }
    }
    for (int i = 0; i < m_columns; ++i) {
        // A null QString equals an empty one, so unread names are skipped explicitly. The
        // comparison is case-sensitive, and of two columns with the same name the first wins.
        if (!m_names[size_t(i)].isNull() && m_names[size_t(i)] == name)
            return i;
    }
    throw CppSQLite3Exception(CppSQLite3Exception::kLayerError, QStringLiteral("Invalid field name requested"));
}

QString CppSQLite3Query::GetFieldText(int index) const
{
    CheckIndex(index);
    const auto* text = static_cast<const char16_t*>(sqlite3_column_text16(m_statement, index));
    if (!text)
        return {};
    // Asked after the text call, which may convert the value to UTF-16; the count then fits that
    // form. 10 bytes give 5 units, and embedded zeros are kept.
    const int bytes = sqlite3_column_bytes16(m_statement, index);
    return QString::fromUtf16(text, bytes / int(sizeof(char16_t)));
}

QByteArrayView CppSQLite3Query::GetFieldBytes(int index, bool utf16) const
{
    CheckIndex(index);
    // Text and length must be asked in the same encoding, or the second call would convert the
    // value and invalidate the pointer.
    const void* text = utf16 ? sqlite3_column_text16(m_statement, index) : sqlite3_column_text(m_statement, index);
    if (!text)
        return {};
    const int bytes = utf16 ? sqlite3_column_bytes16(m_statement, index) : sqlite3_column_bytes(m_statement, index);
    return QByteArrayView(static_cast<const char*>(text), bytes);
}

QString CppSQLite3Query::GetFieldName(int index) const
{
    CheckIndex(index);
    return QString::fromUtf8(sqlite3_column_name(m_statement, index));
}

int CppSQLite3Query::GetFieldType(int index) const
{
    CheckIndex(index);
    return sqlite3_column_type(m_statement, index);
}

bool CppSQLite3Query::IsNull(int index) const
{
    return GetFieldType(index) == SQLITE_NULL;
}

int CppSQLite3Query::GetInt(int index, int defaultValue) const
{
    // The type is asked before the value, because SQLite leaves it undefined after a conversion.
    // Text is converted here; GetExactInt refuses it.
    return IsNull(index) ? defaultValue : sqlite3_column_int(m_statement, index);
}

qint64 CppSQLite3Query::GetInt64(int index, qint64 defaultValue) const
{
    return IsNull(index) ? defaultValue : sqlite3_column_int64(m_statement, index);
}

bool CppSQLite3Query::GetExactInt(int index, int& value) const
{
    if (GetFieldType(index) != SQLITE_INTEGER)
        return false;
    const sqlite3_int64 wide = sqlite3_column_int64(m_statement, index);
    value = int(wide);
    // A value outside int's range changes when narrowed: 4294967297 becomes 1, so the comparison
    // fails. The output has been overwritten even then.
    return wide == value;
}

int CppSQLite3Query::GetIntByName(const QString& name, int defaultValue) const
{
    if (m_noRows)
        return defaultValue;
    return GetInt(FindFieldIndex(name), defaultValue);
}

double CppSQLite3Query::GetDouble(int index, double defaultValue) const
{
    return IsNull(index) ? defaultValue : sqlite3_column_double(m_statement, index);
}

double CppSQLite3Query::GetDoubleByName(const QString& name, double defaultValue) const
{
    if (m_noRows)
        return defaultValue;
    return GetDouble(FindFieldIndex(name), defaultValue);
}

QString CppSQLite3Query::GetText(int index, const QString& defaultValue) const
{
    return IsNull(index) ? defaultValue : GetFieldText(index);
}

QString CppSQLite3Query::GetTextByName(const QString& name, const QString& defaultValue) const
{
    if (m_noRows)
        return defaultValue;
    // The default covers NULL and a query that could not run; an unknown column name throws.
    return GetText(FindFieldIndex(name), defaultValue);
}
