#pragma once

#include "orders/Orders.h"

#include <functional>
#include <memory>

class CBackupDB;
class CCondimentXml;
class CItemXml;
class COrder;
class COrderXml;

// The orders held back while the stations show as many as the hold limit
// allows, oldest first. Every change goes to the list, then to the order
// database under station -255 and user -1, so held orders survive a
// restart and stay out of every real station's rows. The station manager
// owns one and holds its own lock around every call.
class CPreparationOrders {
public:
    static constexpr int GetStation() { return -255; }
    static constexpr int GetUser() { return -1; }

    CPreparationOrders() = default;
    CPreparationOrders(const CPreparationOrders&) = delete;
    CPreparationOrders& operator=(const CPreparationOrders&) = delete;

    // Not owned; without one only the list changes.
    void SetDatabase(CBackupDB* database) { m_database = database; }
    // The held orders stored in the database come back into the list.
    void LoadFromDatabase();
    // The list only; the rows are the caller's.
    void Clear() { m_orders.RemoveAll(); }

    COrders& GetOrders() { return m_orders; }
    int GetCount() const { return m_orders.GetCount(); }
    bool HasOrder(const QString& id) const { return m_orders.HasOrder(id); }

    // By the record's TransType: add, delete, modify; anything else and a
    // null record do nothing.
    void DoOrderAction(const COrderXml* order);
    void DoItemAction(const COrderXml* order, const CItemXml* item);
    void DoCondimentAction(const CCondimentXml* condiment);

    // The oldest held order, out of the list and the database, owned by the
    // caller; null when none is held.
    std::unique_ptr<COrder> ReleaseFirst();
    // Puts an order back in front of the others, with its rows.
    void ReturnFirst(std::unique_ptr<COrder> order);
    // Releases up to count orders, oldest first: each is handed to replay,
    // which gives it to the stations and says whether any station was
    // offered something to show. An order that no station took leaves the
    // list when it had nothing to show; otherwise it stays, in front, for
    // the next release. Either way the orders behind it go on, up to the
    // held order stopAt: neither it nor one behind it is tried. Returns how
    // many were taken.
    int Release(int count, const std::function<bool(const COrder&)>& replay, const QString& stopAt = QString());

private:
    void AddOrder(const COrderXml& order);
    void DeleteOrder(const COrderXml& order);
    // The header fields the record names; the icon only where asked.
    void ModifyOrder(const COrderXml& order, bool withIcon);
    void AddItem(const CItemXml& item);
    void DeleteItem(const CItemXml& item);
    void ModifyItem(const CItemXml& item);
    void AddCondiment(const CCondimentXml& condiment);
    void DeleteCondiment(const CCondimentXml& condiment);
    void ModifyCondiment(const CCondimentXml& condiment);
    // Writes a whole order as held rows.
    void StoreOrder(const COrder& order);

    COrders m_orders;
    CBackupDB* m_database = nullptr;
};
