/*
 * Sends one user's screen to the controller and turns touches into command numbers, both by the
 * screen mode. RefreshOrders lays the orders out, and Draw sends the order window later. The side
 * summary is loaded from the page last laid out, which is why its load runs under the panels'
 * lock. Beeps and raw bytes gather behind m_sendLock and leave through FlushSendQueue while the
 * order screen shows. A touch is remembered with its order and time, so that a second one soon
 * after can become a bump.
 */
#include "stationusers/VirtualKDS.h"

#include "common/Clock.h"
#include "common/TextIds.h"
#include "screen/PopupWindowParts.h"
#include "stations/KeyCommand.h"
#include "stations/UserMode.h"
#include "stations/VX7Socket.h"

#include <cmath>

bool CVirtualKDS::Draw(CVX7Socket* link)
{
    if (!link)
        return false;
    m_statusBar.Draw(link);
    switch (int(m_screenMode)) {
    // Only the order screen sends queued beeps and bytes; under a pop-up they wait. A failed flush
    // ends the draw before the panels go out.
    case ScreenOrders:
        if (!FlushSendQueue(link))
            return false;
        m_window.Draw(&m_main, link);
        if (m_sideSummaryShown)
            m_sideSummary.Draw(link);
        return true;
    case ScreenSummary: m_summary.Draw(link); break;
    case ScreenBuildCards:
    case ScreenPictures: m_buildCards.Draw(link); break;
    case ScreenDialog:
    case ScreenStatusPrompt: m_dialog.Draw(link); break;
    case ScreenHelp: m_help.Draw(link); break;
    case ScreenParked: m_parkedWindow.Draw(link); break;
    case ScreenSort: m_sort.Draw(link); break;
    default: break;
    }
    return true;
}

bool CVirtualKDS::FlushSendQueue(CVX7Socket* link)
{
    if (!link)
        return false;
    // Values are taken under the lock and sent without it; only this draw
    // takes from the queue, others only add behind.
    int beeps = 0;
    int duration = 0;
    int pitch = 0;
    {
        std::lock_guard lock(m_sendLock);
        beeps = m_pendingBeeps;
        duration = m_beepDuration;
        pitch = m_beepPitch;
    }
    for (int i = 0; i < beeps; ++i) {
        // A beep is taken off only once it is sent: if the second of three fails, two stay pending
        // for the next draw.
        if (!link->Beep(duration, pitch))
            return false;
        std::lock_guard lock(m_sendLock);
        // A settings load may have cleared them meanwhile.
        if (m_pendingBeeps > 0)
            --m_pendingBeeps;
    }

    char bytes[kFlushBytes];
    int count = 0;
    qint64 droppedBefore = 0;
    {
        std::lock_guard lock(m_sendLock);
        // One draw sends at most 512 bytes, and the rest waits for later draws. Peek leaves the
        // bytes in the queue, so a failed send loses none.
        count = m_sendQueue.Peek(bytes, kFlushBytes);
        droppedBefore = m_droppedBytes;
    }
    if (count == 0)
        return true;
    if (!link->SendRaw(bytes, count))
        return false;
    std::lock_guard lock(m_sendLock);
    // Bytes an overflow dropped meanwhile came off the front, from what was sent.
    const qint64 alreadyGone = m_droppedBytes - droppedBefore;
    // If 512 bytes were sent and 100 of them dropped meanwhile, 412 are left to take off; if 600
    // were dropped, none are.
    m_sendQueue.Consume(int(std::max<qint64>(0, count - alreadyGone)));
    return true;
}

bool CVirtualKDS::RefreshOrders()
{
    if (m_screenMode != ScreenOrders)
        return true;
    // A layout on another thread finishes first: from reading the number to
    // recording it drawn, the page is one layout's alone.
    const auto layout = m_window.GetOrdersShow().LockLayout();
    // The side summary shows the last layout's page. The flag goes before
    // the list is read, so a change landing after the read is read next.
    if (m_sideSummaryShown && m_main.IsChanged() && !m_inTransaction) {
        m_main.ClearChanged();
        // The panels' lock is already held here; RefreshSideSummary would take it a second time.
        LoadSideSummary();
    }
    // Read before the layout: a change landing while it runs moves the
    // number past the one the view records.
    CUserMode* mode = m_userMode;
    const std::optional<uint64_t> number = mode ? std::optional(mode->GetChangeNumber()) : std::nullopt;
    // A layout that nothing it reads moved since would leave the page as
    // it is: only the footer's empty count is drawn again.
    if (number && !IsLayoutDue(*number)) {
        m_window.RepeatWaitingCounts();
        return true;
    }
    return m_window.UpdateWaitingCounts(&m_main, number) == 1;
}

bool CVirtualKDS::IsLayoutDue(uint64_t number)
{
    CUserMode* mode = m_userMode;
    if (!mode)
        return true;
    const COrdersShow& show = m_window.GetOrdersShow();
    return mode->GetLayoutDue().IsDue(number, show.GetDrawnNumber(),
                                      show.IsClockChangeDue(Clock::current().msecsSinceEpoch()));
}

void CVirtualKDS::RefreshSideSummary()
{
    if (!m_sideSummaryShown)
        return;
    const auto panels = m_window.GetOrdersShow().LockLayout();
    LoadSideSummary();
}

void CVirtualKDS::LoadSideSummary()
{
    QStringList ids;
    // Method 0 sums up only the page from the current order on; other values take the whole main
    // list.
    PageOrderIds(ids, m_sideSummary.GetSummaryMethod() == 0);
    m_sideSummary.LoadItems(GetStationNumber(), m_userIndex, ids, true);
}

