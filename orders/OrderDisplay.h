#pragma once

#include "orders/Order.h"

class CPreparationSetting;
class IItemPrepStore;

// A copy of an order reshaped for reading: identical items folded, header,
// separator, message and void lines inserted, items not yet due coloured or
// hidden. It also records, once, when each item becomes due: in the copy,
// in the source order and in the store, and when the clock alone will
// change what it shows next.
class COrderDisplay : public COrder {
public:
    COrderDisplay() = default;
    // A copy of the source as Copy makes it; reads no clock.
    explicit COrderDisplay(const COrder& source) : COrder(source, WholeCopy{}) {}

    void SetDatabase(IItemPrepStore* database) { m_database = database; }
    IItemPrepStore* GetDatabase() const { return m_database; }

    // The source's matching items learn which items their line stands for.
    bool MergeIdenticalItems(bool strict, COrder* source);
    void InsertAddonSeparators(bool enabled);
    void InsertPremodifierLines(bool enabled);
    void InsertItemPremodifierLines();
    void InsertCondimentPremodifierLines();
    bool AddMessageLines(bool enabled);
    void ApplyPreparation(COrder* source, const CPreparationSetting* setting);
    void ApplyPreparationMode(COrder* source, const CPreparationSetting* setting);
    bool CheckItemDue(CItem* item, COrder* source);
    // The first moment, after the preparation was applied, at which the
    // clock alone changes what the copy shows: a waiting item falls due; an
    // item due only because the clock stands before the order's start, that
    // start; while a just started item blinks, the time of the copy itself.
    // Invalid when nothing waits or blinks.
    const QDateTime& GetNextClockChange() const { return m_nextClockChange; }
    void AddRemovedQtyLines();
    void AddRemovedQtyNotes(const QString& text, int attr);
    // Hides the item that the station's user received last.
    void RemoveLastInsertedItem(int station, int user);

private:
    IItemPrepStore* m_database = nullptr;
    QDateTime m_nextClockChange;
};
