#pragma once

#include <QStringList>

class QAbstractSpinBox;
class QGroupBox;
class QTabBar;

// The texts that spin boxes, group boxes and tab bars draw in a field of
// their own, each measured against that field; what is cut is added to
// offenders.

// The widest text the spin box's field may show: for a number, that of
// either end of its range (or the text shown at its minimum instead) and
// of its value; for a date or a time, the one it shows.
void CheckSpinBox(QAbstractSpinBox* spin, QStringList& offenders);

// The title, from where the style sets it (after a check box's indicator)
// to the box's far edge.
void CheckGroupTitle(QGroupBox* box, QStringList& offenders);

// Each tab's text in its tab, less the style's padding and the tab's icon
// and buttons; named by the tab widget that holds the bar.
void CheckTabs(QTabBar* bar, QStringList& offenders);
