#include "screen/OrdersShow.h"

#include "common/Clock.h"
#include "orders/Order.h"

#include <cmath>

namespace {

int Background(int attribute) { return attribute & 0xFF00; }
int Foreground(int attribute) { return attribute & 0x00FF; }
int Combine(int backgroundOf, int foregroundOf) { return Background(backgroundOf) | Foreground(foregroundOf); }

// The three ways of showing an event attribute E over a normal one T, and
// a fourth that blinks between them.
int ShowEvent(const COrdersShow& show, int method, int normal, int event, bool flip)
{
    switch (method) {
    case 0: return Combine(event, normal);
    case 1: return Combine(normal, event);
    case 2: return event;
    case 3: return show.PickBlinkAttr(flip, event, normal);
    default: return normal;
    }
}

} // namespace

int COrdersShow::GetAgeAttr(std::chrono::milliseconds waited, int attribute) const
{
    // Whole minutes, the seconds rounded half away from zero first.
    const qint64 ms = waited.count();
    const qint64 minutes = (ms + (ms < 0 ? -500 : 500)) / 60000;
    for (int a = COrderPanelOptions::kAlertCount - 1; a >= 0; --a) {
        const int limit = m_options.alertMinutes[a];
        if (limit > 0 && minutes >= limit)
            return m_options.alertAttr[a];
    }
    return attribute;
}

int COrdersShow::ApplyAgeAttr(std::chrono::milliseconds waited, int attribute, bool flip) const
{
    const int age = GetAgeAttr(waited, attribute);
    switch (m_options.ageMethod) {
    case 0: return Combine(age, attribute);
    case 1: return Combine(attribute, age);
    case 2: return age;
    case 3: return PickBlinkAttr(flip, age, Combine(attribute, age));
    default: return attribute;
    }
}

int COrdersShow::ApplyStatusEventAttr(bool changed, int attribute, bool focused, bool flip) const
{
    if (!m_options.statusEvent || !changed)
        return attribute;
    const int event = m_options.orderChangeAttr;
    const int method = m_options.statusEventMethod;
    // The selected order's caption already stands out; it only blinks when asked to.
    if (focused && method >= 0 && method <= 2)
        return m_options.blinkFocused ? PickBlinkAttr(flip, event, attribute) : attribute;
    return ShowEvent(*this, method, attribute, event, flip);
}

int COrdersShow::ApplyQtyEventAttr(int attribute, int eventAttribute, bool flip) const
{
    return ShowEvent(*this, m_options.qtyEventMethod, attribute, eventAttribute, flip);
}

int COrdersShow::PickBlinkAttr(bool flip, int first, int second) const
{
    // The line changes in the pass where the phase flips and keeps that
    // colour until the next flip.
    if (m_blinkPhase == 0)
        return flip ? first : second;
    return flip ? second : first;
}

bool COrdersShow::IsBlinkDue() const
{
    const QDateTime now = Clock::current().now();
    const QDateTime& last = m_lastBlink;
    if (now.date() != last.date() || now.time().hour() != last.time().hour()
        || now.time().minute() != last.time().minute())
        return true;
    // Within one minute the real distance decides; a clock set back counts too.
    return std::abs(last.msecsTo(now)) >= kBlinkPeriodMs;
}

int COrdersShow::GetItemAttr(const CItem* item, bool focused, int attribute) const
{
    if (!item)
        return attribute;
    const COrderPanelOptions& o = m_options;
    int result = attribute;
    if (item->IsDone() && o.colourFinished)
        result = o.finishedAttr;
    if (item->IsRemoved())
        result = o.removedAttr;
    if (item->IsBumped() && o.colourBumped)
        result = o.bumpedAttr;
    if (result == 0)
        result = o.defaultItemAttr;
    if (focused && o.focusMethod != 1)
        result = o.focusAttr;
    return result;
}

bool COrdersShow::IsFireOrder(const COrder* order)
{
    return order && order->GetOrderType().trimmed().toUpper() == QLatin1String("FIRE");
}
