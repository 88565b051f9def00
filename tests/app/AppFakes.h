/*
 * Provides recording replacements for the parts a main window is built from, so its behaviour can
 * be tested without real stations, sockets or dialogs. The fakes write their notable calls as text
 * into one shared CallList, which lets a test check the order of calls across different parts.
 * Simple settings are kept in public fields or ignored. Results that steer the window, such as a
 * failed start or a cancelled sheet, are set in public fields before the call that uses them.
 */
#pragma once

#include "RecordingStationManager.h"

#include "app/LibraryCalls.h"
#include "app/MainDialogs.h"
#include "app/MainPages.h"
#include "app/OrderIntakes.h"
#include "app/StationControl.h"

#include <QLabel>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// One shared list of what the fakes were told, in order.
using CallList = std::shared_ptr<QStringList>;

inline CallList NewCallList()
{
    return std::make_shared<QStringList>();
}

// Plays the stations: it logs the calls whose order matters, counts the frequent ones and hands
// back whatever the test put into its fields.
class RecordingStationControl : public IStationControl {
public:
    explicit RecordingStationControl(CallList calls) : m_calls(std::move(calls)) {}

    void SetNotifyWindow(QObject* window) override { notifyWindow = window; }
    void SetDispatchEnabled(bool) override {}
    void SetMessagePath(const QString& path) override { messagePath = path; }
    void SetNotifyPath(const QString&) override {}
    void SetHoldEnabled(bool) override {}
    void SetHoldLimit(int) override {}
    void SetDefaultStation(int) override {}
    void SetTerminalFolder(const QString&) override {}
    void SetStatisticsEnabled(bool) override {}

    void Start(bool restoreOrders, ReloadFlags& reloadFlags) override
    {
        startedWithRestore = restoreOrders;
        // A copy of the flags as they arrived; the caller's own are left unchanged.
        flagsAtStart = reloadFlags;
        m_calls->append(QStringLiteral("Start"));
    }
    bool IsRestoring() const override { return restoresLeft > 0; }
    // Takes one station off restoresLeft and tells whether more remain. With 2 left, the first
    // call returns true and the second false, with a "Restore" entry for each; later calls return
    // false and log nothing.
    bool RestoreNextStation() override
    {
        if (restoresLeft > 0) {
            --restoresLeft;
            m_calls->append(QStringLiteral("Restore"));
        }
        return restoresLeft > 0;
    }
    void Stop() override
    {
        // Stopping gives up the outstanding restores, so IsRestoring is false from here on.
        restoresLeft = 0;
        m_calls->append(QStringLiteral("Stop"));
    }
    std::vector<int> GetActiveStations() const override { return active; }

    void ConnectStation(int n) override { m_calls->append(QStringLiteral("Connect %1").arg(n)); }
    void DisconnectStation(int n) override { m_calls->append(QStringLiteral("Disconnect %1").arg(n)); }
    // This and the redraw are counted instead of logged, so however often they come they do not
    // disturb comparisons of the call list.
    void RearmStationSockets() override { ++rearms; }
    void RedrawStations() override { ++redraws; }
    void ResetStationPrinter(int n) override { m_calls->append(QStringLiteral("ResetPrinter %1").arg(n)); }
    void SetStationDbUser(int n, int userMode) override
    {
        m_calls->append(QStringLiteral("DbUser %1 %2").arg(n).arg(userMode));
    }
    bool LoadStatusBarPictureFile(const QString& path, int which) override
    {
        m_calls->append(QStringLiteral("PictureFile %1 %2").arg(path).arg(which));
        // The file variant reports failure and the resource variant below success, so a caller
        // that falls back from one to the other goes through both and leaves both entries.
        return false;
    }
    bool LoadStatusBarPictureResource(const QString& name, const QString& type, int which) override
    {
        m_calls->append(QStringLiteral("PictureResource %1 %2 %3").arg(name, type).arg(which));
        return true;
    }
    void ClearAllOrders() override
    {
        // The hook runs before the entry is written: if it throws, the list holds no
        // "ClearAllOrders". An empty function is skipped, since calling one would throw by itself.
        if (clearFails)
            clearFails();
        m_calls->append(QStringLiteral("ClearAllOrders"));
    }
    bool CompactDatabase() override
    {
        m_calls->append(QStringLiteral("Compact"));
        return compactResult;
    }
    // There is no database behind this fake. RecordingPage ignores what SetDatabase passes it, so
    // null does no harm there.
    CBackupDB* GetBackupDB() override { return nullptr; }
    // The sink is a member, so the reference is valid only as long as this object.
    IStationManager& GetOrderSink() override { return orderSink; }

    std::vector<int> active;
    RecordingStationManager orderSink;
    QObject* notifyWindow = nullptr;
    QString messagePath;
    bool startedWithRestore = false;
    // Stations whose orders the next Start leaves to restore.
    int restoresLeft = 0;
    ReloadFlags flagsAtStart{};
    int rearms = 0;
    int redraws = 0;
    bool compactResult = true;
    std::function<void()> clearFails;

private:
    CallList m_calls;
};

