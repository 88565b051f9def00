#include "platform/WindowMessage.h"

#include <QCoreApplication>

CWindowMessage::CWindowMessage(int message, qintptr wParam, qintptr lParam)
    : QEvent(Type())
    , m_message(message)
    , m_wParam(wParam)
    , m_lParam(lParam)
{
}

QEvent::Type CWindowMessage::Type()
{
    // Registered once, so no other event type of the program can take it.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostWindowMessage(const QPointer<QObject>& window, int message, qintptr wParam, qintptr lParam)
{
    QObject* target = window.data();
    if (!target)
        return false;
    // Qt takes ownership of the event and frees it after delivery, or with
    // the target.
    QCoreApplication::postEvent(target, new CWindowMessage(message, wParam, lParam));
    return true;
}
