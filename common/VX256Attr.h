#pragma once

#include <QColor>
#include <QtGlobal>

// A cell's colour pair: background palette index in the high byte,
// foreground index in the low byte.
using AttrWord = quint16;

// The controllers' 256-colour palette: a 6x6x6 cube at 0-215, a grey ramp at
// 224-239, black elsewhere.
class CVX256Attr {
public:
    static QColor IndexToRGB(int index);
    // The lowest index with exactly this colour, -1 when none has it.
    static int RGBToIndex(const QColor& colour);

    static QColor GetBackRGB(AttrWord attr);
    static QColor GetForeRGB(AttrWord attr);
    static int GetBackIndex(AttrWord attr);
    static int GetForeIndex(AttrWord attr);

    // A colour outside the palette ends up as byte 255 (black).
    static AttrWord MakeAttr(const QColor& fore, const QColor& back);
};
