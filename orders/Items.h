#pragma once

#include "orders/BaseElements.h"
#include "orders/Item.h"
#include "orders/ItemXml.h"

#include <QDateTime>

// The item list of one order. It numbers the items that come without a POS
// ID and groups the items that arrive later as add-ons.
class CItems : public CBaseElements {
public:
    CItems();
    // An empty list that takes no stamp from the clock, for a copy whose
    // stamps CopyFrom brings.
    struct Unstamped {};
    explicit CItems(Unstamped);

    CItem* GetItemAt(int index) const { return static_cast<CItem*>(GetAt(index)); }

    // Adds as an element of the order (the add counter advances).
    int Add(std::unique_ptr<CItem> item) { return CBaseElements::Add(std::move(item)); }
    // Gives a new item its line key under the order's key (the POS item ID,
    // or the add counter when the POS gave none; add-ons also get their
    // group and number) and adds it. Returns its index.
    // Adds the item of a document record under the order's key.
    int AddFromXml(const QString& orderElementID, const CItemXml* record, bool asAddon)
    {
        return record ? AddNumbered(orderElementID, record->ID, asAddon, CItem::FromXml(*record)) : -1;
    }
    int AddNumbered(const QString& orderElementID, const QString& posItemID, bool asAddon,
                    std::unique_ptr<CItem> item);
    // A display line: appended without counting.
    int AppendLine(std::unique_ptr<CItem> item);
    int InsertAt(int index, std::unique_ptr<CItem> item)
    {
        return CBaseElements::InsertAt(index, std::move(item));
    }

    bool RemoveItem(int index, bool markOnly);
    void PurgeRemoved();

    // Add-on groups.
    void BeginAddonGroup();
    bool IsAddonGroupExpired() const;
    bool HasAddonGroups() const { return m_addonGroupCount > 0; }
    int GetAddonGroupCount() const { return m_addonGroupCount; }
    int GetAddonCount() const { return m_addonCount; }
    QDateTime GetAddonGroupTime() const { return m_addonGroupTime; }
    void SetCounters(int addCounter, int addonGroupCount, int addonCount);

    void SetOrderPrepTime(float minutes);
    float GetOrderPrepTime() const { return m_orderPrepTime; }
    QDateTime GetOrderPrepStamp() const { return m_orderPrepStamp; }

    CItem* FindByElementID(const QString& text) const;
    int FindIndexByElementID(const QString& text) const;
    int FindIndexByItemID(const QString& posItemID) const;
    QString FindIDByName(const QString& name, int qty) const;

    bool CopyFrom(const CItems& other);
    // Every item, with its current quantity, under the document's "Order".
    bool WriteXml(CXML& document) const;
    // Fills the array with this list's items; ownership stays here.
    void CopyPointersTo(std::vector<CItem*>& items) const;

protected:
    // Items are looked up by their POS item ID.
    QStringView KeyOf(const CBaseElement& element) const override { return element.GetElementID().ItemIDView(); }

private:
    int m_addonGroupCount = 0;
    int m_addonCount = 0;
    QDateTime m_addonGroupTime;
    QDateTime m_orderPrepStamp;
    float m_orderPrepTime = -1.0f;
};
