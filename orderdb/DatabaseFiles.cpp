#include "orderdb/DatabaseFiles.h"

#include "common/Log.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const char* const companions[] = {"-wal", "-shm"};

// rename() would replace an existing target; this never does.
bool RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without RENAME_NOREPLACE: link refuses an existing target.
    if (link(source.constData(), target.constData()) != 0)
        return false;
    return unlink(source.constData()) == 0;
}

} // namespace

namespace DatabaseFiles {

bool MoveAside(const QString& path, const QString& target)
{
    if (!RenameNoReplace(path, target)) {
        theLog.WriteError(QStringLiteral("can not move %1 to %2: %3")
                              .arg(path, target, QString::fromLocal8Bit(std::strerror(errno))));
        return false;
    }
    for (const char* suffix : companions) {
        const QString from = path + QLatin1String(suffix);
        const QString to = target + QLatin1String(suffix);
        // A companion left at the target belongs to no file any more; SQLite
        // would apply it to the file just moved there.
        QFile::remove(to);
        if (QFileInfo::exists(from) && !RenameNoReplace(from, to))
            theLog.WriteError(QStringLiteral("can not move %1 to %2").arg(from, to));
    }
    return true;
}

QString FreeName(const QString& path, const QString& suffix)
{
    QString name = path + suffix;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = path + suffix + QString::number(n);
    return name;
}

bool Remove(const QString& path)
{
    bool removed = QFile::remove(path);
    for (const char* suffix : companions)
        QFile::remove(path + QLatin1String(suffix));
    return removed;
}

} // namespace DatabaseFiles
