/*
 * Keeps one descriptor that carries both the open file and its flock, with -1 meaning closed; the
 * methods then fail or return nothing. Opening and the isFree check share a helper that takes the
 * lock without waiting. O_APPEND places every write, so reading the tail or emptying the file
 * needs no seek before the next append.
 */
#include "platform/LockedFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openLocked(const QString& path, int flags)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), flags | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    // LOCK_NB makes a held lock fail at once instead of blocking the caller.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}

LockedFile::~LockedFile()
{
    close();
}

bool LockedFile::open(const QString& path)
{
    close();
    // Opened for appending once: every write lands at the end without a
    // seek of its own.
    m_fd = openLocked(path, O_RDWR | O_CREAT | O_APPEND);
    return m_fd >= 0;
}

void LockedFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock too
    m_fd = -1;
}

qint64 LockedFile::size() const
{
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0)
        return -1;
    return info.st_size;
}

QByteArray LockedFile::tail(int count) const
{
    const qint64 total = size();
    if (total <= 0 || count <= 0)
        return {};
    // For 1000 bytes and a count of 300 the read starts at 700; for 200 bytes it starts at 0.
    const qint64 start = std::max<qint64>(0, total - count);
    QByteArray bytes(int(total - start), '\0');
    const ssize_t got = ::pread(m_fd, bytes.data(), size_t(bytes.size()), off_t(start));
    if (got < 0)
        return {};
    // A short read must not leave zero bytes at the end.
    bytes.truncate(int(got));
    return bytes;
}

bool LockedFile::truncate()
{
    return m_fd >= 0 && ::ftruncate(m_fd, 0) == 0;
}

bool LockedFile::append(const QByteArray& bytes)
{
    if (m_fd < 0)
        return false;
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    // The system may take only part of the bytes, so the rest is offered again. After a failure
    // the part already written stays in the file.
    while (left > 0) {
        const ssize_t written = ::write(m_fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= size_t(written);
    }
    return true;
}

bool LockedFile::sync()
{
    return m_fd >= 0 && ::fdatasync(m_fd) == 0;
}

bool LockedFile::isFree(const QString& path)
{
    // Without O_CREAT a missing file counts as not free. The lock is held only for this check, so
    // the answer can be outdated on return.
    const int fd = openLocked(path, O_RDONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}
