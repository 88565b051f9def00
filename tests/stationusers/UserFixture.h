#pragma once

#include "RecordingUserMode.h"
#include "StationFixture.h"

#include "orders/CondimentXml.h"
#include "orders/ItemXml.h"
#include "orders/OrdersChanged.h"
#include "stations/VX7100.h"
#include "stationusers/KDSUser.h"

#include <QStringList>

// User A of station 3 in a program folder: a real station device owning a
// recording user mode that owns nothing of the user, the folder's "backup.db" and a change record.
class UserFixture : public StationFixture {
protected:
    static constexpr int Station = 3;
    // A fixture may put the user on another station.
    virtual int StationNumber() const { return Station; }

    void SetUp() override
    {
        StationFixture::SetUp();
        const int Station = StationNumber();
        device.SetStationNumber(Station);
        device.SetUserMode(0);
        mode = modes.Last();
        ASSERT_NE(mode, nullptr);
        user.Attach(0, false, false, mode);
        user.SetDatabase(&db);
        user.SetStationNumber(Station);
        user.SetRect(kArea, kArea);
    }

    // Applies the station's settings the way the settings load does for the screen.
    void LoadScreenSettings(const CVXSetting& settings)
    {
        user.GetView().LoadSettings(settings, 0);
        user.SetRect(kArea, kArea);
    }

    int AddOrder(const QString& id, const QString& type = QString())
    {
        return user.AddOrder(&db, StationNumber(), &changes, 3, id, type);
    }

    int AddItem(const QString& orderId, const QString& itemId, const QString& name, int quantity,
                const QStringList& condiments = {})
    {
        CItemXml item;
        item.OrderID = orderId;
        item.ID = itemId;
        item.Name = name;
        item.Quantity = quantity;
        const int index = user.AddItem(&db, StationNumber(), &changes, &item, false);
        for (int i = 0; i < condiments.size(); ++i) {
            CCondimentXml condiment;
            condiment.OrderID = orderId;
            condiment.ItemID = itemId;
            condiment.ID = QString::number(i + 1);
            condiment.Name = condiments[i];
            user.AddCondiment(&db, StationNumber(), &changes, &condiment, false);
        }
        return index;
    }

    QStringList MainIds()
    {
        QStringList ids;
        user.GetView().GetOrderIds(ids, false);
        return ids;
    }

    static constexpr KDSRect kArea{0, 1, 79, 24};
    RecordingUserModes modes;
    CVX7100 device;
    // Owned by the device.
    RecordingUserMode* mode = nullptr;
    COrdersChanged changes;
    CKDSUser user;
};
