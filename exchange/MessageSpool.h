#pragma once

#include <QString>

#include <mutex>
#include <utility>
#include <vector>

// Received TCP order messages kept as files until their transaction has been
// read: a message the intake took is not lost when the process dies before
// the database has it. One file per message, named by a rising number, so
// what was left over is read again in the order it arrived.
class CMessageSpool {
public:
    // The folder is created when missing; the numbering goes on after the
    // highest file left in it. False, with a log line, when it is unusable.
    bool Open(const QString& folder);
    bool IsOpen() const;
    // The messages left over, oldest first: (file, text). Unreadable files
    // are logged and left where they are.
    std::vector<std::pair<QString, QString>> LeftOver() const;
    // Writes the text whole; the file's path, or empty (with a log line)
    // when it could not be written.
    QString Put(const QString& text);
    void Remove(const QString& file);

private:
    // The spool folder and the next file number.
    mutable std::mutex m_mutex;
    QString m_folder;
    qint64 m_next = 1;
};
