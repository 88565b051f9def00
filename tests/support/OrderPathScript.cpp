#include "OrderPathScript.h"

#include "OrderPathDocuments.h"

#include "orders/PreparationSetting.h"
#include "stations/KeyCommand.h"

#include <QDir>

#include <algorithm>
#include <functional>
#include <map>
#include <random>

int CByteChoices::Pick(int count)
{
    if (count <= 1 || m_next >= m_size)
        return 0;
    return m_data[m_next++] % count;
}

QString OrderPathStep::Describe() const
{
    switch (kind) {
    case Document: return QStringLiteral("document ") + QString::fromUtf8(xml);
    case TcpDocument: return QStringLiteral("document over TCP ") + QString::fromUtf8(xml);
    case Command: return QStringLiteral("station %1 user %2 command %3").arg(station).arg(user).arg(command);
    case Touch: return QStringLiteral("station %1 touch at column %2 row %3").arg(station).arg(column).arg(row);
    case Key:
        return QStringLiteral("station %1 key 0x%2 %3")
            .arg(station)
            .arg(code, 2, 16, QLatin1Char('0'))
            .arg(make ? QStringLiteral("down") : QStringLiteral("up"));
    case Restart: return QStringLiteral("the program starts again");
    case StationSettings:
        return QStringLiteral("station %1's settings: user mode %2, own statistics %3, %4")
            .arg(station)
            .arg(userMode)
            .arg(countsStatistics)
            .arg(settings.Describe());
    case SystemSettings: return QStringLiteral("system settings: ") + system.Describe();
    case ClearOrders: return QStringLiteral("every order cleared");
    case PurgeStatistics: return QStringLiteral("statistics purged, keeping %1 days").arg(keepDays);
    case Clock: break;
    }
    if (seconds == 0)
        return QStringLiteral("a rush: the steps up to the next time step come in this second");
    return QStringLiteral("%1 s go by").arg(seconds);
}

