#pragma once

#include <QString>
#include <memory>

// The daily log in "log/" below the current directory, one file a day
// ("KDSLog_%Y%m%d.log", numbered "-1", "-2", ... when another writer holds
// it). Lines are "%Y-%m-%d %H:%M:%S>>text" in UTF-8 ending in CRLF. Opened by
// the first line that passes the level, closed once at shutdown; Close
// appends one byte counting the runs the file holds, and the file is emptied
// when a clean run finds that count at the keep value. Safe to use from
// several threads.
class CLog {
public:
    enum Level { Basic = 0, Detailed = 1, Off = 2 };

    CLog();
    // Releases the file without the counter byte, as a crash would leave it.
    ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    // Applies from the next line; values other than 0 and 2 mean detailed.
    void SetLevel(int level);
    // Age limit of old files in days and the run count that empties the
    // file; applies at the next opening. Negative counts as 0.
    void SetKeepDays(int days);

    void Write(const QString& text, bool detailed = false);
    // first + ":" + second, as a basic line.
    void WritePair(const QString& first, const QString& second);
    // text + ":" + number, as a basic line.
    void WriteValue(const QString& text, long number);
    // "Error:" + text, as a basic line.
    void WriteError(const QString& text);

    void Close();
    bool IsOpen() const;
    bool IsOff() const;
    bool IsBasic() const;

    // The name of the open file, empty when closed.
    QString FileName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The one log of this deliverable.
extern CLog theLog;
