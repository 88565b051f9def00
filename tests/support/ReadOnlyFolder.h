#pragma once

#include <QDir>
#include <QFile>
#include <sys/fsuid.h>
#include <unistd.h>

// The current folder made unwritable for this thread, also for root (whose
// file-system identity becomes "nobody" meanwhile). The log folder stays
// writable so the error can be read.
class ReadOnlyFolder {
public:
    ReadOnlyFolder()
    {
        QDir().mkpath(QStringLiteral("log"));
        QFile::setPermissions(QStringLiteral("log"), QFileDevice::Permissions(0x7777));
        QFile::setPermissions(QStringLiteral("."), QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                       | QFileDevice::ReadOther | QFileDevice::ExeOther);
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
        }
    }
    ~ReadOnlyFolder()
    {
        if (geteuid() == 0) {
            setfsuid(0);
            setfsgid(0);
        }
        QFile::setPermissions(QStringLiteral("."), QFileDevice::Permissions(0x7700));
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
};
