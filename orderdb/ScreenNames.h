#pragma once

#include <QString>

// The names under which the filter grids show an item's or a category's
// screen: "Screen 1" for screen 0, "Screen 2" for screen 1 (in the language
// of the table), and the empty text for none (-1).
QString ScreenNameText(int screen);
// The screen a name stands for; -1 for the empty text and for any text that
// is not exactly one of the two names (case and blanks count).
int ScreenIndexFromName(const QString& name);
