#include "OrderPathKitchen.h"

#include "DatabaseRows.h"
#include "RecordingCellLink.h"
#include "ScreenSnapshot.h"

#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "common/XML.h"
#include "exchange/TcpDS.h"
#include "exchange/TcpFrame.h"
#include "orders/DeletedOrders.h"
#include "orders/Order.h"
#include "orders/Orders.h"
#include "reports/ReportFolder.h"
#include "reports/Statistic.h"
#include "WaitLimit.h"

#include "screen/KDSMainWindow.h"
#include "screen/KDSTable.h"
#include "screen/TicketPrinter.h"
#include "stations/VX7100.h"
#include "stations/VkXtAt.h"
#include "stationusers/KDSUser.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/TwoUserMode.h"
#include "stationusers/VirtualKDS.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <set>
#include <stdexcept>

namespace {

const QString kMessages = QStringLiteral("msg");
const QString kNotices = QStringLiteral("notify");
const QString kTcpSpool = QStringLiteral("tcp-spool");

// Keys for the commands the settings leave unbound: left Ctrl with a digit
// or a letter, the arrows and the minus key, as a bump bar would send them.
void BindEveryKey(CVXSetting& setting, SettingUserIndex user)
{
    const std::pair<int, const char*> keys[] = {
        {kOptionEnRefh, "162082"},    {kOptionEnLast, "162076"}, {kOptionEnItmPrv, "037000"},
        {kOptionEStsDlg, "162083"},   {kOptionEnSumPD, "040000"}, {kOptionEnSumPU, "038000"},
        {kOptionMUFKEn, "162077"},    {kOptionStByEn, "189000"},
    };
    for (const auto& [enable, key] : keys) {
        setting.SetUserOptionBool(enable, user, true);
        // Each key option follows its enable flag.
        setting.SetUserOptionText(enable + 1, user, QString::fromLatin1(key));
    }
    setting.SetBumpOffKeysEnabled(1, user);
    for (int n = 0; n < 4; ++n)
        setting.SetBumpOffKey(n, QStringLiteral("1620%1").arg(65 + n), user);
}

void WriteUserSettings(CVXSetting& setting, const UserPlan& plan, SettingUserIndex user)
{
    setting.SetUserOptionBool(kOptionEnAutoBmp, user, plan.autoBumpMinutes > 0);
    setting.SetUserOptionInt(kOptionAutoBmpMins, user, plan.autoBumpMinutes);
    setting.SetUserOptionBool(kOptionBpOrd, user, plan.beepOnNewOrder);
    setting.SetBeepRushOnly(user, plan.beepRushOnly);
    setting.SetUserOptionInt(kOptionMRushTop, user, plan.rushOnTop ? 1 : 0);
    setting.SetShowSummaryPanel(user, plan.sideSummary);
    setting.SetSummaryMethod(plan.summaryMethod, user);
    setting.SetUserOptionInt(kOptionSortMode, user, plan.sortMode);
    setting.SetUserOptionInt(kOptionSortBy, user, plan.sortBy);
    setting.SetUserOptionInt(kOptionSortDesc, user, plan.sortDescending);
    setting.SetBumpOffMethod(user, plan.bumpOffMethod);
    setting.SetDefaultPanelFormat(plan.panelFormat, user);
    setting.SetConsolidateItems(plan.consolidate, user);
    setting.SetVoidDisplayMethod(plan.voidMethod, user);
}

void WritePrinter(CVXSetting& setting, const KitchenPlan& plan)
{
    if (plan.printTime < 0)
        return;
    setting.SetTicketPort(1);
    setting.SetTicketPrintTime(plan.printTime);
    setting.SetTicketFormat(QStringLiteral("Ticket<CR><ITEMS><CR>"));
    setting.SetStationOptionBool(kOptionPrnMdOrd, plan.printModified);
    setting.SetStationOptionInt(kOptionPrnWhOrd, plan.printSelection);
}

// One station's settings as the settings page saves them.
void WriteStationSettings(const KitchenPlan& plan, int n)
{
    CVXSetting setting;
    setting.Load(n, SettingUserIndex::A, nullptr, true);
    setting.SetStationIp(QStringLiteral("127.0.0.1"));
    setting.SetStationPort(QStringLiteral("9"));
    setting.SetUserMode(plan.userModes[size_t(n)]);
    setting.SetStationFunction(n == plan.expediter ? StationExpediter : StationNormal);
    // The status line shows the station's bump count, which both users
    // of a station show; off, the station counts only with the
    // all-stations flag.
    setting.SetStationOptionBool(kOptionAvgTmSts, (plan.stationStatistics >> n) & 1u);
    WritePrinter(setting, plan);
    const StationPlan own = plan.Station(n);
    setting.SetSplitScreenMethod(own.splitMethod);
    for (SettingUserIndex user : {SettingUserIndex::A, SettingUserIndex::B}) {
        const size_t slot = user == SettingUserIndex::A ? 0 : 1;
        setting.SetScreenSize(user, own.screenSizes[slot]);
        WriteUserSettings(setting, own.users[slot], user);
        if (plan.allKeysBound)
            BindEveryKey(setting, user);
    }
    if (!setting.Save())
        throw std::runtime_error("cannot write the station settings");
}

// The system settings as the system settings dialog saves them.
void WriteSystemSettings(const SystemPlan& plan)
{
    CSysSetting system;
    system.Load();
    system.SetOptionBool(SysOptEnPreTm, plan.preparation >= 0);
    if (plan.preparation >= 0)
        system.SetOption(SysOptUPTSM, plan.preparation);
    system.SetOption(SysOptUPTSOC, plan.holdLimit);
    system.SetOption(SysOptImShMd, plan.itemShowingMode);
    system.SetOption(SysOptDefSt, plan.defaultStation);
    system.SetAoDst(plan.distribution);
    if (!system.Save())
        throw std::runtime_error("cannot write the system settings");
}

void WriteSettings(const KitchenPlan& plan)
{
    for (int n = 0; n < plan.Stations(); ++n)
        WriteStationSettings(plan, n);
    WriteSystemSettings(plan);
}

// Grill and Dessert have a station of their own (or, shared, the next one
// too: Dessert's last station is followed by station 0), Sides two, Drinks
// every station; Bar none (the expediter and the default station take it).
void WriteRoutes(CBackupDB& filter, int stations, bool shared)
{
    const QString separator = CBackupDB::GetListSeparator();
    const auto list = [&](std::initializer_list<int> numbers) {
        QStringList names;
        for (int n : numbers)
            names << QString::number(n % stations);
        return names.join(separator);
    };
    QStringList every;
    for (int n = 0; n < stations; ++n)
        every << QString::number(n);
    const std::pair<QString, QString> routes[] = {
        {QStringLiteral("Grill"), shared ? list({0, 1}) : list({0})},
        {QStringLiteral("Sides"), list({1, 2})},
        {QStringLiteral("Drinks"), every.join(separator)},
        {QStringLiteral("Dessert"), shared ? list({stations - 1, stations}) : list({stations - 1})},
        {QStringLiteral("Bar"), QString()},
    };
    for (const auto& [category, route] : routes) {
        filter.AddCategory(category, 0, 0);
        filter.SetCategoryStations(category, route, false);
    }
    // Sides name a primary station, so order transfer has one to move from.
    filter.SetCategoryStations(QStringLiteral("Sides"), list({1}), true);
    const std::tuple<const char*, const char*, float> prepTimes[] = {
        {"Grill", "Steak", 10}, {"Grill", "Burger", 4}, {"Sides", "Fries", 3}, {"Sides", "Salad", 1},
        {"Drinks", "Cola", 1},  {"Drinks", "Tea", 5},   {"Dessert", "Cake", 2}};
    for (const auto& [category, name, minutes] : prepTimes) {
        filter.AddFilterItem(QString::fromLatin1(name), QString::fromLatin1(category));
        filter.SetItemPrepTime(QString::fromLatin1(category), QString::fromLatin1(name), minutes);
    }
}

QString OrderText(const COrder& order)
{
    CXML document;
    document.CreateNew(QStringLiteral("Orders"));
    order.WriteXml(document);
    return document.GetCursor().ownerDocument().toString(1);
}

QString ListText(COrders& list)
{
    list.Lock();
    QString text = QStringLiteral("current %1 selected %2/%3\n")
                       .arg(list.GetCurrentID(), list.GetSelectedOrderID(), list.GetSelectedItemID());
    for (int i = 0; i < list.GetCount(); ++i)
        text += OrderText(*list.GetAt(i));
    CDeletedOrders& history = list.GetDeletedOrders();
    text += QStringLiteral("history\n");
    for (int i = 0; i < history.GetCount(); ++i)
        text += OrderText(*history.GetOrderAt(i));
    list.Unlock();
    return text;
}

// Element stamps are unique in the process, so two kitchens in one never
// share one: each stamp becomes its rank among the kitchen's stamps.
QString WithStampRanks(const QString& text)
{
    static const QRegularExpression stamp(QStringLiteral("\\b\\d{17}\\b"));
    std::set<QString> stamps;
    for (const QRegularExpressionMatch& match : stamp.globalMatch(text))
        stamps.insert(match.captured());
    QString ranked = text;
    int rank = 0;
    for (const QString& one : stamps)
        ranked.replace(one, QStringLiteral("stamp%1").arg(rank++));
    return ranked;
}

// The TCP intake, counting the frames its sockets delivered whole.
class CountingTcpDS : public CTcpDS {
public:
    std::atomic<int> received{0};

