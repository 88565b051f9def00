#pragma once

#include <QString>

// Fitting texts to the controller's character cells, where characters from
// U+4E00 on take two cells and all others one.

int DisplayWidth(const QString& text);
// The longest leading part of the text that fits the cells; empty when none does.
QString TruncateToWidth(const QString& text, int cells);
// The text when it fits the cells; else as much as fits one cell less,
// padded, with the mark in the last cell. Blanks past the edge cut nothing.
QString FitWithMark(const QString& text, int cells, QChar mark);
// The rest of the text from the character whose cells reach column + 1.
QString TextFromColumn(const QString& text, int column);

// One character off either end, never half a surrogate pair.
void ChopLastCharacter(QString& text);
void ChopFirstCharacter(QString& text);
