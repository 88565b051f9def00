#include "OrderPathScript.h"

#include "orders/PreparationSetting.h"
#include "stations/KeyCommand.h"

#include <QDir>

#include <algorithm>
#include <functional>

#include <map>
#include <random>
#include <set>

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
    case Command: return QStringLiteral("station %1 user %2 command %3").arg(station).arg(user).arg(command);
    case Clock: break;
    }
    return QStringLiteral("%1 s go by").arg(seconds);
}

namespace {

struct Dish {
    const char* name;
    const char* category;
};
// The last two are on no filter: the intake learns them.
constexpr Dish kDishes[] = {{"Steak", "Grill"},  {"Burger", "Grill"}, {"Fries", "Sides"}, {"Salad", "Sides"},
                            {"Cola", "Drinks"},  {"Tea", "Drinks"},   {"Cake", "Dessert"}, {"Wine", "Bar"},
                            {"Soup", "Kitchen"}, {"Bread", ""}};
constexpr int kOrderIds = 9;
constexpr int kItemIds = 4;

// What a bump bar sends most: bumps, recalls, parking, paging and moving
// the highlight; the sequences (sort, parked list, transfer, status) start
// with their key and go on with digits.
constexpr int kCommands[] = {CmdBump,       CmdBump,         CmdUnbump,      CmdParkOrder,         CmdParkedList,
                             CmdHighlightNext, CmdHighlightPrevious, CmdPageDown, CmdPageUp,   CmdItemBump,
                             CmdNextItem,   CmdSortBy,       CmdTransfer,    CmdOrderStatus0,      CmdOrderStatus0 + 2,
                             CmdDialogYes,  CmdDialogNo,     CmdSummary,     CmdHighlightFirst,    CmdUnbumpSecond};

// Builds one document's text.
class DocumentWriter {
public:
    DocumentWriter(CByteChoices& choices, const KitchenPlan& plan, std::map<int, std::set<int>>& known)
        : m_choices(choices), m_plan(plan), m_known(known)
    {
    }

    QByteArray Write()
    {
        const int kind = m_choices.Pick(20);
        if (kind == 0)
            return StationInfo();
        const int orderId = PickOrder();
        // Mostly new orders and changes; deletes, prompts and strangers less.
        static constexpr int kTransTypes[] = {1, 1, 1, 1, 1, 1, 3, 3, 3, 3, 3, 2, 2, 5, 4, 7};
        const int transType = kTransTypes[m_choices.Pick(int(std::size(kTransTypes)))];
        QString order = QStringLiteral("<Order ID=\"%1\" TransType=\"%2\"").arg(orderId).arg(transType);
        order += Header(transType == 1);
        QString body = Messages() + Delays();
        if (transType == 2) {
            m_known.erase(orderId);
        } else {
            const int items = transType == 1 ? m_choices.Pick(4) : m_choices.Pick(3);
            for (int i = 0; i < items; ++i)
                body += Item(orderId, transType == 1);
        }
        order += body.isEmpty() ? QStringLiteral("/>") : QStringLiteral(">") + body + QStringLiteral("</Order>");
        return (QStringLiteral("<Transaction>") + order + QStringLiteral("</Transaction>")).toUtf8();
    }

private:
    QByteArray StationInfo()
    {
        const int station = m_choices.Pick(m_plan.Stations() + 2) - 1;
        return QStringLiteral("<StationInfo StationID=\"%1\" Info=\"Info %2\" User=\"%3\"/>")
            .arg(station)
            .arg(m_choices.Pick(100))
            .arg(m_choices.Pick(2))
            .toUtf8();
    }

    int PickOrder()
    {
        // Mostly an order known to be open, when there is one.
        if (!m_known.empty() && m_choices.Chance(60)) {
            auto it = m_known.begin();
            std::advance(it, m_choices.Pick(int(m_known.size())));
            return it->first;
        }
        return 1 + m_choices.Pick(kOrderIds);
    }

