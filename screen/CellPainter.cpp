/*
 * Paints a screen cell in two layers: the background colour of the attribute, then either the
 * character as text or, for codes found in a table, strokes that run from the cell's centre to its
 * edges. Paint and IsLineCharacter share one lookup, so they agree on which codes become lines.
 * The strokes reach the outermost pixels, so the frame pieces of neighbouring cells join without
 * gaps.
 */
#include "screen/CellPainter.h"

#include "common/VX256Attr.h"

#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

// Bits, so that a shape is the sum of its arms: Up | Down | Left is 7, a vertical line with a
// branch to the left.
enum Arm : quint8 { Up = 1, Down = 2, Left = 4, Right = 8 };

struct LineCharacter {
    quint8 code;
    quint8 arms;
    bool doubled;
};

// Code page 437's box characters the controller draws as lines, and its own
// frame characters (128-133).
constexpr LineCharacter kLines[] = {
    {179, Up | Down, false},
    {180, Up | Down | Left, false},
    {185, Up | Down | Left, true},
    {186, Up | Down, true},
    {133, Up | Down, true},
    {187, Left | Down, true},
    {131, Left | Down, true},
    {188, Left | Up, true},
    {130, Left | Up, true},
    {191, Left | Down, false},
    {192, Up | Right, false},
    {193, Left | Right | Up, false},
    {194, Left | Right | Down, false},
    {195, Up | Down | Right, false},
    {196, Left | Right, false},
    {197, Up | Down | Left | Right, false},
    {200, Up | Right, true},
    {128, Up | Right, true},
    {201, Down | Right, true},
    {129, Down | Right, true},
    {202, Left | Right | Up, true},
    {203, Left | Right | Down, true},
    {204, Up | Down | Right, true},
    {205, Left | Right, true},
    {132, Left | Right, true},
    {206, Up | Down | Left | Right, true},
    {217, Up | Left, false},
    {218, Down | Right, false},
};

// Null means the character is painted as text. That covers codes above 127 that the table lacks,
// such as 219, as well as everything outside 128 to 255.
const LineCharacter* findLine(quint16 character)
{
    if (character < 128 || character > 255)
        return nullptr;
    const auto found = std::find_if(std::begin(kLines), std::end(kLines),
                                    [character](const LineCharacter& line) { return line.code == character; });
    return found == std::end(kLines) ? nullptr : found;
}

// Each arm from the centre to the middle of an edge; a doubled arm is two
// lines a pixel either side of where the single one would run.
void drawArms(QPainter& painter, const QRect& cell, const LineCharacter& line)
{
    // With an even width the centre is rounded down: in a cell over pixels 0 to 7 it is 3, and a
    // doubled vertical runs at 2 and 4.
    const QPoint centre = cell.center();
    const int offsets[] = {-1, 1};
    const auto draw = [&](int shift, bool vertical, int from, int to) {
        if (vertical)
            painter.drawLine(centre.x() + shift, from, centre.x() + shift, to);
        else
            painter.drawLine(from, centre.y() + shift, to, centre.y() + shift);
    };
    const auto arm = [&](bool vertical, int from, int to) {
        if (!line.doubled) {
            draw(0, vertical, from, to);
            return;
        }
        for (const int shift : offsets)
            draw(shift, vertical, from, to);
    };
    if (line.arms & Up)
        arm(true, cell.top(), centre.y());
    if (line.arms & Down)
        arm(true, centre.y(), cell.bottom());
    if (line.arms & Left)
        arm(false, cell.left(), centre.x());
    if (line.arms & Right)
        arm(false, centre.x(), cell.right());
}

} // namespace

bool CellPainter::IsLineCharacter(quint16 character)
{
    return findLine(character) != nullptr;
}

void CellPainter::Paint(QPainter& painter, const QRect& cell, quint16 character, quint16 attribute)
{
    // Filled first, also for blanks, because this wipes what the cell showed before; strokes and
    // glyphs cover just part of it.
    painter.fillRect(cell, CVX256Attr::GetBackRGB(attribute));
    if (character == 0 || character == u' ')
        return;
    const QColor foreground = CVX256Attr::GetForeRGB(attribute);
    if (const LineCharacter* line = findLine(character)) {
        QPen pen(foreground, 1);
        // A cosmetic pen stays one pixel wide even if the painter is scaled.
        pen.setCosmetic(true);
        painter.setPen(pen);
        drawArms(painter, cell, *line);
        return;
    }
    painter.setPen(foreground);
    painter.drawText(cell, Qt::AlignCenter | Qt::TextDontClip | Qt::TextSingleLine, QString(QChar(character)));
}
