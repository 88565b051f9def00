#pragma once

#include "AnsweringProbe.h"
#include "FakeDevice.h"
#include "UserFixture.h"

#include "orders/Order.h"
#include "stations/KeyCommand.h"
#include "stations/VX7KDS.h"

#include <QDir>
#include <QFile>

// User A of station 0 in a kitchen: a real station manager, loaded by a Run
// whose threads are stopped again, with FakeDevice stations 0 (standing in
// for the user's own in the manager's list), 5 (an Expediter) and 6 (Normal,
// mirroring on); status files go to "msg". Keys reach the user through its
// key map and run the commands as the user modes would.
class UserKitchen : public UserFixture {
protected:
    static constexpr int Station = 0;
    int StationNumber() const override { return Station; }

    // Option ids of the key bindings and settings the tests set.
    enum : int {
        ParkKeyOn = 2, ParkKey = 3, NextOn = 127, NextKey = 128, PrevOn = 130, PrevKey = 131,
        YesKey = 133, NoKey = 134, TransferOn = 139, TransferKey = 140, BeepOnOrder = 22, BeepOnPrompt = 24,
        AutoBumpMinutes = 19, AutoBumpOn = 20, ParkedMinutes = 108, AutoBumpParkedOn = 107,
        SortMode = 175, SortBy = 176, SortDesc = 177,
    };
    static constexpr int kKeyP = 0x50, kKeyN = 0x4E, kKeyB = 0x42, kKeyT = 0x54, kKeyY = 0x59, kKeyX = 0x58;
    static constexpr int Enter = 0x0D, kNumpad0 = 0x60;

    void SetUp() override
    {
        UserFixture::SetUp();
        for (int n : {0, 5, 6})
            WriteStation(n, QStringLiteral("127.0.0.%1").arg(n + 1), 9000);
        manager = std::make_unique<CVX7KDS>(path("manager.db"));
        manager->SetProbe(&probe);
        manager->SetStationFactory([](int) { return std::make_unique<FakeDevice>(); });
        CVX7KDS::ReloadFlags flags{};
        manager->Start(false, flags);
        manager->Stop();
        // The threads' pauses moved the fake time on by odd milliseconds;
        // the tests start on a whole second, as the time helpers count them.
        clock.set(QDateTime(QDate(2026, 12, 13), QTime(12, 0, 0)));
        expediter = dynamic_cast<FakeDevice*>(manager->GetStation(5));
        normal = dynamic_cast<FakeDevice*>(manager->GetStation(6));
        ASSERT_TRUE(expediter && normal);
        expediter->function = StationExpediter;
        expediter->ClearCalls();
        normal->ClearCalls();
        manager->SetDistributionMode(2);
        ASSERT_TRUE(QDir().mkpath(path("msg")));
        manager->SetMessagePath(path("msg"));
        device.SetManager(manager.get());

        settings = LoadStation(Station);
        SetKey(ParkKeyOn, ParkKey, "080");
        SetKey(NextOn, NextKey, "078");
        SetKey(PrevOn, PrevKey, "066");
        SetKey(-1, YesKey, "089");
        SetKey(-1, NoKey, "088");
        SetKey(TransferOn, TransferKey, "084");
        // Manual sorting keeps the queue in arrival order.
        settings.SetUserOptionInt(SortMode, SettingUserIndex::A, 1);
        ApplySettings();
    }
    void TearDown() override
    {
        device.SetManager(nullptr);
        manager.reset();
        UserFixture::TearDown();
    }

    void SetKey(int enableOption, int keyOption, const char* text)
    {
        if (enableOption >= 0)
            settings.SetUserOptionBool(enableOption, SettingUserIndex::A, true);
        settings.SetUserOptionText(keyOption, SettingUserIndex::A, QString::fromLatin1(text));
    }
    // The first two status keys on numpad 0 and 1, the others unbound.
    void BindTwoStatusKeys()
    {
        settings.SetOrderStatusKeysEnabled(1, SettingUserIndex::A);
        settings.SetOrderStatusKey(SettingUserIndex::A, 0, QStringLiteral("096"));
        settings.SetOrderStatusKey(SettingUserIndex::A, 1, QStringLiteral("097"));
        for (int n = 2; n < CVXSetting::kOrderStatusKeyCount; ++n)
            settings.SetOrderStatusKey(SettingUserIndex::A, n, QString());
    }
    void ApplySettings()
    {
        user.LoadUserSettings(settings, 0);
        user.SetRect(kArea, kArea);
        user.RefreshOrders();
    }

    // One key pressed and released through the user's key map, and its
    // command run; the command, or -1.
    int Tap(int code)
    {
        CKDSKeyEvent& keys = user.GetKeyEvent();
        const int mode = user.GetView().GetScreenMode();
        if (!user.GetPendingStatusOrderId().isEmpty())
            keys.SetStatusPrompt(true);
        int command = keys.Dispatch(code, mode, 1, nullptr);
        if (command == NoCommand)
            command = keys.Dispatch(code, mode, 0, nullptr);
        if (command != NoCommand) {
            keys.ResetAll();
            Run(command);
        }
        return command;
    }
    void Run(int command)
    {
        if (command >= CmdOrderStatus0 && command <= CmdOrderStatusLast)
            user.SetStatusFromKey(&device, command - CmdOrderStatus0);
        else if (command >= CmdParkedDigit0 && command < CmdParkedDigit0 + 10)
            user.SelectParkedEntry(&device, &db, Station, command - CmdParkedDigit0);
        switch (command) {
        case CmdParkOrder: user.ParkFocusedOrder(&device, &db, Station, confirmParking); break;
        case CmdDialogYes: user.ConfirmDialog(&device, nullptr, &db, Station); break;
        case CmdDialogNo: user.CloseConfirmDialog(); break;
        case CmdHighlightNext: user.FocusNextOrder(); break;
        case CmdHighlightPrevious: user.FocusPreviousOrder(); break;
        case CmdTransfer: user.StartTransferInput(); break;
        case CmdNumericKey: user.ShowInput(); break;
        case CmdNumericEnter: user.OnEnter(&device); break;
        case CmdClearBlink: user.ClearMessage(); break;
        default: break;
        }
    }

    QString Footer() { return user.GetView().GetOrderWindow().GetFooter().SystemInfoBox().GetText(); }
    QString InfoBox() { return user.GetView().GetOrderWindow().GetFooter().UserInfoBox().GetText(); }
    QString Selected() { return user.GetView().GetMainOrders().GetSelectedOrderID(); }
    QString ParkedFlag(const QString& orderId)
    {
        const QStringList rows = Rows(QStringLiteral("select f0 from orders where orderid = '%1'").arg(orderId));
        return rows.value(0);
    }
    QStringList ParkedIds()
    {
        QStringList ids;
        COrders& parked = user.GetView().GetParkedOrders();
        for (int i = 0; i < parked.GetCount(); ++i)
            ids << parked.GetIDAt(i);
        return ids;
    }
    QString ReadMessageFile(const QString& name)
    {
        QFile file(path("msg/" + name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    AnsweringProbe probe;
    std::unique_ptr<CVX7KDS> manager;
    FakeDevice* expediter = nullptr;
    FakeDevice* normal = nullptr;
    CVXSetting settings;
    bool confirmParking = false;
};
