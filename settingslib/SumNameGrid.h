#pragma once

#include "settingslib/FilterGrid.h"

// The summary names of the item the item filter dialog selected: name
// (fixed) and quantity.
class CSumNameGrid : public CFilterGrid {
public:
    void Setup() override;

    void SetItemName(const QString& name) { m_itemName = name; }
    QString GetItemName() const { return m_itemName; }

private:
    QString m_itemName;
};
