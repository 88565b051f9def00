#include "OrderPathKitchen.h"

#include "DatabaseRows.h"
#include "RecordingCellLink.h"
#include "ScreenSnapshot.h"

#include "common/SysSetting.h"
#include "common/VXSetting.h"
#include "common/XML.h"
#include "orders/DeletedOrders.h"
#include "orders/Order.h"
#include "orders/Orders.h"
#include "stations/VX7100.h"
#include "stationusers/SingleUserMode.h"
#include "stationusers/TwoUserMode.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <set>
#include <stdexcept>

namespace {

// System options: preparation times (and holding) on, how a waiting item
// shows, and the hold limit.
constexpr int kOptionPreparation = 1000;
constexpr int kOptionPreparationMethod = 1002;
// User options: automatic bumps and their minutes.
constexpr int kOptionAutoBumpMinutes = 19;
constexpr int kOptionAutoBumpOn = 20;

const QString kMessages = QStringLiteral("msg");
const QString kNotices = QStringLiteral("notify");

void WriteSettings(const KitchenPlan& plan)
{
    for (int n = 0; n < plan.Stations(); ++n) {
        CVXSetting setting;
        setting.Load(n, SettingUserIndex::A, nullptr, true);
        setting.SetStationIp(QStringLiteral("127.0.0.1"));
        setting.SetStationPort(QStringLiteral("9"));
        setting.SetUserMode(plan.userModes[size_t(n)]);
        setting.SetStationFunction(n == plan.expediter ? StationExpediter : StationNormal);
        // The status line shows the station's bump count, which both users
        // of a station show.
        setting.SetStationOptionBool(kOptionAvgTmSts, true);
        for (SettingUserIndex user : {SettingUserIndex::A, SettingUserIndex::B}) {
            setting.SetUserOptionBool(kOptionAutoBumpOn, user, plan.autoBumpMinutes > 0);
            setting.SetUserOptionInt(kOptionAutoBumpMinutes, user, plan.autoBumpMinutes);
        }
        if (!setting.Save())
            throw std::runtime_error("cannot write the station settings");
    }
    CSysSetting system;
    system.Load();
    system.SetOptionBool(kOptionPreparation, plan.preparation >= 0);
    if (plan.preparation >= 0)
        system.SetOption(kOptionPreparationMethod, plan.preparation);
    if (!system.Save())
        throw std::runtime_error("cannot write the system settings");
}

// Grill and Dessert have a station of their own, Sides two, Drinks every
// station; Bar none (the expediter and the default station take it).
void WriteRoutes(CBackupDB& filter, int stations)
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
        {QStringLiteral("Grill"), list({0})},
        {QStringLiteral("Sides"), list({1, 2})},
        {QStringLiteral("Drinks"), every.join(separator)},
        {QStringLiteral("Dessert"), list({stations - 1})},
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

} // namespace

QString KitchenPlan::Describe() const
{
    QStringList modes;
    for (int mode : userModes)
        modes << QString::number(mode);
    return QStringLiteral("stations %1, expediter %2, distribution %3, preparation %4, auto bump %5, hold %6/%7, "
                          "default %8")
        .arg(modes.join(QLatin1Char(',')))
        .arg(expediter)
        .arg(distribution)
        .arg(preparation)
        .arg(autoBumpMinutes)
        .arg(hold)
        .arg(holdLimit)
        .arg(defaultStation);
}

const std::vector<QString>& COrderPathKitchen::Categories()
{
    static const std::vector<QString> categories{QStringLiteral("Grill"), QStringLiteral("Sides"),
                                                 QStringLiteral("Drinks"), QStringLiteral("Dessert"),
                                                 QStringLiteral("Bar")};
    return categories;
}

COrderPathKitchen::COrderPathKitchen(const QString& folder, const KitchenPlan& plan, bool skipUntouched)
    : m_folder(folder), m_plan(plan)
{
    QDir().mkpath(folder);
    Enter();
    QDir().mkpath(kMessages);
    QDir().mkpath(kNotices);
    WriteSettings(plan);
    m_manager = std::make_unique<CVX7KDS>(QDir(folder).filePath(QStringLiteral("backup.db")));
    CVX7KDS::ReloadFlags flags{};
    m_manager->Start(false, flags);
    m_manager->Stop();
    m_manager->SetSkipUntouchedStations(skipUntouched);
    m_manager->SetDistributionMode(plan.distribution);
    m_manager->SetHoldEnabled(plan.hold);
    m_manager->SetHoldLimit(plan.holdLimit);
    m_manager->SetDefaultStation(plan.defaultStation);
    m_manager->SetMessagePath(QDir(folder).filePath(kMessages));
    m_manager->SetNotifyPath(QDir(folder).filePath(kNotices));
    WriteRoutes(*m_manager->GetBackupDB(), plan.Stations());
    m_reader.SetSink(m_manager.get());
    for (int n = 0; n < plan.Stations(); ++n) {
        m_links.push_back(std::make_unique<RecordingCellLink>());
        if (!m_links.back()->IsReady())
            throw std::runtime_error("no simulated controller");
    }
    m_framesSeen.assign(m_links.size(), 0);
}

COrderPathKitchen::~COrderPathKitchen()
{
    Enter();
    m_manager.reset();
    Clock::install(nullptr);
}

void COrderPathKitchen::Enter() const
{
    QDir::setCurrent(m_folder);
    Clock::install(const_cast<FakeClock*>(&m_clock));
}

CUserMode& COrderPathKitchen::Mode(int station)
{
    return *dynamic_cast<CVX7100&>(*m_manager->GetStation(station)).GetUserMode();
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

void COrderPathKitchen::Command(int station, int user, int command)
{
    Enter();
    CUserMode& mode = Mode(station);
    if (auto* one = dynamic_cast<CSingleUserMode*>(&mode))
        one->ExecuteCommand(command);
    else
        dynamic_cast<CTwoUserMode&>(mode).ExecuteCommand(user, command);
}

void COrderPathKitchen::DrawAll()
{
    Enter();
    for (int n = 0; n < m_plan.Stations(); ++n)
        Mode(n).Draw(m_links[size_t(n)].get());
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
    }
    state[QStringLiteral("database rows")] = DatabaseRows();
    state[QStringLiteral("files")] = Files();
    return state;
}

QString COrderPathKitchen::StationLists(int station)
{
    CUserMode& mode = Mode(station);
    std::vector<CKDSUser*> users;
    if (auto* one = dynamic_cast<CSingleUserMode*>(&mode))
        users = {&one->GetUser()};
    else
        users = {&dynamic_cast<CTwoUserMode&>(mode).GetUser(0), &dynamic_cast<CTwoUserMode&>(mode).GetUser(1)};
    QString text;
    for (CKDSUser* user : users) {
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
