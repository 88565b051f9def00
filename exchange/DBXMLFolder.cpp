#include "exchange/DBXML.h"

#include "common/Clock.h"
#include "common/Log.h"
#include "common/TextHelpers.h"
#include "platform/GuardedCall.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A file still being written costs up to 100 tries 100 ms apart.
constexpr int kWriterRetries = 100;
constexpr auto kWriterPause = 100ms;
constexpr int kRemoveRetries = 3;
constexpr auto kRemovePause = 100ms;
constexpr auto kPassPause = 1ms;
// An empty file's writer gets as long as a locked file's writer would.
constexpr qint64 kEmptyFileWaitMs = kWriterRetries * std::chrono::milliseconds(kWriterPause).count();

// Size of the file now; -1 when it is gone.
qint64 SizeNow(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

} // namespace

CDBXML::CDBXML() = default;

CDBXML::~CDBXML()
{
    Stop();
}

void CDBXML::SetFolder(const QString& folder)
{
    std::lock_guard lock(m_folderMutex);
    m_folder = folder;
}

QString CDBXML::GetFolder() const
{
    std::lock_guard lock(m_folderMutex);
    return m_folder;
}

QStringList CDBXML::GetUndeletable() const
{
    std::lock_guard lock(m_skipMutex);
    return m_undeletable;
}

QStringList CDBXML::GetKept() const
{
    std::lock_guard lock(m_skipMutex);
    return m_kept;
}

bool CDBXML::Start()
{
    if (m_thread.joinable())
        return true;
    m_stopping = false;
    if (GuardedCall("Order folder thread not started", [this] { m_thread = std::thread([this] { PollFolder(); }); }))
        return true;
    m_stopping = true;
    return false;
}

bool CDBXML::Stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    return true;
}

void CDBXML::PollFolder()
{
    while (!m_stopping)
        PollOnce();
}

void CDBXML::PollOnce()
{
    QString path;
    const bool passed = GuardedCall("Order folder pass", [&] {
        const QString folder = GetFolder();
        if (FolderIsUsable(folder))
            path = FindNextFile(QStringLiteral("xml"), folder);
        // The first look at the writer's progress; the wait makes the second.
        const qint64 seenSize = path.isEmpty() ? -1 : SizeNow(path);
        Clock::current().sleep(kPassPause);
        if (!path.isEmpty())
            TakeFile(path, seenSize);
    });
    if (!passed)
        OnPassError(path);
}

void CDBXML::TakeFile(const QString& path, qint64 seenSize)
{
    theLog.WritePair(QStringLiteral("Find file"), path);
    // Only a file its writer has let go of can say what it is.
    if (!WaitForWriter(path, seenSize))
        return;
    m_emptySince.remove(path);
    if (IsFilterDocument(path)) {
        theLog.Write(QStringLiteral(">>It is filter xml file"));
        ImportFilterFile(path);
        return;
    }
    ParseAndRemove(path);
}

bool CDBXML::WaitForWriter(const QString& path, qint64 seenSize)
{
    // A writer that takes no lock shows itself by a growing file.
    qint64 lastSize = seenSize;
    for (int retry = 0;; ++retry) {
        const qint64 size = SizeNow(path);
        if (size < 0)
            return false;
        // Emptied again: its writer starts over, and the empty-file wait
        // of the next passes covers it without holding up the others.
        if (size == 0 && !EmptyWaitIsOver(path))
            return false;
        if (size == lastSize && CanOpenExclusive(path))
            return true;
        lastSize = size;
        theLog.Write(QStringLiteral(">>File is opened by other process"));
        if (retry == kWriterRetries || m_stopping)
            return false;
        Clock::current().sleep(kWriterPause);
    }
}

bool CDBXML::IsWaitingEmpty(const QString& path)
{
    if (SizeNow(path) != 0) {
        m_emptySince.remove(path);
        return false;
    }
    if (!m_emptySince.contains(path)) {
        // A file nobody holds yet: its writer has not begun. One line, not
        // one per look.
        m_emptySince.insert(path, Clock::current().steadyMsecs());
        theLog.WritePair(QStringLiteral("Empty file, waiting for its writer"), path);
    }
    return !EmptyWaitIsOver(path);
}

bool CDBXML::EmptyWaitIsOver(const QString& path) const
{
    const auto since = m_emptySince.constFind(path);
    return since != m_emptySince.constEnd() && Clock::current().steadyMsecs() - *since >= kEmptyFileWaitMs;
}