    void OnMessage(CTcpStationSocket* socket, const QString& text) override
    {
        // Queued (and in the spool) before it counts.
        CTcpDS::OnMessage(socket, text);
        ++received;
    }
};

// A link whose simulator takes no other connection. Another program may
// connect to the port (one that had it before and tries again): the
// simulator would give the controller to it, the link's writes would fail
// from then on, and the station's screen would stand still in one kitchen
// only. A link that a stranger reached first is left for another.
std::unique_ptr<RecordingCellLink> PrivateLink()
{
    for (int tries = 0; tries < 5; ++tries) {
        auto link = std::make_unique<RecordingCellLink>();
        if (link->IsReady() && link->ShutSimulatorToOthers())
            return link;
    }
    throw std::runtime_error("no simulated controller");
}

// A port nobody listens on right now.
int FreePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost, 0) ? probe.serverPort() : 0;
}

bool SpoolIsEmpty(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files).isEmpty();
}

} // namespace

QString UserPlan::Describe() const
{
    return QStringLiteral("auto bump %1, beep %2 rush only %3, rush on top %4, side summary %5 method %6, "
                          "sort %7/%8/%9")
               .arg(autoBumpMinutes)
               .arg(beepOnNewOrder)
               .arg(beepRushOnly)
               .arg(rushOnTop)
               .arg(sideSummary)
               .arg(summaryMethod)
               .arg(sortMode)
               .arg(sortBy)
               .arg(sortDescending)
           + QStringLiteral(", bump-off method %1, format %2, consolidate %3, void method %4")
                 .arg(bumpOffMethod)
                 .arg(panelFormat)
                 .arg(consolidate)
                 .arg(voidMethod);
}

