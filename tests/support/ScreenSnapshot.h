#pragma once

#include "stations/ControllerFrame.h"
#include "tools/vxsim/SimScreen.h"

#include <QString>

// What a simulated controller shows, for comparing two runs: every cell's
// character, then its colours in hex. Tests take one after every draw, so
// the colours are written digit by digit, not formatted per cell.
inline QString ScreenSnapshot(const CSimScreen& screen)
{
    static constexpr char kHex[] = "0123456789abcdef";
    QString text = screen.Dump() + QLatin1Char('\n');
    text.reserve(text.size() + screen.Rows() * (screen.Columns() * 4 + 1));
    for (int row = 0; row < screen.Rows(); ++row) {
        for (int column = 0; column < screen.Columns(); ++column) {
            const SimCell cell = screen.Cell(column, row);
            for (quint8 colour : {cell.background, cell.foreground}) {
                text += QLatin1Char(kHex[colour >> 4]);
                text += QLatin1Char(kHex[colour & 0xf]);
            }
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// A frame that draws cells, as against a beep, a printer line or a setting.
inline bool IsDrawingFrame(quint8 code)
{
    using C = ControllerCommand;
    for (C drawing : {C::FillRect, C::Unicode, C::Text, C::StatusLine, C::Box, C::TextUtf8})
        if (code == quint8(drawing))
            return true;
    return false;
}
