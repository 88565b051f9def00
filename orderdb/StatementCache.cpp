/*
 * Keeps idle statements in a list ordered by their return, with a hash from text to list position,
 * so taking, giving and evicting need no search. Both hold the same entries and change together
 * under one mutex; finalizing is done after it is released.
 */
#include "orderdb/StatementCache.h"

#include <sqlite3.h>

StatementCache::StatementCache(std::size_t capacity) : m_capacity(capacity)
{
}

StatementCache::~StatementCache()
{
    Clear();
}

sqlite3_stmt* StatementCache::Take(const QString& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = m_byText.constFind(text);
    if (found == m_byText.cend())
        return nullptr;
    // Copied out first, because erasing from the hash invalidates found.
    const auto entry = found.value();
    sqlite3_stmt* statement = entry->second;
    m_byText.erase(found);
    m_recent.erase(entry);
    return statement;
}

void StatementCache::Give(const QString& text, sqlite3_stmt* statement)
{
    if (!statement)
        return;
    // The next user starts from the first row with every value unbound.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    sqlite3_stmt* spare = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Two users of one text at the same time each hold their own statement; the second to come
        // back is the spare.
        if (m_byText.contains(text)) {
            spare = statement;
        } else {
            m_recent.emplace_front(text, statement);
            m_byText.insert(text, m_recent.begin());
            // The new entry sits in front, so the oldest goes: with a capacity of 96, the 97th
            // evicts the back.
            if (m_recent.size() > m_capacity) {
                spare = m_recent.back().second;
                m_byText.remove(m_recent.back().first);
                m_recent.pop_back();
            }
        }
    }
    // Finalizing null does nothing, so no check is needed.
    sqlite3_finalize(spare);
}

void StatementCache::Clear()
{
    std::list<Entry> kept;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        kept.swap(m_recent);
        m_byText.clear();
    }
    for (const Entry& entry : kept)
        sqlite3_finalize(entry.second);
}

std::size_t StatementCache::Size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_recent.size();
}
