#pragma once

#include "stations/ControllerFrame.h"
#include "tools/vxsim/SimScreen.h"

#include <QString>

// What a simulated controller shows, for comparing two runs: every cell's
// character, then its colours.
inline QString ScreenSnapshot(const CSimScreen& screen)
{
    QString text = screen.Dump() + QLatin1Char('\n');
    for (int row = 0; row < screen.Rows(); ++row) {
        for (int column = 0; column < screen.Columns(); ++column) {
            const SimCell cell = screen.Cell(column, row);
            text += QString::asprintf("%02x%02x", cell.background, cell.foreground);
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