QString SystemPlan::Describe() const
{
    return QStringLiteral("distribution %1, preparation %2, hold %3/%4, default %5, item showing %6, "
                          "statistics for all %7")
        .arg(distribution)
        .arg(preparation)
        .arg(hold)
        .arg(holdLimit)
        .arg(defaultStation)
        .arg(itemShowingMode)
        .arg(statisticsForAll);
}

QString StationPlan::Describe() const
{
    return QStringLiteral("user A {%1}, user B {%2}, split %3 shares %4/%5")
        .arg(users[0].Describe(), users[1].Describe())
        .arg(splitMethod)
        .arg(screenSizes[0])
        .arg(screenSizes[1]);
}

StationPlan KitchenPlan::Station(int n) const
{
    const auto found = own.find(n);
    if (found != own.end())
        return found->second;
    StationPlan plan;
    plan.users.fill(*this);
    return plan;
}

QString KitchenPlan::Describe() const
{
    QStringList modes;
    for (int mode : userModes)
        modes << QString::number(mode);
    QString text = QStringLiteral("stations %1, expediter %2, %3, printing %4 modified %5 selection %6, "
                                  "stations' own statistics %7, all keys bound %8, shared routes %9")
                       .arg(modes.join(QLatin1Char(',')))
                       .arg(expediter)
                       .arg(SystemPlan::Describe())
                       .arg(printTime)
                       .arg(printModified)
                       .arg(printSelection)
                       .arg(stationStatistics & ((1u << userModes.size()) - 1u), 0, 2)
                       .arg(allKeysBound)
                       .arg(sharedRoutes);
    text += QStringLiteral(", every user: ") + UserPlan::Describe();
    for (const auto& [n, station] : own)
        text += QStringLiteral("; station %1's own: %2").arg(n).arg(station.Describe());
    return text;
}

