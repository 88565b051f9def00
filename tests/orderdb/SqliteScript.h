#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// Direct SQLite access for tests, independent of the layer under test.
class SqliteFile {
public:
    explicit SqliteFile(const QString& path);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Runs a script of statements; false (and a test failure) on error.
    bool run(const QString& script);
    // Each row as its columns joined by "|", NULL as "<null>".
    QStringList select(const QString& sql);
    sqlite3* handle() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Builds a database file from a script.
void MakeDatabase(const QString& path, const QString& script);
