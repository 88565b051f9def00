#pragma once

#include <QString>

// The daily log in "log/" below the current directory, one file a day
// ("KDSLog_%Y%m%d.log", numbered when another process holds it). Lines are
// "%Y-%m-%d %H:%M:%S>>text" ending in CRLF. Opened by the first line that
// passes the level, closed once at shutdown.
class CLog {
public:
    enum Level { Basic = 0, Detailed = 1, Off = 2 };

    CLog();
    ~CLog();
    CLog(const CLog&) = delete;
    CLog& operator=(const CLog&) = delete;

    void SetLevel(int level);
    void SetKeepDays(int days);

    void Write(const QString& text, bool detailed = false);
    void WritePair(const QString& first, const QString& second);
    void WriteValue(const QString& text, long number);
    void WriteError(const QString& text);

    void Close();
    bool IsOpen() const;
    bool IsOff() const;
    bool IsBasic() const;

private:
    struct Impl;
    Impl* d;
};

// The one log of this deliverable.
extern CLog theLog;
