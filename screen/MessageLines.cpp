/*
 * Composes two changing text lines, one rotating and one blinking, whose state moves on as they
 * are read. GetText and GetBlinkText ask IsTimeUp whether a step has passed since the stamp; reads
 * within a step do not move the line on. Both may change the state, so they take the lock for
 * writing.
 */
#include "screen/MessageLines.h"

#include "common/Clock.h"

#include <cstdlib>

namespace {

int TimeInMinute()
{
    const QTime time = Clock::current().now().toUTC().time();
    return time.second() * 1000 + time.msec();
}

// Moves the stamp when more than the step has passed, either way round.
bool IsTimeUp(int& stamp, int stepMs)
{
    const int now = TimeInMinute();
    // The absolute difference covers the minute change: from 59900 to 100 it is 59800, which
    // counts as a step.
    if (std::abs(now - stamp) <= stepMs)
        return false;
    stamp = now;
    return true;
}

} // namespace

void CScrollInfo::Clear()
{
    // The prefix stays. Index -1 makes the first step land on message 0.
    m_scroll.Write([](State& s) {
        s.messages.clear();
        s.index = -1;
        s.stamp = 0;
    });
}

void CScrollInfo::AddMessage(const QString& text)
{
    m_scroll.Write([&text](State& s) { s.messages << text; });
}

QStringList CScrollInfo::GetMessages() const
{
    return m_scroll.Get(&State::messages);
}

bool CScrollInfo::HasMessages() const
{
    return m_scroll.Read([](const State& s) { return !s.messages.isEmpty(); });
}

void CScrollInfo::SetPrefix(const QString& text)
{
    m_scroll.Set(&State::prefix, text);
}

QString CScrollInfo::GetText()
{
    return m_scroll.Write([](State& s) {
        if (IsTimeUp(s.stamp, kStepMs))
            ++s.index;
        const int count = int(s.messages.size());
        // Wraps after the last message and also catches -1; with no messages, only the prefix is
        // returned.
        if (s.index < 0 || s.index >= count)
            s.index = 0;
        QString line = s.prefix;
        for (int k = 0; k < count; ++k)
            line += QLatin1Char(' ') + s.messages[(s.index + k) % count];
        return line;
    });
}

void CBlinkInfo::SetText(const QString& text)
{
    m_blink.Set(&State::text, text);
}

QString CBlinkInfo::GetText() const
{
    return m_blink.Get(&State::text);
}

bool CBlinkInfo::HasText() const
{
    return m_blink.Read([](const State& s) { return !s.text.isEmpty(); });
}

void CBlinkInfo::Clear()
{
    m_blink.Write([](State& s) {
        s.phase = -1;
        s.text.clear();
    });
}

QString CBlinkInfo::GetBlinkText()
{
    return m_blink.Write([](State& s) {
        // From -1 the first step goes to blank; until then the text shows.
        if (IsTimeUp(s.stamp, kStepMs))
            s.phase = s.phase == 0 ? 1 : 0;
        return s.phase == 0 ? QString(s.text.size(), u' ') : s.text;
    });
}
