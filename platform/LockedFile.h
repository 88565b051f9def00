#pragma once

#include <QByteArray>
#include <QString>

// A file held open for reading and writing with an exclusive lock (flock),
// so no other writer, in this process or another, can take it while it is
// held. Writes go to the end of the file and reach the disk at once.
class LockedFile {
public:
    LockedFile() = default;
    ~LockedFile();
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;

    // Creates the file when missing and keeps its contents; fails when the
    // file cannot be opened or another holder has it locked.
    bool open(const QString& path);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    qint64 size() const;
    // The last bytes of the file, up to count of them.
    QByteArray tail(int count) const;
    bool truncate();
    // Appends the bytes straight to the system, unbuffered (one write for
    // bytes the system takes whole): a crash of the program loses none of
    // them. No disk sync per call, since a sync costs milliseconds and the
    // intake logs several lines per item.
    bool append(const QByteArray& bytes);
    // Forces what was appended onto the disk.
    bool sync();

    // True when the file exists and nobody holds its lock.
    static bool isFree(const QString& path);

private:
    int m_fd = -1;
};