namespace {

// What a bump bar sends most: bumps, recalls, parking, paging and moving
// the highlight, to an item too; the sequences (sort, parked list,
// transfer, status) start with their key and go on with digits.
constexpr int kCommands[] = {CmdBump,       CmdBump,         CmdUnbump,      CmdParkOrder,         CmdParkedList,
                             CmdHighlightNext, CmdHighlightPrevious, CmdPageDown, CmdPageUp,   CmdItemBump,
                             CmdNextItem,   CmdNextItem,     CmdNextItem,    CmdSortBy,            CmdTransfer,
                             CmdOrderStatus0, CmdOrderStatus0 + 2, CmdDialogYes, CmdDialogNo,  CmdSummary,
                             CmdHighlightFirst, CmdUnbumpSecond};

// Every other command a key or a touch can trigger, in every window.
constexpr int kOtherCommands[] = {
    CmdRefresh,          CmdHighlightLast,    CmdChangeFormat,         CmdBumpOff0,
    CmdBumpOff0 + 1,     CmdBumpOff0 + 7,     CmdBumpOffLast,          CmdTraining,
    CmdPreviousItem,     CmdStatusDialog,     CmdBumpSecond,           CmdChangeFormatSecond,
    CmdHighlightNextSecond, CmdHighlightPreviousSecond, CmdNextItemSecond, CmdPreviousItemSecond,
    CmdSummarySecond,    CmdTrainingSecond,   CmdItemBumpSecond,       CmdParkOrderSecond,
    CmdParkedListSecond, CmdMoveUserFocus,    CmdMoveUserFocusSecond,  CmdSortBySecond,
    CmdNumericKey,       CmdNumericEnter,     CmdSummaryClose,         CmdSummaryPageDown,
    CmdSummaryPageUp,    CmdSummaryCloseSecond, CmdClearBlink,         CmdHelp,
    CmdHelpSecond,       CmdHelpPageDown,     CmdHelpPageUp,           CmdStatusBackspace,
    CmdStatusEnter,      CmdStatusDigit0 + 1, CmdParkedClose,          CmdParkedCloseSecond,
    CmdParkedPageDown,   CmdParkedPageUp,     CmdParkedSpace,          CmdParkedDigit0 + 5,
    CmdSortClose,        CmdSortCloseSecond,  CmdSortDigitLast,        CmdOrderStatusLast,
    CmdOrderStatus0 + 1, CmdOrderStatus0 + 3};

// Virtual keys a bump bar or keyboard sends: the digits and Enter of an
// order ID, Backspace, left Ctrl of the default chords with the keys bound
// to it, the arrows, the minus key and a few no binding has.
constexpr int kKeyCodes[] = {0x30, 0x31, 0x32, 0x35, 0x39, 0x0D, 0x08, 0xA2, 0xA2, 0xA2, 0x41, 0x42,
                             0x4C, 0x4D, 0x52, 0x53, 0x25, 0x26, 0x27, 0x28, 0xBD, 0x20, 0x70, 0x5A};

// A user's settings: beeps, rush orders, summaries, sorting, bump-off and
// how the panels lay orders out.
UserPlan MakeUserPlan(CByteChoices& choices)
{
    UserPlan plan;
    plan.autoBumpMinutes = choices.Chance(25) ? 1 + choices.Pick(3) : 0;
    plan.beepOnNewOrder = choices.Chance(70);
    plan.beepRushOnly = choices.Chance(40);
    plan.rushOnTop = choices.Chance(35);
    plan.sideSummary = choices.Chance(30);
    plan.summaryMethod = choices.Pick(3);
    plan.sortMode = choices.Chance(60) ? 0 : choices.Pick(3);
    plan.sortBy = choices.Pick(6);
    plan.sortDescending = choices.Pick(2);
    plan.bumpOffMethod = choices.Chance(30) ? 1 : 0;
    // Panels of one to four rows and one to eight columns, the default most;
    // 20-25 are the formats without panel markers.
    static constexpr int kFormats[] = {13, 13, 13, 0, 2, 5, 11, 12, 15, 22, 24, 51, 53};
    plan.panelFormat = kFormats[choices.Pick(int(std::size(kFormats)))];
    plan.consolidate = !choices.Chance(30);
    plan.voidMethod = choices.Chance(60) ? 0 : choices.Pick(3);
    return plan;
}

SystemPlan MakeSystemPlan(CByteChoices& choices, int stations)
{
    SystemPlan plan;
    // Half the kitchens send items to every station they are routed to,
    // whose bumps each station mirrors to the others.
    plan.distribution = choices.Chance(50) ? 2 : choices.Pick(2);
    static constexpr int kMethods[] = {-1, -1, CPreparationSetting::ColourWaiting, CPreparationSetting::HideWaiting};
    plan.preparation = kMethods[choices.Pick(4)];
    // Holding comes with preparation times, as the one setting has both.
    plan.hold = plan.preparation >= 0 && choices.Chance(50);
    plan.holdLimit = choices.Pick(4);
    plan.defaultStation = choices.Chance(30) ? choices.Pick(stations) : -1;
    plan.itemShowingMode = choices.Chance(50) ? 0 : choices.Pick(3);
    plan.statisticsForAll = !choices.Chance(30);
    return plan;
}

// A station's own settings: its first user's, its second user's (mostly
// not the first's), and how the two share the screen.
StationPlan MakeStationPlan(CByteChoices& choices)
{
    StationPlan plan;
    plan.users[0] = MakeUserPlan(choices);
    plan.users[1] = choices.Chance(30) ? plan.users[0] : MakeUserPlan(choices);
    plan.splitMethod = choices.Pick(2);
    // Share indexes 0-4; 5 is none, which splits in half.
    plan.screenSizes = {choices.Pick(6), choices.Pick(6)};
    return plan;
}

KitchenPlan MakePlan(CByteChoices& choices)
{
    KitchenPlan plan;
    plan.userModes.assign(size_t(2 + choices.Pick(5)), 0);
    for (int& mode : plan.userModes)
        mode = choices.Chance(40) ? 1 : 0;
    plan.expediter = choices.Chance(50) ? choices.Pick(plan.Stations()) : -1;
    static_cast<SystemPlan&>(plan) = MakeSystemPlan(choices, plan.Stations());
    static_cast<UserPlan&>(plan) = MakeUserPlan(choices);
    plan.printTime = choices.Chance(30) ? choices.Pick(2) : -1;
    plan.printModified = choices.Chance(50);
    plan.printSelection = choices.Pick(2);
    plan.stationStatistics = choices.Chance(50) ? ~0u : unsigned(choices.Pick(64));
    plan.allKeysBound = choices.Chance(60);
    plan.sharedRoutes = choices.Chance(50);
    for (int n = 0; n < plan.Stations(); ++n) {
        if (choices.Chance(35))
            plan.own[n] = MakeStationPlan(choices);
    }
    return plan;
}

// Cooks work at a station for a while: its keys, touches and commands come
// mostly from the station worked at, the rest from any, and the work moves
// on now and then. The stations left alone keep the page the last
// transaction laid out, so that passing them by, and what other stations
// mirror to them, shows.
class CWorkedStation {
public:
    explicit CWorkedStation(int stations) : m_stations(stations) {}

