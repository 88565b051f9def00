#pragma once

#include <QString>

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

// Keeps one source's repeated log lines (one controller link, one peer) to
// one a second per message: a line written less than a second after the
// last of its message is held back and counted, and once that second is
// over the last one held goes out, ending "(repeated N times)" when N lines
// were held. A line of another message goes out at once. A broken peer that
// repeats itself thousands of times a second must not fill the disk, nor
// hide a second fault behind the first.
//
// The counts go out when their source falls quiet, through the main
// thread's LogThrottleFlusher, and at the latest when the throttle goes.
class CLogThrottle {
public:
    static constexpr std::chrono::milliseconds kGap{1000};

    CLogThrottle() = default;
    ~CLogThrottle();
    CLogThrottle(const CLogThrottle&) = delete;
    CLogThrottle& operator=(const CLogThrottle&) = delete;

    // message names the line's fixed text (its cause); the line may add
    // what varies, such as a count of bytes. Lines are counted by message.
    void Write(const QString& message, const QString& line);
    // "Error:" + line, throttled as Write.
    void WriteError(const QString& message, const QString& line);

    // Writes the count of each message whose second is over. Returns how
    // long until the next count is due, or nothing when none is held.
    std::optional<std::chrono::milliseconds> Flush();

private:
    struct Line {
        QString text;
        bool error = false;
    };
    struct Seen {
        qint64 lastWrittenMs = 0;
        long heldBack = 0;
        // The latest line held back, written with the count.
        Line held;
    };

    void Put(const QString& message, const QString& line, bool error);
    // The held lines of seen as one line, written now.
    static Line TakeHeld(Seen& seen, qint64 now);
    static void Emit(const std::vector<Line>& lines);
    void ForgetQuiet(qint64 now);

    static constexpr size_t kMaxMessages = 256;

    // The messages seen: when each was last written, how many held back.
    std::mutex m_mutex;
    std::map<QString, Seen> m_messages;
};
