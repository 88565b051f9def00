/*
 * Compares each text frame its controller receives with the awaited order numbers and reports a
 * number through the handler once, since a match also removes it from the list. Other frames are
 * ignored.
 */
#include "LoadStation.h"

#include "stations/ControllerFrame.h"

#include <algorithm>

CLoadStation::CLoadStation(int number, CVxSimulator& controller, ShownHandler shown)
    : m_number(number)
    , m_shown(std::move(shown))
{
    connect(&controller, &CVxSimulator::FrameReceived, this, &CLoadStation::OnFrame);
}

void CLoadStation::Forget(const QByteArray& id)
{
    m_awaited.erase(std::remove(m_awaited.begin(), m_awaited.end(), id), m_awaited.end());
}

void CLoadStation::OnFrame(const HostFrame& frame)
{
    const auto code = static_cast<ControllerCommand>(frame.code);
    if (m_awaited.empty() || (code != ControllerCommand::Text && code != ControllerCommand::TextUtf8))
        return;
    // The digits of an order number are the same bytes in every code page.
    for (auto it = m_awaited.begin(); it != m_awaited.end();) {
        // A match must start at payload byte 5 or later. One frame can settle several numbers.
        if (frame.payload.indexOf(*it, 5) < 0) {
            ++it;
            continue;
        }
        // Copied first, because erasing destroys the element. The handler must not change this
        // list, or the iterator becomes invalid.
        const QByteArray id = *it;
        it = m_awaited.erase(it);
        m_shown(m_number, id);
    }
}
