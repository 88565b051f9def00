#include "common/SettingsFileCache.h"

#include "common/Log.h"
#include "common/Notifier.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace {

// File times tick in steps of a few milliseconds: two writes of the same
// size inside one step give the same stamp. A file changed this recently is
// compared byte for byte instead.
constexpr qint64 kRacyNs = 2'000'000'000;

qint64 Nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

qint64 NowNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// The open OneVersion scopes of this thread, and whether the document was
// checked inside them.
thread_local int t_oneVersionDepth = 0;
thread_local bool t_checkedInScope = false;

SettingsFileCache::Stamp StampOf(const QString& path)
{
    SettingsFileCache::Stamp stamp;
    stamp.path = QFileInfo(path).absoluteFilePath();
    struct stat info {};
    if (::stat(QFile::encodeName(stamp.path).constData(), &info) != 0)
        return stamp;
    stamp.exists = true;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = Nanoseconds(info.st_mtim);
    stamp.changedNs = Nanoseconds(info.st_ctim);
    return stamp;
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

SettingsFileCache& SettingsFileCache::Instance()
{
    static SettingsFileCache cache;
    return cache;
}

bool SettingsFileCache::IsCurrent(const Stamp& stamp) const
{
    if (!m_valid || !(stamp == m_stamp))
        return false;
    if (!stamp.exists || NowNs() - std::max(stamp.modifiedNs, stamp.changedNs) > kRacyNs)
        return true;
    return ReadBytes(stamp.path) == m_bytes;
}

bool SettingsFileCache::Lend(const QString& path, CXML& xml, const Parser& parse)
{
    return Hand(path, xml, parse, false);
}

bool SettingsFileCache::Give(const QString& path, CXML& xml, const Parser& parse)
{
    return Hand(path, xml, parse, true);
}

bool SettingsFileCache::Hand(const QString& path, CXML& xml, const Parser& parse, bool give)
{
    QStringList notices;
    const bool handed = HandLocked(path, xml, parse, give, notices);
    // Left open for minutes, a notice shown under the lock would hold up
    // every thread that reads the settings meanwhile.
    for (const QString& notice : std::as_const(notices))
        Notifier::current().message(notice);
    return handed;
}

bool SettingsFileCache::HandLocked(const QString& path, CXML& xml, const Parser& parse, bool give,
                                   QStringList& notices)
{
    std::lock_guard lock(m_mutex);
    const bool trusted = m_valid && !m_given && t_oneVersionDepth > 0 && t_checkedInScope
                         && path == m_checkedPath;
    if (trusted) {
        xml.ShareFrom(m_parsed);
        return true;
    }
    // Stamped before reading: a change during the parse shows at the next lend.
    const Stamp stamp = StampOf(path);
    if (!IsCurrent(stamp) || m_given) {
        m_valid = false;
        m_given = false;
        const QByteArray bytes = stamp.exists ? ReadBytes(stamp.path) : QByteArray();
        CXML parsed;
        bool readFile = false;
        if (!parse(parsed, readFile, notices))
            return false;
        m_readFile = readFile;
        m_parsed.TakeFrom(parsed);
        m_bytes = bytes;
        ++m_parses;
        theLog.Write(QStringLiteral("settings file %1 read (%2 times so far)").arg(path).arg(m_parses), true);
        m_stamp = stamp;
        m_valid = true;
    }
    t_checkedInScope = t_oneVersionDepth > 0;
    m_checkedPath = path;
    // Inside a scope every lend must read the version checked first.
    if (give && t_oneVersionDepth == 0 && xml.TakeFrom(m_parsed)) {
        m_given = true;
        return true;
    }
    xml.ShareFrom(m_parsed);
    return true;
}

SettingsFileCache::OneVersion::OneVersion()
{
    if (t_oneVersionDepth++ == 0)
        t_checkedInScope = false;
}

SettingsFileCache::OneVersion::~OneVersion()
{
    --t_oneVersionDepth;
}

bool SettingsFileCache::HoldsReadOf(const QString& path) const
{
    std::lock_guard lock(m_mutex);
    const Stamp stamp = StampOf(path);
    return m_valid && m_readFile && stamp.exists && IsCurrent(stamp);
}

void SettingsFileCache::Forget()
{
    std::lock_guard lock(m_mutex);
    m_valid = false;
    m_given = false;
    m_bytes.clear();
    m_parsed.Close();
}

int SettingsFileCache::ParseCount() const
{
    std::lock_guard lock(m_mutex);
    return m_parses;
}
