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
    if (std::abs(now - stamp) <= stepMs)
        return false;
    stamp = now;
    return true;
}

} // namespace

void CScrollInfo::Clear()
{
    std::lock_guard guard(m_lock);
    m_messages.clear();
    m_index = -1;
    m_stamp = 0;
}

void CScrollInfo::AddMessage(const QString& text)
{
    std::lock_guard guard(m_lock);
    m_messages << text;
}

QStringList CScrollInfo::GetMessages() const
{
    std::lock_guard lock(m_lock);
    return m_messages;
}

bool CScrollInfo::HasMessages() const
{
    std::lock_guard lock(m_lock);
    return !m_messages.isEmpty();
}

void CScrollInfo::SetPrefix(const QString& text)
{
    std::lock_guard guard(m_lock);
    m_prefix = text;
}

QString CScrollInfo::GetText()
{
    std::lock_guard guard(m_lock);
    if (IsTimeUp(m_stamp, StepMs))
        ++m_index;
    const int count = int(m_messages.size());
    if (m_index < 0 || m_index >= count)
        m_index = 0;
    QString line = m_prefix;
    for (int k = 0; k < count; ++k)
        line += QLatin1Char(' ') + m_messages[(m_index + k) % count];
    return line;
}

void CBlinkInfo::SetText(const QString& text)
{
    std::lock_guard guard(m_lock);
    m_text = text;
}

QString CBlinkInfo::GetText() const
{
    std::lock_guard guard(m_lock);
    return m_text;
}

bool CBlinkInfo::HasText() const
{
    std::lock_guard guard(m_lock);
    return !m_text.isEmpty();
}

void CBlinkInfo::Clear()
{
    std::lock_guard guard(m_lock);
    m_phase = -1;
    m_text.clear();
}

QString CBlinkInfo::GetBlinkText()
{
    std::lock_guard guard(m_lock);
    if (IsTimeUp(m_stamp, StepMs))
        m_phase = m_phase == 0 ? 1 : 0;
    return m_phase == 0 ? QString(m_text.size(), u' ') : m_text;
}
