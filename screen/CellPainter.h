#pragma once

#include <QRect>
#include <QtGlobal>

class QPainter;

// Paints one character cell of the emulated station screen as the
// controller shows it: the background, then the glyph, or, for the
// controller's line characters, lines one pixel wide.
class CellPainter {
public:
    // Character 0 or a space paints the background only. The rectangle of a
    // wide character reaches over both its cells.
    static void Paint(QPainter& painter, const QRect& cell, quint16 character, quint16 attribute);
    // The codes 128-255 drawn as lines.
    static bool IsLineCharacter(quint16 character);
};