const std::vector<QString>& COrderPathKitchen::Categories()
{
    static const std::vector<QString> categories{QStringLiteral("Grill"), QStringLiteral("Sides"),
                                                 QStringLiteral("Drinks"), QStringLiteral("Dessert"),
                                                 QStringLiteral("Bar")};
    return categories;
}

COrderPathKitchen::COrderPathKitchen(const QString& folder, const KitchenPlan& plan, bool skipUntouched)
    : m_folder(folder), m_plan(plan), m_skipUntouched(skipUntouched)
{
    QDir().mkpath(folder);
    Enter();
    QDir().mkpath(kMessages);
    QDir().mkpath(kNotices);
    WriteSettings(plan);
    StartManager(false);
    WriteRoutes(*m_manager->GetBackupDB(), plan.Stations(), plan.sharedRoutes);
    for (int n = 0; n < plan.Stations(); ++n)
        m_links.push_back(PrivateLink());
    m_framesSeen.assign(m_links.size(), 0);
    m_keyboards.resize(m_links.size());
}

COrderPathKitchen::~COrderPathKitchen()
{
    Enter();
    StopManager();
    Clock::install(nullptr);
    CKDSTable::SetBlankEveryCell(false);
}

void COrderPathKitchen::StartManager(bool restoreOrders)
{
    m_manager = std::make_unique<CVX7KDS>(QDir(m_folder).filePath(QStringLiteral("backup.db")));
    CVX7KDS::ReloadFlags flags{};
    RunManager(restoreOrders, flags);
    m_reader.SetSink(m_manager.get());
}

// A Run of the stations, stopped again at once: the kitchen works the
// stations by hand.
void COrderPathKitchen::RunManager(bool restoreOrders, CVX7KDS::ReloadFlags& reloadFlags)
{
    // What the program sets before it starts the stations, so that a
    // restore holds and routes as the running kitchen did.
    ApplyPlan();
    m_manager->Start(restoreOrders, reloadFlags);
    m_manager->Stop();
    // Starting read the settings files again.
    ApplyPlan();
}

void COrderPathKitchen::ApplyPlan()
{
    m_manager->SetPassUntouchedStationsBy(m_skipUntouched);
    m_manager->SetDistributionMode(m_plan.distribution);
    m_manager->SetHoldEnabled(m_plan.hold);
    m_manager->SetHoldLimit(m_plan.holdLimit);
    m_manager->SetDefaultStation(m_plan.defaultStation);
    m_manager->SetMessagePath(QDir(m_folder).filePath(kMessages));
    m_manager->SetNotifyPath(QDir(m_folder).filePath(kNotices));
    m_manager->SetStatisticsEnabled(m_plan.statisticsForAll);
}

void COrderPathKitchen::StopManager()
{
    StopTcp();
    m_manager.reset();
}

void COrderPathKitchen::StopTcp()
{
    if (m_tcp)
        m_tcp->Stop();
    m_tcp.reset();
}

void COrderPathKitchen::Restart()
{
    Enter();
    // The manager's threads sleep on this clock while they run, however long
    // that happens to be: frozen, the restart and its restore read the one
    // moment it was asked at, as two kitchens restarted side by side must.
    m_clock.SetFrozen(true);
    StopManager();
    StartManager(true);
    m_clock.SetFrozen(false);
}

void COrderPathKitchen::ChangeStation(int station, int userMode, bool statistics, const StationPlan& settings)
{
    Enter();
    // Stopping the stations stops the intakes too.
    StopTcp();
    const bool modeChanged = userMode != m_plan.userModes[size_t(station)];
    m_plan.userModes[size_t(station)] = userMode;
    m_plan.own[station] = settings;
    m_plan.stationStatistics = statistics ? m_plan.stationStatistics | (1u << station)
                                          : m_plan.stationStatistics & ~(1u << station);
    WriteStationSettings(m_plan, station);
    CVX7KDS::ReloadFlags flags{};
    if (modeChanged) {
        m_manager->SetStationDbUser(station, userMode);
        flags[size_t(station)] = true;
    }
    // Frozen for the threads, as at a restart.
    m_clock.SetFrozen(true);
    RunManager(true, flags);
    m_clock.SetFrozen(false);
}

void COrderPathKitchen::ChangeSystem(const SystemPlan& system)
{
    Enter();
    static_cast<SystemPlan&>(m_plan) = system;
    WriteSystemSettings(system);
    // What the main window applies at once; the rest waits for a Run.
    m_manager->SetHoldEnabled(system.hold);
    m_manager->SetHoldLimit(system.holdLimit);
    m_manager->SetDefaultStation(system.defaultStation);
}

