// Preparation pacing of an order's items.
#include "orders/Order.h"

#include "common/DateHelpers.h"
#include "orders/ItemPrepStore.h"

#include <QHash>

#include <climits>
#include <utility>
#include <vector>

namespace {

// The longest preparation time of an order's category and the item that
// holds it, asked once per category: nothing here writes the database, so
// every item of a category gets the same answer.
class LongestPrepTimes {
public:
    // The database may be null here, but Get calls it unchecked, so callers test it first.
    LongestPrepTimes(IItemPrepStore* database, const QString& orderID) : m_database(database), m_orderID(orderID) {}

    float Get(const QString& category, QString& pacing)
    {
        auto found = m_known.constFind(category);
        if (found == m_known.cend()) {
            QString id;
            const float longest = m_database->GetLongestPrepTime(m_orderID, category, id, QString());
            found = m_known.insert(category, {longest, id});
        }
        pacing = found->second;
        return found->first;
    }

private:
    IItemPrepStore* m_database;
    QString m_orderID;
    QHash<QString, std::pair<float, QString>> m_known;
};

} // namespace

bool COrder::UpdatePrepDelays(IItemPrepStore* database)
{
    // What the pacing writes, item by item, to tell whether it moved.
    const auto marks = [this] {
        std::vector<std::pair<float, QString>> seen;
        seen.reserve(size_t(GetItemCount()));
        for (int i = 0; i < GetItemCount(); ++i)
            seen.emplace_back(GetItemAt(i)->GetStartOffset(), GetItemAt(i)->GetPacingItemID());
        return seen;
    };
    const auto before = marks();
    Pace(database);
    // An item that is left alone keeps the very same float, so exact comparison is enough to find
    // changes.
    return marks() != before;
}

void COrder::Pace(IItemPrepStore* database)
{
    const QString orderID = GetID();
    LongestPrepTimes longestTimes(database, orderID);
    // Until preparation starts, every item is paced anew on each call; remembering the pacing item
    // lets later calls notice a change.
    if (!HasPrepStartTime()) {
        for (int i = 0; i < GetItemCount(); ++i) {
            CItem* item = GetItemAt(i);
            float longest = 0;
            if (database) {
                QString pacing;
                longest = longestTimes.Get(item->GetCategory(), pacing);
                item->SetPacingItemID(pacing);
            }
            item->SetStartOffset(longest);
        }
        return;
    }
    for (int i = 0; i < GetItemCount(); ++i) {
        CItem* item = GetItemAt(i);
        // An item already due has no start left to move and keeps its offset, unless that is
        // negative.
        if (item->GetStartOffset() >= 0 && item->IsDue(m_state.prepStartTime))
            continue;
        // A missing database must be caught here, before the lookup below uses it.
        if (item->GetCurrentQty() <= 0 || item->IsRemoved() || !database) {
            item->SetStartOffset(0);
            continue;
        }
        QString pacing;
        const float longest = longestTimes.Get(item->GetCategory(), pacing);
        const QString remembered = item->GetPacingItemID();
        // With the same pacing item the offset stands; setting it again would lose an adjustment
        // made when an earlier pacing item went away.
        if (pacing == remembered)
            continue;
        if (!remembered.isEmpty() && database->IsItemWithoutQty(orderID, remembered)) {
            // The old pacing item is gone: pace from when it started.
            qint64 seconds = database->GetItemStartSeconds(orderID, remembered);
            // Without a recorded start the time since the order's own start stands in: 120 seconds
            // if preparation began two minutes ago.
            if (seconds < 0)
                seconds = SecondsSince(m_state.prepStartTime);
            item->SetStartOffsetAfter(int(std::clamp<qint64>(seconds, INT_MIN, INT_MAX)), longest);
        } else {
            item->SetStartOffset(longest);
        }
        // Needed in both cases, or the next call would take the same change for a new one and set
        // the offset again.
        item->SetPacingItemID(pacing);
    }
}

float COrder::GetPrepTimeBelow(float limit) const
{
    // Takes the first fitting item in list order, not the shortest: times 5, 3, 2 with limit 4
    // give 3.
    for (int i = 0; i < GetItemCount(); ++i) {
        const float time = GetItemAt(i)->GetPrepTime();
        if (time < limit)
            return time;
    }
    return 0;
}

int COrder::PickNextByPrepTime(const std::vector<CItem*>& items)
{
    int best = -1;
    float bestTime = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // Only a strictly longer time wins, so of 5, 8, 8 the first 8 is picked, and an item with
        // time 0 is passed over.
        if (!items[i]->IsAddon() && items[i]->GetPrepTime() > bestTime) {
            best = int(i);
            bestTime = items[i]->GetPrepTime();
        }
    }
    if (best >= 0)
        return best;
    // Then within the first add-on group; unnumbered items count only until
    // a group number turns up.
    QString group;
    for (size_t i = 0; i < items.size(); ++i) {
        const QString own = items[i]->GetAddonGroup();
        if (group.isEmpty() && !own.isEmpty())
            group = own;
        // The best time carries over, so an unnumbered item with time 4 met before group 1 yields
        // to a member with 6 but not to one with 3.
        if (own == group && items[i]->GetPrepTime() > bestTime) {
            best = int(i);
            bestTime = items[i]->GetPrepTime();
        }
    }
    return best;
}

void COrder::SortItemsByPrepTime()
{
    CBaseElements::Elements work = m_items.Detach();
    std::vector<CItem*> pointers;
    for (const auto& element : work)
        pointers.push_back(static_cast<CItem*>(element.get()));
    while (!work.empty()) {
        // When nothing is picked the front item is taken, so the list shrinks on each pass and
        // items without a time keep their order.
        const int picked = std::max(0, PickNextByPrepTime(pointers));
        m_items.AppendLine(std::unique_ptr<CItem>(static_cast<CItem*>(work[size_t(picked)].release())));
        // Both vectors lose the same position, as the picked index must fit either.
        work.erase(work.begin() + picked);
        pointers.erase(pointers.begin() + picked);
    }
}
