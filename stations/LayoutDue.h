#pragma once

#include "platform/ChangeCount.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <thread>

// Whether a station's layout is due: the one rule by which an intake
// transaction that changed nothing at a station skips laying its page out.
// Where the manager passes untouched stations by, every station still takes
// every transaction's begin, end and refresh; a layout the transaction's
// own thread asks for at any of its points is skipped where the station's
// change number equals the one its view last drew, and the view's clock
// says nothing.
//
// The change number is the sum of counts moved after each change of what
// a layout reads:
//  - each user's order lists (orders, items, marks, statuses, sort,
//    cursors, selection, paging, history), moved under the list's lock,
//    COrders::GetChangeCount;
//  - the database's served stamp of the station, which every bump, recall
//    and statistics purge moves after the row it announces;
//  - Moved() here, through CUserMode::NoteChange(), for what no list
//    holds: the station's settings and screen layout, its notices, info
//    and footer messages, status-bar pictures and held-order count, and
//    what keys, touches, commands, other stations' notices and redraw
//    requests change outside the lists. These live in the station's view
//    and mode objects with no lock a count could sit under: the wrapper
//    that makes the change notes it once the change is made (a key, touch
//    or command after the layout it ran itself).
// A view's layout runs under the view's panels' lock
// (COrdersShow::LockLayout): it reads the number first and records it as
// drawn at its end, so a change that lands meanwhile moves the number past
// the one recorded, and no other layout of the view runs between. A view
// whose page stops standing as its last layout drew it (a setting, the
// format, the table or the footer changed) forgets the number it drew
// (COrdersShow::ForgetDrawn), so its next layout is due. The clock is each
// view's own: the moment an item falls due or a start blink ends (shown
// preparation or not), a clock set back.
//
// Layouts from any other thread (keys, touches, notices of other stations,
// the status pass) and outside a transaction are never skipped: a change
// made there is laid out by its own thread whatever the intake does.
class CLayoutDue {
public:
    void Moved() { m_moves.Move(); }
    uint64_t Count() const { return m_moves.Get(); }

    void Begin(bool skipsUnchanged) { m_skipper = skipsUnchanged ? std::this_thread::get_id() : std::thread::id(); }
    // After the transaction's last layout point.
    void Finish() { m_skipper = std::thread::id(); }

    // drawn: the number the view last drew, none where its last layout
    // recorded none.
    bool IsDue(uint64_t number, std::optional<uint64_t> drawn, bool clockDue) const
    {
        const bool skipsHere = m_skipper.load() == std::this_thread::get_id();
        return !skipsHere || clockDue || drawn != number;
    }

private:
    ChangeCount m_moves;
    // The thread of the open transaction whose layouts may be skipped; no
    // thread outside one.
    std::atomic<std::thread::id> m_skipper{};
};
