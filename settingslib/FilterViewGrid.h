#pragma once

#include "settingslib/FilterGrid.h"

// A read-only overview of the item filter: each category row followed by
// the rows of its items.
class CFilterViewGrid : public CFilterGrid {
public:
    void Setup() override;

    // Name (in its colours unless both are white) and the station lists.
    void AddCategoryRow(const QString& name, const QColor& back, const QColor& text, const QString& primary,
                        const QString& secondary);
    // One row per name; preparation times in hundredths of a minute.
    void AddItemRows(const QStringList& names, const QStringList& primary, const QStringList& secondary,
                     const QStringList& cards, const QList<int>& prepTimes, const QStringList& screens);
};
