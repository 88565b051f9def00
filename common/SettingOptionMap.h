#pragma once

#include <QString>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// Option tables map an option id to its value, held as text so that an
// option keeps whatever the file said until it is changed. Kept in id order
// in one array: every station copies the whole table and reads it in order,
// and a tree would make one allocation per option for each copy.
class SettingOptionMap {
public:
    using Entry = std::pair<int, QString>;
    using iterator = std::vector<Entry>::iterator;
    using const_iterator = std::vector<Entry>::const_iterator;

    // The value of the id, an empty one inserted when it has none.
    QString& operator[](int id)
    {
        // Tables are filled in id order: the common case appends.
        if (m_entries.empty() || m_entries.back().first < id) {
            m_entries.emplace_back(id, QString());
            return m_entries.back().second;
        }
        const auto it = LowerBound(id);
        if (it != m_entries.end() && it->first == id)
            return it->second;
        return m_entries.insert(it, Entry(id, QString()))->second;
    }

    const_iterator find(int id) const
    {
        // Ids are numbered from the first without gaps in most tables: the
        // entry is then at its id's offset, found without a search.
        if (!m_entries.empty() && id >= m_entries.front().first) {
            const std::size_t offset = std::size_t(id) - std::size_t(m_entries.front().first);
            if (offset < m_entries.size() && m_entries[offset].first == id)
                return m_entries.begin() + std::ptrdiff_t(offset);
        }
        const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), id, Before);
        return it != m_entries.end() && it->first == id ? it : m_entries.end();
    }
    std::size_t count(int id) const { return find(id) == end() ? 0 : 1; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    // Keeps the array, so that filling the table again allocates nothing.
    void clear() { m_entries.clear(); }

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    auto rbegin() const { return m_entries.rbegin(); }
    auto rend() const { return m_entries.rend(); }

private:
    static bool Before(const Entry& entry, int id) { return entry.first < id; }
    iterator LowerBound(int id) { return std::lower_bound(m_entries.begin(), m_entries.end(), id, Before); }

    std::vector<Entry> m_entries;
};
