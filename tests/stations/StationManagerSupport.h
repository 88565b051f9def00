#pragma once

#include "FakeDevice.h"
#include "PacedClock.h"
#include "StationFixture.h"

#include "platform/IcmpEcho.h"
#include "stations/VX7KDS.h"

#include <QList>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A probe that answers from a list and records every ping.
class RecordingProbe : public IEchoProbe {
public:
    struct Ping {
        QString address;
        int tries = 0;
        int timeToLive = 0;
        int timeoutMs = 0;
        int dataSize = 0;
    };

    bool Ping(const EchoTarget& target, int tries, int timeToLive, int timeoutMs, int dataSize) override
    {
        std::lock_guard lock(m_lock);
        m_pings.append({target.address, tries, timeToLive, timeoutMs, dataSize});
        return !silent.contains(target.address);
    }
    QList<struct Ping> Pings(const QString& address) const
    {
        std::lock_guard lock(m_lock);
        QList<struct Ping> found;
        for (const auto& ping : m_pings) {
            if (ping.address == address)
                found.append(ping);
        }
        return found;
    }

    // Set before the manager runs.
    QStringList silent;

private:
    mutable std::mutex m_lock;
    QList<struct Ping> m_pings;
};

// A program folder with a station manager on its "backup.db", a recording
// probe and a paced clock. FakeDevices, when asked for, take the addresses
// in the order the stations are created (ascending station numbers).
class StationManagerTest : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        manager = std::make_unique<CVX7KDS>(path(QStringLiteral("backup.db")));
        manager->SetProbe(&probe);
    }
    void TearDown() override
    {
        manager.reset();
        StationFixture::TearDown();
    }

    // Stations become FakeDevices; the n-th created gets the n-th address.
    void UseFakeDevices(const QStringList& addresses = {}, const QStringList& showingPicture = {})
    {
        manager->SetStationFactory([this, addresses, showingPicture](int) {
            auto device = std::make_unique<FakeDevice>();
            const int index = int(fakes.size());
            if (index < addresses.size())
                device->address = addresses[index];
            device->showingPicture = showingPicture.contains(device->address);
            fakes.push_back(device.get());
            return device;
        });
    }
    FakeDevice* Fake(int station) const
    {
        return dynamic_cast<FakeDevice*>(manager->GetStation(station));
    }
    void Run(bool restoreOrders = false) { manager->Start(restoreOrders, reloadFlags); }

    PacedClock paced;
    ScopedClock pacedClock{paced};
    RecordingProbe probe;
    std::unique_ptr<CVX7KDS> manager;
    std::vector<FakeDevice*> fakes;
    CVX7KDS::ReloadFlags reloadFlags{};
};