void COrderPathKitchen::ClearAllOrders()
{
    Enter();
    m_manager->ClearAllOrders();
}

void COrderPathKitchen::PurgeStatistics(int keepDays)
{
    Enter();
    CStatistic statistic;
    statistic.SetDatabase(m_manager->GetBackupDB());
    statistic.PurgeBefore(CReportFolder::GetKeepLimit(keepDays));
}

void COrderPathKitchen::Enter() const
{
    QDir::setCurrent(m_folder);
    Clock::install(const_cast<FakeClock*>(&m_clock));
    // Where every station takes every step, every layout blanks every cell.
    CKDSTable::SetBlankEveryCell(!m_skipUntouched);
}

CUserMode& COrderPathKitchen::Mode(int station)
{
    return *Device(station).GetUserMode();
}

void COrderPathKitchen::Document(const QByteArray& xml)
{
    Enter();
    const QString name = QStringLiteral("document-%1.xml").arg(++m_documents);
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size())
        throw std::runtime_error("cannot write a document");
    file.close();
    m_reader.ParseXmlFile(name);
    QFile::remove(name);
}

void COrderPathKitchen::TcpDocument(const QByteArray& xml)
{
    Enter();
    const QString spool = QDir(m_folder).filePath(kTcpSpool);
    if (!m_tcp) {
        auto intake = std::make_unique<CountingTcpDS>();
        intake->SetSink(m_manager.get());
        intake->SetMessageFolder(spool);
        // Another process may take a free port first: try a few.
        for (int tries = 0; tries < 5 && !m_tcp; ++tries) {
            m_tcpPort = FreePort();
            intake->SetPort(m_tcpPort);
            if (m_tcpPort > 0 && intake->Start())
                m_tcp = std::move(intake);
        }
        if (!m_tcp)
            throw std::runtime_error("the TCP intake cannot listen");
    }
    auto& intake = static_cast<CountingTcpDS&>(*m_tcp);
    const int before = intake.received;
    QTcpSocket terminal;
    terminal.connectToHost(QHostAddress::LocalHost, quint16(m_tcpPort));
    if (!terminal.waitForConnected(kWaitLimitMs))
        throw std::runtime_error("cannot connect to the TCP intake");
    terminal.write(TcpFrame::Build(xml));
    if (!terminal.waitForBytesWritten(kWaitLimitMs))
        throw std::runtime_error("cannot send to the TCP intake");
    // The worker removes a message's spool file once the reader is done.
    if (!QTest::qWaitFor([&] { return intake.received > before && SpoolIsEmpty(spool); }, kWaitLimitMs))
        throw std::runtime_error("the TCP intake did not read the document");
    terminal.disconnectFromHost();
}

void COrderPathKitchen::Command(int station, int user, int command)
{
    Enter();
    CUserMode& mode = Mode(station);
    if (auto* one = dynamic_cast<CSingleUserMode*>(&mode))
        one->ExecuteCommand(command);
    else
        dynamic_cast<CTwoUserMode&>(mode).ExecuteCommand(user, command);
}

CVX7100& COrderPathKitchen::Device(int station)
{
    return dynamic_cast<CVX7100&>(*m_manager->GetStation(station));
}

void COrderPathKitchen::Touch(int station, int column, int row)
{
    Enter();
    Device(station).OnTouch(column, row);
}

void COrderPathKitchen::Key(int station, int code, bool make)
{
    Enter();
    // The keyboard sends set-2 scan codes: an extended key's prefix, a
    // release's prefix, then the key's byte; a code no key has goes as is.
    const int row = CVkXtAt::FindByVk(code);
    const CVkXtAt::Key* key = CVkXtAt::GetKey(row);
    QByteArray bytes;
    if (key && key->set2Prefix)
        bytes += char(key->set2Prefix);
    if (!make)
        bytes += char(CKeyboardStatus::kBreakPrefix);
    bytes += char(key ? key->set2 : code);
    CKeyboardStatus& keys = m_keyboards[size_t(station)];
    for (const char byte : std::as_const(bytes)) {
        int made = 0;
        const int decoded = keys.ProcessByte(quint8(byte), made);
        if (decoded != 0)
            Device(station).OnKey(decoded & 0xFF, made, keys);
    }
}