    QString Header(bool full)
    {
        QString text;
        const auto maybe = [&](const char* name, const QString& value) {
            if (full ? m_choices.Chance(70) : m_choices.Chance(25))
                text += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
        };
        maybe("OrderType", m_choices.Chance(50) ? QStringLiteral("Dine In") : QStringLiteral("To Go"));
        maybe("ServerName", QStringLiteral("Server %1").arg(m_choices.Pick(3)));
        maybe("GuestTable", QStringLiteral("T%1").arg(m_choices.Pick(20)));
        maybe("Destination", QStringLiteral("Patio"));
        maybe("PosTerminal", QString::number(m_choices.Pick(3)));
        maybe("UserInfo", QStringLiteral("Guest %1").arg(m_choices.Pick(5)));
        if (m_choices.Chance(15))
            text += QStringLiteral(" OrderStatus=\"%1\"").arg(m_choices.Pick(5));
        if (m_choices.Chance(8))
            text += QStringLiteral(" Parked=\"%1\"").arg(m_choices.Chance(60) ? 1 : 0);
        if (m_choices.Chance(8))
            text += QStringLiteral(" IconIndex=\"%1\"").arg(m_choices.Pick(4));
        return text;
    }

    QString Messages()
    {
        if (!m_choices.Chance(10))
            return {};
        return QStringLiteral("<OrderMessages Count=\"1\" S0=\"Allergy %1\"/>").arg(m_choices.Pick(3));
    }

    QString Delays()
    {
        if (!m_choices.Chance(15))
            return {};
        return QStringLiteral("<CatDelay><Category Name=\"%1\" Delay=\"%2\"/></CatDelay>")
            .arg(COrderPathKitchen::Categories()[size_t(m_choices.Pick(4))])
            .arg(m_choices.Pick(4));
    }

    QString Item(int orderId, bool newOrder)
    {
        std::set<int>& items = m_known[orderId];
        int itemId = 1 + m_choices.Pick(kItemIds);
        // In a change, mostly an item already sent.
        if (!newOrder && !items.empty() && m_choices.Chance(50)) {
            auto it = items.begin();
            std::advance(it, m_choices.Pick(int(items.size())));
            itemId = *it;
        }
        int transType = 1;
        if (!newOrder) {
            static constexpr int kItemTypes[] = {1, 1, 2, 3, 3, 4, 9};
            transType = kItemTypes[m_choices.Pick(int(std::size(kItemTypes)))];
        }
        const Dish& dish = kDishes[m_choices.Pick(int(std::size(kDishes)))];
        QString text = QStringLiteral("<Item ID=\"%1\" TransType=\"%2\"").arg(itemId).arg(transType);
        if (transType == 1 || m_choices.Chance(40))
            text += QStringLiteral(" Name=\"%1\" Category=\"%2\"").arg(QLatin1String(dish.name), QLatin1String(dish.category));
        if (transType == 1 || m_choices.Chance(40))
            text += QStringLiteral(" Quantity=\"%1\"").arg(1 + m_choices.Pick(3));
        if (m_choices.Chance(12))
            text += QStringLiteral(" KDSStation=\"%1\"").arg(m_choices.Pick(m_plan.Stations() + 1));
        if (transType == 1)
            items.insert(itemId);
        if (transType == 2)
            items.erase(itemId);
        QString children;
        if (m_choices.Chance(10))
            children += QStringLiteral("<Color BG=\"%1\" FG=\"%2\"/>").arg(m_choices.Pick(216)).arg(m_choices.Pick(216));
        for (int c = m_choices.Pick(3) == 0 ? 1 + m_choices.Pick(2) : 0; c > 0; --c) {
            const int condimentType = newOrder ? 1 : 1 + m_choices.Pick(3);
            children += QStringLiteral("<Condiment ID=\"%1\" TransType=\"%2\" Name=\"No onion %3\"/>")
                            .arg(1 + m_choices.Pick(3))
                            .arg(condimentType)
                            .arg(m_choices.Pick(3));
        }
        return text + (children.isEmpty() ? QStringLiteral("/>") : QStringLiteral(">") + children + QStringLiteral("</Item>"));
    }

