#pragma once

#include "OrderRecords.h"
#include "StationManagerSupport.h"

#include "orders/InfoXml.h"

#include <QList>

#include <vector>

// A kitchen of six FakeDevice stations 0-5 (addresses 127.0.0.1-6), 1 and 4
// Expediters, loaded by a Run whose threads are stopped again, so that the
// test drives the manager alone. The filter knows:
//   "Steak" (Grill): primary 2
//   "Fries" (Sides): primary 2, secondary 3
//   "Soup" (Soups): secondary 2, 3, 5
class KitchenTest : public StationManagerTest {
protected:
    void SetUp() override
    {
        StationManagerTest::SetUp();
        QStringList addresses;
        for (int n = 0; n < 6; ++n) {
            addresses << QStringLiteral("127.0.0.%1").arg(n + 1);
            WriteStation(n, addresses.last(), 9);
        }
        UseFakeDevices(addresses);
        Run();
        manager->Stop();
        Fake(1)->function = StationExpediter;
        Fake(4)->function = StationExpediter;
        CBackupDB& filter = *manager->GetBackupDB();
        AddFilterItem(filter, "Steak", "Grill", {2}, {});
        AddFilterItem(filter, "Fries", "Sides", {2}, {3});
        AddFilterItem(filter, "Soup", "Soups", {}, {2, 3, 5});
        ClearAllCalls();
    }

    static void AddFilterItem(CBackupDB& filter, const QString& name, const QString& category,
                              const QList<int>& primary, const QList<int>& secondary)
    {
        const auto list = [](const QList<int>& stations) {
            QStringList entries;
            for (int n : stations)
                entries << QString::number(n);
            return entries.join(CBackupDB::GetListSeparator());
        };
        filter.AddCategory(category, 0, 0);
        filter.AddFilterItem(name, category);
        filter.SetItemStations(category, name, list(primary), true);
        filter.SetItemStations(category, name, list(secondary), false);
    }

    // The stations that heard the call, in ascending number.
    QList<int> HeardBy(const QString& call) const
    {
        QList<int> stations;
        for (int n = 0; n < 6; ++n) {
            if (Fake(n)->Heard(call))
                stations << n;
        }
        return stations;
    }
    void ClearAllCalls()
    {
        for (FakeDevice* fake : fakes)
            fake->ClearCalls();
    }

    // One document's transaction as the intake runs it; the item results.
    std::vector<int> Transaction(COrderXml order, std::vector<CItemXml> items = {},
                                 std::vector<CCondimentXml> condiments = {})
    {
        std::vector<int> results;
        order.ItemsFollow = order.TransType != COrderXml::Delete && !items.empty();
        manager->BeginTransaction(order.ID);
        manager->DoOrderAction(&order);
        for (CItemXml& item : items) {
            results.push_back(manager->DoItemAction(&order, &item));
            for (CCondimentXml& condiment : condiments) {
                if (condiment.ItemID == item.ID)
                    manager->DoCondimentAction(&condiment);
            }
        }
        manager->RemoveOrderIfEmpty(order.ID);
        manager->EndTransaction();
        manager->UpdatePreparationTimes(order.ID, manager->GetBackupDB());
        manager->RefreshStations();
        manager->ReleaseHeldOrders();
        return results;
    }
};
