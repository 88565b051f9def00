#pragma once

#include <QByteArrayView>
#include <QString>

#include <vector>

class CppSQLite3DB;
struct sqlite3;
struct sqlite3_stmt;

// A cursor on the rows of one query. Move-only: only an owning cursor
// finalizes its statement.
class CppSQLite3Query {
public:
    CppSQLite3Query() = default;
    CppSQLite3Query(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement = true);
    // The answer of a query that could not run: at end, no columns, and
    // the by-name getters give their defaults.
    static CppSQLite3Query NoRows();
    // Owns a statement of the connection's cache: it goes back there, kept
    // under its text, instead of being finalized.
    CppSQLite3Query(CppSQLite3DB& home, const QString& text, sqlite3_stmt* statement, bool eof);
    virtual ~CppSQLite3Query();

    CppSQLite3Query(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query& operator=(CppSQLite3Query&& other) noexcept;
    CppSQLite3Query(const CppSQLite3Query&) = delete;
    CppSQLite3Query& operator=(const CppSQLite3Query&) = delete;

    bool IsEof() const;
    int GetFieldCount() const;
    void MoveNext();
    void Finalize();

    int FindFieldIndex(const QString& name) const;
    QString GetFieldText(int index) const;
    QString GetFieldName(int index) const;
    // The column's text bytes, UTF-16 in the machine's byte order or UTF-8,
    // without a copy when the file holds that encoding: valid until the
    // cursor moves or the column is read otherwise.
    QByteArrayView GetFieldBytes(int index, bool utf16) const;
    int GetFieldType(int index) const;

    // Each gives the default when the column is NULL.
    int GetInt(int index, int defaultValue) const;
    int GetIntByName(const QString& name, int defaultValue) const;
    qint64 GetInt64(int index, qint64 defaultValue) const;
    // True, with the value, for an integer within int's range.
    bool GetExactInt(int index, int& value) const;
    double GetDouble(int index, double defaultValue) const;
    double GetDoubleByName(const QString& name, double defaultValue) const;
    QString GetText(int index, const QString& defaultValue) const;
    QString GetTextByName(const QString& name, const QString& defaultValue) const;

    bool HasStatement() const { return m_statement != nullptr; }
    // Throws 1000 "Null Virtual Machine pointer" without a statement.
    void CheckStatement() const;

private:
    void CheckIndex(int index) const;
    bool IsNull(int index) const;
    void FinalizeQuietly() noexcept;

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    bool m_eof = true;
    int m_columns = 0;
    bool m_owns = false;
    bool m_noRows = false;
    CppSQLite3DB* m_home = nullptr;
    mutable std::vector<QString> m_names; // read at the first lookup by name
    QString m_text;
};
