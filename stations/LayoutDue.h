#pragma once

#include <array>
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
// A layout point inside an intake transaction is due when the number moved
// since that user's view was last laid out at one, or when the view's clock
// says so. With nothing moved a layout writes the page the one before it
// wrote: what a layout marks itself (an item started as it falls due) reads
// the same to the next. So the whole kitchen's layouts at a delete, at the
// end and at the refresh are one layout at a station the transaction
// reaches, and none at one it passes by. Outside a transaction nothing is
// skipped.
class CLayoutDue {
public:
    void Moved() { ++m_moves; }
    uint64_t Number(uint32_t servedStamp) const { return m_moves.load() + servedStamp; }

    void Begin(bool skipsUnchanged)
    {
        m_skips = skipsUnchanged;
        m_open = true;
    }
    // Asked at each layout point of a user's view; true lays it out.
    bool IsDue(int user, uint64_t number, bool clockDue)
    {
        if (!m_open || !m_skips || user < 0 || user >= int(m_laidOut.size()))
            return true;
        std::atomic<uint64_t>& laidOut = m_laidOut[size_t(user)];
        if (!clockDue && number == laidOut.load())
            return false;
        laidOut = number;
        return true;
    }
    void Finish() { m_open = false; }

private:
    std::atomic<uint64_t> m_moves{0};
    // Per user, the number at the last layout point that laid its view out;
    // none did yet.
    std::array<std::atomic<uint64_t>, 2> m_laidOut{UINT64_MAX, UINT64_MAX};
    std::atomic<bool> m_open{false};
    std::atomic<bool> m_skips{false};
};