void CVirtualKDS::RedrawAll()
{
    if (m_screenMode == ScreenSummary)
        return;
    RefreshOrders();
    m_window.Invalidate();
    m_statusBar.SetRedraw(true);
    if (m_sideSummaryShown)
        m_sideSummary.Refresh();
}

void CVirtualKDS::UpdateStatusBar(bool redraw)
{
    switch (int(m_screenMode)) {
    case ScreenOrders:
        if (m_blinkShown)
            m_statusBar.SetState(StatusBarPosInfo);
        else if (HasSelectedItem())
            m_statusBar.SetState(StatusBarItemSelected);
        else if (HasSelectedOrder())
            m_statusBar.SetState(StatusBarOrderFocused);
        else
            m_statusBar.SetState(StatusBarNoOrder);
        break;
    case ScreenSummary: m_statusBar.SetState(StatusBarSummary); break;
    case ScreenBuildCards: m_statusBar.SetState(StatusBarNone); break;
    default: break;
    }
    const int parked = m_parked.GetCount();
    m_statusBar.SetExtraText(parked > 0 ? QStringLiteral("%1:%2").arg(PopupText(kTextParkedOrders)).arg(parked)
                                        : QString());
    if (redraw)
        m_statusBar.Invalidate();
}

void CVirtualKDS::SetFooterMessage(const QString& text)
{
    m_window.SetSystemInfo(text);
}

void CVirtualKDS::SetBlinkText(const QString& text)
{
    // Text of blanks alone counts as no message, so the next status bar update goes by the
    // selection again.
    m_blinkShown = !text.trimmed().isEmpty();
    m_window.SetUserInfo(text);
}

void CVirtualKDS::SetStatusBarPicture(const QByteArray& data, int kind)
{
    if (kind == 0)
        m_statusBar.SetButtonPicture(data);
    else if (kind == 1)
        m_statusBar.SetDigitPicture(data);
}

void CVirtualKDS::SetBeepDuration(int duration)
{
    std::lock_guard lock(m_sendLock);
    m_beepDuration = duration;
}

void CVirtualKDS::SetBeepPitch(int pitch)
{
    std::lock_guard lock(m_sendLock);
    m_beepPitch = pitch;
}

void CVirtualKDS::QueueBeep()
{
    std::lock_guard lock(m_sendLock);
    ++m_pendingBeeps;
}

int CVirtualKDS::GetPendingBeeps() const
{
    std::lock_guard lock(m_sendLock);
    return m_pendingBeeps;
}

void CVirtualKDS::QueueBytes(const QByteArray& bytes)
{
    std::lock_guard lock(m_sendLock);
    // Append returns how many bytes it dropped from the front; FlushSendQueue compares this
    // running total before and after its send.
    m_droppedBytes += m_sendQueue.Append(bytes.constData(), int(bytes.size()));
}

int CVirtualKDS::GetQueuedBytes() const
{
    std::lock_guard lock(m_sendLock);
    return m_sendQueue.GetSize();
}

int CVirtualKDS::OnTouch(int column, int row, QString* text, QString* secondText)
{
    switch (int(m_screenMode)) {
    case ScreenOrders: return TouchOrders(column, row, text, secondText);
    case ScreenSummary:
        // Row 255 stands for the status bar; on this screen only its summary command gets through.
        if (row == kStatusRow)
            return m_statusBar.HitTest(column, row) == CmdSummary ? CmdSummary : NoCommand;
        return m_summary.HitTest(column, row);
    // A touch anywhere on the cards acts as the picture key.
    case ScreenBuildCards: return CmdTraining;
    case ScreenDialog:
    case ScreenStatusPrompt: return m_dialog.HitTest(column, row);
    default: return NoCommand;
    }
}

int CVirtualKDS::TouchOrders(int column, int row, QString* text, QString* secondText)
{
    if (row == kStatusRow)
        return m_statusBar.HitTest(column, row);
    const QString selected = m_main.GetSelectedOrderID();
    QString orderId;
    QString element;
    const int result = m_window.HitTest(column, row, &orderId, &element);
    if (result != CmdTouchOrder && result != CmdTouchItem)
        return result;
    if (text)
        *text = orderId;
    const QDateTime now = Clock::current().now().toUTC();
    if (result == CmdTouchOrder) {
        if (m_doubleTapEnabled && IsDoubleTap(orderId, now)) {
            // Forgotten, so that a third quick tap starts a new pair instead of bumping again.
            m_lastTouchTarget.clear();
            return CmdBump;
        }
        RememberTouch(orderId, now);
        return CmdTouch503;
    }
    // An item answers for itself only in an order that is already selected. In another order it
    // counts as a touch on that order and is remembered as one, so a tap on the order soon after
    // can complete a double tap.
    if (orderId == selected) {
        if (secondText)
            *secondText = element;
        return CmdTouch504;
    }
    RememberTouch(orderId, now);
    return CmdTouch503;
}

bool CVirtualKDS::IsDoubleTap(const QString& orderId, const QDateTime& now) const
{
    if (orderId.isEmpty() || orderId != m_lastTouchTarget)
        return false;
    const qint64 elapsedMs = m_lastTouchTime.msecsTo(now);
    // Rounded to whole seconds: 499 ms gives 0 and goes on, 500 ms gives 1 and is no double tap.
    if (std::llround(double(elapsedMs) / 1000.0) > 0)
        return false;
    const int apart = std::abs(now.time().msec() - m_lastTouchTime.time().msec());
    return apart <= m_doubleTapMs;
}

void CVirtualKDS::RememberTouch(const QString& orderId, const QDateTime& now)
{
    m_lastTouchTarget = orderId;
    m_lastTouchTime = now;
}