QString COrderPathKitchen::Printed(int station)
{
    CUserMode& mode = Mode(station);
    if (auto* one = dynamic_cast<CSingleUserMode*>(&mode))
        return one->GetPrinter().GetQueue().join(QLatin1Char('\n'));
    return dynamic_cast<CTwoUserMode&>(mode).GetPrinter().GetQueue().join(QLatin1Char('\n'));
}

void COrderPathKitchen::DrawAll()
{
    Enter();
    for (int n = 0; n < m_plan.Stations(); ++n)
        Mode(n).Draw(m_links[size_t(n)].get());
}

void COrderPathKitchen::PassDrawStep()
{
    m_clock.advanceSteady(std::chrono::seconds(1));
}

bool COrderPathKitchen::RedrawPanels(int station)
{
    Enter();
    for (CKDSUser* user : Users(station))
        user->GetView().GetOrderWindow().Invalidate();
    const auto drawing = [&] {
        const QList<HostFrame> frames = m_links[size_t(station)]->Frames();
        return std::count_if(frames.begin(), frames.end(),
                             [](const HostFrame& frame) { return IsDrawingFrame(frame.code); });
    };
    const qsizetype before = drawing();
    // A controller that reads slowly makes the link pause and retry: the
    // pages compared after this draw must show one wall time.
    m_clock.SetWallHeld(true);
    DrawAll();
    m_clock.SetWallHeld(false);
    bool drawn = drawing() > before;
    for (CKDSUser* user : Users(station))
        drawn = drawn && !user->GetView().GetOrderWindow().GetTable().IsGridDirty();
    return drawn;
}

std::map<QString, QString> COrderPathKitchen::State()
{
    Enter();
    std::map<QString, QString> state;
    for (int n = 0; n < m_plan.Stations(); ++n) {
        const RecordingCellLink& link = *m_links[size_t(n)];
        state[QStringLiteral("station %1 screen").arg(n)] = ScreenSnapshot(link.Screen());
        const QList<HostFrame> frames = link.Frames();
        QString quiet;
        for (qsizetype i = m_framesSeen[size_t(n)]; i < frames.size(); ++i) {
            if (!IsDrawingFrame(frames[i].code))
                quiet += QString::fromLatin1((QByteArray(1, char(frames[i].code)) + frames[i].payload).toHex(' '))
                         + QLatin1Char('\n');
        }
        m_framesSeen[size_t(n)] = frames.size();
        state[QStringLiteral("station %1 frames without drawing").arg(n)] = quiet;
        state[QStringLiteral("station %1 order lists").arg(n)] = StationLists(n);
        state[QStringLiteral("station %1 tickets waiting").arg(n)] = Printed(n);
    }
    state[QStringLiteral("database rows")] = DatabaseRows();
    state[QStringLiteral("files")] = Files();
    return state;
}

std::vector<CKDSUser*> COrderPathKitchen::Users(int station)
{
    CUserMode& mode = Mode(station);
    if (auto* one = dynamic_cast<CSingleUserMode*>(&mode))
        return {&one->GetUser()};
    return {&dynamic_cast<CTwoUserMode&>(mode).GetUser(0), &dynamic_cast<CTwoUserMode&>(mode).GetUser(1)};
}

QString COrderPathKitchen::StationLists(int station)
{
    QString text;
    for (CKDSUser* user : Users(station)) {
        text += QStringLiteral("main\n") + ListText(user->GetView().GetMainOrders());
        text += QStringLiteral("parked\n") + ListText(user->GetView().GetParkedOrders());
    }
    return text;
}

QString COrderPathKitchen::DatabaseRows()
{
    CBackupDB& database = *m_manager->GetBackupDB();
    QString text;
    const QStringList tables =
        ::DatabaseRows(database, QStringLiteral("select name from sqlite_master where type = 'table' order by name"));
    for (const QString& table : tables) {
        // Rows as a set: the order of inserts is no part of what is stored.
        QStringList rows = ::DatabaseRows(database, QStringLiteral("select * from \"%1\"").arg(table));
        rows.sort();
        text += table + QLatin1Char('\n') + rows.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }
    return WithStampRanks(text);
}

QString COrderPathKitchen::Files() const
{
    QStringList files;
    for (const QString& folder : {kMessages, kNotices}) {
        QDirIterator it(QDir(m_folder).filePath(folder), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files << QDir(m_folder).relativeFilePath(path) + QLatin1Char('\n') + QString::fromUtf8(file.readAll());
        }
    }
    files.sort();
    return files.join(QLatin1Char('\n'));
}
