#pragma once

#include <QString>

#include <chrono>
#include <map>
#include <mutex>

// Keeps one source's repeated log lines (one controller link, one peer) to
// one a second: a line of a kind written less than a second after the last
// of that kind is only counted, and the next one of that kind to be written
// ends with "(repeated N times)". A broken peer that repeats itself
// thousands of times a second must not fill the disk.
class CLogThrottle {
public:
    static constexpr std::chrono::milliseconds kGap{1000};

    // kind names the message (its fixed text); the line may vary within it.
    void Write(const QString& kind, const QString& line);
    // "Error:" + line, throttled as Write.
    void WriteError(const QString& kind, const QString& line);

private:
    // The line to write now, or a null string when it is held back.
    QString Pass(const QString& kind, const QString& line);
    void ForgetQuiet(qint64 now);

    static constexpr size_t kMaxKinds = 256;

    struct Seen {
        qint64 lastWrittenMs = 0;
        long heldBack = 0;
    };
    // The messages seen per kind: when each was last written, how many held back.
    std::mutex m_mutex;
    std::map<QString, Seen> m_kinds;
};
