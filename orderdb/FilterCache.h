#pragma once

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class CppSQLite3DB;
struct sqlite3;

// What routing asks of the item filter, read once per item and category and
// kept while the filter tables stay as they were read. Freshness is checked
// at every call: "PRAGMA data_version" tells another connection's commit
// (the settings library edits the filter through its own), an update hook
// this connection's own writes to the f_ tables. While such a write is not
// yet committed (it may still be rolled back, to a savepoint too) nothing
// is kept. Inside a write transaction of this connection the version is read
// once: no other connection can commit meanwhile. Every answer is what the
// uncached read gives.
class CFilterCache {
public:
    // Station numbers in ascending order, each once.
    using Stations = std::vector<int>;

    struct Item {
        Stations stations;        // every list of the item and its category
        bool ownPrimary = false;  // the item's primary list is set and decides
        Stations primary;         // the item's primary list
        Stations categoryPrimary; // the category's primary list
        float prepTime = -1.0f;
        float factor = 0.0f;
    };
    struct Category {
        bool hasColors = false;
        int bg = 0;
        int fg = 0;
        float delay = 0.0f;
    };

    explicit CFilterCache(CppSQLite3DB& db);
    ~CFilterCache();
    CFilterCache(const CFilterCache&) = delete;
    CFilterCache& operator=(const CFilterCache&) = delete;

    // After the connection opened: drops every entry and watches its writes.
    void Attach();

    // The kept entry, or the one fill reads (kept unless the filter changed
    // meanwhile).
    std::shared_ptr<const Item> GetItem(const QString& category, const QString& name,
                                        const std::function<Item()>& fill);
    std::shared_ptr<const Category> GetCategory(const QString& name, const std::function<Category()>& fill);

    // The stations a list names, as the station-list rule reads it: entries
    // split at the separator, each matching only its own canonical number.
    static Stations ParseStations(const QString& list);
    static bool Contains(const Stations& stations, int station);

private:
    struct Stamp {
        qint64 dataVersion = -1;
        std::uint64_t ownWrites = 0;
        bool operator==(const Stamp&) const = default;
    };

    // The current stamp; false when it could not be read (nothing is kept then).
    bool ReadStamp(Stamp& stamp);
    // Under m_mutex: drops the entries when the stamp moved.
    bool Refresh(Stamp& stamp);
    static void OnUpdate(void* self, int operation, const char* database, const char* table, long long row);
    // Category and name: no two pairs give one key.
    using ItemKey = std::pair<QString, QString>;
    template <typename Key, typename Entry>
    std::shared_ptr<const Entry> Lookup(QHash<Key, std::shared_ptr<const Entry>>& kept, const Key& key,
                                        const std::function<Entry()>& fill);
    // The data version read earlier in the write transaction this
    // connection still holds; false when there is none.
    bool HeldWriteVersion(sqlite3* handle, qint64& version);
    void NoteVersion(sqlite3* handle, qint64 version);
    static int OnCommit(void* self);
    static void OnRollback(void* self);

    CppSQLite3DB& m_db;
    // The cached filter rows, their stamp and the write marks.
    std::mutex m_mutex;
    std::atomic<std::uint64_t> m_ownWrites{0};
    std::atomic<bool> m_uncommitted{false};
    // Commits and rollbacks of this connection: a write transaction ended.
    std::atomic<std::uint64_t> m_writeEnds{0};
    qint64 m_writeVersion = -1;
    std::uint64_t m_writeMark = 0;
    Stamp m_stamp;
    bool m_valid = false;
    QHash<ItemKey, std::shared_ptr<const Item>> m_items;
    QHash<QString, std::shared_ptr<const Category>> m_categories;
};
