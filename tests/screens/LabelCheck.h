#pragma once

#include <QStringList>

class QWidget;

// What a reader of a shown window cannot tell. One line per offender, by
// object name.

// Each visible input control (edit, drop list, spin box, colour or key
// button) needs a label that names it: a buddy label; the label or check
// box of its form row, or of the cell left of it in a grid, when it is the
// first input control of that field (or one of a set of colour buttons that
// opens it); the heading of its column in a table
// (CDialogLayout::NewTable); or the title of a group box holding no other
// input control. A colour or key button's own text ("Attribute") does not
// say what it is for.
QStringList UnlabelledControls(QWidget& window);

// Each visible text that is cut: a label, a grid heading, a check box, a
// radio button, a push button, an edit's text, any entry of a drop list
// (each as its field shows it once chosen), the widest text a spin box's
// field may show (an end of its range; a date or time edit's shown text), a
// group box's title or a tab's text narrower than its text (the font's
// advance against the control's contents), a label or heading lower than
// its font, or any of these where the window does not show the whole text
// (a parent clips the control, a widget stacked above the control or above
// one of its holders lies over the text, whether it paints there or not;
// told as how much of the text's width, or height, is covered); a table
// cell or tree entry whose window shows less of its text's ink than its
// delegate draws in a cell wide enough for the whole text: a start with
// "…", a text under a button the delegate draws in the cell, or under a
// widget over the cell.
QStringList CutTexts(QWidget& window);

// Each visible plain label that shows nothing (no text, no picture) and
// that no other label names: a caption without its text. A value beside its
// caption may be empty, and a preview that draws itself may show nothing.
QStringList BlankLabels(QWidget& window);