void CDBXML::ParseAndRemove(const QString& path)
{
    theLog.WritePair(QStringLiteral("Parse file"), path);
    QString copy;
    try {
        if (ParseXmlFile(path) == Done) {
            RemoveWithRetries(path);
            return;
        }
        copy = CopyToErrors(path);
        theLog.WriteError(QStringLiteral("ParseXmlFile error , copy to:") + copy);
    } catch (...) {
        const int code = errno;
        copy = CopyToErrors(path);
        theLog.WriteError(QStringLiteral("ParseXmlFile catch error, copy to:") + copy);
        theLog.WriteError(QStringLiteral("Catch Error code:%1").arg(code));
    }
    // Without its copy a failed document stays where it is.
    if (copy.isEmpty()) {
        Keep(path);
        return;
    }
    RemoveWithRetries(path);
}

void CDBXML::RemoveWithRetries(const QString& path)
{
    try {
        theLog.WritePair(QStringLiteral("Remove file"), path);
        if (RemoveFile(path))
            return;
        theLog.WriteError(QStringLiteral("Remove file error, try again"));
        for (int retry = 0; retry < kRemoveRetries; ++retry) {
            theLog.WriteError(QStringLiteral("Try to remove file again"));
            if (RemoveFile(path)) {
                theLog.WriteError(QStringLiteral("File has been removed"));
                return;
            }
            Clock::current().sleep(kRemovePause);
        }
        theLog.Write(QStringLiteral("Failed to Removed it."));
        std::lock_guard lock(m_skipMutex);
        m_undeletable << path;
    } catch (...) {
        theLog.WriteError(QStringLiteral("Remove file failed, go to next loop"));
    }
}

void CDBXML::Keep(const QString& path)
{
    theLog.WriteError(QStringLiteral("No copy in Errors, file kept and skipped:") + path);
    std::lock_guard lock(m_skipMutex);
    if (!m_kept.contains(path))
        m_kept << path;
}

void CDBXML::OnPassError(const QString& path)
{
    if (path.isEmpty())
        return;
    GuardedCall("Order folder error copy", [&] {
        const QString copy = CopyToErrors(path);
        theLog.WriteError(QStringLiteral("Some errors: %1, copy to %2").arg(path, copy));
        // Taken again, it would fail and be copied again on every pass.
        Keep(path);
    });
}

bool CDBXML::FolderIsUsable(const QString& folder)
{
    // Without a folder there is nothing to search: never the root or the
    // current directory.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
        m_idleReported = false;
        return true;
    }
    if (!m_idleReported || m_reportedFolder != folder) {
        theLog.WriteError(QStringLiteral("Order folder not set or missing, intake idle:") + folder);
        m_idleReported = true;
        m_reportedFolder = folder;
    }
    return false;
}

QString CDBXML::FindNextFile(const QString& extension, const QString& folder)
{
    QString found;
    GuardedCall("Order folder search", [&] {
        // A name that comes back later is a new file with a wait of its own.
        for (auto entry = m_emptySince.begin(); entry != m_emptySince.end();)
            entry = QFileInfo::exists(entry.key()) ? std::next(entry) : m_emptySince.erase(entry);
        // Hidden entries, folders and the dot entries are never listed.
        QDirIterator entries(folder, {QStringLiteral("*.") + extension}, QDir::Files | QDir::NoDotAndDotDot);
        while (entries.hasNext() && found.isEmpty()) {
            const QString path = entries.next();
            if (!IsUndeletable(path) && !GetKept().contains(path) && !IsWaitingEmpty(path))
                found = path;
        }
    });
    return found;
}

bool CDBXML::IsUndeletable(const QString& path)
{
    if (!GetUndeletable().contains(path))
        return false;
    // Only this thread adds to the list, so the entry is still there.
    if (RemoveFile(path)) {
        std::lock_guard lock(m_skipMutex);
        m_undeletable.removeOne(path);
    }
    return true;
}

bool CDBXML::CanOpenExclusive(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return locked;
}

bool CDBXML::RemoveFile(const QString& path)
{
    return QFile::remove(path) || !QFileInfo::exists(path);
}

QString CDBXML::CopyToErrors(const QString& path)
{
    if (!QDir().mkpath(ErrorFolder()))
        return {};
    const QString target = ErrorFolder() + QStringLiteral("/Failed_") + NewGuidText(QStringLiteral("-"));
    if (QFileInfo::exists(target))
        QFile::remove(target);
    if (!QFile::copy(path, target))
        return {};
    return target;
}

void CDBXML::ImportFilterFile(const QString& path)
{
    MergeFilterFile(path);
    RemoveWithRetries(path);
    ExportFilterFile();
}
