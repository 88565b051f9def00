#pragma once

#include <QHash>
#include <QString>

#include <cstddef>
#include <list>
#include <mutex>
#include <utility>

struct sqlite3_stmt;

// Compiled statements of one connection kept by their text, so a statement
// run again skips the compiler. A statement is taken out while in use, so no
// two users (threads) ever share one; it comes back reset and unbound. The
// least recently given back beyond the capacity is finalized.
class StatementCache {
public:
    explicit StatementCache(std::size_t capacity = 96);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The kept statement of the text, now the caller's; null when none is kept.
    sqlite3_stmt* Take(const QString& text);
    // Keeps the statement for the next user of the text; finalizes it when
    // one of that text is kept already.
    void Give(const QString& text, sqlite3_stmt* statement);
    // Finalizes every kept statement: the connection can then close.
    void Clear();
    std::size_t Size() const;

private:
    using Entry = std::pair<QString, sqlite3_stmt*>;

    const std::size_t m_capacity;
    // The prepared statements kept for reuse.
    mutable std::mutex m_mutex;
    std::list<Entry> m_recent; // most recently given back first
    QHash<QString, std::list<Entry>::iterator> m_byText;
};
