#include "common/LogThrottle.h"

#include "common/Clock.h"
#include "common/Log.h"

void CLogThrottle::Write(const QString& kind, const QString& line)
{
    const QString text = Pass(kind, line);
    if (!text.isNull())
        theLog.Write(text);
}

void CLogThrottle::WriteError(const QString& kind, const QString& line)
{
    const QString text = Pass(kind, line);
    if (!text.isNull())
        theLog.WriteError(text);
}

QString CLogThrottle::Pass(const QString& kind, const QString& line)
{
    const qint64 now = Clock::current().steadyMsecs();
    std::lock_guard lock(m_mutex);
    if (m_kinds.size() >= kMaxKinds)
        ForgetQuiet(now);
    const auto [found, first] = m_kinds.try_emplace(kind);
    Seen& seen = found->second;
    if (!first && now - seen.lastWrittenMs < kGap.count()) {
        ++seen.heldBack;
        return QString();
    }
    seen.lastWrittenMs = now;
    QString text = line;
    if (seen.heldBack > 0)
        text += QStringLiteral(" (repeated %1 times)").arg(seen.heldBack);
    seen.heldBack = 0;
    return text;
}

// Kinds may carry a peer's address; those quiet for a while go, so many
// peers over a long run cannot grow the table without end.
void CLogThrottle::ForgetQuiet(qint64 now)
{
    std::erase_if(m_kinds, [now](const auto& entry) {
        return entry.second.heldBack == 0 && now - entry.second.lastWrittenMs >= kGap.count();
    });
}
