#include "app/InstanceLock.h"

#include "common/Log.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

InstanceLock::~InstanceLock()
{
    Release();
}

QString InstanceLock::LockFilePath()
{
    const QString chosen = qEnvironmentVariable("RAILVIEW_LOCK_FILE");
    return chosen.isEmpty() ? QStringLiteral("/tmp/Railview.lock") : chosen;
}

bool InstanceLock::IsAlreadyRunning()
{
    Release();
    const QByteArray name = QFile::encodeName(LockFilePath());
    // Read-only is enough for flock; no symlink is followed in a shared
    // folder.
    const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        theLog.WriteError(QStringLiteral("cannot open the instance lock ") + LockFilePath());
        return false;
    }
    // The creator's umask must not keep other users out.
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_uid == ::geteuid())
        ::fchmod(fd, 0666);
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        m_fd = fd;
        return false;
    }
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

void InstanceLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock too
    m_fd = -1;
}
