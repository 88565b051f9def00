/*
 * Builds the error text once, at construction, so that what() can hand out a pointer into m_utf8
 * that lives as long as the exception.
 */
#include "orderdb/CppSQLite3Exception.h"

#include <array>

// Code 5 with detail "database is locked" gives "SQLITE_BUSY[5]: database is locked". m_utf8 is
// made from m_message, so it must stay declared after it.
CppSQLite3Exception::CppSQLite3Exception(int code, const QString& detail)
    : m_code(code)
    , m_message(QStringLiteral("%1[%2]: %3").arg(GetCodeName(code), QString::number(code), detail))
    , m_utf8(m_message.toUtf8())
{
}

QString CppSQLite3Exception::GetCodeName(int code)
{
    // The position is the code, so the order matters. Extended codes such as 261 lie outside and
    // become UNKNOWN_ERROR.
    static const std::array<const char*, 26> names = {
        "SQLITE_OK", "SQLITE_ERROR", "SQLITE_INTERNAL", "SQLITE_PERM", "SQLITE_ABORT",
        "SQLITE_BUSY", "SQLITE_LOCKED", "SQLITE_NOMEM", "SQLITE_READONLY", "SQLITE_INTERRUPT",
        "SQLITE_IOERR", "SQLITE_CORRUPT", "SQLITE_NOTFOUND", "SQLITE_FULL", "SQLITE_CANTOPEN",
        "SQLITE_PROTOCOL", "SQLITE_EMPTY", "SQLITE_SCHEMA", "SQLITE_TOOBIG", "SQLITE_CONSTRAINT",
        "SQLITE_MISMATCH", "SQLITE_MISUSE", "SQLITE_NOLFS", "SQLITE_AUTH", "SQLITE_FORMAT",
        "SQLITE_RANGE"};
    if (code >= 0 && code < int(names.size()))
        return QString::fromLatin1(names[size_t(code)]);
    switch (code) {
    case 100:
        return QStringLiteral("SQLITE_ROW");
    case 101:
        return QStringLiteral("SQLITE_DONE");
    case kLayerError:
        return QStringLiteral("CPPSQLITE_ERROR");
    default:
        return QStringLiteral("UNKNOWN_ERROR");
    }
}
