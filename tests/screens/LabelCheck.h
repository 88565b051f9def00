#pragma once

#include <QStringList>

class QWidget;

// What a reader of a shown window cannot tell: each visible input control
// (edit, drop list, spin box, colour button) needs a label that names it, a
// buddy label, its own text, the label of its form row, the title of a
// group box holding no other such control, or the heading of its grid
// column; and each visible label or grid heading needs the height of its
// font. One line per offender, by object name.
QStringList UnlabelledControls(QWidget& window);
QStringList ClippedLabels(QWidget& window);
