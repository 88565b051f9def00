/*
 * Reshapes a display copy in place: the steps walk the item list and fold, insert, recolour or
 * drop entries, minding the index wherever the list grows or shrinks under it. Two steps also
 * write outward: folding tells the source's items what their line stands for, and the check for
 * due items marks a start in the copy, the source and the store. That check also gathers the
 * earliest moment at which time alone alters the picture. Source and store are optional; without
 * them nothing is written outside the copy.
 */
#include "orders/OrderDisplay.h"

#include "common/Clock.h"
#include "common/DateHelpers.h"
#include "orders/CondimentXml.h"
#include "orders/ItemPrepStore.h"
#include "orders/PreparationSetting.h"

namespace {

std::unique_ptr<CItem> MakeLine(ItemLineFlags flag, const QString& name)
{
    auto line = std::make_unique<CItem>();
    switch (flag) {
    case ItemSeparatorLine: line->SetSeparatorLine(true); break;
    case ItemPremodifierLine: line->SetPremodifierLine(true); break;
    case ItemMessageLine: line->SetMessageLine(true); break;
    }
    line->SetName(name);
    return line;
}

} // namespace

bool COrderDisplay::MergeIdenticalItems(bool strict, COrder* source)
{
    CItems& items = GetItems();
    for (int i = 0; i < items.GetCount(); ++i) {
        CItem* kept = items.GetItemAt(i);
        CItem* real = source ? source->GetItems().FindByElementID(kept->GetID()) : nullptr;
        // Clears the IDs left by an earlier layout, which would otherwise pile up with each new
        // copy of the same source.
        if (real)
            real->ClearMergedIDs();
        // Advances only past items that differ: after a removal the next candidate has moved into
        // position j.
        for (int j = i + 1; j < items.GetCount();) {
            CItem* other = items.GetItemAt(j);
            if (!other->IsSameAs(*kept, strict)) {
                ++j;
                continue;
            }
            // The quantity grows first, so the source item receives the running sum: 1 folded with
            // 2 and 3 is told 3, then 6.
            kept->AddQty(other->GetCurrentQty());
            if (real) {
                real->AddMergedID(other->GetXmlID());
                real->SetMergedQty(kept->GetCurrentQty());
            }
            items.RemoveAt(j);
        }
    }
    return true;
}

void COrderDisplay::InsertAddonSeparators(bool enabled)
{
    if (!enabled)
        return;
    CItems& items = GetItems();
    for (int i = 1; i < items.GetCount(); ++i) {
        const CItem* item = items.GetItemAt(i);
        const CItem* previous = items.GetItemAt(i - 1);
        if (!item->IsAddon())
            continue;
        // Neighbouring add-ons of one group share a separator: a plain item followed by add-ons of
        // groups 1, 1 and 2 gets one before the first add-on and one before the last.
        if (previous->IsAddon() && previous->GetAddonGroup() == item->GetAddonGroup())
            continue;
        items.InsertAt(i, MakeLine(ItemSeparatorLine, QString()));
        // The add-on now sits one place further; without this step it would be examined again
        // below its own separator.
        ++i;
    }
}

void COrderDisplay::InsertPremodifierLines(bool enabled)
{
    if (!enabled)
        return;
    InsertItemPremodifierLines();
    InsertCondimentPremodifierLines();
}

void COrderDisplay::InsertItemPremodifierLines()
{
    CItems& items = GetItems();
    QStringList shown;
    for (int i = 0; i < items.GetCount(); ++i) {
        const CItem* item = items.GetItemAt(i);
        const QStringList lines = item->GetPremodifiers();
        // Items without premodifiers leave shown as it is, so items with lines x, none, x get one
        // header, above the first.
        if (item->IsSeparatorLine() || lines.isEmpty() || lines == shown)
            continue;
        shown = lines;
        // Each insertion pushes the item down and i follows it: an item at 3 with two lines ends
        // at 5, with i on it.
        for (const QString& line : lines)
            items.InsertAt(i++, MakeLine(ItemPremodifierLine, line));
    }
}

void COrderDisplay::InsertCondimentPremodifierLines()
{
    CItems& items = GetItems();
    for (int i = 0; i < items.GetCount(); ++i) {
        CCondiments& condiments = items.GetItemAt(i)->GetCondiments();
        // Starts afresh for each item, so a header is repeated in the next item even when its text
        // is the same.
        QStringList shown;
        for (int c = 0; c < condiments.GetCount(); ++c) {
            const QStringList lines = condiments.GetAt(c)->GetPremodifiers();
            if (lines.isEmpty() || lines == shown)
                continue;
            shown = lines;
            for (const QString& line : lines) {
                auto header = std::make_unique<CCondiment>();
                header->SetPremodifierLine(true);
                header->SetName(line);
                condiments.InsertAt(c++, std::move(header));
            }
        }
    }
}

bool COrderDisplay::AddMessageLines(bool enabled)
{
    if (!enabled)
        return false;
    for (const QString& message : GetMessages())
        GetItems().AppendLine(MakeLine(ItemMessageLine, message));
    return true;
}

