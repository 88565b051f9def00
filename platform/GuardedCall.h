#pragma once

#include <QAnyStringView>

#include <utility>

// Reports the exception being handled once, through ReportError, as
// "where: what" (or "where: unknown exception"). Only inside a catch block.
void ReportEscapedException(QAnyStringView where) noexcept;

// The one exception boundary of loops, slots, socket handlers and timers:
// runs fn and reports any exception that escapes it, naming where it
// happened, so the loop behind it goes on. True when fn ran through.
template <typename Fn>
bool GuardedCall(QAnyStringView where, Fn&& fn) noexcept
{
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (...) {
        ReportEscapedException(where);
        return false;
    }
}