    int Pick(CByteChoices& choices)
    {
        if (choices.Chance(15))
            m_worked = choices.Pick(m_stations);
        return choices.Chance(80) ? m_worked : choices.Pick(m_stations);
    }

private:
    int m_stations;
    int m_worked = 0;
};

OrderPathStep AtStation(OrderPathStep::Kind kind, int station)
{
    OrderPathStep step;
    step.kind = kind;
    step.station = station;
    return step;
}

void AddCommand(std::vector<OrderPathStep>& steps, CByteChoices& choices, const KitchenPlan& plan, int station)
{
    OrderPathStep step = AtStation(OrderPathStep::Command, station);
    step.user = choices.Pick(2);
    step.command = choices.Chance(30) ? kOtherCommands[choices.Pick(int(std::size(kOtherCommands)))]
                                      : kCommands[choices.Pick(int(std::size(kCommands)))];
    steps.push_back(step);
    // An item chosen is mostly bumped next: the bump that a station whose
    // items every station shows mirrors to the others.
    if (step.command == CmdNextItem || step.command == CmdNextItemSecond || step.command == CmdPreviousItem) {
        if (choices.Chance(60)) {
            step.command = choices.Chance(50) ? CmdBump : CmdItemBump;
            steps.push_back(step);
        }
        return;
    }
    // A sequence goes on with a digit, and a transfer with its enter.
    int digit = -1;
    if (step.command == CmdSortBy || step.command == CmdSortBySecond)
        digit = CmdSortDigit0 + choices.Pick(6);
    else if (step.command == CmdParkedList || step.command == CmdParkedListSecond)
        digit = CmdParkedDigit0 + choices.Pick(3);
    else if (step.command == CmdTransfer || step.command == CmdOrderStatus0 + 2 || step.command == CmdStatusDialog)
        digit = CmdStatusDigit0 + choices.Pick(plan.Stations() + 1);
    if (digit < 0 || choices.Chance(15))
        return;
    step.command = digit;
    steps.push_back(step);
    if (digit >= CmdStatusDigit0 && digit < CmdStatusBackspace) {
        step.command = choices.Chance(15) ? CmdStatusBackspace : CmdStatusEnter;
        steps.push_back(step);
    }
}

// A touch on an order panel's cell, mostly where orders and items are
// drawn, or on the status row's digits.
void AddTouch(std::vector<OrderPathStep>& steps, CByteChoices& choices, int station)
{
    OrderPathStep step = AtStation(OrderPathStep::Touch, station);
    step.column = choices.Pick(80);
    step.row = choices.Chance(20) ? 0xFF : choices.Pick(25);
    steps.push_back(step);
}

// A key pressed and, mostly, released; a chord's first key stays down for
// the next key step.
void AddKey(std::vector<OrderPathStep>& steps, CByteChoices& choices, int station)
{
    OrderPathStep step = AtStation(OrderPathStep::Key, station);
    step.code = kKeyCodes[choices.Pick(int(std::size(kKeyCodes)))];
    step.make = true;
    steps.push_back(step);
    if (step.code == 0xA2 && choices.Chance(80)) {
        OrderPathStep chord = step;
        chord.code = kKeyCodes[choices.Pick(int(std::size(kKeyCodes)))];
        steps.push_back(chord);
        chord.make = false;
        steps.push_back(chord);
    }
    if (choices.Chance(85)) {
        step.make = false;
        steps.push_back(step);
    }
}

// The settings page saves a station: mostly its user mode as it was, its
// statistics bit and settings of its own anew.
void AddStationSettings(std::vector<OrderPathStep>& steps, CByteChoices& choices, const KitchenPlan& plan)
{
    OrderPathStep step = AtStation(OrderPathStep::StationSettings, choices.Pick(plan.Stations()));
    const int mode = plan.userModes[size_t(step.station)];
    step.userMode = choices.Chance(30) ? 1 - mode : mode;
    step.countsStatistics = choices.Chance(50);
    step.settings = MakeStationPlan(choices);
    steps.push_back(step);
}

void AddManagerStep(std::vector<OrderPathStep>& steps, CByteChoices& choices, const KitchenPlan& plan)
{
    OrderPathStep step;
    switch (choices.Pick(4)) {
    case 0: AddStationSettings(steps, choices, plan); return;
    case 1:
        step.kind = OrderPathStep::SystemSettings;
        step.system = MakeSystemPlan(choices, plan.Stations());
        break;
    case 2: step.kind = OrderPathStep::ClearOrders; break;
    default:
        step.kind = OrderPathStep::PurgeStatistics;
        step.keepDays = choices.Pick(3);
        break;
    }
    steps.push_back(step);
}

void AddClock(std::vector<OrderPathStep>& steps, CByteChoices& choices)
{
    OrderPathStep step;
    // Some steps of hours: a day starts at noon, so a day of steps may well
    // see midnight and the next day's statistics. None: a rush, where an
    // order can come, be served and come again within one second.
    static constexpr int kSeconds[] = {0, 5, 30, 61, 150, 600, 3 * 3600, 5 * 3600, 13 * 3600};
    step.seconds = kSeconds[choices.Pick(int(std::size(kSeconds)))];
    steps.push_back(step);
}

} // namespace

