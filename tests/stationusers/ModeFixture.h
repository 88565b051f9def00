#pragma once

#include "RecordingCellLink.h"
#include "StationFixture.h"

#include "orders/ItemXml.h"
#include "stations/UserModeFactory.h"
#include "stations/VX7KDS.h"
#include "stations/VX7100.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/TwoUserMode.h"
#include "stationusers/UserModes.h"

#include <QDir>

#include <functional>
#include <memory>

// Station 2 in a program folder as the manager makes it: a real device
// with the real user modes, its settings applied from the file.
class ModeFixture : public StationFixture {
protected:
    static constexpr int Station = 2;

    void TearDown() override
    {
        device.SetManager(nullptr);
        manager.reset();
        SetUserModeFactory({});
        StationFixture::TearDown();
    }

    // Writes the station with its user mode, lets edit change more, then
    // applies the settings: user A, and user B on a two-user station.
    void Start(int userMode, const std::function<void(CVXSetting&)>& edit = {})
    {
        InstallUserModes();
        WriteStation(Station, QStringLiteral("127.0.0.1"), 8888, userMode);
        CVXSetting setting = LoadStation(Station);
        if (edit) {
            edit(setting);
            ASSERT_TRUE(setting.Save());
            setting = LoadStation(Station);
        }
        // A manager without stations: bumps write their files and rows.
        manager = std::make_unique<CVX7KDS>(path(QStringLiteral("manager.db")));
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("notify"))));
        manager->SetNotifyPath(path(QStringLiteral("notify")));
        device.SetAddress(QStringLiteral("127.0.0.1"), 8888);
        device.SetManager(manager.get());
        device.SetStationNumber(Station);
        device.SetDatabase(&db);
        device.ApplySettings(setting, 0);
        if (userMode != 0)
            device.ApplySettings(setting, 1);
        ASSERT_NE(device.GetUserMode(), nullptr);
        for (int user = 0; user < (userMode == 0 ? 1 : 2); ++user) {
            CKDSUser& kdsUser = userMode == 0 ? single().GetUser() : two().GetUser(user);
            kdsUser.GetSettings().confirmBumpUnpaid = false;
            kdsUser.GetSettings().confirmBumpOutstanding = false;
        }
    }

    // Another device on the fixture's manager and database, with the
    // station's settings.
    void SetUpDevice(CVX7100& other, int station)
    {
        other.SetManager(manager.get());
        other.SetStationNumber(station);
        other.SetDatabase(&db);
        CVXSetting setting = LoadStation(station);
        other.ApplySettings(setting, 0);
    }

    // The station after a restart, before its orders are loaded.
    void SetUpRestarted(CVX7100& restarted) { SetUpDevice(restarted, Station); }

    CUserMode& mode() { return *device.GetUserMode(); }
    CSingleUserMode& single() { return dynamic_cast<CSingleUserMode&>(mode()); }
    CTwoUserMode& two() { return dynamic_cast<CTwoUserMode&>(mode()); }

    // An order action as the manager runs it.
    void AddOrder(const QString& id)
    {
        mode().BeginTransaction(id);
        mode().AddOrder(id, QString());
        mode().EndTransaction();
    }

    // screen: the number after the ':' of the item's KDSStation, -1 none.
    int AddItem(const QString& orderId, const QString& itemId, const QString& name, int screen = -1,
                const QString& category = QStringLiteral("Main"))
    {
        CItemXml item;
        item.OrderID = orderId;
        item.ID = itemId;
        item.Name = name;
        item.Category = category;
        item.Quantity = 1;
        item.SecondaryStation = screen;
        mode().BeginTransaction(orderId);
        const int result = mode().AddItem(&item, 0);
        mode().EndTransaction();
        return result;
    }

    static QStringList Ids(CKDSUser& user)
    {
        QStringList ids;
        user.GetView().GetOrderIds(ids, false);
        return ids;
    }

    // A drawing pass a second after the last (users draw once a second);
    // the screen the controller shows.
    QString Draw()
    {
        clock.advance(std::chrono::milliseconds(1001));
        mode().Draw(&link);
        return link.Dump();
    }

    std::unique_ptr<CVX7KDS> manager;
    CVX7100 device;
    RecordingCellLink link;
};