    CByteChoices& m_choices;
    const KitchenPlan& m_plan;
    std::map<int, std::set<int>>& m_known;
};

KitchenPlan MakePlan(CByteChoices& choices)
{
    KitchenPlan plan;
    plan.userModes.assign(size_t(2 + choices.Pick(3)), 0);
    for (int& mode : plan.userModes)
        mode = choices.Chance(40) ? 1 : 0;
    plan.expediter = choices.Chance(50) ? choices.Pick(plan.Stations()) : -1;
    plan.distribution = choices.Pick(3);
    static constexpr int kMethods[] = {-1, -1, CPreparationSetting::ColourWaiting, CPreparationSetting::HideWaiting};
    plan.preparation = kMethods[choices.Pick(4)];
    plan.autoBumpMinutes = choices.Chance(25) ? 1 + choices.Pick(3) : 0;
    // Holding comes with preparation times, as the one setting has both.
    plan.hold = plan.preparation >= 0 && choices.Chance(50);
    plan.holdLimit = choices.Pick(4);
    plan.defaultStation = choices.Chance(30) ? choices.Pick(plan.Stations()) : -1;
    return plan;
}

void AddCommand(std::vector<OrderPathStep>& steps, CByteChoices& choices, const KitchenPlan& plan)
{
    OrderPathStep step;
    step.kind = OrderPathStep::Command;
    step.station = choices.Pick(plan.Stations());
    step.user = choices.Pick(2);
    step.command = kCommands[choices.Pick(int(std::size(kCommands)))];
    steps.push_back(step);
    // A sequence goes on with a digit, and a transfer with its enter.
    int digit = -1;
    if (step.command == CmdSortBy)
        digit = CmdSortDigit0 + choices.Pick(6);
    else if (step.command == CmdParkedList)
        digit = CmdParkedDigit0 + choices.Pick(3);
    else if (step.command == CmdTransfer || step.command == CmdOrderStatus0 + 2)
        digit = CmdStatusDigit0 + choices.Pick(plan.Stations() + 1);
    if (digit < 0 || choices.Chance(15))
        return;
    step.command = digit;
    steps.push_back(step);
    if (digit >= CmdStatusDigit0 && digit < CmdStatusBackspace) {
        step.command = CmdStatusEnter;
        steps.push_back(step);
    }
}

} // namespace

OrderPathScript OrderPathScript::Make(CByteChoices& choices, int maxSteps)
{
    OrderPathScript script;
    script.plan = MakePlan(choices);
    std::map<int, std::set<int>> known;
    DocumentWriter documents(choices, script.plan, known);
    while (int(script.steps.size()) < maxSteps && !choices.AtEnd()) {
        const int kind = choices.Pick(10);
        if (kind < 5) {
            OrderPathStep step;
            step.kind = OrderPathStep::Document;
            step.xml = documents.Write();
            script.steps.push_back(step);
        } else if (kind < 9) {
            AddCommand(script.steps, choices, script.plan);
        } else {
            OrderPathStep step;
            static constexpr int kSeconds[] = {5, 30, 61, 150, 600};
            step.seconds = kSeconds[choices.Pick(int(std::size(kSeconds)))];
            script.steps.push_back(step);
        }
    }
    return script;
}

OrderPathScript OrderPathScript::FromSeed(unsigned seed, int steps)
{
    std::mt19937 random{seed};
    std::vector<uint8_t> bytes(size_t(steps) * 40);
    for (uint8_t& byte : bytes)
        byte = uint8_t(random());
    CByteChoices choices(bytes.data(), bytes.size());
    return Make(choices, steps);
}

namespace {

void Apply(COrderPathKitchen& kitchen, const OrderPathStep& step)
{
    switch (step.kind) {
    case OrderPathStep::Document: kitchen.Document(step.xml); break;
    case OrderPathStep::Command: kitchen.Command(step.station, step.user, step.command); break;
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
        for (size_t i = 0; i < script.steps.size() && difference.isEmpty(); ++i) {
            const OrderPathStep& step = script.steps[i];
            inStep([&](COrderPathKitchen& kitchen) { Apply(kitchen, step); });
            // Over a second: a user draws once a second at most.
            const std::chrono::milliseconds pause(step.kind == OrderPathStep::Clock ? step.seconds * 1000 : 1100);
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
