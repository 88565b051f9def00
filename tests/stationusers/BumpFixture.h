#pragma once

#include "FakeDevice.h"
#include "RecordingWindow.h"
#include "UserFixture.h"

#include "platform/WindowMessage.h"
#include "stations/VX7KDS.h"

#include <QDir>

#include <memory>

// The user's station 3 beside FakeDevice stations 5 (an Expediter) and 6
// (Normal) of a real station manager.
class UserPeersFixture : public UserFixture {
protected:
    void SetUp() override
    {
        UserFixture::SetUp();
        WriteStation(5, "127.0.0.5", 9000);
        WriteStation(6, "127.0.0.6", 9000);
        manager = std::make_unique<CVX7KDS>(path("manager.db"));
        manager->SetStationFactory([](int) { return std::make_unique<FakeDevice>(); });
        manager->LoadStations();
        expediter = dynamic_cast<FakeDevice*>(manager->GetStation(5));
        normal = dynamic_cast<FakeDevice*>(manager->GetStation(6));
        ASSERT_TRUE(expediter && normal);
        expediter->function = StationExpediter;
        device.SetManager(manager.get());
    }
    void TearDown() override
    {
        device.SetManager(nullptr);
        manager.reset();
        UserFixture::TearDown();
    }

    std::unique_ptr<CVX7KDS> manager;
    FakeDevice* expediter = nullptr;
    FakeDevice* normal = nullptr;
};

// The peers with order mirroring on; the user's station has the address
// 127.0.0.3, bump files go to the "notify" folder and nothing asks for
// confirmation.
class BumpFixture : public UserPeersFixture {
protected:
    void SetUp() override
    {
        UserPeersFixture::SetUp();
        manager->SetDistributionMode(2);
        ASSERT_TRUE(QDir().mkpath(path("notify")));
        manager->SetNotifyPath(path("notify"));
        device.SetAddress("127.0.0.3", 8888);
        device.SetNotifyWindow(&window);
        Settings().confirmBumpUnpaid = false;
        Settings().confirmBumpOutstanding = false;
    }

    CKDSUser::Settings& Settings() { return user.GetSettings(); }
    // Manual sorting: the main list keeps the orders where they come, so
    // positions show; sorted by waiting time, orders of one instant stand
    // newest first.
    void KeepListAsItComes() { Settings().sortMode = 1; }
    COrders& Main() { return user.GetView().GetMainOrders(); }
    COrders& Parked() { return user.GetView().GetParkedOrders(); }

    // An order with items of quantity 1 named after their IDs.
    void AddOrderWithItems(const QString& id, const QStringList& itemIds)
    {
        AddOrder(id);
        for (const QString& itemId : itemIds)
            AddItem(id, itemId, "Item" + itemId, 1);
    }

    // The BumpType of each bump file written since the last call; the files go.
    QList<int> TakeBumpTypes()
    {
        QList<int> types;
        QDir folder(path("notify"));
        for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
            const QStringList parts = name.chopped(4).split(u'_');
            types << parts.value(parts.size() - 2).toInt();
            folder.remove(name);
        }
        return types;
    }

    QStringList ExpediterEvents() const { return expediter->Calls().filter("OnPrepStationEvent"); }
    QStringList MirrorActions() const { return normal->Calls().filter("OnMirrorAction"); }

    bool Bump(const QString& id) { return user.TryBumpOrder(&device, nullptr, &db, Station, id); }
    void Unbump() { user.RecallOrder(&device, &db, Station, QString(), true); }

    RecordingWindow window;
};
