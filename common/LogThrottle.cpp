/*
 * Put either passes a line on or holds it in its message's entry, where a later one replaces it
 * and the count grows. Flush and the destructor turn what an entry holds into one line. Lines are
 * gathered under m_mutex and written to theLog after its release, so a slow write does not block
 * the table.
 */
#include "common/LogThrottle.h"

#include "common/Clock.h"
#include "common/Log.h"
#include "common/LogThrottleFlusher.h"

CLogThrottle::~CLogThrottle()
{
    // Comes first: the flusher keeps its lock while it flushes, so this waits for a running Flush
    // and rules out a later one on a dying object.
    LogThrottleFlusher::Forget(*this);
    // What is still held goes out with its source.
    std::vector<Line> lines;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [message, seen] : m_messages) {
            if (seen.heldBack > 0)
                lines.push_back(TakeHeld(seen, 0));
        }
    }
    Emit(lines);
}

void CLogThrottle::Write(const QString& message, const QString& line)
{
    Put(message, line, false);
}

void CLogThrottle::WriteError(const QString& message, const QString& line)
{
    Put(message, line, true);
}

void CLogThrottle::Put(const QString& message, const QString& line, bool error)
{
    const qint64 now = Clock::current().steadyMsecs();
    std::vector<Line> lines;
    bool firstHeld = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_messages.size() >= kMaxMessages)
            ForgetQuiet(now);
        const auto [found, first] = m_messages.try_emplace(message);
        Seen& seen = found->second;
        const bool due = first || now - seen.lastWrittenMs >= kGap.count();
        // A count not flushed yet goes first, and this line opens the next
        // second: never two lines of one message in a second.
        if (due && seen.heldBack > 0)
            lines.push_back(TakeHeld(seen, now));
        // With lines at 0, 300, 600 and 1200 ms and no flush between, the first goes out at once
        // and the next two are held. At 1200 the third goes out as "(repeated 2 times)" and stamps
        // the entry, so the fourth is held until 2200.
        if (due && lines.empty()) {
            seen.lastWrittenMs = now;
            lines.push_back({line, error});
        } else {
            firstHeld = ++seen.heldBack == 1;
            seen.held = {line, error};
        }
    }
    Emit(lines);
    // Called without m_mutex: FlushDue takes the flusher's lock and then m_mutex, so the opposite
    // order here could deadlock. Only a count going from 0 to 1 needs it.
    if (firstHeld)
        LogThrottleFlusher::Watch(*this);
}

std::optional<std::chrono::milliseconds> CLogThrottle::Flush()
{
    const qint64 now = Clock::current().steadyMsecs();
    std::vector<Line> lines;
    std::optional<qint64> next;
    {
        std::lock_guard lock(m_mutex);
        for (auto& [message, seen] : m_messages) {
            if (seen.heldBack == 0)
                continue;
            const qint64 left = seen.lastWrittenMs + kGap.count() - now;
            if (left <= 0)
                lines.push_back(TakeHeld(seen, now));
            else
                next = next ? qMin(*next, left) : left;
        }
        ForgetQuiet(now);
    }
    Emit(lines);
    if (!next)
        return std::nullopt;
    return std::chrono::milliseconds(*next);
}

CLogThrottle::Line CLogThrottle::TakeHeld(Seen& seen, qint64 now)
{
    Line line = seen.held;
    if (seen.heldBack > 1)
        line.text += QStringLiteral(" (repeated %1 times)").arg(seen.heldBack);
    seen.heldBack = 0;
    seen.held = {};
    seen.lastWrittenMs = now;
    return line;
}

void CLogThrottle::Emit(const std::vector<Line>& lines)
{
    for (const Line& line : lines) {
        if (line.error)
            theLog.WriteError(line.text);
        else
            theLog.Write(line.text);
    }
}

// Messages may carry a peer's address; those quiet for a while go, so many
// peers over a long run cannot grow the table without end.
void CLogThrottle::ForgetQuiet(qint64 now)
{
    // Dropping such an entry changes nothing, as the next line of its message would be due anyway.
    // Recent or held entries stay, even beyond kMaxMessages.
    std::erase_if(m_messages, [now](const auto& entry) {
        return entry.second.heldBack == 0 && now - entry.second.lastWrittenMs >= kGap.count();
    });
}