OrderPathScript OrderPathScript::Make(CByteChoices& choices, int maxSteps)
{
    OrderPathScript script;
    script.plan = MakePlan(choices);
    COrderPathDocuments documents(choices, script.plan);
    CWorkedStation worked(script.plan.Stations());
    std::vector<OrderPathStep>& steps = script.steps;
    while (int(steps.size()) < maxSteps && !choices.AtEnd()) {
        // Documents and keys most; a restart and a manager's work in the
        // main window now and then.
        const int kind = choices.Pick(100);
        if (kind < 44) {
            OrderPathStep step;
            step.kind = kind < 40 ? OrderPathStep::Document : OrderPathStep::TcpDocument;
            step.xml = documents.Write();
            steps.push_back(step);
        } else if (kind < 70) {
            AddCommand(steps, choices, script.plan, worked.Pick(choices));
        } else if (kind < 78) {
            AddTouch(steps, choices, worked.Pick(choices));
        } else if (kind < 88) {
            AddKey(steps, choices, worked.Pick(choices));
        } else if (kind < 96) {
            AddClock(steps, choices);
        } else if (kind < 98) {
            AddManagerStep(steps, choices, script.plan);
        } else {
            OrderPathStep step;
            step.kind = OrderPathStep::Restart;
            steps.push_back(step);
        }
    }
    // A sequence may have gone past the end.
    if (int(steps.size()) > maxSteps)
        steps.resize(size_t(maxSteps));
    return script;
}

OrderPathScript OrderPathScript::FromSeed(unsigned seed, int steps)
{
    std::mt19937 random{seed};
    // Enough for the longest documents: past the end every choice is the first.
    std::vector<uint8_t> bytes(size_t(steps) * 160);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    CByteChoices choices(bytes.data(), bytes.size());
    return Make(choices, steps);
}

QString OrderPathScript::Describe() const
{
    QString text = QStringLiteral("kitchen: %1\n").arg(plan.Describe());
    for (size_t k = 0; k < steps.size(); ++k)
        text += QStringLiteral("  %1: %2\n").arg(k).arg(steps[k].Describe());
    return text;
}