void COrderDisplay::ApplyPreparation(COrder* source, const CPreparationSetting* setting)
{
    if (!setting)
        return;
    // Before the start nothing is checked for being due, so no item gets marked as started; all
    // take the waiting colour whatever the mode.
    if (HasPrepStartTime())
        ApplyPreparationMode(source, setting);
    else
        SetAttrAll(setting->GetWaitingAttr());
}

void COrderDisplay::ApplyPreparationMode(COrder* source, const CPreparationSetting* setting)
{
    if (!setting)
        return;
    CItems& items = GetItems();
    if (setting->GetMode() == CPreparationSetting::ColourWaiting) {
        for (int i = 0; i < items.GetCount(); ++i) {
            CItem* item = items.GetItemAt(i);
            if (!CheckItemDue(item, source))
                item->SetAttrAll(setting->GetWaitingAttr());
        }
    } else if (setting->GetMode() == CPreparationSetting::HideWaiting) {
        // Flags are set for all items before any is removed; removal then runs from the end so
        // that the indexes still to visit stay valid.
        for (int i = 0; i < items.GetCount(); ++i) {
            CItem* item = items.GetItemAt(i);
            item->SetDueFlag(CheckItemDue(item, source) ? 1 : 0);
        }
        int hidden = 0;
        for (int i = items.GetCount() - 1; i >= 0; --i) {
            if (items.GetItemAt(i)->GetDueFlag() == 0) {
                items.RemoveAt(i);
                ++hidden;
            }
        }
        if (hidden > 0 && source) {
            auto line = MakeLine(ItemMessageLine, QStringLiteral("--> %1").arg(hidden));
            line->SetQty(-1);
            items.AppendLine(std::move(line));
        }
    }
}

bool COrderDisplay::CheckItemDue(CItem* item, COrder* source)
{
    if (!item)
        return false;
    const bool due = item->IsDue(GetPrepStartTime());
    const QDateTime start = source ? source->GetPrepStartTime() : GetPrepStartTime();
    // A clock set back before the start counts an item not yet started as
    // due, until it reaches the start again.
    if (due && !item->IsStarted() && GetPrepStartTime() > Clock::current().now())
        KeepEarlier(m_nextClockChange, GetPrepStartTime());
    if (!due) {
        KeepEarlier(m_nextClockChange, item->GetDueTime(GetPrepStartTime()));
        return due;
    }
    // The draw blinks a just started item over what the layout wrote, so
    // any layout until the blink is over changes the screen again.
    const auto noteBlinkEnd = [&] {
        const QDateTime now = Clock::current().now();
        if (item->GetJustStartedEnd(start) > now)
            KeepEarlier(m_nextClockChange, now);
    };
    // Leaves the marks alone once they are set, so a repeated layout doesn't move the start; an
    // item with a negative offset is not recorded as started here.
    if (item->IsStarted() || item->GetStartOffset() < 0) {
        noteBlinkEnd();
        return due;
    }
    item->SetStarted(true);
    item->SetStartSeconds(start);
    const QString itemID = item->GetXmlID();
    if (source) {
        if (CItem* real = source->FindItem(itemID)) {
            real->SetStarted(true);
            // Takes the copy's value instead of computing it anew, so copy, source and store
            // agree.
            real->SetStartSeconds(item->GetStartSeconds());
        }
    }
    if (m_database) {
        m_database->SetItemStarted(GetID(), itemID, true);
        m_database->SetItemStartSeconds(GetID(), itemID, item->GetStartSeconds());
    }
    noteBlinkEnd();
    return due;
}

void COrderDisplay::AddRemovedQtyLines()
{
    CItems& items = GetItems();
    for (int i = 0; i < items.GetCount(); ++i) {
        const CItem* item = items.GetItemAt(i);
        if (!item->HasRemovedQty())
            continue;
        auto line = std::make_unique<CItem>();
        // The copy must come first, as it would overwrite the quantity and ID set next.
        line->CopyFrom(item);
        line->SetQty(-1);
        // An item at index 2 gives 902; i differs at each insertion, so no two of these lines
        // share an ID.
        line->SetItemID(QString::number(i + 900));
        items.InsertAt(i + 1, std::move(line));
        // Steps over the inserted line, which is a copy and could itself report a removed
        // quantity.
        ++i;
    }
}

void COrderDisplay::AddRemovedQtyNotes(const QString& text, int attr)
{
    CCondimentXml note;
    note.ID = QStringLiteral("-1");
    note.Name = text;
    note.Color = attr;
    note.Action = 0;
    CItems& items = GetItems();
    for (int i = 0; i < items.GetCount(); ++i) {
        CItem* item = items.GetItemAt(i);
        if (item->HasRemovedQty())
            item->InsertCondimentFromXml(0, &note);
    }
}

void COrderDisplay::RemoveLastInsertedItem(int station, int user)
{
    if (!m_database)
        return;
    CItems& items = GetItems();
    for (int i = 0; i < items.GetCount(); ++i) {
        // The store is asked item by item and the first hit ends the search, so at most one item
        // goes.
        if (m_database->IsLastInsertedItem(station, user, GetID(), items.GetItemAt(i)->GetXmlID())) {
            items.RemoveAt(i);
            return;
        }
    }
}
