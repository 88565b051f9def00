/*
 * Keeps filter entries in two hashes that share one stamp, made of SQLite's data version and a
 * count of this connection's own filter writes. A lookup reads the stamp, drops everything if it
 * moved, and otherwise answers from the hash or calls fill. The SQLite hooks advance the counters
 * behind the stamp. They are atomics, while the mutex guards the entries, the stamp and the noted
 * write version.
 */
#include "orderdb/FilterCache.h"

#include "orderdb/BackupDB.h"
#include "orderdb/CppSQLite3DB.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace {

const QString dataVersionSql = QStringLiteral("PRAGMA data_version");


} // namespace

CFilterCache::CFilterCache(CppSQLite3DB& db) : m_db(db)
{
}

CFilterCache::~CFilterCache() = default;

void CFilterCache::Attach()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_valid = false;
        // -1 means no version is held, so one read on an earlier handle can not be reused.
        m_writeVersion = -1;
        m_items.clear();
        m_categories.clear();
    }
    sqlite3* handle = m_db.Handle();
    if (!handle)
        return;
    // No statement of the program empties a filter table without a where
    // clause, the one delete the update hook would not see.
    sqlite3_update_hook(handle, &CFilterCache::OnUpdate, this);
    // The hooks belong to the handle, so Attach is needed after every Open. They keep a bare
    // pointer to this cache, which must stay alive while the connection writes.
    sqlite3_commit_hook(handle, &CFilterCache::OnCommit, this);
    sqlite3_rollback_hook(handle, &CFilterCache::OnRollback, this);
}

void CFilterCache::OnUpdate(void* self, int, const char*, const char* table, long long)
{
    if (table && std::strncmp(table, "f_", 2) == 0) {
        auto* cache = static_cast<CFilterCache*>(self);
        // From here until the commit or rollback ReadStamp fails, and each lookup reads the tables
        // directly.
        cache->m_uncommitted = true;
        cache->m_ownWrites.fetch_add(1);
    }
}

int CFilterCache::OnCommit(void* self)
{
    auto* cache = static_cast<CFilterCache*>(self);
    cache->m_uncommitted = false;
    // The update hook has already counted the writes; only the end of the transaction is new here.
    cache->m_writeEnds.fetch_add(1);
    return 0; // the commit goes on
}

void CFilterCache::OnRollback(void* self)
{
    auto* cache = static_cast<CFilterCache*>(self);
    cache->m_uncommitted = false;
    // Restoring the old rows counts as one more change, so the stamp moves again.
    cache->m_ownWrites.fetch_add(1);
    cache->m_writeEnds.fetch_add(1);
}

bool CFilterCache::HeldWriteVersion(sqlite3* handle, qint64& version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A version noted when m_writeEnds was 4 is refused once a commit makes it 5, even if a new
    // write transaction has begun, since another connection may have committed in between.
    if (m_writeVersion < 0 || m_writeMark != m_writeEnds.load()
        || sqlite3_txn_state(handle, "main") != SQLITE_TXN_WRITE)
        return false;
    version = m_writeVersion;
    return true;
}

void CFilterCache::NoteVersion(sqlite3* handle, qint64 version)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const bool writing = sqlite3_txn_state(handle, "main") == SQLITE_TXN_WRITE;
    // Without the write lock the version may go stale at once, so it is not held.
    m_writeVersion = writing ? version : -1;
    m_writeMark = m_writeEnds.load();
}

bool CFilterCache::ReadStamp(Stamp& stamp)
{
    sqlite3* handle = m_db.Handle();
    if (!handle || m_uncommitted)
        return false;
    // Taken before the tables are read: a write during the read makes the next stamp differ, and
    // the entry is dropped at the next lookup.
    stamp.ownWrites = m_ownWrites.load();
    // While this connection holds the write lock no other one can commit, so
    // the version read once in this transaction still holds.
    if (HeldWriteVersion(handle, stamp.dataVersion))
        return true;
    sqlite3_stmt* statement = m_db.TakeStatement(dataVersionSql);
    if (!statement && sqlite3_prepare16_v2(handle, dataVersionSql.utf16(), int(dataVersionSql.size() * 2),
                                           &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    const bool read = sqlite3_step(statement) == SQLITE_ROW;
    if (read)
        stamp.dataVersion = sqlite3_column_int64(statement, 0);
    // The column is read before this, because the statement is no longer ours afterwards. It goes
    // back after a failed step too.
    m_db.ReturnStatement(dataVersionSql, statement);
    if (read)
        NoteVersion(handle, stamp.dataVersion);
    return read;
}

bool CFilterCache::Refresh(Stamp& stamp)
{
    // True means the entries still fit the stamp and are worth searching; false means they have
    // just been emptied.
    if (m_valid && m_stamp == stamp)
        return true;
    m_items.clear();
    m_categories.clear();
    m_stamp = stamp;
    m_valid = true;
    return false;
}

template <typename Key, typename Entry>
std::shared_ptr<const Entry> CFilterCache::Lookup(QHash<Key, std::shared_ptr<const Entry>>& kept, const Key& key,
                                                  const std::function<Entry()>& fill)
{
    Stamp stamp;
    if (!ReadStamp(stamp))
        return std::make_shared<const Entry>(fill());
    {
        // The lock ends before fill runs, so slow reads do not block other threads. Two threads
        // may then fill the same key, and the later insert replaces the earlier one.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (Refresh(stamp)) {
            const auto found = kept.constFind(key);
            if (found != kept.cend())
                return found.value();
        }
    }
    auto entry = std::make_shared<const Entry>(fill());
    std::lock_guard<std::mutex> lock(m_mutex);
    // Read under a stamp that has moved on since: not kept.
    if (m_valid && m_stamp == stamp)
        kept.insert(key, entry);
    // The shared pointer keeps the entry alive for the caller even when a later lookup clears the
    // hash.
    return entry;
}

std::shared_ptr<const CFilterCache::Item> CFilterCache::GetItem(const QString& category, const QString& name,
                                                                const std::function<Item()>& fill)
{
    return Lookup(m_items, ItemKey(category, name), fill);
}

std::shared_ptr<const CFilterCache::Category> CFilterCache::GetCategory(const QString& name,
                                                                        const std::function<Category()>& fill)
{
    return Lookup(m_categories, name, fill);
}

CFilterCache::Stations CFilterCache::ParseStations(const QString& list)
{
    Stations stations;
    QStringList entries;
    CBackupDB::SplitStationList(list, entries);
    for (const QString& entry : entries) {
        bool ok = false;
        const int station = entry.toInt(&ok);
        // "03" or " 3" never names station 3.
        if (ok && QString::number(station) == entry)
            stations.push_back(station);
    }
    // unique drops only neighbouring duplicates, so sorting comes first: 5, 2, 5 becomes 2, 5.
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    return stations;
}

bool CFilterCache::Contains(const Stations& stations, int station)
{
    // Needs ascending order, as ParseStations gives it.
    return std::binary_search(stations.begin(), stations.end(), station);
}
