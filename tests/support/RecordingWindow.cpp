/*
 * Collects the window messages Qt delivers to the object into a locked list that tests read, count
 * or wait on. Only event() appends to it, so a posted message shows up once it has been
 * dispatched.
 */
#include "RecordingWindow.h"
#include "WaitLimit.h"

#include "platform/WindowMessage.h"

#include <QCoreApplication>
#include <QTest>

#include <ostream>

QList<RecordingWindow::Message> RecordingWindow::Messages() const
{
    std::lock_guard lock(m_lock);
    return m_messages;
}

int RecordingWindow::Count(int message) const
{
    std::lock_guard lock(m_lock);
    return int(std::count_if(m_messages.begin(), m_messages.end(),
                             [message](const Message& m) { return m.message == message; }));
}

QList<RecordingWindow::Message> RecordingWindow::Delivered()
{
    QCoreApplication::sendPostedEvents(this);
    return Messages();
}

bool RecordingWindow::WaitFor(int message, int count)
{
    return QTest::qWaitFor([&] { return Count(message) >= count; }, kWaitLimitMs);
}

void RecordingWindow::Clear()
{
    // Flushed first so messages still queued are dropped too, and before locking, as event() takes
    // the same non-recursive mutex.
    QCoreApplication::sendPostedEvents(this);
    std::lock_guard lock(m_lock);
    m_messages.clear();
}

bool RecordingWindow::event(QEvent* event)
{
    if (event->type() != CWindowMessage::Type())
        return QObject::event(event);
    const auto* message = static_cast<CWindowMessage*>(event);
    std::lock_guard lock(m_lock);
    m_messages.append({message->Message(), message->WParam(), message->LParam()});
    return true;
}

// Shows the offset from WM_USER: offset 5 with 1 and 2 prints "WM_USER+5(1, 2)".
void PrintTo(const RecordingWindow::Message& message, std::ostream* out)
{
    *out << "WM_USER+" << (message.message - WM_USER) << "(" << message.wParam << ", " << message.lParam << ")";
}
