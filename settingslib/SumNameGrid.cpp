/*
 * Runs the base grid's setup first, then defines two columns.
 */
#include "settingslib/SumNameGrid.h"

#include <QTableWidget>

void CSumNameGrid::Setup()
{
    CFilterGrid::Setup();
    SetColumns({{50207, nullptr, 200}, {50208, nullptr, 50}});
    SortOnHeaderClick();
    StretchColumns();
}