namespace {

void Apply(COrderPathKitchen& kitchen, const OrderPathStep& step)
{
    switch (step.kind) {
    case OrderPathStep::Document: kitchen.Document(step.xml); break;
    case OrderPathStep::TcpDocument: kitchen.TcpDocument(step.xml); break;
    case OrderPathStep::Command: kitchen.Command(step.station, step.user, step.command); break;
    case OrderPathStep::Touch: kitchen.Touch(step.station, step.column, step.row); break;
    case OrderPathStep::Key: kitchen.Key(step.station, step.code, step.make); break;
    case OrderPathStep::Restart: kitchen.Restart(); break;
    case OrderPathStep::StationSettings:
        kitchen.ChangeStation(step.station, step.userMode, step.countsStatistics, step.settings);
        break;
    case OrderPathStep::SystemSettings: kitchen.ChangeSystem(step.system); break;
    case OrderPathStep::ClearOrders: kitchen.ClearAllOrders(); break;
    case OrderPathStep::PurgeStatistics: kitchen.PurgeStatistics(step.keepDays); break;
    case OrderPathStep::Clock: break;
    }
}

// The first lines where two texts part, with their line numbers.
QString Parting(const QString& got, const QString& expected)
{
    const QStringList one = got.split(QLatin1Char('\n'));
    const QStringList other = expected.split(QLatin1Char('\n'));
    QString text;
    int shown = 0;
    for (qsizetype k = 0; k < std::max(one.size(), other.size()) && shown < 6; ++k) {
        if (one.value(k) == other.value(k))
            continue;
        text += QStringLiteral("\n  line %1\n    passing by: %2\n    every station: %3")
                    .arg(k)
                    .arg(one.value(k), other.value(k));
        ++shown;
    }
    return text;
}

} // namespace

QString CompareOrderPaths(const QString& folder, const OrderPathScript& script)
{
    const QString home = QDir::currentPath();
    QString difference;
    const QString passingFolder = QDir(folder).filePath(QStringLiteral("passing"));
    const QString everyFolder = QDir(folder).filePath(QStringLiteral("every"));
    // Each day starts in empty folders.
    QDir(passingFolder).removeRecursively();
    QDir(everyFolder).removeRecursively();
    {
        COrderPathKitchen passing(passingFolder, script.plan, true);
        COrderPathKitchen every(everyFolder, script.plan, false);
        // The kitchens keep one time: a step's own pauses (a two-user
        // station's draw, a retry) do not carry over to the next. Starting a
        // kitchen moved its clock on by its threads' pauses; both open at
        // noon, the clocks going forward.
        QDateTime time(QDate(2026, 12, 13), QTime(12, 0, 0));
        std::chrono::milliseconds steady = std::max(passing.SteadyTime(), every.SteadyTime());
        const auto inStep = [&](const std::function<void(COrderPathKitchen&)>& work) {
            for (COrderPathKitchen* kitchen : {&passing, &every}) {
                kitchen->SetTime(time, steady);
                work(*kitchen);
            }
        };
        inStep([](COrderPathKitchen& kitchen) { kitchen.DrawAll(); });
        bool rush = false;
        for (size_t i = 0; i < script.steps.size() && difference.isEmpty(); ++i) {
            const OrderPathStep& step = script.steps[i];
            inStep([&](COrderPathKitchen& kitchen) { Apply(kitchen, step); });
            if (step.kind == OrderPathStep::Clock)
                rush = step.seconds == 0;
            // Over a second: a user draws once a second at most.
            const std::chrono::milliseconds pause(step.kind == OrderPathStep::Clock ? step.seconds * 1000
                                                  : rush                            ? 0
                                                                                    : 1100);
            time = time.addMSecs(pause.count());
            steady += pause;
            inStep([](COrderPathKitchen& kitchen) { kitchen.DrawAll(); });
            std::map<QString, QString> one;
            std::map<QString, QString> other;
            inStep([&](COrderPathKitchen& kitchen) { (&kitchen == &passing ? one : other) = kitchen.State(); });
            for (const auto& [part, text] : other) {
                const QString& got = one.at(part);
                if (got == text)
                    continue;
                QString before;
                for (size_t k = 0; k < i; ++k)
                    before += QStringLiteral("  %1: %2\n").arg(k).arg(script.steps[k].Describe());
                difference = QStringLiteral("kitchen: %1\nsteps before:\n%2step %3 of %4: %5\n%6:%7")
                                 .arg(script.plan.Describe(), before)
                                 .arg(i)
                                 .arg(script.steps.size())
                                 .arg(step.Describe(), part, Parting(got, text));
                break;
            }
        }
    }
    QDir::setCurrent(home);
    Clock::install(nullptr);
    return difference;
}
