#pragma once

#include <atomic>
#include <cstdint>

// Whether a station's layout is due: the one rule by which an intake
// transaction that changed nothing at a station skips laying its page out.
// Where the manager passes untouched stations by, every station still takes
// every transaction's begin, end and refresh; only the layouts in between
// ask this rule, and it says "due" when anything they read moved.
//
// What a layout reads moves one number, and only forwards:
//  - Moved(), through CUserMode::NoteChange(): every intake action on the
//    station's orders (the manager's Reach), the pacing of an order it
//    holds where a user's preparation is on (no layout reads it elsewhere),
//    a new order's ID passing its lists by where that moved a cursor or the
//    recall history, its users' keys, touches and commands,
//    the notices of other stations (mirrored actions, expediter events,
//    transfers), its settings and screen layout;
//  - the database's served stamp of the station, which every bump, recall
//    and statistics purge moves that counts or uncounts its orders (and so
//    its bump count and average).
// The clock is each view's own: the moment an item falls due or a start
// blink ends, a clock set back. (The bump count on the status line is no
// layout: it is read again when the served stamp or the day moves.)
//
// A transaction's layouts up to its end lay the station out, as the whole
// kitchen does, once any of them was due: it is due when the number moved
// since the last transaction that laid the station out took its end, or when
// the view's clock says so. (Within a transaction a user's own steps, a sort
// or a cursor's move, change its lists without the number: once due, every
// layout up to the end runs.) The refresh after the end lays it out again
// only where the number moved since the end began or the clock says so:
// nothing but the refresh runs between them, and with nothing moved it would
// write the page the end's layout wrote. Outside a transaction nothing is
// skipped.
class CLayoutDue {
public:
    void Moved() { ++m_moves; }
    uint64_t Number(uint32_t servedStamp) const { return m_moves.load() + servedStamp; }

    void Begin(bool skipsUnchanged)
    {
        m_skips = skipsUnchanged;
        m_laysOut = false;
        m_ended = false;
        m_endNumber = UINT64_MAX;
        m_open = true;
    }
    // Asked at each layout point while the transaction is open.
    bool IsDue(uint64_t number, bool clockDue)
    {
        if (!m_open || !m_skips)
            return true;
        if (m_ended)
            return clockDue || number != m_endNumber.load();
        if (clockDue || number != m_laidOut.load())
            m_laysOut = true;
        return m_laysOut;
    }
    // The transaction's end begins, with the number as it stands; and its
    // layouts are done.
    void BeginEnd(uint64_t number) { m_endNumber = number; }
    void EndDone() { m_ended = true; }
    // After the transaction's last layout point. What moved after its end
    // began makes the next transaction's layouts due.
    void Finish()
    {
        if (m_open && m_laysOut)
            m_laidOut = m_endNumber.load();
        m_open = false;
    }

private:
    std::atomic<uint64_t> m_moves{0};
    // No transaction laid the station out yet.
    std::atomic<uint64_t> m_laidOut{UINT64_MAX};
    std::atomic<uint64_t> m_endNumber{UINT64_MAX};
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_skips{false};
    std::atomic<bool> m_laysOut{false};
    std::atomic<bool> m_ended{false};
};