// Plays the order intakes. The kind of intake appears in the list as its number.
class RecordingIntakes : public IOrderIntakes {
public:
    explicit RecordingIntakes(CallList calls) : m_calls(std::move(calls)) {}
    void SetSink(IStationManager* newSink) override { sink = newSink; }
    void SetFolder(const QString& newFolder) override { folder = newFolder; }
    void SetPort(int newPort) override { port = newPort; }
    bool Start(Kind kind) override
    {
        m_calls->append(QStringLiteral("Intake start %1").arg(kind));
        // The front result is used up by each start: with {false, true} the first start fails, the
        // second succeeds, and a third succeeds by default. The entry is written beforehand, so
        // failed starts are in the list too.
        const bool result = startResults.empty() ? true : startResults.front();
        if (!startResults.empty())
            startResults.erase(startResults.begin());
        return result;
    }
    void Stop(Kind kind) override { m_calls->append(QStringLiteral("Intake stop %1").arg(kind)); }
    void RearmTcpSockets() override { ++tcpRearms; }

    // Not owned, just the pointer last given to SetSink.
    IStationManager* sink = nullptr;
    QString folder;
    int port = 0;
    int tcpRearms = 0;
    // Results of the next starts; true once used up.
    std::vector<bool> startResults;

private:
    CallList m_calls;
};

// A page that writes its calls and its end into the shared list.
class RecordingPage : public QLabel, public IStationSettingPage, public IMonitorPage, public IStatisticsPage {
public:
    // The name opens each of the page's entries and is what tells the pages apart in the shared
    // list. The parent widget owns the page, as usual in Qt.
    RecordingPage(QWidget* parent, QString name, CallList calls)
        : QLabel(parent), m_name(std::move(name)), m_calls(std::move(calls))
    {
    }
    // The page holds its own share of the list, so this entry can be written even if the page
    // outlives the fixture's copy.
    ~RecordingPage() override { m_calls->append(m_name + QStringLiteral(" deleted")); }

    // The page is itself the widget, a label that serves all three page interfaces.
    QWidget* Widget() override { return this; }
    void SetDatabase(CBackupDB*) override {}
    void HideAttributePopup() override {}
    bool GetSelectedStationAddress(QString& address, int& port) const override
    {
        // A fixed answer, so a test can predict the entry RunTestConsole writes when the address
        // and port are passed on to it.
        address = QStringLiteral("10.0.0.7");
        port = 8888;
        return true;
    }
    void SetStationControl(IStationControl*) override {}
    void SetStationConnected(int station, bool connected) override
    {
        m_calls->append(QStringLiteral("%1 %2 %3").arg(m_name).arg(station).arg(connected ? "connected" : "disconnected"));
    }
    void RefreshStation(int station) override { m_calls->append(QStringLiteral("%1 refresh %2").arg(m_name).arg(station)); }
    void ReloadStationList() override { m_calls->append(m_name + QStringLiteral(" reload")); }
    void ReleaseStationScreen() override { m_calls->append(m_name + QStringLiteral(" release")); }
    void ClosePage() override { m_calls->append(m_name + QStringLiteral(" closed")); }

private:
    QString m_name;
    CallList m_calls;
};

// Makes the same kind of page for all three requests, under different names. The pages share the
// factory's list.
class RecordingPageFactory : public IPageFactory {
public:
    explicit RecordingPageFactory(CallList calls) : m_calls(std::move(calls)) {}
    IStationSettingPage* CreateSettingPage(QWidget* parent) override
    {
        return new RecordingPage(parent, QStringLiteral("setting"), m_calls);
    }
    IMonitorPage* CreateMonitorPage(QWidget* parent) override
    {
        return new RecordingPage(parent, QStringLiteral("monitor"), m_calls);
    }
    IStatisticsPage* CreateStatisticsPage(QWidget* parent) override
    {
        return new RecordingPage(parent, QStringLiteral("statistics"), m_calls);
    }

private:
    CallList m_calls;
};

class RecordingDialogs : public IMainDialogs {
public:
    explicit RecordingDialogs(CallList calls) : m_calls(std::move(calls)) {}
    bool RunLogin() override
    {
        m_calls->append(QStringLiteral("Login"));
        return loginResult;
    }
    bool RunSystemSettings(CSysSetting& settings) override
    {
        m_calls->append(QStringLiteral("SystemSettings"));
        // The test's function edits the caller's settings in place, and its result stands for OK
        // or cancel. Testing it first matters, because calling an empty std::function throws.
        return editSettings && editSettings(settings);
    }
    void RunChangePassword() override { m_calls->append(QStringLiteral("ChangePassword")); }
    void RunTestConsole(QWidget*, const QString& address, int port) override
    {
        m_calls->append(QStringLiteral("TestConsole %1 %2").arg(address).arg(port));
    }
    void RunAbout(QWidget*) override { m_calls->append(QStringLiteral("About")); }

    bool loginResult = true;
    // The sheet's edits and whether it ended with OK; none cancels.
    std::function<bool(CSysSetting&)> editSettings;

private:
    CallList m_calls;
};

// Answers the settings library without opening anything. A test that needs a saved sheet overrides
// the call concerned, as a derived class can.
class RecordingLibraryCalls : public LibraryCalls {
public:
    explicit RecordingLibraryCalls(CallList calls) : m_calls(std::move(calls)) {}
    // Gives back the attribute it was handed, as if nothing had been picked.
    int AttributeDlg(int attr, int) override { return attr; }
    int ChangeBumpSetting() override
    {
        m_calls->append(QStringLiteral("ChangeBumpSetting"));
        return 0;
    }
    // Returns 0 and leaves both output pointers unwritten, so a caller must not read them after
    // this result.
    int ChangeKsNormalSetting(int, int*, int*) override { return 0; }

private:
    CallList m_calls;
};
